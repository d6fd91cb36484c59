// The byte form of a function's outputs: what comes back from the bytes, what bytes are refused,
// the script objects shared beside them, and the distributor delivering outputs in each form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/CmdDistributor.hpp"
#include "engine/DREV.hpp"
#include "engine/LockBFLHelper.hpp"
#include "engine/Serialization.hpp"
#include "foundation/I18n.hpp"
#include "fuzz/serialized/FuzzObjects.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/ScriptError.hpp"
#include "qv/Text.hpp"

namespace {

using cmddistributor::Outputs;
using vqutil::cmddistributor::LockBFLHelper;
namespace ser = vqutil::serialization;

// Script objects bound to nothing, which the arrays below hold.
struct Objects {
    pelk::COSInterfacePtr a = std::make_shared<pelk::COSInterface>(pelk::internal::makeInterned("t.A"));
    pelk::COSInterfacePtr b = std::make_shared<pelk::COSInterface>(pelk::internal::makeInterned("t.B"));
    // Matches by pointer, so a copy of an object prints as "?" and makes two descriptions differ.
    // A missing element prints as "-".
    std::string nameOf(const qv::ObjectElementPtr& e) const { return !e ? "-" : e == a ? "a" : e == b ? "b" : "?"; }
};

// A text that tells arrays apart by class, dimensions, field names and every element.
std::string describe(const qvArray* v, const Objects& objects) {
    if (v == nullptr) return "none";
    std::string out = qvGetClassName(v);
    // A 2 by 3 array opens with its class name and then [2x3](, so empty arrays of 0 by 0 and 0 by
    // 5 still get different texts.
    for (std::size_t d = 0; d < qvGetNumberOfDimensions(v); ++d)
        out += (d ? "x" : "[") + std::to_string(qvGetDimensions(v)[d]);
    out += "](";
    const std::size_t n = qvGetNumberOfElements(v);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ",";
        switch (qvGetClassID(v)) {
            case qvCELL_CLASS:
                out += describe(qvGetCell(v, i), objects);
                break;
            case qvSTRUCT_CLASS:
                for (std::size_t f = 0; f < qvGetNumberOfFields(v); ++f)
                    out += std::string(qvGetFieldNameByNumber(v, f)) + "=" +
                           describe(qvGetField(v, i, qvGetFieldNameByNumber(v, f)), objects) + ";";
                break;
            case qvSTRING_CLASS:
                out += fl::i18n::ustring_to_utf8(*qvGetString(v, i));
                break;
            case qvOBJECT_CLASS:
                out += objects.nameOf(qvGetObjectElement(v, i));
                break;
            case qvFUNCTION_CLASS:
            case qvOPAQUE_CLASS:
                out += qvGetFunctionName(v);
                break;
            default: {
                const double x = qvGetNumber(v, i);
                // NaN is unequal to itself, so comparing text is what lets it match. Negative zero
                // gets its own mark, and other values print with six decimals, which is exact for
                // the fractions used below, 1.5 and 0.25.
                out += std::isnan(x) ? "nan" : std::signbit(x) && x == 0 ? "-0" : std::to_string(x);
            }
        }
    }
    return out + ")";
}

std::string describe(const Outputs& outputs, const Objects& objects) {
    std::string out;
    for (const auto& v : outputs) out += describe(v.get(), objects) + "\n";
    return out;
}

// Makes a raw array that the caller has to own. The values fill it by linear index and must not
// number more than rows times cols. Logical arrays need their own creation call.
qvArray* numbers(qvClassID id, std::size_t rows, std::size_t cols, std::vector<double> values) {
    qvArray* v = id == qvLOGICAL_CLASS ? qvCreateLogicalMatrix(rows, cols) : qvCreateNumericMatrix(rows, cols, id);
    for (std::size_t i = 0; i < values.size(); ++i) qvSetNumber(v, i, values[i]);
    return v;
}

