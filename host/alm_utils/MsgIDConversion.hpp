#pragma once
#include <memory>

#include "foundation/Export.hpp"
#include "foundation/MsgID.hpp"
#include "qv/Array.hpp"

namespace alm {

/// @brief The message ID that a script value names, or an empty pointer when it names no message.
///
/// A script gives a message ID as a 1-by-1 struct with the fields Catalog (char, not empty: the
/// message catalog, such as "alm:handler_services"), Key (char, not empty: the key in that
/// catalog) and, optionally, Arguments (a cell of the arguments in order: a char array gives a
/// UTF-16 text argument, a real whole-number scalar, numeric or logical, a long). No value (null),
/// or an array without elements (of any class), names no message.
/// @throws std::invalid_argument, saying which, for any other value, a missing or empty Catalog or
///         Key, a field of another name, or an argument of another kind.
HOST_EXPORT std::shared_ptr<resource_core::BaseMsgID> convertBaseMsgIDFromK(const qvArray* value);

}  // namespace alm
