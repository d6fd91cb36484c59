#pragma once
// C++ helpers over the array API for text values.
#include <string>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace matrix {

// A 1-by-N char row of the text (1-by-0 for an empty text).
HOST_EXPORT qvArray* create(const std::u16string& text);

// The text of a char array; std::runtime_error "qvArray contained <kind> but expected char" otherwise.
HOST_EXPORT std::string get_string(const qvArray* array);
HOST_EXPORT std::u16string get_ustring(const qvArray* array);

// The kind of a value as the conversions name it: "matrix::cell", "matrix::structure",
// "matrix::functionhandle", "matrix::opaque", "matrix::object", "matrix::char", "matrix::logical",
// "matrix::string", "matrix::numeric", or "matrix::null" for no value.
HOST_EXPORT std::string kind(const qvArray* array);

}  // namespace matrix
