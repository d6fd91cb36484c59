#pragma once
// The artifact factory of a host-language service: each hook calls the Korvel function named by
// the factory's class name, a point and the operation's name, with the factory itself first and
// never the attribute map, and converts its answer.
#include <memory>
#include <string>
#include <vector>

#include "framework/ArtifactFactory.hpp"

namespace alm::services {

class CustomKArtifactFactory : public ArtifactFactory {
public:
    CustomKArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                           std::shared_ptr<gdb::Graph> graph, const std::string& factoryClassName);
    ~CustomKArtifactFactory() override;

protected:
    Artifact createFileImpl(const Artifact& file, const AttributeMap& attributes) override;
    Artifact createElementImpl(const Artifact& element, const AttributeMap& attributes) override;
    // The function's text, lower-cased.
    std::string getFileTypeImpl(const std::u16string& address) const override;
    std::string getElementTypeImpl(const std::u16string& address, const Artifact& parent) const override;
    // The records of the struct array the function answers.
    std::vector<AddressAndType> getDirtyArtifactsImpl() const override;

private:
    template <class Result, class... Inputs>
    Result call(const char* operation, const Inputs&... inputs) const;

    std::string factoryClassName;
};

}  // namespace alm::services
