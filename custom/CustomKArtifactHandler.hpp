#pragma once
// The artifact handler of a host-language service: each hook calls the Korvel function named by
// the handler's class name, a point and the operation's name, and converts its answer.
#include <memory>
#include <string>

#include "framework/ArtifactHandler.hpp"

namespace alm::services {

class CustomKArtifactHandler : public ArtifactHandler {
public:
    CustomKArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                           std::shared_ptr<gdb::Graph> graph, const std::string& handlerClassName);
    ~CustomKArtifactHandler() override;

private:
    std::string handlerClassName;
};

}  // namespace alm::services
