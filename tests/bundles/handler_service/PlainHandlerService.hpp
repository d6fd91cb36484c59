#pragma once
// A handler service whose factory and handler hooks answer what the base class answers (an empty
// pointer): the smallest concrete service, for tests and the test bundle.
#include "framework/IHandlerService.hpp"

namespace testsupport {

class PlainHandlerService : public alm::IHandlerService {
protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        return IHandlerService::createArtifactFactoryImpl(md, storage, std::move(graph));
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        return IHandlerService::createArtifactHandlerImpl(md, artifact, std::move(graph));
    }
};

}  // namespace testsupport
