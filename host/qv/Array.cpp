#include "qv/Array.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct qvArray {
    qvClassID classID = qvUNKNOWN_CLASS;
    std::vector<std::size_t> dims{0, 0};
    std::vector<double> numbers;          // numeric and logical classes
    std::u16string chars;                 // char
    std::vector<std::u16string> strings;  // string
    std::vector<qvArrayPtr> values;       // cell elements; struct values, element by element, field by field
    std::vector<std::string> fieldNames;  // struct, in their order
    // Each field name's position in fieldNames, so that a field is found in constant time however
    // many the struct has.
    std::unordered_map<std::string, std::size_t> fieldPositions;
    std::vector<qv::ObjectElementPtr> objects;
    std::string name;  // the class of an object array or an opaque value, a function handle's function
};

namespace qv {
ObjectElement::~ObjectElement() = default;
}  // namespace qv

namespace {

// Multiplies without an overflow check, which is enough for an array's own dims because they
// passed checkedCount when they were set.
std::size_t count(const std::vector<std::size_t>& dims) {
    return std::accumulate(dims.begin(), dims.end(), std::size_t{1}, std::multiplies<>());
}

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(what);
}

// The number of elements of a shape, or none when it does not fit in a std::size_t.
std::optional<std::size_t> checkedCount(const std::vector<std::size_t>& dims) {
    // A zero dimension settles the answer before the loop, which would otherwise divide by it. It
    // also lets a shape such as 0 by the largest std::size_t count as empty rather than as too
    // large.
    if (std::find(dims.begin(), dims.end(), std::size_t{0}) != dims.end()) return 0;
    std::size_t n = 1;
    for (std::size_t d : dims) {
        // Tests by division before multiplying, since an unsigned product would wrap around
        // silently and give a small, wrong count.
        if (n > std::numeric_limits<std::size_t>::max() / d) return std::nullopt;
        n *= d;
    }
    return n;
}

std::size_t requireCount(const std::vector<std::size_t>& dims) {
    const auto n = checkedCount(dims);
    require(n.has_value(), "qvArray: the dimensions give more elements than memory can address");
    return *n;
}

// Dereferences the array, so callers must rule out null first; the class predicates do that, being
// false for null.
void requireIndex(const qvArray* array, std::size_t index, const char* what) {
    require(index < count(array->dims), what);
}

// The unique_ptr holds the array until release, so an impossible shape or a failed allocation
// throws without leaking it. The caller owns the raw pointer that comes back.
qvArray* make(qvClassID classID, std::size_t rows, std::size_t cols) {
    auto array = std::make_unique<qvArray>();
    array->classID = classID;
    array->dims = {rows, cols};
    const std::size_t n = requireCount(array->dims);
    switch (classID) {
        case qvCHAR_CLASS:
            array->chars.assign(n, u'\0');
            break;
        case qvSTRING_CLASS:
            array->strings.resize(n);
            break;
        case qvCELL_CLASS:
            array->values.resize(n);
            break;
        case qvOBJECT_CLASS:
            array->objects.resize(n);
            break;
        // The storage also depends on the number of fields, so qvCreateStructMatrix sizes values
        // itself once the names are known.
        case qvSTRUCT_CLASS:
            break;
        default:
            array->numbers.assign(n, 0.0);
            break;
    }
    return array.release();
}

// Relies on the order of qvClassID: the numeric classes stand together from double to uint64, with
// logical and char outside. A class inserted between them would count as numeric.
bool isNumericClass(qvClassID id) { return id >= qvDOUBLE_CLASS && id <= qvUINT64_CLASS; }

// Rounds halves away from zero and then clamps, so for uint8 2.5 becomes 3, 300 becomes 255 and -3
// becomes 0. The result is still a double, but one that converts to T without overflow.
template <class T>
double saturate(double value) {
    // NaN has to go first, because std::clamp would let it through: its comparisons with NaN are
    // all false.
    if (std::isnan(value)) return 0;
    // The largest double the class holds: a 64-bit maximum rounds up to 2^63 or 2^64 as a double,
    // one past the range, so the double below it is taken.
    // NOLINTNEXTLINE(bugprone-integer-division): exact, max / 2 + 1 is a power of two
    constexpr double pastMaximum = 2.0 * (std::numeric_limits<T>::max() / 2 + 1);
    // For int8 the maximum 127 gives 2.0 * (63 + 1) = 128, and the limit is 128 - 1 = 127. For
    // int64 pastMaximum is 2^63, where subtracting 1 would round back to 2^63, so nextafter steps
    // down to 2^63 - 1024.
    const double highest = std::numeric_limits<T>::digits > std::numeric_limits<double>::digits
                               ? std::nextafter(pastMaximum, 0.0)
                               : pastMaximum - 1;
    return std::clamp(std::round(value), double(std::numeric_limits<T>::lowest()), highest);
}

