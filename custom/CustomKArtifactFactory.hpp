#pragma once
// The artifact factory of a host-language service: each hook calls the Korvel function named by
// the factory's class name, a point and the operation's name, and converts its answer.
#include <memory>
#include <string>

#include "framework/ArtifactFactory.hpp"

namespace alm::services {

class CustomKArtifactFactory : public ArtifactFactory {
public:
    CustomKArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                           std::shared_ptr<gdb::Graph> graph, const std::string& factoryClassName);
    ~CustomKArtifactFactory() override;

private:
    std::string factoryClassName;
};

}  // namespace alm::services
