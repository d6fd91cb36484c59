#pragma once
#include <string>

#include "foundation/Export.hpp"

namespace alm {

/// @brief A record naming one changed ("dirty") artifact: a file when ParentAddress is empty, else
/// an element of the file at ParentAddress.
struct HOST_EXPORT AddressAndType {
    std::string Type;              ///< type name (UTF-8)
    std::u16string Address;        ///< a file's path in its storage, or an element's address in its file
    std::string ParentType;        ///< an element's file type; not read for a file
    std::u16string ParentAddress;  ///< an element's file path; empty for a file
};

}  // namespace alm
