#pragma once
// The host's checks of a function's outputs, raising the host's errors (pelk::ScriptError).
#include <cstddef>

#include "engine/FEvalCmdRequest.hpp"
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace vqutil::cmddistributor::detail {

// At least `minimum` outputs were given.
HOST_EXPORT void verifyMinimumOutputSize(const ::cmddistributor::Outputs& outputs, std::size_t minimum);
// The value is of the class and no more than a vector (at most one dimension longer than 1).
HOST_EXPORT void verifyQvArrayTypeAndSize(const qvArray* value, qvClassID expectedClass);

}  // namespace vqutil::cmddistributor::detail
