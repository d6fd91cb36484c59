#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief The class-binding kit: method objects, class-info objects and the text conversions of
/// script values. Conversion errors are pelk::ScriptError.
namespace pelk::factory {

/// @brief The text of a char array or a string scalar.
/// @throws ScriptError "pelk:mustBeStringScalar" for any other value.
HOST_EXPORT std::u16string extractString(const qvArray* value);
/// @brief Whether the value is a string array with at most one dimension longer than 1.
HOST_EXPORT bool isStringVector(const qvArray* value);
/// @brief The texts of a string vector (isStringVector), in order.
/// @throws ScriptError "pelk:mustBeCellArray" for any other value.
HOST_EXPORT std::vector<std::u16string> extractFromStringVector(const qvArray* value);

/// @brief Throws ScriptError "pelk:mustBeString": the element at the zero-based index of a cell
/// array is no text.
[[noreturn]] HOST_EXPORT void errorMustBeString(std::size_t index);
/// @brief Throws ScriptError "pelk:mustBeCellArray": the value is neither a cell array nor a
/// string array.
[[noreturn]] HOST_EXPORT void errorMustBeCellArray();
/// @brief Throws ScriptError "pelk:mustBeCharacterVector": the value has no text to read as a
/// character vector.
[[noreturn]] HOST_EXPORT void errorMustBeCharacterVector();

/// @brief The string data types of signatures.
namespace detail {
/// @brief Makes the string data types ("PelkFactoryString scalar", "PelkFactoryString vector")
/// known to signatures; a class definition calls it before it builds any.
HOST_EXPORT void initStringDataTypes();
/// @brief Whether initStringDataTypes has run in this process.
HOST_EXPORT bool stringDataTypesReady();
}  // namespace detail

}  // namespace pelk::factory
