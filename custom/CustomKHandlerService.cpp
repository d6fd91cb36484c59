/*
 * Hands each new factory or handler its own copy of a Korvel class name stored at construction.
 * The service keeps no reference to what it makes, so the returned shared pointer decides the
 * lifetime.
 */
#include "custom/CustomKHandlerService.hpp"

#include <utility>

#include "custom/CustomKArtifactFactory.hpp"
#include "custom/CustomKArtifactHandler.hpp"

namespace alm::services {

CustomKHandlerService::CustomKHandlerService(const std::string& factoryClassName, const std::string& handlerClassName)
    : factoryClassName(factoryClassName), handlerClassName(handlerClassName) {
    activated = true;
}

CustomKHandlerService::~CustomKHandlerService() = default;

std::shared_ptr<ArtifactFactory> CustomKHandlerService::createArtifactFactoryImpl(
    const HandlerServiceMetaData& metaData, const ArtifactStorage& storage, std::shared_ptr<gdb::Graph> graph) {
    return std::make_shared<CustomKArtifactFactory>(metaData, storage, std::move(graph), factoryClassName);
}

std::shared_ptr<ArtifactHandler> CustomKHandlerService::createArtifactHandlerImpl(
    const HandlerServiceMetaData& metaData, const Artifact& artifact, std::shared_ptr<gdb::Graph> graph) {
    // Shared ownership is required here: the handler's hooks pass the handler itself to Korvel
    // through shared_from_this.
    return std::make_shared<CustomKArtifactHandler>(metaData, artifact, std::move(graph), handlerClassName);
}

}  // namespace alm::services
