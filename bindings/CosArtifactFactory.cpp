#include "bindings/CosArtifactFactory.hpp"

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "framework/ArtifactFactory.hpp"

namespace alm::ki {

CosArtifactFactory::~CosArtifactFactory() = default;

// Only the constructor so far; the methods and properties come with their own change.
void CosArtifactFactory::defineClass(pelk::COSClass& classObject) {
    ClassDefinition<ArtifactFactory>(classObject).constructor(0x100, &constructEmptyHandle<ArtifactFactory>);
}

void registerArtifactFactoryClass(pelk::Package& package) {
    registerClassInfo<CosArtifactFactory>(package, "ArtifactFactory", "Creates artifacts using services.");
}

}  // namespace alm::ki
