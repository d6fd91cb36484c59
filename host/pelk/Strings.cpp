/*
 * Turns script text values into UTF-16 strings and raises the kit's errors when a value has the
 * wrong class or shape. The class and shape checks come before any element is read, so the
 * pointers that qvGetString lends are non-null when dereferenced. A single process-wide flag
 * records that the string data types were initialised.
 */
#include "pelk/Strings.hpp"

#include <algorithm>
#include <atomic>

#include "pelk/ScriptError.hpp"
#include "qv/Matrix.hpp"

namespace pelk::factory {
namespace {

// Never cleared once set, so repeated initialisation changes nothing.
std::atomic<bool> gStringDataTypes{false};

// A 1-by-5 array gives 1, a 2-by-3 array 2, and a 1-by-1 or 0-by-0 array 0, so empty string arrays
// still pass as vectors.
std::size_t longDimensions(const qvArray* value) {
    const std::size_t* dims = qvGetDimensions(value);
    return static_cast<std::size_t>(
        std::count_if(dims, dims + qvGetNumberOfDimensions(value), [](std::size_t d) { return d > 1; }));
}

}  // namespace

std::u16string extractString(const qvArray* value) {
    if (qvIsChar(value)) return matrix::get_ustring(value);
    // Exactly one element is required: an empty string array or one with several elements falls
    // through to the error.
    if (qvIsString(value) && qvGetNumberOfElements(value) == 1) return *qvGetString(value, 0);
    throw ScriptError("pelk:mustBeStringScalar", "Value must be a string scalar or a character vector.");
}

bool isStringVector(const qvArray* value) { return qvIsString(value) && longDimensions(value) <= 1; }

std::vector<std::u16string> extractFromStringVector(const qvArray* value) {
    if (!isStringVector(value)) errorMustBeCellArray();
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) out.push_back(*qvGetString(value, i));
    return out;
}

void errorMustBeString(std::size_t index) {
    throw ScriptError("pelk:mustBeString",
                      "Cell element at index " + std::to_string(index) + " must be a character vector.");
}

void errorMustBeCellArray() {
    throw ScriptError("pelk:mustBeCellArray", "Value must be a cell array of character vectors or a string array.");
}

void errorMustBeCharacterVector() {
    throw ScriptError("pelk:mustBeCharacterVector", "Value must be a character vector.");
}

namespace detail {
void initStringDataTypes() { gStringDataTypes = true; }
bool stringDataTypesReady() { return gStringDataTypes; }
}  // namespace detail

}  // namespace pelk::factory
