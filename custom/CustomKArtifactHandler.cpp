/*
 * Turns the virtual hooks of an artifact handler into blocking calls of Korvel functions. Each
 * hook goes through callHandlerMethod, which adds the stored class name and the source tag and
 * leaves sending, waiting and conversion to callOperation. Nothing is caught here, so an error of
 * the engine, the function or the conversion reaches the hook's caller.
 */
#include "custom/CustomKArtifactHandler.hpp"

#include <utility>

#include "custom/internal/EvaluateSync.hpp"

namespace alm::services {

CustomKArtifactHandler::CustomKArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                                               std::shared_ptr<gdb::Graph> graph, const std::string& handlerClassName)
    : ArtifactHandler(metaData, artifact, std::move(graph)), handlerClassName(handlerClassName) {}

CustomKArtifactHandler::~CustomKArtifactHandler() = default;

// Result and Inputs must form a combination that EvaluateSync.cpp instantiates explicitly; any
// other compiles here but fails to link.
template <class Result, class... Inputs>
Result CustomKArtifactHandler::callHandlerMethod(const char* operation, const Inputs&... inputs) const {
    // A shared pointer must already own the handler, because callOperation uses shared_from_this.
    // With the class name "my.Handler", the operation "save" runs "my.Handler.save".
    return callOperation<Result>(*this, handlerClassName, operation, kHandlerTag, inputs...);
}

bool CustomKArtifactHandler::isFileLoadedImpl() const { return callHandlerMethod<bool>("isFileLoaded"); }

void CustomKArtifactHandler::loadFileImpl() const { callHandlerMethod<void>("loadFile"); }

bool CustomKArtifactHandler::hasUnsavedChangesImpl() const { return callHandlerMethod<bool>("hasUnsavedChanges"); }

void CustomKArtifactHandler::saveImpl() const { callHandlerMethod<void>("save"); }

void CustomKArtifactHandler::closeFileImpl() const { callHandlerMethod<void>("closeFile"); }

void CustomKArtifactHandler::analyzeImpl() { callHandlerMethod<void>("analyze"); }

void CustomKArtifactHandler::openFileImpl() const { callHandlerMethod<void>("openFile"); }

void CustomKArtifactHandler::openElementImpl() const { callHandlerMethod<void>("openElement"); }

std::vector<std::u16string> CustomKArtifactHandler::resolveElementAddressesImpl(const std::vector<Slot>& slots) const {
    return callHandlerMethod<std::vector<std::u16string>>("resolveElementAddresses", slots);
}

std::vector<std::u16string> CustomKArtifactHandler::redirectElementAddressesImpl(
    const std::vector<std::u16string>& addresses) const {
    return callHandlerMethod<std::vector<std::u16string>>("redirectElementAddresses", addresses);
}

}  // namespace alm::services
