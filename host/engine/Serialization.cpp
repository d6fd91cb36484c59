/*
 * Turns a list of arrays into bytes plus a table of shared objects, and back. serialize drives a
 * Writer through header, count, values and a final size check; deserialize checks the lock and the
 * size, then lets a Reader take the header and the values in the same order. Writer and Reader
 * mirror each other field by field, so a change to the layout must be made in both. Objects are
 * not turned into bytes: the bytes hold indexes into the table, which must travel with them.
 */
#include "engine/Serialization.hpp"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pelk/ScriptError.hpp"

namespace vqutil::serialization {
namespace {

// Stands where a class tag would and means a null array; no dimensions or contents follow it.
constexpr std::uint8_t kNoValue = 0;
// Takes the place of a table index for an element without an object.
constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
constexpr std::uint8_t kVersion = 1;
// Three magic characters and the version byte.
constexpr std::size_t kHeaderSize = 4;

const char* magicOf(Format format) { return format == Format::Arrays ? "QVS" : "QDA"; }

// A range test, so it relies on the numeric class ids lying next to each other in the enum.
bool isNumericClass(qvClassID id) { return id >= qvDOUBLE_CLASS && id <= qvUINT64_CLASS; }

class Writer {
public:
    explicit Writer(SerializedValue& out) : fOut(out) {}

    // Writes only what the reader takes back: the same limits hold on both sides.
    void value(const qvArray* array, std::size_t depth = 0) {
        if (array == nullptr) return u8(kNoValue);
        const qvClassID id = qvGetClassID(array);
        const std::size_t dimCount = qvGetNumberOfDimensions(array);
        const std::size_t n = qvGetNumberOfElements(array);
        if (dimCount > kMaxDimensions || n > kMaxElements) refuse("has too many elements or dimensions");
        // Top-level values have depth 0, so containers may sit at depths 0 to kMaxDepth - 1. Even
        // an empty cell is refused at kMaxDepth, while a plain number is still accepted there.
        if ((id == qvCELL_CLASS || id == qvSTRUCT_CLASS) && depth >= kMaxDepth) refuse("nests too deep");
        u8(static_cast<std::uint8_t>(id));
        u8(static_cast<std::uint8_t>(dimCount));
        for (std::size_t i = 0; i < dimCount; ++i) {
            // The check on n misses an empty array with one huge dimension, such as 0 by a
            // billion, because its product is 0. The reader tests each dimension, so the writer
            // must too.
            if (qvGetDimensions(array)[i] > kMaxElements) refuse("has too many elements or dimensions");
            u64(qvGetDimensions(array)[i]);
        }
        switch (id) {
            case qvLOGICAL_CLASS:
                // Reduced to 0 or 1, the two values the reader accepts.
                for (std::size_t i = 0; i < n; ++i) u8(qvGetNumber(array, i) != 0);
                break;
            case qvCHAR_CLASS:
                for (std::size_t i = 0; i < n; ++i) u16(qvGetChars(array)[i]);
                break;
            case qvSTRING_CLASS:
                for (std::size_t i = 0; i < n; ++i) {
                    const std::u16string& text = *qvGetString(array, i);
                    // Stops a hopeless string before its units are written. The size counts units
                    // of two bytes each, so a string of more than half the limit passes here and
                    // is caught by end().
                    if (text.size() > kMaxBytes) refuse("is too large");
                    u32(static_cast<std::uint32_t>(text.size()));
                    for (char16_t unit : text) u16(unit);
                }
                break;
            case qvCELL_CLASS:
                for (std::size_t i = 0; i < n; ++i) value(qvGetCell(array, i), depth + 1);
                break;
            case qvSTRUCT_CLASS: {
                const std::size_t fields = qvGetNumberOfFields(array);
                u32(static_cast<std::uint32_t>(fields));
                // Names are written once, then the values element by element: two elements with
                // fields a and b give a1, b1, a2, b2. structure() reads in that order.
                for (std::size_t f = 0; f < fields; ++f) name(qvGetFieldNameByNumber(array, f));
                for (std::size_t i = 0; i < n; ++i)
                    for (std::size_t f = 0; f < fields; ++f)
                        value(qvGetField(array, i, qvGetFieldNameByNumber(array, f)), depth + 1);
                break;
            }
            case qvOBJECT_CLASS:
                name(qvGetClassName(array));
                // Elements that share an object get the same index, so the sharing survives: A, B,
                // A becomes 0, 1, 0 with two table entries.
                for (std::size_t i = 0; i < n; ++i) u32(objectIndex(qvGetObjectElement(array, i)));
                break;
            case qvFUNCTION_CLASS:
            case qvOPAQUE_CLASS:
                name(qvGetFunctionName(array));
                break;
            default:  // the numeric classes
                // Every numeric class takes eight bytes an element, whatever its own width; the
                // class tag restores the type.
                for (std::size_t i = 0; i < n; ++i) f64(qvGetNumber(array, i));
                break;
        }
    }

