// A bundle of handler services: one that activates, one whose own activation fails.
#include <stdexcept>

#include "cppmicroservices/zq/BundleComponents.hpp"
#include "framework/IHandlerService.hpp"

namespace {

class TextHandlerService : public alm::IHandlerService {
protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        return IHandlerService::createArtifactFactoryImpl(md, storage, graph);
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        return IHandlerService::createArtifactHandlerImpl(md, artifact, graph);
    }
};

class FailingHandlerService : public TextHandlerService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("no licence"); }
};

}  // namespace

ZQ_BUNDLE_COMPONENTS(registry) {
    registry.Add<TextHandlerService, alm::IHandlerService>("TextHandlerService");
    registry.Add<FailingHandlerService, alm::IHandlerService>("FailingHandlerService");
}
