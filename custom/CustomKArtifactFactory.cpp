#include "custom/CustomKArtifactFactory.hpp"

#include <utility>

namespace alm::services {

CustomKArtifactFactory::CustomKArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                                               std::shared_ptr<gdb::Graph> graph, const std::string& factoryClassName)
    : ArtifactFactory(metaData, storage, std::move(graph)), factoryClassName(factoryClassName) {}

CustomKArtifactFactory::~CustomKArtifactFactory() = default;

}  // namespace alm::services
