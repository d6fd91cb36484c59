/*
 * Checks that an object pointer is non-null and bound in the BindingRegistry, and throws
 * ScriptError otherwise.
 */
#include "pelk/SelfCheck.hpp"

#include "pelk/BindingRegistry.hpp"
#include "pelk/Method.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/StdShareable.hpp"

namespace pelk::factory::impl {

void validateSelfPointer(const full::StdShareable* object) {
    if (object == nullptr || !basic::BindingRegistry::isBound(object))
        throw ScriptError("pelk:invalidObject", "Invalid or deleted object.");
}

// Tests the method first, so one that takes no leading object reports pelk:invalidInvoker even
// when the object is invalid too.
void validateSelfPointer(const full::StdShareable* object, const PelkMethod& invoker) {
    if (!invoker.takesObjectFirst())
        throw ScriptError("pelk:invalidInvoker", "Method '" + invoker.getName() + "' does not take an object first.");
    validateSelfPointer(object);
}

}  // namespace pelk::factory::impl