// Every class and shape the conversions read, in one list of outputs.
Outputs everyKind(const Objects& o) {
    // Positions matter: the sharing test finds the object array at index 18, counting the null as
    // 0. A kind inserted before it means moving that index too.
    Outputs out;
    out.emplace_back(nullptr);
    out.emplace_back(qvCreateString_UTF8("abc"));
    qvArray* chars = qvCreateCharMatrix(2, 3);
    for (std::size_t i = 0; i < 6; ++i) qvSetNumber(chars, i, 0x41 + i);
    out.emplace_back(chars);
    out.emplace_back(qvCreateCharMatrix(0, 0));
    out.emplace_back(qvCreateString_UTF8("\xc3\xbc\xe2\x82\xac"));  // beyond ASCII
    out.emplace_back(numbers(qvDOUBLE_CLASS, 1, 4, {1.5, -0.0, std::nan(""), 1e300}));
    out.emplace_back(numbers(qvSINGLE_CLASS, 1, 1, {0.25}));
    out.emplace_back(numbers(qvINT8_CLASS, 1, 2, {-128, 127}));
    out.emplace_back(numbers(qvUINT16_CLASS, 1, 1, {65535}));
    // This is 2 to the 53rd, negated. Past that size doubles skip integers, and numbers() takes
    // its values as doubles.
    out.emplace_back(numbers(qvINT64_CLASS, 1, 1, {-9007199254740992.0}));
    out.emplace_back(numbers(qvUINT64_CLASS, 1, 1, {9007199254740992.0}));
    out.emplace_back(numbers(qvLOGICAL_CLASS, 1, 3, {1, 0, 1}));
    qvArray* cube = numbers(qvDOUBLE_CLASS, 2, 3, {1, 2, 3, 4, 5, 6});
    // The reshaping keeps the count at six: 2 by 3 becomes 2 by 1 by 3.
    const std::size_t dims[] = {2, 1, 3};
    qvSetDimensions(cube, dims, 3);
    out.emplace_back(cube);
    out.emplace_back(qvCreateNumericMatrix(0, 5, qvUINT8_CLASS));
    qvArray* strings = qvCreateStringMatrix(1, 2);
    qvSetString(strings, 0, u"x");
    out.emplace_back(strings);
    qvArray* inner = qvCreateCellMatrix(1, 1);
    qvSetCell(inner, 0, qvCreateDoubleScalar(7));
    qvArray* cell = qvCreateCellMatrix(1, 3);
    qvSetCell(cell, 0, qvCreateString_UTF8("t"));
    qvSetCell(cell, 2, inner);
    out.emplace_back(cell);
    const char* fields[] = {"Type", "Address"};
    qvArray* records = qvCreateStructMatrix(1, 2, 2, fields);
    // Each record leaves one field unfilled: record 0 has no Address and record 1 no Type.
    qvSetField(records, 0, "Type", qvCreateString_UTF8("kt"));
    qvSetField(records, 1, "Address", qvCreateString_UTF8("p"));
    out.emplace_back(records);
    out.emplace_back(qvCreateStructMatrix(3, 1, 0, nullptr));
    // One object appears twice and the other was made under the name t.B, so the list asks for
    // repeats to be found by identity and for mixed elements to survive.
    qvArray* objects = qvCreateObjectMatrix(1, 4, "t.A");
    qvSetObjectElement(objects, 0, o.a);
    qvSetObjectElement(objects, 1, o.b);
    qvSetObjectElement(objects, 3, o.a);  // element 2 holds none
    out.emplace_back(objects);
    out.emplace_back(qvCreateObjectMatrix(0, 0, "t.A"));
    out.emplace_back(qvCreateFunctionHandle("K.f"));
    out.emplace_back(qvCreateOpaque("java.Thing"));
    return out;
}

Outputs read(const ser::SerializedValue& value) {
    // Reading demands the library lock. The guard lasts until the result has been built, so
    // callers look at the returned arrays after it is released.
    LockBFLHelper library;
    return ser::deserialize(value);
}

// Turns a refusal into its identifier. Arrays from a successful read are dropped at once, and an
// exception of another type passes through and fails the calling test.
std::string errorOf(const std::vector<std::uint8_t>& bytes, const ser::ObjectTable& objects = {}) {
    LockBFLHelper library;
    try {
        ser::deserialize(bytes.data(), bytes.size(), objects);
    } catch (const pelk::ScriptError& e) {
        return e.identifier();
    }
    return "none";
}

