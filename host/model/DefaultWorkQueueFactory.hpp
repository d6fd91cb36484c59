#pragma once
#include "foundation/Export.hpp"

namespace bx::zero {

/// @brief Makes the queues on which a model runs its work. Models of this stand-in run all work on
/// the caller's thread, so the default factory makes none.
class HOST_EXPORT DefaultWorkQueueFactory {};

}  // namespace bx::zero
