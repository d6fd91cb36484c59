#pragma once
/// @file
/// @brief The host's array API.
///
/// Every script value is a qvArray of one class (char, logical, the numeric classes, string, cell,
/// struct, object, function handle or opaque) with two or more dimensions, its elements addressed
/// by a zero-based linear (column-major) index. The type is opaque; values are made and read
/// through these functions, and each array made here is released with qvDestroyArray (which
/// releases what a cell or struct holds). A maker throws std::invalid_argument for a shape with
/// more elements than memory can address.
#include <cstddef>
#include <memory>
#include <string>

#include "foundation/Export.hpp"

/// @brief A script value; opaque.
struct qvArray;

/// @brief The classes of arrays.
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

/// @brief The host's array API's C++ parts.
namespace qv {
/// @brief An element of an object array: the host's class-object system derives its script objects
/// from it. Elements are shared: one script object may stand in several arrays.
class HOST_EXPORT ObjectElement {
public:
    /// @brief Destroyed when its last array or holder lets go of it.
    virtual ~ObjectElement();
};
/// @brief How arrays share their object elements.
using ObjectElementPtr = std::shared_ptr<ObjectElement>;
}  // namespace qv

/// @brief A 1-by-1 double.
HOST_EXPORT qvArray* qvCreateDoubleScalar(double value);
/// @brief A rows-by-cols array of a numeric class, all zero.
/// @throws std::invalid_argument for a class that is not numeric, or a shape too large to address.
HOST_EXPORT qvArray* qvCreateNumericMatrix(std::size_t rows, std::size_t cols, qvClassID classID);
/// @brief A 1-by-1 logical.
HOST_EXPORT qvArray* qvCreateLogicalScalar(bool value);
/// @brief A rows-by-cols logical array, all false.
/// @throws std::invalid_argument for a shape too large to address (as every matrix maker).
HOST_EXPORT qvArray* qvCreateLogicalMatrix(std::size_t rows, std::size_t cols);
/// @brief A rows-by-cols char array, all code unit 0.
HOST_EXPORT qvArray* qvCreateCharMatrix(std::size_t rows, std::size_t cols);
/// @brief A rows-by-cols string array, all empty texts.
HOST_EXPORT qvArray* qvCreateStringMatrix(std::size_t rows, std::size_t cols);
/// @brief A rows-by-cols cell array whose cells hold nothing.
HOST_EXPORT qvArray* qvCreateCellMatrix(std::size_t rows, std::size_t cols);
/// @brief A rows-by-cols struct array with the named fields, all without value.
/// @throws std::invalid_argument for a null, empty or repeated field name.
HOST_EXPORT qvArray* qvCreateStructMatrix(std::size_t rows, std::size_t cols, std::size_t fieldCount,
                                          const char* const* fieldNames);
/// @brief A rows-by-cols object array of a class (null: ""), its elements unset (null).
HOST_EXPORT qvArray* qvCreateObjectMatrix(std::size_t rows, std::size_t cols, const char* className);
/// @brief A handle to the named function (null: "").
HOST_EXPORT qvArray* qvCreateFunctionHandle(const char* functionName);
/// @brief An opaque value of the named class (null: "").
HOST_EXPORT qvArray* qvCreateOpaque(const char* className);
/// @brief A deep copy; object elements are shared, not copied. Null gives null.
HOST_EXPORT qvArray* qvDuplicateArray(const qvArray* array);
/// @brief Releases the array and everything it holds; null is allowed.
HOST_EXPORT void qvDestroyArray(qvArray* array) noexcept;

/// @brief The array's class; qvUNKNOWN_CLASS for null.
HOST_EXPORT qvClassID qvGetClassID(const qvArray* array);
/// @brief "double", "char", "cell", "struct", "string", "function_handle", "opaque", the other
/// class names, or an object's class; "unknown" for null.
HOST_EXPORT const char* qvGetClassName(const qvArray* array);
/// @brief Whether the array is of class char (false for null, as for every test below).
HOST_EXPORT bool qvIsChar(const qvArray* array);
/// @brief Whether the array is a cell array.
HOST_EXPORT bool qvIsCell(const qvArray* array);
/// @brief Whether the array is a struct array.
HOST_EXPORT bool qvIsStruct(const qvArray* array);
/// @brief Whether the array is logical.
HOST_EXPORT bool qvIsLogical(const qvArray* array);
/// @brief Whether the array is of a numeric class (double, single or an integer class).
HOST_EXPORT bool qvIsNumeric(const qvArray* array);
/// @brief Whether the array is a string array.
HOST_EXPORT bool qvIsString(const qvArray* array);
/// @brief Whether the array is an object array.
HOST_EXPORT bool qvIsObject(const qvArray* array);
/// @brief Whether the array has no elements; true for null.
HOST_EXPORT bool qvIsEmpty(const qvArray* array);
/// @brief The number of dimensions, at least 2; 0 for null.
HOST_EXPORT std::size_t qvGetNumberOfDimensions(const qvArray* array);
/// @brief The dimensions, qvGetNumberOfDimensions long; null for null.
HOST_EXPORT const std::size_t* qvGetDimensions(const qvArray* array);
/// @brief The number of rows; 0 for null.
HOST_EXPORT std::size_t qvGetM(const qvArray* array);
/// @brief The product of the dimensions after the first; 0 for null.
HOST_EXPORT std::size_t qvGetN(const qvArray* array);
/// @brief The number of elements; 0 for null.
HOST_EXPORT std::size_t qvGetNumberOfElements(const qvArray* array);
/// @brief Reshapes to the given dimensions (fewer than two are filled up with 1), which must keep
/// the number of elements; answers whether it did.
/// @throws std::invalid_argument for a null array or dimensions.
HOST_EXPORT bool qvSetDimensions(qvArray* array, const std::size_t* dims, std::size_t dimCount);