// Bytes written by hand, for values the serializer never makes.
struct Bytes {
    std::vector<std::uint8_t> b{'Q', 'V', 'S', 1};
    Bytes& le(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return le(v, 1); }
    Bytes& u16(std::uint16_t v) { return le(v, 2); }
    Bytes& u32(std::uint32_t v) { return le(v, 4); }
    Bytes& u64(std::uint64_t v) { return le(v, 8); }
    Bytes& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u64(bits);
    }
    Bytes& text(const std::string& t) {
        u16(static_cast<std::uint16_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    // A value's tag and dimensions.
    Bytes& array(qvClassID id, std::uint64_t rows, std::uint64_t cols) { return u8(id).u8(2).u64(rows).u64(cols); }
};

TEST(Serialization, EveryClassAndShapeComesBackAsItWas) {
    Objects o;
    const Outputs original = everyKind(o);
    const ser::SerializedValue value = ser::serialize(original);
    EXPECT_EQ(value.format(), ser::Format::Arrays);
    EXPECT_EQ(value.objects.size(), 2u);  // each script object once
    EXPECT_EQ(describe(read(value), o), describe(original, o));
    EXPECT_TRUE(read(ser::serialize(Outputs{})).empty());
}

TEST(Serialization, StructWithManyFieldsComesBackInItsFieldOrder) {
    // Numbered in an order that is neither sorted nor the order of any hash; field f holds f.
    constexpr std::size_t kFields = 200000;
    std::vector<std::string> names;
    for (std::size_t f = 0; f < kFields; ++f) names.push_back("f" + std::to_string(f * 7919 % kFields));
    Bytes bytes;
    bytes.u32(1).array(qvSTRUCT_CLASS, 1, 1).u32(kFields);
    for (const auto& name : names) bytes.text(name);
    for (std::size_t f = 0; f < kFields; ++f) bytes.array(qvDOUBLE_CLASS, 1, 1).f64(double(f));

    const Outputs back = read({bytes.b, {}});
    ASSERT_EQ(back.size(), 1u);
    const qvArray* s = back[0].get();
    ASSERT_EQ(qvGetNumberOfFields(s), kFields);
    for (std::size_t f = 0; f < kFields; ++f) {
        ASSERT_EQ(qvGetFieldNameByNumber(s, f), names[f]) << f;
        ASSERT_EQ(qvGetNumber(qvGetField(s, 0, names[f].c_str()), 0), double(f)) << f;
    }
}

TEST(Serialization, ScriptObjectsAreSharedAndReleasedWhateverTheReadingGives) {
    Objects o;
    // The list passed in is a temporary, so its arrays are gone after this line and only the table
    // in value still shares the objects.
    ser::SerializedValue value = ser::serialize(everyKind(o));
    EXPECT_EQ(o.a.use_count(), 2);  // the test's and the table's
    {
        const Outputs back = read(value);
        EXPECT_EQ(pelk::omGetArrayElement(back[18].get(), 3), o.a);  // the same object, not a copy
        // Elements 0 and 3 of the array read back both hold a, adding two to the earlier count of
        // two.
        EXPECT_EQ(o.a.use_count(), 4);
    }
    EXPECT_EQ(o.a.use_count(), 2);
    // Cut inside the last values: the arrays read so far, the object array among them, are let go.
    for (std::size_t cut : {value.bytes.size() - 1, value.bytes.size() - 20}) {
        // The object table goes along with the cut bytes, so that reading gets past the object
        // array before the bytes run out.
        std::vector<std::uint8_t> bytes(value.bytes.begin(), value.bytes.begin() + cut);
        EXPECT_EQ(errorOf(bytes, value.objects), "Korvel:serialization:truncated") << cut;
        EXPECT_EQ(o.a.use_count(), 2);
        EXPECT_EQ(o.b.use_count(), 2);
    }
    value = {};
    EXPECT_EQ(o.a.use_count(), 1);
    EXPECT_EQ(o.b.use_count(), 1);
}

TEST(Serialization, EveryShorterPrefixIsTruncated) {
    Objects o;
    const ser::SerializedValue value = ser::serialize(everyKind(o));
    // The cuts run from no bytes to one short of the whole, so a header that stops early has to
    // count as truncated, not malformed. Each round rereads its prefix, so the cost grows with the
    // square of the size.
    for (std::size_t cut = 0; cut < value.bytes.size(); ++cut) {
        std::vector<std::uint8_t> bytes(value.bytes.begin(), value.bytes.begin() + cut);
        ASSERT_EQ(errorOf(bytes, value.objects), "Korvel:serialization:truncated") << cut;
    }
}

TEST(Serialization, MalformedAndOversizedBytesAreRefused) {
    Bytes deep;
    deep.u32(1);
    // Runs kMaxDepth + 1 times, one cell more than the reader admits. The 0 tag after the loop is
    // the absent value in the innermost cell.
    for (std::size_t i = 0; i <= ser::kMaxDepth; ++i) deep.array(qvCELL_CLASS, 1, 1);
    deep.u8(0);
    // The expected errors also fix which check answers. A claim of 1000 by 1000 doubles is within
    // the size limit but needs 8,000,000 bytes, so it is truncated, while 2 to the 20th squared
    // gives 2 to the 40th cells and is too large. Zero by 2 to the 62nd holds no elements and is
    // still too large, so a product of zero does not excuse a huge dimension.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"another magic", {'X', 'V', 'S', 1, 0, 0, 0, 0}, "Korvel:serialization:malformed"},
        {"another version", {'Q', 'V', 'S', 2, 0, 0, 0, 0}, "Korvel:serialization:malformed"},
        {"data-array form", {'Q', 'D', 'A', 1, 0, 0, 0, 0}, "Korvel:serialization:wrongFormat"},
        {"more values than bytes", Bytes().u32(0xFFFFFFFF).b, "Korvel:serialization:truncated"},
        {"trailing bytes", Bytes().u32(1).u8(0).u8(0).b, "Korvel:serialization:malformed"},
        {"unknown class", Bytes().u32(1).u8(99).b, "Korvel:serialization:malformed"},
        {"one dimension", Bytes().u32(1).u8(qvDOUBLE_CLASS).u8(1).u64(1).b, "Korvel:serialization:malformed"},
        {"huge dimension", Bytes().u32(1).array(qvDOUBLE_CLASS, 1, std::uint64_t{1} << 40).b,
         "Korvel:serialization:tooLarge"},
        {"huge product", Bytes().u32(1).array(qvCELL_CLASS, 1 << 20, 1 << 20).b, "Korvel:serialization:tooLarge"},
        {"huge but empty", Bytes().u32(1).array(qvCELL_CLASS, 0, std::uint64_t{1} << 62).b,
         "Korvel:serialization:tooLarge"},
        {"elements beyond the bytes", Bytes().u32(1).array(qvDOUBLE_CLASS, 1000, 1000).b,
         "Korvel:serialization:truncated"},
        {"logical 2", Bytes().u32(1).array(qvLOGICAL_CLASS, 1, 1).u8(2).b, "Korvel:serialization:malformed"},
        {"long string", Bytes().u32(1).array(qvSTRING_CLASS, 1, 1).u32(0x7FFFFFFF).b, "Korvel:serialization:truncated"},
        {"many fields", Bytes().u32(1).array(qvSTRUCT_CLASS, 1, 1).u32(0xFFFFFFFF).b, "Korvel:serialization:truncated"},
        {"empty field name", Bytes().u32(1).array(qvSTRUCT_CLASS, 1, 1).u32(1).text("").u8(0).b,
         "Korvel:serialization:malformed"},
        {"repeated field", Bytes().u32(1).array(qvSTRUCT_CLASS, 1, 1).u32(2).text("F").text("F").u8(0).u8(0).b,
         "Korvel:serialization:malformed"},
        {"NUL in a name", Bytes().u32(1).array(qvSTRUCT_CLASS, 1, 1).u32(1).text(std::string("A\0B", 3)).u8(0).b,
         "Korvel:serialization:malformed"},
        {"no such object", Bytes().u32(1).array(qvOBJECT_CLASS, 1, 1).text("t.A").u32(0).b,
         "Korvel:serialization:malformed"},
        {"two function handles", Bytes().u32(1).array(qvFUNCTION_CLASS, 1, 2).text("f").b,
         "Korvel:serialization:malformed"},
        {"too deep", deep.b, "Korvel:serialization:tooDeep"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.bytes), c.error) << c.what;

    // These bytes lack the magic as well, so tooLarge instead of malformed shows that the length
    // is judged before the header.
    const std::vector<std::uint8_t> oversized(ser::kMaxBytes + 1);
    EXPECT_EQ(errorOf(oversized), "Korvel:serialization:tooLarge");
}

