/*
 * Implements an artifact factory whose work is done by a script class. Each override names an
 * operation and passes its inputs to call, which adds the factory itself, the script class name
 * and the factory tag and runs callOperation. The requested result type states what the answer
 * must be converted to.
 */
#include "custom/CustomKArtifactFactory.hpp"

#include <utility>

#include "custom/internal/EvaluateSync.hpp"
#include "foundation/I18n.hpp"
#include "framework/internal/Text.hpp"

namespace alm::services {

CustomKArtifactFactory::CustomKArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                                               std::shared_ptr<gdb::Graph> graph, const std::string& factoryClassName)
    : ArtifactFactory(metaData, storage, std::move(graph)), factoryClassName(factoryClassName) {}

CustomKArtifactFactory::~CustomKArtifactFactory() = default;

// The template is defined in this source file, so it can be instantiated only from the overrides
// below.
template <class Result, class... Inputs>
Result CustomKArtifactFactory::call(const char* operation, const Inputs&... inputs) const {
    return callOperation<Result>(*this, factoryClassName, operation, kFactoryTag, inputs...);
}

// The attribute map is left unnamed because the script operation receives just the file;
// createElementImpl does the same.
Artifact CustomKArtifactFactory::createFileImpl(const Artifact& file, const AttributeMap&) {
    return call<Artifact>("createFile", file);
}

Artifact CustomKArtifactFactory::createElementImpl(const Artifact& element, const AttributeMap&) {
    return call<Artifact>("createElement", element);
}

// The script's answer is lower-cased, so "TXT" and "txt" name the same file type;
// getElementTypeImpl treats element types alike.
std::string CustomKArtifactFactory::getFileTypeImpl(const std::u16string& address) const {
    return lowerCase(fl::i18n::to_string(call<std::u16string>("getFileType", address)));
}

std::string CustomKArtifactFactory::getElementTypeImpl(const std::u16string& address, const Artifact& parent) const {
    return lowerCase(fl::i18n::to_string(call<std::u16string>("getElementType", address, parent)));
}

std::vector<AddressAndType> CustomKArtifactFactory::getDirtyArtifactsImpl() const {
    return call<std::vector<AddressAndType>>("getDirtyArtifacts");
}

}  // namespace alm::services
