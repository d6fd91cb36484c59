#pragma once
// The synchronous call of a Korvel function on the current engine: the object itself first, then
// the operation's inputs, sent through the engine's command distributor; the calling thread waits
// until the function has run and gets its first output converted into Result (nothing for void).
#include <memory>
#include <string>

#include "pelk/StdShareable.hpp"

namespace alm::services {

// Source-location tags of the requests.
inline constexpr const char* kFactoryTag = "custom/CustomKArtifactFactory";
inline constexpr const char* kHandlerTag = "custom/CustomKArtifactHandler";

// Defined for the combinations that the host-language factory and handler use: void, bool,
// Artifact, UTF-16 text, a list of UTF-16 texts and dirty-artifact records as Result; an artifact,
// a text, a text and an artifact, a list of slots or a list of texts as Inputs. Errors of the
// engine, of the function and of the conversion pass to the caller.
template <class Result, class... Inputs>
Result evaluateSync(const std::string& functionName, const std::shared_ptr<pelk::factory::full::StdShareable>& object,
                    const char* sourceTag, const Inputs&... inputs);

// An operation of a host-language factory or handler: the function className + "." + operation,
// called with the object itself first. An object that no shared pointer owns raises
// std::bad_weak_ptr before anything is sent.
template <class Result, class... Inputs>
Result callOperation(const pelk::factory::full::StdShareable& object, const std::string& className,
                     const char* operation, const char* sourceTag, const Inputs&... inputs) {
    const auto self = std::const_pointer_cast<pelk::factory::full::StdShareable>(object.shared_from_this());
    return evaluateSync<Result>(className + "." + operation, self, sourceTag, inputs...);
}

}  // namespace alm::services
