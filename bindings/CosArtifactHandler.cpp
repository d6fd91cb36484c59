#include "bindings/CosArtifactHandler.hpp"

#include "bindings/ClassRegistration.hpp"

namespace alm::ki {

CosArtifactHandler::~CosArtifactHandler() = default;

// The members come with the native class, which is not there yet: the class is registered without them.
void CosArtifactHandler::defineClass(pelk::COSClass& /*classObject*/) {}

void registerArtifactHandlerClass(pelk::Package& package) {
    registerClassInfo<CosArtifactHandler>(package, "ArtifactHandler", "Analyzers artifacts using services.");
}

}  // namespace alm::ki
