#pragma once
#include <cstddef>

#include "engine/FEvalCmdRequest.hpp"
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief The host's checks of a function's outputs, raising the host's errors (pelk::ScriptError).
namespace vqutil::cmddistributor::detail {

/// @brief Checks that at least `minimum` outputs were given.
/// @throws pelk::ScriptError "Korvel:cmddistributor:tooFewOutputs" otherwise.
HOST_EXPORT void verifyMinimumOutputSize(const ::cmddistributor::Outputs& outputs, std::size_t minimum);
/// @brief Checks that the value is of the class and no more than a vector (at most one dimension
/// longer than 1).
/// @throws pelk::ScriptError "Korvel:cmddistributor:wrongType" for no value or another class, or
///         "Korvel:cmddistributor:wrongSize" for a larger shape.
HOST_EXPORT void verifyQvArrayTypeAndSize(const qvArray* value, qvClassID expectedClass);

}  // namespace vqutil::cmddistributor::detail
