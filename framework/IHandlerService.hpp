#pragma once
#include <memory>

#include "alm_utils/Logger.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "pelk/StdShareable.hpp"

namespace cppmicroservices::service::component {
class ComponentContext;
}

/// @brief The handler-service layer of the artifact graph (handler services, their registry,
/// factories and handlers), and the host's artifact library it builds on.
namespace alm {

class Artifact;
class ArtifactStorage;
class ArtifactFactory;
class ArtifactHandler;
class TaskFactory;
namespace gdb {
class Graph;
}

/// @brief The interface of every handler service and the base class of its component.
///
/// It turns the framework's activation into metadata read from the component properties plus the
/// service's own activation hook, and gives callers the factories and handlers through which the
/// service is used.
class ZQ_EXPORT IHandlerService : public pelk::factory::full::StdShareable {
public:
    /// @brief How services are held: by the registry, the framework and callers alike.
    using SharedPtr = std::shared_ptr<IHandlerService>;
    /// @brief The component context that the component runtime hands to Activate.
    using ComponentContextPtr = std::shared_ptr<cppmicroservices::service::component::ComponentContext>;

    /// @brief A service without metadata, not activated; its logger is named "IHandlerService".
    IHandlerService();
    ~IHandlerService() override;

    /// @brief 0: a script object that refers to the service keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerService";
    /// @brief kPelkTypeName, "alm.HandlerService".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief Called by the component runtime: reads the metadata from the component properties,
    /// then runs activateImpl.
    ///
    /// A failing activateImpl is logged (FATAL) and leaves the service marked not activated.
    /// @throws what HandlerServiceMetaData's context constructor throws, for an empty context or
    ///         invalid component properties; the service is then unchanged.
    void Activate(const ComponentContextPtr& context);
    /// @brief Replaces the service's metadata; the activation flag is left as it is.
    void setMetaData(HandlerServiceMetaData metaData);

    /// @brief Whether the service is ready: its last Activate ran activateImpl to its end, or the
    /// service needs no activation (CustomKHandlerService).
    bool isActivated() const;
    /// @brief The metadata of the last activation or setMetaData; empty before either.
    const HandlerServiceMetaData& getMetaData() const;

    /// @brief The service's factory for a storage of a graph: createArtifactFactoryImpl with this
    /// service's metadata.
    /// @return What the hook answers, which may be empty.
    /// @throws whatever the hook throws.
    std::shared_ptr<ArtifactFactory> createArtifactFactory(const ArtifactStorage& storage,
                                                           std::shared_ptr<gdb::Graph> graph);
    /// @brief The service's handler for an artifact of a graph: createArtifactHandlerImpl with this
    /// service's metadata.
    /// @return What the hook answers, which may be empty.
    /// @throws whatever the hook throws.
    std::shared_ptr<ArtifactHandler> createArtifactHandler(const Artifact& artifact, std::shared_ptr<gdb::Graph> graph);
    /// @brief Always a plain TaskFactory for a copy of this service's metadata; services cannot
    /// replace it. An empty graph is accepted here; the factory's operations refuse it.
    std::shared_ptr<TaskFactory> createTaskFactory(std::shared_ptr<gdb::Graph> graph);

protected:
    /// @brief The service's own activation work, run by Activate once the metadata is set; the
    /// base does nothing. An exception marks the service not activated.
    virtual void activateImpl(const ComponentContextPtr& context);
    /// @brief Makes the service's factory; every service overrides it.
    ///
    /// The base definition, reached only by an explicit call such as
    /// IHandlerService::createArtifactFactoryImpl(...), answers an empty pointer.
    virtual std::shared_ptr<ArtifactFactory> createArtifactFactoryImpl(const HandlerServiceMetaData& metaData,
                                                                       const ArtifactStorage& storage,
                                                                       std::shared_ptr<gdb::Graph> graph) = 0;
    /// @brief Makes the service's handler; every service overrides it.
    ///
    /// The base definition, reached only by an explicit call, answers an empty pointer.
    virtual std::shared_ptr<ArtifactHandler> createArtifactHandlerImpl(const HandlerServiceMetaData& metaData,
                                                                       const Artifact& artifact,
                                                                       std::shared_ptr<gdb::Graph> graph) = 0;

    /// @brief Set by Activate when activateImpl succeeds; a service that needs no activation sets
    /// it itself.
    bool activated = false;
    /// @brief The service's metadata (see getMetaData).
    HandlerServiceMetaData metaData;
    /// @brief The service's logger, named "IHandlerService".
    alm::utils::Logger logger;
};

}  // namespace alm
