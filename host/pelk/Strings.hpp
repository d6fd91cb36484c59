#pragma once
// The kit's text conversions of script values and the errors they raise (pelk::ScriptError).
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace pelk::factory {

// The text of a char array or a string scalar; anything else raises "pelk:mustBeStringScalar".
HOST_EXPORT std::u16string extractString(const qvArray* value);
// Whether the value is a string array with at most one dimension longer than 1.
HOST_EXPORT bool isStringVector(const qvArray* value);
HOST_EXPORT std::vector<std::u16string> extractFromStringVector(const qvArray* value);

// "pelk:mustBeString": the element at the zero-based index of a cell array is no text.
[[noreturn]] HOST_EXPORT void errorMustBeString(std::size_t index);
// "pelk:mustBeCellArray": the value is neither a cell array nor a string array.
[[noreturn]] HOST_EXPORT void errorMustBeCellArray();
// "pelk:mustBeCharacterVector": the value has no text to read as a character vector.
[[noreturn]] HOST_EXPORT void errorMustBeCharacterVector();

namespace detail {
// Makes the string data types ("PelkFactoryString scalar", "PelkFactoryString vector") known to
// signatures; a class definition calls it before it builds any.
HOST_EXPORT void initStringDataTypes();
HOST_EXPORT bool stringDataTypesReady();
}  // namespace detail

}  // namespace pelk::factory