    void header(Format format) {
        const char* magic = magicOf(format);
        fOut.bytes.insert(fOut.bytes.end(), magic, magic + 3);
        u8(kVersion);
    }
    void u8(std::uint8_t v) { fOut.bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }

    // Must come last, as it judges the whole output. deserialize applies the same limit to its
    // input.
    void end() {
        if (fOut.bytes.size() > kMaxBytes) refuse("is too large");
    }

private:
    [[noreturn]] static void refuse(const char* why) {
        throw pelk::ScriptError("Korvel:serialization:tooLarge", std::string("The value ") + why + " to serialize.");
    }
    void u64(std::uint64_t v) { little(v, 8); }
    void f64(double v) {
        // Copies the bit pattern, so negative zero and NaN payloads are written unchanged.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void little(std::uint64_t v, int size) {
        // Lowest byte first on any machine: 0x0102 with size 2 gives 02, 01.
        for (int i = 0; i < size; ++i) fOut.bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void name(const char* text) {
        const std::size_t length = std::strlen(text);
        // The length goes into 16 bits; a longer one would be cut and shift everything the reader
        // takes after it.
        if (length > 0xFFFF) refuse("has too long a name");
        u16(static_cast<std::uint16_t>(length));
        fOut.bytes.insert(fOut.bytes.end(), text, text + length);
    }
    std::uint32_t objectIndex(const qv::ObjectElementPtr& element) {
        if (!element) return kNoObject;
        // The size before the push is the new element's index; emplace changes nothing for a known
        // pointer, whose first index is returned. The table holds the element, so its address
        // cannot be reused by another while writing.
        auto [it, added] = fIndexes.emplace(element.get(), static_cast<std::uint32_t>(fOut.objects.size()));
        if (added) fOut.objects.push_back(element);
        return it->second;
    }

    SerializedValue& fOut;
    std::unordered_map<const qv::ObjectElement*, std::uint32_t> fIndexes;
};

// Reads bytes that may be anything: every count is checked against what is left before anything
// is allocated for it.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, const ObjectTable& objects)
        : fData(data), fSize(size), fObjects(objects) {}

    Format header() {
        // Comes before the comparisons, which would otherwise read past the end of input shorter
        // than a header.
        need(kHeaderSize);
        Format format;
        if (std::memcmp(fData, magicOf(Format::Arrays), 3) == 0)
            format = Format::Arrays;
        else if (std::memcmp(fData, magicOf(Format::DataArrays), 3) == 0)
            format = Format::DataArrays;
        else
            malformed("not a serialized value");
        if (fData[3] != kVersion) malformed("unknown version");
        // Moves past the header only when it is accepted. values() starts from here, so header()
        // has to be called first.
        fPos = kHeaderSize;
        return format;
    }

