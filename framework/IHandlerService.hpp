#pragma once
// The interface of every handler service and the base class of its component. It turns the
// framework's activation into metadata read from the component properties plus the service's own
// activation hook, and gives callers the factories and handlers through which the service is used.
#include <memory>

#include "alm_utils/Logger.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "pelk/StdShareable.hpp"

namespace cppmicroservices::service::component {
class ComponentContext;
}

namespace alm {

class Artifact;
class ArtifactStorage;
class ArtifactFactory;
class ArtifactHandler;
class TaskFactory;
namespace gdb {
class Graph;
}

class ZQ_EXPORT IHandlerService : public pelk::factory::full::StdShareable {
public:
    using SharedPtr = std::shared_ptr<IHandlerService>;
    using ComponentContextPtr = std::shared_ptr<cppmicroservices::service::component::ComponentContext>;

    IHandlerService();
    ~IHandlerService() override;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerService";
    const char* getFullyQualifiedPelkTypeName() const override;

    // Called by the component runtime. Invalid component properties raise and change nothing; a
    // failing activateImpl is logged and leaves the service marked not activated.
    void Activate(const ComponentContextPtr& context);
    void setMetaData(HandlerServiceMetaData metaData);

    bool isActivated() const;
    const HandlerServiceMetaData& getMetaData() const;

    std::shared_ptr<ArtifactFactory> createArtifactFactory(const ArtifactStorage& storage,
                                                           std::shared_ptr<gdb::Graph> graph);
    std::shared_ptr<ArtifactHandler> createArtifactHandler(const Artifact& artifact, std::shared_ptr<gdb::Graph> graph);
    // Always a plain task factory for this service's metadata; services cannot replace it.
    std::shared_ptr<TaskFactory> createTaskFactory(std::shared_ptr<gdb::Graph> graph);

protected:
    // The service's own activation work; the base does nothing.
    virtual void activateImpl(const ComponentContextPtr& context);
    // Every service overrides both hooks. Their base definitions, reached only by an explicit call
    // such as IHandlerService::createArtifactFactoryImpl(...), answer an empty pointer.
    virtual std::shared_ptr<ArtifactFactory> createArtifactFactoryImpl(const HandlerServiceMetaData& metaData,
                                                                       const ArtifactStorage& storage,
                                                                       std::shared_ptr<gdb::Graph> graph) = 0;
    virtual std::shared_ptr<ArtifactHandler> createArtifactHandlerImpl(const HandlerServiceMetaData& metaData,
                                                                       const Artifact& artifact,
                                                                       std::shared_ptr<gdb::Graph> graph) = 0;

    bool activated = false;
    HandlerServiceMetaData metaData;
    alm::utils::Logger logger;
};

}  // namespace alm