// The value an element of the class holds when given a number.
double storedValue(qvClassID id, double value) {
    switch (id) {
        case qvLOGICAL_CLASS:
            return value != 0 ? 1 : 0;
        case qvSINGLE_CLASS:
            // The trip through float drops the digits a single cannot hold, so 0.1 reads back as
            // the nearest float rather than the nearest double.
            return static_cast<float>(value);
        case qvINT8_CLASS:
            return saturate<std::int8_t>(value);
        case qvUINT8_CLASS:
            return saturate<std::uint8_t>(value);
        case qvINT16_CLASS:
            return saturate<std::int16_t>(value);
        case qvUINT16_CLASS:
            return saturate<std::uint16_t>(value);
        case qvINT32_CLASS:
            return saturate<std::int32_t>(value);
        case qvUINT32_CLASS:
            return saturate<std::uint32_t>(value);
        case qvINT64_CLASS:
            return saturate<std::int64_t>(value);
        case qvUINT64_CLASS:
            return saturate<std::uint64_t>(value);
        default:
            return value;
    }
}

// The position of the field, or the number of fields when the struct has none of that name.
std::size_t fieldIndex(const qvArray* array, const char* name) {
    const auto it = array->fieldPositions.find(name);
    return it == array->fieldPositions.end() ? array->fieldNames.size() : it->second;
}

}  // namespace

qvArray* qvCreateDoubleScalar(double value) {
    qvArray* array = make(qvDOUBLE_CLASS, 1, 1);
    array->numbers[0] = value;
    return array;
}

qvArray* qvCreateNumericMatrix(std::size_t rows, std::size_t cols, qvClassID classID) {
    // Logical and char arrays are refused here; they have creation functions of their own.
    require(isNumericClass(classID), "qvCreateNumericMatrix: not a numeric class");
    return make(classID, rows, cols);
}

qvArray* qvCreateLogicalScalar(bool value) {
    qvArray* array = make(qvLOGICAL_CLASS, 1, 1);
    array->numbers[0] = value ? 1 : 0;
    return array;
}

qvArray* qvCreateLogicalMatrix(std::size_t rows, std::size_t cols) { return make(qvLOGICAL_CLASS, rows, cols); }
qvArray* qvCreateCharMatrix(std::size_t rows, std::size_t cols) { return make(qvCHAR_CLASS, rows, cols); }
qvArray* qvCreateStringMatrix(std::size_t rows, std::size_t cols) { return make(qvSTRING_CLASS, rows, cols); }
qvArray* qvCreateCellMatrix(std::size_t rows, std::size_t cols) { return make(qvCELL_CLASS, rows, cols); }

qvArray* qvCreateStructMatrix(std::size_t rows, std::size_t cols, std::size_t fieldCount,
                              const char* const* fieldNames) {
    qvArrayPtr array(make(qvSTRUCT_CLASS, rows, cols));
    array->fieldNames.reserve(fieldCount);
    array->fieldPositions.reserve(fieldCount);
    for (std::size_t f = 0; f < fieldCount; ++f) {
        require(fieldNames[f] != nullptr && *fieldNames[f] != '\0', "qvCreateStructMatrix: empty field name");
        require(array->fieldPositions.emplace(fieldNames[f], f).second, "qvCreateStructMatrix: repeated field name");
        array->fieldNames.emplace_back(fieldNames[f]);
    }
    array->values.resize(requireCount({rows, cols, fieldCount}));
    return array.release();
}

qvArray* qvCreateObjectMatrix(std::size_t rows, std::size_t cols, const char* className) {
    qvArray* array = make(qvOBJECT_CLASS, rows, cols);
    array->name = className ? className : "";
    return array;
}

qvArray* qvCreateFunctionHandle(const char* functionName) {
    qvArray* array = make(qvFUNCTION_CLASS, 1, 1);
    array->name = functionName ? functionName : "";
    return array;
}

qvArray* qvCreateOpaque(const char* className) {
    qvArray* array = make(qvOPAQUE_CLASS, 1, 1);
    array->name = className ? className : "";
    return array;
}

qvArray* qvDuplicateArray(const qvArray* array) {
    if (array == nullptr) return nullptr;
    auto copy = std::make_unique<qvArray>();
    copy->classID = array->classID;
    copy->dims = array->dims;
    copy->numbers = array->numbers;
    copy->chars = array->chars;
    copy->strings = array->strings;
    copy->fieldNames = array->fieldNames;
    copy->fieldPositions = array->fieldPositions;
    copy->objects = array->objects;
    copy->name = array->name;
    copy->values.reserve(array->values.size());
    for (const auto& value : array->values) copy->values.emplace_back(qvDuplicateArray(value.get()));
    return copy.release();
}

