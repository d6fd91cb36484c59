#pragma once
// The host's array API: every script value is a qvArray of one class (char, logical, the numeric
// classes, string, cell, struct, object, function handle or opaque) with two or more dimensions,
// its elements addressed by a zero-based linear (column-major) index. The type is opaque; values
// are made and read through these functions, and each array made here is released with
// qvDestroyArray (which releases what a cell or struct holds).
#include <cstddef>
#include <memory>
#include <string>

#include "foundation/Export.hpp"

struct qvArray;

enum qvClassID {
    qvUNKNOWN_CLASS,
    qvCELL_CLASS,
    qvSTRUCT_CLASS,
    qvLOGICAL_CLASS,
    qvCHAR_CLASS,
    qvDOUBLE_CLASS,
    qvSINGLE_CLASS,
    qvINT8_CLASS,
    qvUINT8_CLASS,
    qvINT16_CLASS,
    qvUINT16_CLASS,
    qvINT32_CLASS,
    qvUINT32_CLASS,
    qvINT64_CLASS,
    qvUINT64_CLASS,
    qvSTRING_CLASS,
    qvOBJECT_CLASS,
    qvFUNCTION_CLASS,
    qvOPAQUE_CLASS
};

namespace qv {
// An element of an object array: the host's class-object system derives its script objects from
// it. Elements are shared: one script object may stand in several arrays.
class HOST_EXPORT ObjectElement {
public:
    virtual ~ObjectElement();
};
using ObjectElementPtr = std::shared_ptr<ObjectElement>;
}  // namespace qv

// Construction. Numeric and logical matrices start at zero, cells and structs with no values,
// object matrices with no elements (null).
HOST_EXPORT qvArray* qvCreateDoubleScalar(double value);
HOST_EXPORT qvArray* qvCreateNumericMatrix(std::size_t rows, std::size_t cols, qvClassID classID);
HOST_EXPORT qvArray* qvCreateLogicalScalar(bool value);
HOST_EXPORT qvArray* qvCreateLogicalMatrix(std::size_t rows, std::size_t cols);
HOST_EXPORT qvArray* qvCreateCharMatrix(std::size_t rows, std::size_t cols);
HOST_EXPORT qvArray* qvCreateStringMatrix(std::size_t rows, std::size_t cols);
HOST_EXPORT qvArray* qvCreateCellMatrix(std::size_t rows, std::size_t cols);
HOST_EXPORT qvArray* qvCreateStructMatrix(std::size_t rows, std::size_t cols, std::size_t fieldCount,
                                          const char* const* fieldNames);
HOST_EXPORT qvArray* qvCreateObjectMatrix(std::size_t rows, std::size_t cols, const char* className);
HOST_EXPORT qvArray* qvCreateFunctionHandle(const char* functionName);
HOST_EXPORT qvArray* qvCreateOpaque(const char* className);
// A deep copy; object elements are shared, not copied.
HOST_EXPORT qvArray* qvDuplicateArray(const qvArray* array);
// Releases the array and everything it holds; null is allowed.
HOST_EXPORT void qvDestroyArray(qvArray* array) noexcept;

// Class and shape.
HOST_EXPORT qvClassID qvGetClassID(const qvArray* array);
// "double", "char", "cell", "struct", "string", "function_handle", "opaque" or an object's class.
HOST_EXPORT const char* qvGetClassName(const qvArray* array);
HOST_EXPORT bool qvIsChar(const qvArray* array);
HOST_EXPORT bool qvIsCell(const qvArray* array);
HOST_EXPORT bool qvIsStruct(const qvArray* array);
HOST_EXPORT bool qvIsLogical(const qvArray* array);
HOST_EXPORT bool qvIsNumeric(const qvArray* array);
HOST_EXPORT bool qvIsString(const qvArray* array);
HOST_EXPORT bool qvIsObject(const qvArray* array);
HOST_EXPORT bool qvIsEmpty(const qvArray* array);
HOST_EXPORT std::size_t qvGetNumberOfDimensions(const qvArray* array);
HOST_EXPORT const std::size_t* qvGetDimensions(const qvArray* array);
HOST_EXPORT std::size_t qvGetM(const qvArray* array);
HOST_EXPORT std::size_t qvGetN(const qvArray* array);
HOST_EXPORT std::size_t qvGetNumberOfElements(const qvArray* array);
// Reshapes to the given dimensions (at least two), which must keep the number of elements;
// answers whether it did.
HOST_EXPORT bool qvSetDimensions(qvArray* array, const std::size_t* dims, std::size_t dimCount);

// Elements of numeric, logical and char arrays, by linear index, as numbers. Integer classes
// round to the nearest value and saturate at their range; logical stores any non-zero as 1.
HOST_EXPORT double qvGetNumber(const qvArray* array, std::size_t index);
HOST_EXPORT void qvSetNumber(qvArray* array, std::size_t index, double value);
// The code units of a char array, column-major, without terminator (number of elements long).
HOST_EXPORT const char16_t* qvGetChars(const qvArray* array);

// Cells: qvSetCell takes the value over (destroying what the cell held); qvGetCell lends it (null
// for a cell that holds nothing).
HOST_EXPORT void qvSetCell(qvArray* cell, std::size_t index, qvArray* value);
HOST_EXPORT qvArray* qvGetCell(const qvArray* cell, std::size_t index);

// Struct fields by element and name; qvSetField takes the value over, qvGetField lends it (null
// for an unknown field or a field without value).
HOST_EXPORT std::size_t qvGetNumberOfFields(const qvArray* array);
HOST_EXPORT const char* qvGetFieldNameByNumber(const qvArray* array, std::size_t field);
HOST_EXPORT bool qvSetField(qvArray* array, std::size_t index, const char* name, qvArray* value);
HOST_EXPORT qvArray* qvGetField(const qvArray* array, std::size_t index, const char* name);

// String arrays (class string): one UTF-16 text per element.
HOST_EXPORT void qvSetString(qvArray* array, std::size_t index, const std::u16string& text);
HOST_EXPORT const std::u16string* qvGetString(const qvArray* array, std::size_t index);

// Object arrays: elements by linear index (null where none was set) and the array's class.
HOST_EXPORT qv::ObjectElementPtr qvGetObjectElement(const qvArray* array, std::size_t index);
HOST_EXPORT void qvSetObjectElement(qvArray* array, std::size_t index, qv::ObjectElementPtr element);
HOST_EXPORT void qvSetObjectClassName(qvArray* array, const char* className);

// The name of a function handle's function, or of an opaque value's class.
HOST_EXPORT const char* qvGetFunctionName(const qvArray* array);

// Owns one array for the caller.
struct qvArrayDeleter {
    void operator()(qvArray* array) const noexcept { qvDestroyArray(array); }
};
using qvArrayPtr = std::unique_ptr<qvArray, qvArrayDeleter>;