    ::cmddistributor::Outputs values() {
        const std::uint32_t count = u32();
        if (count > remaining()) truncated();  // every value takes one byte at least
        ::cmddistributor::Outputs out;
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) out.push_back(value(0));
        // Leftover bytes mean that the count and the contents disagree, so the whole input is
        // refused.
        if (fPos != fSize) malformed("bytes after the last value");
        return out;
    }

private:
    struct Shape {
        std::vector<std::size_t> dims;
        std::size_t count = 0;  // elements: all dimensions multiplied
        std::size_t rows() const { return dims[0]; }
        // Folds all dimensions after the first into one for the two-dimensional create calls: 2 by
        // 3 by 4 gives 2 rows and 12 columns, and shaped() then restores the three. The zero test
        // avoids dividing by zero; 0 by 5 is created as 0 by 0 and reshaped.
        std::size_t cols() const { return dims[0] == 0 ? 0 : count / dims[0]; }
    };

    qvArrayPtr value(std::size_t depth) {
        // Kept so that errors point at the start of the value and not at where reading stopped.
        const std::size_t at = fPos;
        const std::uint8_t tag = u8();
        if (tag == kNoValue) return nullptr;
        // Tested before the cast to the enum; ids inside the range that no case handles end in the
        // default branch.
        if (tag > qvOPAQUE_CLASS) malformed("unknown class", at);
        const auto id = static_cast<qvClassID>(tag);
        // Bounds the recursion between value() and structure(), so nested input cannot exhaust the
        // stack.
        if ((id == qvCELL_CLASS || id == qvSTRUCT_CLASS) && depth >= kMaxDepth)
            throw pelk::ScriptError("Korvel:serialization:tooDeep",
                                    "The serialized value nests cells and structs more than " +
                                        std::to_string(kMaxDepth) + " deep at byte " + std::to_string(at) + ".");
        const Shape shape = dimensions();
        const std::size_t n = shape.count;
        switch (id) {
            case qvLOGICAL_CLASS: {
                qvArrayPtr array =
                    shaped(room(n, 1, [&] { return qvCreateLogicalMatrix(shape.rows(), shape.cols()); }), shape);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t flagAt = fPos;
                    const std::uint8_t flag = u8();
                    if (flag > 1) malformed("a logical element is neither 0 nor 1", flagAt);
                    qvSetNumber(array.get(), i, flag);
                }
                return array;
            }
            case qvCHAR_CLASS: {
                qvArrayPtr array =
                    shaped(room(n, 2, [&] { return qvCreateCharMatrix(shape.rows(), shape.cols()); }), shape);
                for (std::size_t i = 0; i < n; ++i) qvSetNumber(array.get(), i, u16());
                return array;
            }
            case qvSTRING_CLASS: {
                qvArrayPtr array =
                    shaped(room(n, 4, [&] { return qvCreateStringMatrix(shape.rows(), shape.cols()); }), shape);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::uint32_t length = u32();
                    // Widened before doubling: in 32 bits, a length of 0x80000000 would double to
                    // 0 and pass. The check precedes the string's allocation.
                    need(std::size_t{length} * 2);
                    std::u16string text(length, u'\0');
                    for (auto& unit : text) unit = u16();
                    qvSetString(array.get(), i, text);
                }
                return array;
            }
            case qvCELL_CLASS: {
                qvArrayPtr array =
                    shaped(room(n, 1, [&] { return qvCreateCellMatrix(shape.rows(), shape.cols()); }), shape);
                // The cell takes over the released pointer. If a nested value throws, array still
                // owns what was built so far and frees it.
                for (std::size_t i = 0; i < n; ++i) qvSetCell(array.get(), i, value(depth + 1).release());
                return array;
            }
            case qvSTRUCT_CLASS:
                return structure(shape, depth);
            case qvOBJECT_CLASS: {
                const std::string className = name();
                qvArrayPtr array = shaped(
                    room(n, 4, [&] { return qvCreateObjectMatrix(shape.rows(), shape.cols(), className.c_str()); }),
                    shape);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t indexAt = fPos;
                    const std::uint32_t index = u32();
                    // The element stays as qvCreateObjectMatrix made it.
                    if (index == kNoObject) continue;
                    // The index comes from the bytes and the table from the caller, so both an
                    // index past the end and an empty table entry are refused.
                    if (index >= fObjects.size() || !fObjects[index]) malformed("no such object", indexAt);
                    qvSetObjectElement(array.get(), i, fObjects[index]);
                }
                return array;
            }
            case qvFUNCTION_CLASS:
            case qvOPAQUE_CLASS: {
                // The bytes hold a single name and no element count, so any other shape could not
                // be filled.
                if (n != 1) malformed("a function handle or opaque value has one element", at);
                const std::string text = name();
                return shaped(
                    id == qvFUNCTION_CLASS ? qvCreateFunctionHandle(text.c_str()) : qvCreateOpaque(text.c_str()),
                    shape);
            }
            default: {
                if (!isNumericClass(id)) malformed("unknown class", at);
                qvArrayPtr array =
                    shaped(room(n, 8, [&] { return qvCreateNumericMatrix(shape.rows(), shape.cols(), id); }), shape);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::uint64_t bits = u64();
                    double number;
                    std::memcpy(&number, &bits, sizeof number);
                    qvSetNumber(array.get(), i, number);
                }
                return array;
            }
        }
    }

    qvArrayPtr structure(const Shape& shape, std::size_t depth) {
        const std::uint32_t fieldCount = u32();
        // With 11 bytes left, at most 5 fields can follow; a larger count is refused before names
        // reserves room for it.
        if (fieldCount > remaining() / 2) truncated();  // a name takes two bytes at least
        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        names.reserve(fieldCount);
        for (std::uint32_t f = 0; f < fieldCount; ++f) {
            const std::size_t at = fPos;
            names.push_back(name());
            if (names.back().empty()) malformed("an empty field name", at);
            // Values are set by name, so a repeated name would make two values compete for one
            // field.
            if (!seen.insert(names.back()).second) malformed("a repeated field name", at);
        }
        // Every field of every element takes a byte at least; both counts are bounded already.
        if (fieldCount != 0 && shape.count > remaining() / fieldCount) truncated();
        // Points into the strings of names, which must not change until the struct array is made.
        std::vector<const char*> pointers;
        pointers.reserve(fieldCount);
        for (const auto& text : names) pointers.push_back(text.c_str());
        qvArrayPtr array = shaped(qvCreateStructMatrix(shape.rows(), shape.cols(), fieldCount, pointers.data()), shape);
        for (std::size_t i = 0; i < shape.count; ++i)
            for (const auto& field : names) qvSetField(array.get(), i, field.c_str(), value(depth + 1).release());
        return array;
    }

    Shape dimensions() {
        const std::size_t at = fPos;
        const std::uint8_t count = u8();
        // At least two dimensions, which also lets Shape::rows() read dims[0] without a check.
        if (count < 2 || count > kMaxDimensions) malformed("a number of dimensions out of range", at);
        need(std::size_t{count} * 8);
        Shape shape;
        shape.dims.resize(count);
        shape.count = 1;
        // For 2, 3, 4 the count runs 2, 6, 24. After a zero it stays 0, but later dimensions are
        // still held to the limit one by one.
        for (auto& d : shape.dims) {
            const std::uint64_t value = u64();
            if (value > kMaxElements) tooLarge(at);
            d = static_cast<std::size_t>(value);
            // Both factors are at most kMaxElements here, so the product cannot wrap.
            if (shape.count != 0 && (shape.count *= d) > kMaxElements) tooLarge(at);
        }
        return shape;
    }

    // Makes an array of n elements only once they fit in the bytes left, width bytes each at least.
    template <class Make>
    qvArray* room(std::size_t n, std::size_t width, Make make) const {
        // With 20 bytes left and a width of 8, at most 2 elements pass. A few bytes that claim a
        // huge array thus fail before make() allocates it.
        if (n > remaining() / width) truncated();
        return make();
    }

    // Gives the array its dimensions.
    qvArrayPtr shaped(qvArray* made, const Shape& shape) {
        // Takes ownership before the dimensions are tried, so a refusal frees the array.
        qvArrayPtr array(made);
        if (!qvSetDimensions(array.get(), shape.dims.data(), shape.dims.size())) malformed("inconsistent dimensions");
        return array;
    }

    std::string name() {
        const std::uint16_t length = u16();
        need(length);
        std::string text(reinterpret_cast<const char*>(fData + fPos), length);
        // Names are passed on as C strings, which would end silently at the NUL and could make two
        // different names equal.
        if (text.find('\0') != std::string::npos) malformed("a name with a NUL byte");
        fPos += length;
        return text;
    }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::uint64_t little(std::size_t size) {
        need(size);
        std::uint64_t v = 0;
        // Each byte is widened to 64 bits before the shift, which goes up to 56 and would overflow
        // an int.
        for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{fData[fPos + i]} << (8 * i);
        fPos += size;
        return v;
    }

    std::size_t remaining() const { return fSize - fPos; }
    void need(std::size_t size) const {
        // Compares with what is left instead of adding to fPos, which a huge size could wrap. This
        // keeps fPos at or below fSize, so remaining() cannot go below zero.
        if (size > remaining()) truncated();
    }
    [[noreturn]] void truncated() const {
        throw pelk::ScriptError("Korvel:serialization:truncated",
                                "The serialized value ends too early (" + std::to_string(fSize) +
                                    " bytes, read up to byte " + std::to_string(fPos) + ").");
    }
    [[noreturn]] void malformed(const std::string& what) const { malformed(what, fPos); }
    [[noreturn]] void malformed(const std::string& what, std::size_t at) const {
        throw pelk::ScriptError("Korvel:serialization:malformed",
                                "The serialized value is malformed at byte " + std::to_string(at) + ": " + what + ".");
    }
    [[noreturn]] void tooLarge(std::size_t at) const {
        throw pelk::ScriptError("Korvel:serialization:tooLarge", "The serialized value at byte " + std::to_string(at) +
                                                                     " has more than " + std::to_string(kMaxElements) +
                                                                     " elements.");
    }

    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
    const ObjectTable& fObjects;
};

}  // namespace

