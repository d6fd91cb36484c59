#pragma once
#include <memory>

#include "foundation/Export.hpp"

namespace pelk::factory {
class PelkMethod;
}
namespace pelk::factory::full {
class StdShareable;
}

/// @brief The class-binding kit's own parts: checks, methods and properties.
namespace pelk::factory::impl {

/// @brief The kit's check of the object a script call or property access works on: returns for an
/// object that a script may use, one that exists and is bound to a script object.
/// @throws ScriptError "pelk:invalidObject" for null or an object without a binding.
HOST_EXPORT void validateSelfPointer(const full::StdShareable* object);
/// @brief The same for a method whose target takes the object first.
/// @throws ScriptError "pelk:invalidInvoker" when the method does not take the object first, else
///         as the check above.
HOST_EXPORT void validateSelfPointer(const full::StdShareable* object, const PelkMethod& invoker);

/// @brief The same for a shared pointer.
template <class T>
void validateSelfPointer(const std::shared_ptr<T>& object, const PelkMethod& invoker) {
    validateSelfPointer(object.get(), invoker);
}

}  // namespace pelk::factory::impl