TEST(Serialization, WriterKeepsTheReadersLimits) {
    // Wraps a scalar in the given number of cells. Each new cell takes over the value made before
    // it, so only the outermost goes into the list.
    const auto nested = [](std::size_t depth) {
        qvArray* v = qvCreateDoubleScalar(1);
        for (std::size_t i = 0; i < depth; ++i) {
            qvArray* cell = qvCreateCellMatrix(1, 1);
            qvSetCell(cell, 0, v);
            v = cell;
        }
        Outputs out;
        out.emplace_back(v);
        return out;
    };
    Objects o;
    const Outputs deepest = nested(ser::kMaxDepth);
    EXPECT_EQ(describe(read(ser::serialize(deepest)), o), describe(deepest, o));
    // One level past the deepest value that reads back: the writer has to refuse what its own
    // reader would reject.
    EXPECT_THROW(ser::serialize(nested(ser::kMaxDepth + 1)), pelk::ScriptError);
    Outputs longName;
    // 0x10000 is 65536 characters, one more than a 16-bit length prefix can state.
    longName.emplace_back(qvCreateFunctionHandle(std::string(0x10000, 'f').c_str()));
    EXPECT_THROW(ser::serialize(longName), pelk::ScriptError);
}

TEST(Serialization, ReadOnlyUnderTheLibraryLockAndOnlyInTheArraysForm) {
    const ser::SerializedValue value = ser::serialize(Outputs{}, ser::Format::DataArrays);
    EXPECT_EQ(value.format(), ser::Format::DataArrays);
    // The helper holds the lock, so the form of the bytes is what causes this throw.
    EXPECT_THROW(read(value), pelk::ScriptError);
    try {
        // Here the bytes are in the default arrays form, and only the lock is missing.
        ser::deserialize(ser::serialize(Outputs{}));
        ADD_FAILURE() << "read without the lock";
    } catch (const pelk::ScriptError& e) {
        EXPECT_EQ(e.identifier(), "Korvel:serialization:notLocked");
    }
}

