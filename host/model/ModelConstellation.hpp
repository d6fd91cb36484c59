#pragma once
#include "foundation/Export.hpp"

namespace bx::zero {

/// @brief The group of models whose elements may refer to one another. Every model of this stand-in
/// stands alone, so a constellation carries nothing.
class HOST_EXPORT ModelConstellation {};

}  // namespace bx::zero
