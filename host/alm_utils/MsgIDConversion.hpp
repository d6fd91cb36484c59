#pragma once
// The ALM libraries' conversion of a message ID given by a script into a message ID.
//
// A script gives a message ID as a 1-by-1 struct with the fields
//   Catalog    char, not empty   the message catalog ("alm:handler_services")
//   Key        char, not empty   the key in that catalog
//   Arguments  optional cell     the arguments in order: a char array gives a UTF-16 text
//                                argument, a real whole-number scalar (numeric or logical) a long
// No value, or an array without elements (of any class), names no message.
#include <memory>

#include "foundation/Export.hpp"
#include "foundation/MsgID.hpp"
#include "qv/Array.hpp"

namespace alm {

// The message ID, or an empty pointer when the value names no message. Any other value, a
// missing or empty Catalog or Key, a field of another name, or an argument of another kind
// raises std::invalid_argument saying which.
HOST_EXPORT std::shared_ptr<resource_core::BaseMsgID> convertBaseMsgIDFromK(const qvArray* value);

}  // namespace alm
