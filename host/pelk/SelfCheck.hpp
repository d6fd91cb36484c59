#pragma once
// The kit's check of the object a script call or property access works on.
#include <memory>

#include "foundation/Export.hpp"

namespace pelk::factory {
class PelkMethod;
}
namespace pelk::factory::full {
class StdShareable;
}

namespace pelk::factory::impl {

// Returns for an object that a script may use: one that exists and is bound to a script object.
// Otherwise raises the host's script error "pelk:invalidObject".
HOST_EXPORT void validateSelfPointer(const full::StdShareable* object);
// The same for a method whose target takes the object first; the method must be such a method.
HOST_EXPORT void validateSelfPointer(const full::StdShareable* object, const PelkMethod& invoker);

template <class T>
void validateSelfPointer(const std::shared_ptr<T>& object, const PelkMethod& invoker) {
    validateSelfPointer(object.get(), invoker);
}

}  // namespace pelk::factory::impl
