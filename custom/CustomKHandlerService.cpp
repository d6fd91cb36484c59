/*
 * Builds handler services whose operations live in Korvel classes and registers them at run time.
 * registerCustomKORVELService makes the service, gives it its metadata and registers it; the
 * create hooks later hand the stored class names on.
 */
#include "custom/CustomKHandlerService.hpp"

#include <utility>

#include "custom/CustomKArtifactFactory.hpp"
#include "custom/CustomKArtifactHandler.hpp"
#include "framework/HandlerServiceManager.hpp"

namespace alm::services {

// Both names are plain strings, so swapping them still compiles but sends factory operations to
// the handler class.
CustomKHandlerService::CustomKHandlerService(const std::string& factoryClassName, const std::string& handlerClassName)
    : factoryClassName(factoryClassName), handlerClassName(handlerClassName) {
    activated = true;
}

CustomKHandlerService::~CustomKHandlerService() = default;

std::shared_ptr<ArtifactFactory> CustomKHandlerService::createArtifactFactoryImpl(
    const HandlerServiceMetaData& metaData, const ArtifactStorage& storage, std::shared_ptr<gdb::Graph> graph) {
    // The graph is taken by value and moved on, so this call leaves no extra share of it behind.
    return std::make_shared<CustomKArtifactFactory>(metaData, storage, std::move(graph), factoryClassName);
}

std::shared_ptr<ArtifactHandler> CustomKHandlerService::createArtifactHandlerImpl(
    const HandlerServiceMetaData& metaData, const Artifact& artifact, std::shared_ptr<gdb::Graph> graph) {
    return std::make_shared<CustomKArtifactHandler>(metaData, artifact, std::move(graph), handlerClassName);
}

}  // namespace alm::services

namespace alm {

void HandlerServiceManager::registerCustomKORVELService(const HandlerServiceMetaData& metaData,
                                                        const std::string& factoryClassName,
                                                        const std::string& handlerClassName) {
    // Built outside the lock; only registerCustomService takes it.
    std::shared_ptr<services::CustomKHandlerService> service(
        new services::CustomKHandlerService(factoryClassName, handlerClassName));
    // Must come before registration, so that the registry never holds this service without its
    // metadata.
    service->setMetaData(metaData);
    registerCustomService(service);
}

}  // namespace alm
