#include "custom/CustomKArtifactHandler.hpp"

#include <utility>

namespace alm::services {

CustomKArtifactHandler::CustomKArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                                               std::shared_ptr<gdb::Graph> graph, const std::string& handlerClassName)
    : ArtifactHandler(metaData, artifact, std::move(graph)), handlerClassName(handlerClassName) {}

CustomKArtifactHandler::~CustomKArtifactHandler() = default;

}  // namespace alm::services