TEST(Serialization, FuzzSeedsAreValuesWrittenAgainUnchanged) {
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZQ_SERIALIZED_SEEDS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LockBFLHelper library;
        const auto& objects = fuzzsupport::objectTable();
        // A seed has to be in exactly the form the writer chooses. One that is readable but laid
        // out differently fails the comparison of bytes.
        const ser::SerializedValue again = ser::serialize(ser::deserialize(bytes.data(), bytes.size(), objects));
        EXPECT_EQ(again.bytes, bytes) << entry.path().filename();
        ++seeds;
    }
    // Without this count an empty seed directory would skip the loop and pass.
    EXPECT_GE(seeds, 5u);
}

TEST(Serialization, DistributorDeliversEachFormOfOutputs) {
    const auto engine = drev::Factory::getCurrentLocalDREV();
    const auto distributor = engine->getCmdDistributor();
    cmddistributor::RunOptions options;
    options.setDequeueMode(cmddistributor::DequeueWhileWaiting);
    const auto request = [&] {
        return std::make_unique<cmddistributor::FEvalCmdRequest>("ser.f", cmddistributor::Arguments{}, 1,
                                                                 options.getOutSink(), options.getErrSink(), "tests");
    };
    bool lockedInFunction = false;
    // The conversion of arrays, and whether it ran under the lock.
    const auto convert = [](Outputs& outputs) {
        // Gives -1 when the lock is not held, so the check for 5 below covers the lock as well as
        // the value.
        return LockBFLHelper::isHeldByCurrentThread() ? qvGetNumber(outputs.at(0).get(), 0) : -1.0;
    };
    for (const auto form : {drev::OutputForm::Direct, drev::OutputForm::Serialized}) {
        // The name is defined again for each form. The function is expected to run under the lock
        // only when Direct, while the conversion is expected to hold it both times.
        engine->defineFunction(
            "ser.f",
            [&](const cmddistributor::Arguments&, int) {
                lockedInFunction = LockBFLHelper::isHeldByCurrentThread();
                Outputs out;
                out.emplace_back(qvCreateDoubleScalar(5));
                return out;
            },
            form);
        EXPECT_EQ(distributor->enqueueWithFuture<double>(request(), options, convert).get(), 5);
        EXPECT_EQ(lockedInFunction, form == drev::OutputForm::Direct);
    }
    // A conversion that takes bytes gets them as they came.
    engine->defineFunction(
        "ser.f", [](const cmddistributor::Arguments&, int) { return Outputs{}; }, drev::OutputForm::DataArray);
    // Can be called with arrays or with bytes. The overload for bytes hands back their format,
    // which the check below compares.
    struct Formats {
        int operator()(Outputs&) const { return 0; }
        int operator()(const ser::SerializedValue& v) const { return static_cast<int>(v.format()); }
    };
    EXPECT_EQ(distributor->enqueueWithFuture<int>(request(), options, Formats{}).get(),
              static_cast<int>(ser::Format::DataArrays));
    engine->undefineFunction("ser.f");
}

}  // namespace
