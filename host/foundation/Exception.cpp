/*
 * Supplies the stored what() text of the host's exceptions, and derives the identifier and the
 * UTF-16 text from the message they carry.
 */
#include "foundation/Exception.hpp"

#include "foundation/MessageCatalog.hpp"

namespace foundation::core::except {

IException::~IException() = default;

const char* IException::what() const noexcept { return fWhat.c_str(); }

std::string IMsgIDException::get_error_id(const resource_core::BaseMsgID& message) {
    return message.getCatalog() + ":" + message.getKey();
}

// Looks the text up anew on each call, so it follows later catalog changes, while what() keeps the
// text made at construction.
std::u16string IMsgIDException::GetUnicodeMessageTxt() const { return foundation::catalog::format(GetBaseMsgIDObj()); }

const char* OutOfMemory::what() const noexcept { return "Out of memory."; }

OutOfMemory bad_alloc() { return OutOfMemory(); }

}  // namespace foundation::core::except
