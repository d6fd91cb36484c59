/*
 * Checks the qv array functions through their public calls: shape, conversion on storing, class
 * queries, ownership, copying and refusals. Arrays are held in a qvArrayPtr and lent out with
 * get(); a value put into a cell or struct is handed over instead, as a fresh raw pointer or with
 * release(). Refusals come in two forms: creation and out-of-range writes to cells throw
 * std::invalid_argument, while reshaping and setting an unknown field return false. Lookups of
 * cells, fields and strings answer null when there is nothing to find.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "qv/Array.hpp"

namespace {

// The 12 elements of a 2 by 6 matrix are reshaped to 2 by 3 by 2. The column count is then the
// product of all dimensions after the first, 3 * 2 = 6, so code that knows only rows and columns
// still covers every element.
TEST(QvArray, ThreeDimensionalArraysCountTrailingDimensionsAsColumns) {
    qvArrayPtr a(qvCreateNumericMatrix(2, 6, qvDOUBLE_CLASS));
    const std::size_t dims[] = {2, 3, 2};
    ASSERT_TRUE(qvSetDimensions(a.get(), dims, 3));
    EXPECT_EQ(qvGetNumberOfDimensions(a.get()), 3u);
    EXPECT_EQ(qvGetM(a.get()), 2u);
    EXPECT_EQ(qvGetN(a.get()), 6u);
    EXPECT_EQ(qvGetNumberOfElements(a.get()), 12u);
    // 5 * 2 is 10, not 12. A reshape must keep the element count, and a refused one leaves the
    // array as it was.
    const std::size_t wrong[] = {5, 2};
    EXPECT_FALSE(qvSetDimensions(a.get(), wrong, 2));
    EXPECT_EQ(qvGetNumberOfElements(a.get()), 12u);
}

TEST(QvArray, LinearIndexIsColumnMajor) {
    qvArrayPtr a(qvCreateNumericMatrix(2, 2, qvDOUBLE_CLASS));
    for (std::size_t i = 0; i < 4; ++i) qvSetNumber(a.get(), i, double(i));
    // Element (row 1, column 0) is index 1, (row 0, column 1) index 2.
    EXPECT_EQ(qvGetNumber(a.get(), 1), 1.0);
    EXPECT_EQ(qvGetNumber(a.get(), 2), 2.0);
    // Four elements have the indices 0 to 3, so 4 is the first one outside.
    EXPECT_THROW(qvGetNumber(a.get(), 4), std::invalid_argument);
}

// One row of the table: a value written to an element of the class, and what reading it back as a
// double must give.
struct Stored {
    qvClassID classID;
    double given;
    double stored;
};

class QvNumericClasses : public ::testing::TestWithParam<Stored> {};

TEST_P(QvNumericClasses, StoreValuesAsTheirClassHoldsThem) {
    const Stored c = GetParam();
    // Logical arrays need their own creation function, since the numeric one refuses that class.
    qvArrayPtr a(c.classID == qvLOGICAL_CLASS ? qvCreateLogicalMatrix(1, 1) : qvCreateNumericMatrix(1, 1, c.classID));
    qvSetNumber(a.get(), 0, c.given);
    EXPECT_EQ(qvGetNumber(a.get(), 0), c.stored) << qvGetClassName(a.get());
}

// Integer classes round to the nearest whole number, with 2.5 going to 3, and clamp what lies
// outside their range, so 300 becomes 127 in 8 signed bits. NaN becomes 0, and any nonzero logical
// becomes 1. The largest double below 2^63 is 2^63 - 1024, whereas -2^63 is itself a double and is
// reached exactly.
INSTANTIATE_TEST_SUITE_P(Table, QvNumericClasses,
                         ::testing::Values(Stored{qvDOUBLE_CLASS, 1.5, 1.5}, Stored{qvINT8_CLASS, 300, 127},
                                           Stored{qvINT8_CLASS, -300, -128}, Stored{qvUINT8_CLASS, -4, 0},
                                           Stored{qvUINT8_CLASS, 2.5, 3}, Stored{qvINT32_CLASS, -2.4, -2},
                                           Stored{qvUINT16_CLASS, 70000, 65535}, Stored{qvINT64_CLASS, NAN, 0},
                                           Stored{qvSINGLE_CLASS, 0.1, double(0.1f)}, Stored{qvLOGICAL_CLASS, -7, 1},
                                           Stored{qvLOGICAL_CLASS, 0, 0},
                                           // The 64-bit classes saturate at the largest double they hold,
                                           // not at their maximum rounded up to 2^63 or 2^64.
                                           Stored{qvINT64_CLASS, 1e300, 9223372036854774784.0},
                                           Stored{qvINT64_CLASS, -INFINITY, -9223372036854775808.0},
                                           Stored{qvUINT64_CLASS, INFINITY, 18446744073709549568.0},
                                           Stored{qvINT32_CLASS, 1e10, 2147483647}));

TEST(QvArray, NumericMatrixRefusesClassesThatAreNotNumbers) {
    EXPECT_THROW(qvCreateNumericMatrix(1, 1, qvCELL_CLASS), std::invalid_argument);
    EXPECT_THROW(qvCreateNumericMatrix(1, 1, qvLOGICAL_CLASS), std::invalid_argument);
}

// The values and names are parallel lists, and the index ties each query to the one entry it may
// accept. The function handle and the opaque value, at 7 and 8, satisfy none of the queries. An
// object reports its own class name, but an opaque value reports "opaque".
TEST(QvArray, ClassQueriesTellTheClassesApart) {
    qvArrayPtr values[] = {
        qvArrayPtr(qvCreateDoubleScalar(1)),           qvArrayPtr(qvCreateLogicalScalar(true)),
        qvArrayPtr(qvCreateCharMatrix(1, 2)),          qvArrayPtr(qvCreateStringMatrix(1, 1)),
        qvArrayPtr(qvCreateCellMatrix(1, 1)),          qvArrayPtr(qvCreateStructMatrix(1, 1, 0, nullptr)),
        qvArrayPtr(qvCreateObjectMatrix(1, 1, "a.B")), qvArrayPtr(qvCreateFunctionHandle("sin")),
        qvArrayPtr(qvCreateOpaque("java.lang.Object"))};
    const char* names[] = {"double", "logical", "char", "string", "cell", "struct", "a.B", "function_handle", "opaque"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const qvArray* v = values[i].get();
        EXPECT_STREQ(qvGetClassName(v), names[i]);
        EXPECT_EQ(qvIsNumeric(v), i == 0);
        EXPECT_EQ(qvIsLogical(v), i == 1);
        EXPECT_EQ(qvIsChar(v), i == 2);
        EXPECT_EQ(qvIsString(v), i == 3);
        EXPECT_EQ(qvIsCell(v), i == 4);
        EXPECT_EQ(qvIsStruct(v), i == 5);
        EXPECT_EQ(qvIsObject(v), i == 6);
    }
    EXPECT_STREQ(qvGetFunctionName(values[7].get()), "sin");
    // The class name given to an opaque value is read back through the function name call.
    EXPECT_STREQ(qvGetFunctionName(values[8].get()), "java.lang.Object");
    // A null array is a valid argument here and counts as having no elements.
    EXPECT_EQ(qvGetClassID(nullptr), qvUNKNOWN_CLASS);
    EXPECT_EQ(qvGetNumberOfElements(nullptr), 0u);
}

TEST(QvArray, CellsOwnTheirValuesAndReplaceThemWhole) {
    qvArrayPtr cell(qvCreateCellMatrix(1, 2));
    // A cell that was never set holds null, not an empty array.
    EXPECT_EQ(qvGetCell(cell.get(), 0), nullptr);
    qvSetCell(cell.get(), 0, qvCreateDoubleScalar(1));
    qvSetCell(cell.get(), 0, qvCreateDoubleScalar(2));  // the first value is destroyed
    EXPECT_EQ(qvGetNumber(qvGetCell(cell.get(), 0), 0), 2.0);
    // A refused value is still taken over and released.
    EXPECT_THROW(qvSetCell(cell.get(), 2, qvCreateDoubleScalar(3)), std::invalid_argument);
    qvArrayPtr notCell(qvCreateDoubleScalar(0));
    EXPECT_THROW(qvSetCell(notCell.get(), 0, qvCreateDoubleScalar(3)), std::invalid_argument);
}

TEST(QvArray, StructFieldsAreFoundByElementAndName) {
    const char* fields[] = {"Type", "Address"};
    qvArrayPtr s(qvCreateStructMatrix(1, 2, 2, fields));
    EXPECT_TRUE(qvSetField(s.get(), 1, "Address", qvCreateDoubleScalar(7)));
    // An unknown name is reported by the result; setting does not add a field.
    EXPECT_FALSE(qvSetField(s.get(), 1, "Missing", qvCreateDoubleScalar(8)));
    EXPECT_EQ(qvGetNumber(qvGetField(s.get(), 1, "Address"), 0), 7.0);
    EXPECT_EQ(qvGetField(s.get(), 0, "Address"), nullptr);
    EXPECT_EQ(qvGetField(s.get(), 1, "Missing"), nullptr);
    // The struct has two elements, so element 5 gives null, just as a missing name does.
    EXPECT_EQ(qvGetField(s.get(), 5, "Type"), nullptr);
    EXPECT_EQ(qvGetNumberOfFields(s.get()), 2u);
    EXPECT_STREQ(qvGetFieldNameByNumber(s.get(), 1), "Address");
    // A copy finds its own fields by name.
    qvArrayPtr copy(qvDuplicateArray(s.get()));
    EXPECT_TRUE(qvSetField(copy.get(), 0, "Type", qvCreateDoubleScalar(9)));
    EXPECT_EQ(qvGetNumber(qvGetField(copy.get(), 0, "Type"), 0), 9.0);
    EXPECT_EQ(qvGetNumber(qvGetField(copy.get(), 1, "Address"), 0), 7.0);
    // Setting the field in the copy has not reached the original, where it is still unset.
    EXPECT_EQ(qvGetField(s.get(), 0, "Type"), nullptr);
}

// Names are judged in order and the first bad one decides the message: in A, B, A, "" the repeat
// at index 2 comes before the empty name at index 3. A null name counts as empty.
TEST(QvArray, StructRefusesTheFirstEmptyOrRepeatedFieldName) {
    const struct {
        std::vector<const char*> names;
        const char* error;
    } cases[] = {
        {{"A", "A"}, "qvCreateStructMatrix: repeated field name"},
        {{"A", "B", "A", ""}, "qvCreateStructMatrix: repeated field name"},
        {{"A", "", "A"}, "qvCreateStructMatrix: empty field name"},
        {{"A", nullptr, "A"}, "qvCreateStructMatrix: empty field name"},
    };
    for (const auto& c : cases) {
        try {
            qvArrayPtr s(qvCreateStructMatrix(1, 1, c.names.size(), c.names.data()));
            ADD_FAILURE() << "made a struct for " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(QvArray, ShapesWithMoreElementsThanMemoryCanAddressAreRefused) {
    // Counts that wrap around in a std::size_t would give arrays whose storage is smaller than their shape.
    const std::size_t big = std::size_t{1} << 32;
    const char* fields[] = {"A", "B", "C", "D"};
    // 2^31 * 2^31 is 2^62 elements, which still fits in 64 bits; only the factor of 4 fields
    // brings it to 2^64, which wraps to 0. The field count must therefore be part of the check.
    EXPECT_THROW(qvCreateStructMatrix(big / 2, big / 2, 4, fields), std::invalid_argument);
    EXPECT_THROW(qvCreateCellMatrix(big, big), std::invalid_argument);
    EXPECT_THROW(qvCreateNumericMatrix(big, big, qvDOUBLE_CLASS), std::invalid_argument);
    qvArrayPtr empty(qvCreateCellMatrix(0, 0));
    const std::size_t wrapping[] = {big, big};
    // 2^32 * 2^32 wraps to 0, which equals the count of the empty array, so comparing the counts
    // alone would accept this shape.
    EXPECT_FALSE(qvSetDimensions(empty.get(), wrapping, 2));
    const std::size_t withZero[] = {big, big, 0};
    // A zero dimension makes the true count 0, even though the product of the two before it
    // overflows.
    EXPECT_TRUE(qvSetDimensions(empty.get(), withZero, 3));
}

TEST(QvArray, DuplicatesCopyValuesAndShareObjectElements) {
    struct Element : qv::ObjectElement {};
    qvArrayPtr objects(qvCreateObjectMatrix(1, 1, "a.B"));
    auto element = std::make_shared<Element>();
    qvSetObjectElement(objects.get(), 0, element);
    qvArrayPtr cell(qvCreateCellMatrix(1, 2));
    // The cell takes over the array, so the pointer must let go of it or both would destroy it.
    qvSetCell(cell.get(), 0, objects.release());
    qvSetCell(cell.get(), 1, qvCreateDoubleScalar(4));

    qvArrayPtr copy(qvDuplicateArray(cell.get()));
    qvSetNumber(qvGetCell(copy.get(), 1), 0, 5);
    EXPECT_EQ(qvGetNumber(qvGetCell(cell.get(), 1), 0), 4.0);
    EXPECT_EQ(qvGetObjectElement(qvGetCell(copy.get(), 0), 0), element);
    // The three owners are the local pointer, the original and the copy. Once both arrays are gone
    // only the local one remains, which shows that each gave up its share.
    EXPECT_EQ(element.use_count(), 3);
    cell.reset();
    copy.reset();
    EXPECT_EQ(element.use_count(), 1);
}

// Elements start as empty text, while an index past the end gives null, so callers must check
// before dereferencing.
TEST(QvArray, StringArraysHoldOneTextPerElement) {
    qvArrayPtr s(qvCreateStringMatrix(2, 1));
    qvSetString(s.get(), 1, u"b\u00e9");
    EXPECT_EQ(*qvGetString(s.get(), 0), u"");
    EXPECT_EQ(*qvGetString(s.get(), 1), u"b\u00e9");
    EXPECT_EQ(qvGetString(s.get(), 2), nullptr);
}

}  // namespace