// Looks at the header alone: it needs no lock, says nothing about the values after it, and throws
// if the header is short or unknown.
Format SerializedValue::format() const { return Reader(bytes.data(), bytes.size(), objects).header(); }

// A single 1 by 1 double takes 34 bytes: 4 for the header, 4 for the count, 1 for the class, 1 for
// the number of dimensions, 16 for two dimensions and 8 for the number. The format changes only
// the magic.
SerializedValue serialize(const ::cmddistributor::Outputs& arrays, Format format) {
    SerializedValue out;
    Writer writer(out);
    writer.header(format);
    writer.u32(static_cast<std::uint32_t>(arrays.size()));
    for (const auto& array : arrays) writer.value(array.get());
    writer.end();
    return out;
}

::cmddistributor::Outputs deserialize(const std::uint8_t* data, std::size_t size, const ObjectTable& objects) {
    // Checked before any byte is read, since reading creates arrays. The caller takes the lock
    // with a LockBFLHelper on this same thread.
    if (!vqutil::cmddistributor::LockBFLHelper::isHeldByCurrentThread())
        throw pelk::ScriptError("Korvel:serialization:notLocked",
                                "Serialized values are read only under the function-library lock.");
    if (size > kMaxBytes)
        throw pelk::ScriptError("Korvel:serialization:tooLarge",
                                "The serialized value has more than " + std::to_string(kMaxBytes) + " bytes.");
    // Borrows the bytes and the object table, which both have to outlive the reading.
    Reader reader(data, size, objects);
    if (reader.header() != Format::Arrays)
        throw pelk::ScriptError("Korvel:serialization:wrongFormat",
                                "The serialized value is in the data-array form, which has no reader into arrays.");
    return reader.values();
}

::cmddistributor::Outputs deserialize(const SerializedValue& value) {
    // The object table goes along with the bytes, whose indexes mean nothing without it.
    return deserialize(value.bytes.data(), value.bytes.size(), value.objects);
}

}  // namespace vqutil::serialization