/// @brief An element of a numeric, logical or char array, by linear index, as a number.
/// @throws std::invalid_argument for null, an index out of range or an array of another class.
HOST_EXPORT double qvGetNumber(const qvArray* array, std::size_t index);
/// @brief Sets an element of a numeric, logical or char array. Integer classes and char round to
/// the nearest value and saturate at their range (NaN gives 0); logical stores any non-zero as 1.
/// @throws std::invalid_argument for null, an index out of range or an array of another class.
HOST_EXPORT void qvSetNumber(qvArray* array, std::size_t index, double value);
/// @brief The code units of a char array, column-major, without terminator (number of elements
/// long); null for any other value.
HOST_EXPORT const char16_t* qvGetChars(const qvArray* array);

/// @brief Sets a cell, taking the value over (also when the call fails) and destroying what the
/// cell held.
/// @throws std::invalid_argument for a value that is not a cell array, or an index out of range.
HOST_EXPORT void qvSetCell(qvArray* cell, std::size_t index, qvArray* value);
/// @brief Lends what a cell holds (null for a cell that holds nothing).
/// @throws std::invalid_argument for a value that is not a cell array, or an index out of range.
HOST_EXPORT qvArray* qvGetCell(const qvArray* cell, std::size_t index);

/// @brief The number of fields of a struct array; 0 for any other value.
HOST_EXPORT std::size_t qvGetNumberOfFields(const qvArray* array);
/// @brief The name of a field by number, in creation order; null past the end or for another value.
HOST_EXPORT const char* qvGetFieldNameByNumber(const qvArray* array, std::size_t field);
/// @brief Sets a field of an element, taking the value over (also when the call fails); answers
/// false for an unknown field.
/// @throws std::invalid_argument for a value that is not a struct array, a null name, or an index
///         out of range.
HOST_EXPORT bool qvSetField(qvArray* array, std::size_t index, const char* name, qvArray* value);
/// @brief Lends a field's value; null for an unknown field, a field without value, an index out of
/// range or a value that is not a struct array.
HOST_EXPORT qvArray* qvGetField(const qvArray* array, std::size_t index, const char* name);

/// @brief Sets one UTF-16 text of a string array.
/// @throws std::invalid_argument for a value that is not a string array, or an index out of range.
HOST_EXPORT void qvSetString(qvArray* array, std::size_t index, const std::u16string& text);
/// @brief One text of a string array; null for an index out of range or another value.
HOST_EXPORT const std::u16string* qvGetString(const qvArray* array, std::size_t index);

/// @brief An element of an object array by linear index; null where none was set, for an index
/// out of range or another value.
HOST_EXPORT qv::ObjectElementPtr qvGetObjectElement(const qvArray* array, std::size_t index);
/// @brief Sets an element of an object array; the array shares it.
/// @throws std::invalid_argument for a value that is not an object array, or an index out of range.
HOST_EXPORT void qvSetObjectElement(qvArray* array, std::size_t index, qv::ObjectElementPtr element);
/// @brief Sets the class of an object array (null: "").
/// @throws std::invalid_argument for a value that is not an object array.
HOST_EXPORT void qvSetObjectClassName(qvArray* array, const char* className);

/// @brief The name of a function handle's function, or of an opaque value's class; null for any
/// other value.
HOST_EXPORT const char* qvGetFunctionName(const qvArray* array);

/// @brief Owns one array for the caller.
struct qvArrayDeleter {
    /// @brief qvDestroyArray.
    void operator()(qvArray* array) const noexcept { qvDestroyArray(array); }
};
/// @brief An array owned by the caller.
using qvArrayPtr = std::unique_ptr<qvArray, qvArrayDeleter>;
