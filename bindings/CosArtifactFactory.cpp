#include "bindings/CosArtifactFactory.hpp"

#include "bindings/ClassRegistration.hpp"

namespace alm::ki {

CosArtifactFactory::~CosArtifactFactory() = default;

// The members come with the native class; until then the class is registered without them.
void CosArtifactFactory::defineClass(pelk::COSClass& /*classObject*/) {}

void registerArtifactFactoryClass(pelk::Package& package) {
    registerClassInfo<CosArtifactFactory>(package, "ArtifactFactory", "Creates artifacts using services.");
}

}  // namespace alm::ki
