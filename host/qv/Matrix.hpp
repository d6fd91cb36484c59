#pragma once
#include <string>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief C++ helpers over the array API for text values.
namespace matrix {

/// @brief A 1-by-N char row of the text (1-by-0 for an empty text).
HOST_EXPORT qvArray* create(const std::u16string& text);

/// @brief The text of a char array, as UTF-8.
/// @throws std::runtime_error "qvArray contained <kind> but expected char" for any other value.
HOST_EXPORT std::string get_string(const qvArray* array);
/// @brief The text of a char array, as UTF-16.
/// @throws std::runtime_error as get_string.
HOST_EXPORT std::u16string get_ustring(const qvArray* array);

/// @brief The kind of a value as the conversions name it: "matrix::cell", "matrix::structure",
/// "matrix::functionhandle", "matrix::opaque", "matrix::object", "matrix::char", "matrix::logical",
/// "matrix::string", "matrix::numeric", or "matrix::null" for no value.
HOST_EXPORT std::string kind(const qvArray* array);

}  // namespace matrix