// Nested values go with it, since their qvArrayPtr entries call this function again. Pointers lent
// by the getters are dangling afterwards.
void qvDestroyArray(qvArray* array) noexcept { delete array; }

// Null reads as the unknown class, which is why the qvIs predicates below can take null and, apart
// from qvIsEmpty, answer false.
qvClassID qvGetClassID(const qvArray* array) { return array ? array->classID : qvUNKNOWN_CLASS; }

const char* qvGetClassName(const qvArray* array) {
    switch (qvGetClassID(array)) {
        case qvCELL_CLASS:
            return "cell";
        case qvSTRUCT_CLASS:
            return "struct";
        case qvLOGICAL_CLASS:
            return "logical";
        case qvCHAR_CLASS:
            return "char";
        case qvDOUBLE_CLASS:
            return "double";
        case qvSINGLE_CLASS:
            return "single";
        case qvINT8_CLASS:
            return "int8";
        case qvUINT8_CLASS:
            return "uint8";
        case qvINT16_CLASS:
            return "int16";
        case qvUINT16_CLASS:
            return "uint16";
        case qvINT32_CLASS:
            return "int32";
        case qvUINT32_CLASS:
            return "uint32";
        case qvINT64_CLASS:
            return "int64";
        case qvUINT64_CLASS:
            return "uint64";
        case qvSTRING_CLASS:
            return "string";
        case qvOBJECT_CLASS:
            // Lent from the array: the pointer lasts only until the array is renamed or destroyed.
            // Null cannot get here, because its class is unknown.
            return array->name.c_str();
        case qvFUNCTION_CLASS:
            return "function_handle";
        case qvOPAQUE_CLASS:
            return "opaque";
        case qvUNKNOWN_CLASS:
            break;
    }
    return "unknown";
}

bool qvIsChar(const qvArray* array) { return qvGetClassID(array) == qvCHAR_CLASS; }
bool qvIsCell(const qvArray* array) { return qvGetClassID(array) == qvCELL_CLASS; }
bool qvIsStruct(const qvArray* array) { return qvGetClassID(array) == qvSTRUCT_CLASS; }
bool qvIsLogical(const qvArray* array) { return qvGetClassID(array) == qvLOGICAL_CLASS; }
bool qvIsNumeric(const qvArray* array) { return isNumericClass(qvGetClassID(array)); }
bool qvIsString(const qvArray* array) { return qvGetClassID(array) == qvSTRING_CLASS; }
bool qvIsObject(const qvArray* array) { return qvGetClassID(array) == qvOBJECT_CLASS; }
// True for null as well, which counts as having no elements.
bool qvIsEmpty(const qvArray* array) { return qvGetNumberOfElements(array) == 0; }

std::size_t qvGetNumberOfDimensions(const qvArray* array) { return array ? array->dims.size() : 0; }
// Points into the array, so a successful qvSetDimensions makes an earlier result invalid.
const std::size_t* qvGetDimensions(const qvArray* array) { return array ? array->dims.data() : nullptr; }
std::size_t qvGetM(const qvArray* array) { return array ? array->dims[0] : 0; }

std::size_t qvGetN(const qvArray* array) {
    // Like the host: the trailing dimensions taken together.
    if (array == nullptr) return 0;
    // A 2-by-3-by-4 array gives 12, so that qvGetM times qvGetN is still the number of elements.
    return std::accumulate(array->dims.begin() + 1, array->dims.end(), std::size_t{1}, std::multiplies<>());
}

std::size_t qvGetNumberOfElements(const qvArray* array) { return array ? count(array->dims) : 0; }

// Changes the shape only; the elements keep their linear order, so 2-by-3 to 3-by-2 moves no data.
// A single dimension is padded with ones, making {6} a 6-by-1 array.
bool qvSetDimensions(qvArray* array, const std::size_t* dims, std::size_t dimCount) {
    require(array != nullptr && dims != nullptr, "qvSetDimensions: no array");
    // Copied before the array changes, so the caller may pass dimensions borrowed from this same
    // array.
    std::vector<std::size_t> shape(dims, dims + dimCount);
    while (shape.size() < 2) shape.push_back(1);
    // An overflowing shape has no count and so never compares equal; it is refused like any other
    // mismatch, with the array untouched.
    if (checkedCount(shape) != count(array->dims)) return false;
    array->dims = std::move(shape);
    return true;
}

double qvGetNumber(const qvArray* array, std::size_t index) {
    require(array != nullptr, "qvGetNumber: no array");
    requireIndex(array, index, "qvGetNumber: index out of range");
    if (array->classID == qvCHAR_CLASS) return array->chars[index];
    // The index check has shown that there is at least one element, so an empty vector here means
    // a class that stores its elements elsewhere, such as cell or string.
    require(!array->numbers.empty(), "qvGetNumber: not a numeric, logical or char array");
    return array->numbers[index];
}

