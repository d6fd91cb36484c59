#pragma once
#include <memory>
#include <string>

#include "framework/Export.hpp"
#include "framework/IHandlerService.hpp"

/// @brief Handler services that come with the library.
namespace alm::services {

/// @brief A handler service whose factory and handler operations are Korvel functions.
///
/// The service itself calls no Korvel: it makes the host-language factory and handler and hands
/// each the name of the Korvel class whose functions carry out its operations. Such services are
/// registered at run time (HandlerServiceManager::registerCustomKORVELService).
class ZQ_EXPORT CustomKHandlerService : public IHandlerService {
public:
    /// @brief Ready from construction (isActivated answers true): the service framework never
    /// activates such a service. The names are taken as given, the empty name included; the
    /// metadata is set afterwards with setMetaData.
    CustomKHandlerService(const std::string& factoryClassName, const std::string& handlerClassName);
    ~CustomKHandlerService() override;

protected:
    /// @brief A host-language factory whose operations call the functions of the factory class.
    std::shared_ptr<ArtifactFactory> createArtifactFactoryImpl(const HandlerServiceMetaData& metaData,
                                                               const ArtifactStorage& storage,
                                                               std::shared_ptr<gdb::Graph> graph) override;
    /// @brief A host-language handler whose operations call the functions of the handler class.
    std::shared_ptr<ArtifactHandler> createArtifactHandlerImpl(const HandlerServiceMetaData& metaData,
                                                               const Artifact& artifact,
                                                               std::shared_ptr<gdb::Graph> graph) override;

private:
    std::string factoryClassName;
    std::string handlerClassName;
};

}  // namespace alm::services