void qvSetNumber(qvArray* array, std::size_t index, double value) {
    require(array != nullptr, "qvSetNumber: no array");
    requireIndex(array, index, "qvSetNumber: index out of range");
    if (array->classID == qvCHAR_CLASS) {
        // Code units follow the integer rules of uint16: 70000 is stored as 65535, and NaN or a
        // negative number as 0.
        array->chars[index] = static_cast<char16_t>(saturate<std::uint16_t>(value));
        return;
    }
    require(!array->numbers.empty(), "qvSetNumber: not a numeric or logical array");
    array->numbers[index] = storedValue(array->classID, value);
}

const char16_t* qvGetChars(const qvArray* array) { return qvIsChar(array) ? array->chars.data() : nullptr; }

// Ownership passes even on failure: the value is wrapped before the checks, so a throw destroys it
// and the caller must not release it again. A null value empties the cell.
void qvSetCell(qvArray* cell, std::size_t index, qvArray* value) {
    qvArrayPtr owned(value);
    require(qvIsCell(cell), "qvSetCell: not a cell array");
    requireIndex(cell, index, "qvSetCell: index out of range");
    cell->values[index] = std::move(owned);
}

qvArray* qvGetCell(const qvArray* cell, std::size_t index) {
    require(qvIsCell(cell), "qvGetCell: not a cell array");
    requireIndex(cell, index, "qvGetCell: index out of range");
    // The cell keeps ownership; the pointer is valid until this cell is set again or its array
    // destroyed.
    return cell->values[index].get();
}

std::size_t qvGetNumberOfFields(const qvArray* array) { return qvIsStruct(array) ? array->fieldNames.size() : 0; }

const char* qvGetFieldNameByNumber(const qvArray* array, std::size_t field) {
    return field < qvGetNumberOfFields(array) ? array->fieldNames[field].c_str() : nullptr;
}

// As in qvSetCell, the value is consumed in every outcome. An unknown field name gives false and
// destroys the value, since fields are not added on assignment.
bool qvSetField(qvArray* array, std::size_t index, const char* name, qvArray* value) {
    qvArrayPtr owned(value);
    require(qvIsStruct(array) && name != nullptr, "qvSetField: not a struct array");
    requireIndex(array, index, "qvSetField: index out of range");
    const std::size_t field = fieldIndex(array, name);
    if (field == array->fieldNames.size()) return false;
    // With 2 fields, field 1 of element 4 lands at 4 * 2 + 1 = 9.
    array->values[index * array->fieldNames.size() + field] = std::move(owned);
    return true;
}

// Unlike qvGetCell it does not throw: a wrong class, a null name, an index out of range, an
// unknown field and an unset value all give null.
qvArray* qvGetField(const qvArray* array, std::size_t index, const char* name) {
    if (!qvIsStruct(array) || name == nullptr || index >= qvGetNumberOfElements(array)) return nullptr;
    const std::size_t field = fieldIndex(array, name);
    if (field == array->fieldNames.size()) return nullptr;
    return array->values[index * array->fieldNames.size() + field].get();
}

void qvSetString(qvArray* array, std::size_t index, const std::u16string& text) {
    require(qvIsString(array), "qvSetString: not a string array");
    requireIndex(array, index, "qvSetString: index out of range");
    array->strings[index] = text;
}

// Null means a wrong class or index, never an empty text, which comes back as a pointer to an
// empty string.
const std::u16string* qvGetString(const qvArray* array, std::size_t index) {
    if (!qvIsString(array) || index >= qvGetNumberOfElements(array)) return nullptr;
    return &array->strings[index];
}

// Returns a shared owner, so the element outlives the array if need be. Null stands both for an
// unset element and for a wrong class or index.
qv::ObjectElementPtr qvGetObjectElement(const qvArray* array, std::size_t index) {
    if (!qvIsObject(array) || index >= qvGetNumberOfElements(array)) return nullptr;
    return array->objects[index];
}

void qvSetObjectElement(qvArray* array, std::size_t index, qv::ObjectElementPtr element) {
    require(qvIsObject(array), "qvSetObjectElement: not an object array");
    requireIndex(array, index, "qvSetObjectElement: index out of range");
    array->objects[index] = std::move(element);
}

void qvSetObjectClassName(qvArray* array, const char* className) {
    require(qvIsObject(array), "qvSetObjectClassName: not an object array");
    array->name = className ? className : "";
}

const char* qvGetFunctionName(const qvArray* array) {
    const qvClassID id = qvGetClassID(array);
    return id == qvFUNCTION_CLASS || id == qvOPAQUE_CLASS ? array->name.c_str() : nullptr;
}
