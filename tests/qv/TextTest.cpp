#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "qv/Matrix.hpp"
#include "qv/Text.hpp"

namespace {

// The buffer belongs to the caller, so it is copied before it is freed.
std::string utf8Of(const qvArray* a) {
    char* text = qvArrayToString_UTF8(a);
    std::string out = text ? text : "<none>";
    qvFree(text);
    return out;
}

std::u16string utf16Of(const qvArray* a) {
    char16_t* text = qvArrayToString_UTF16(a);
    std::u16string out = text ? text : u"<none>";
    qvFreeEx(text);
    return out;
}

TEST(QvText, TextRoundTripsThroughBothWidths) {
    // Eleven UTF-8 bytes become seven UTF-16 units: two plain letters, two letters of two bytes
    // each, the space and a surrogate pair.
    qvArrayPtr a(qvCreateString_UTF8("gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80"));
    EXPECT_EQ(qvGetM(a.get()), 1u);
    EXPECT_EQ(qvGetN(a.get()), 7u);  // the emoji takes two UTF-16 units
    EXPECT_EQ(utf8Of(a.get()), "gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80");
    EXPECT_EQ(utf16Of(a.get()), u"gr\u00fc\u00df \U0001F600");
    qvArrayPtr b(qvCreateString_UTF16(u"x\u00fc"));
    EXPECT_EQ(utf8Of(b.get()), "x\xc3\xbc");
}

TEST(QvText, EmptyAndNullTextGiveEmptyCharArrays) {
    for (qvArray* made : {qvCreateString_UTF8(""), qvCreateString_UTF8(nullptr), qvCreateString_UTF16(nullptr)}) {
        qvArrayPtr a(made);
        EXPECT_TRUE(qvIsChar(a.get()));
        EXPECT_EQ(qvGetM(a.get()), 0u);
        EXPECT_EQ(qvGetN(a.get()), 0u);
        EXPECT_EQ(utf8Of(a.get()), "");
    }
}

TEST(QvText, ValuesOtherThanCharHaveNoText) {
    // Numbers are not converted, although 65 is the code of a letter. String arrays give no text
    // here either, since these calls read char arrays alone.
    qvArrayPtr values[] = {qvArrayPtr(qvCreateDoubleScalar(65)), qvArrayPtr(qvCreateCellMatrix(1, 1)),
                           qvArrayPtr(qvCreateStringMatrix(1, 1))};
    for (auto& v : values) {
        EXPECT_EQ(utf8Of(v.get()), "<none>");
        EXPECT_EQ(utf16Of(v.get()), u"<none>");
    }
    EXPECT_EQ(qvArrayToString_UTF8(nullptr), nullptr);
}

TEST(QvText, MultiRowCharArraysReadColumnMajorAndStopAtNul) {
    qvArrayPtr a(qvCreateCharMatrix(2, 2));
    const char16_t units[] = {u'a', u'b', u'c', u'd'};
    for (std::size_t i = 0; i < 4; ++i) qvSetNumber(a.get(), i, units[i]);
    // Units a and b form the first column, so the rows are "ac" and "bd" while the text runs down
    // the columns.
    EXPECT_EQ(utf16Of(a.get()), u"abcd");
    // The zero ends the text after one unit, though c and d are still in the array.
    qvSetNumber(a.get(), 1, 0);
    EXPECT_EQ(utf16Of(a.get()), u"a");
}

TEST(QvMatrix, CreateMakesARowEvenForEmptyText) {
    qvArrayPtr a(matrix::create(u""));
    EXPECT_EQ(qvGetM(a.get()), 1u);
    EXPECT_EQ(qvGetN(a.get()), 0u);
    qvArrayPtr b(matrix::create(u"h\u00e9"));
    EXPECT_EQ(matrix::get_ustring(b.get()), u"h\u00e9");
    EXPECT_EQ(matrix::get_string(b.get()), "h\xc3\xa9");
}

TEST(QvMatrix, ReadingTextFromOtherKindsNamesTheKind) {
    const char* fields[] = {"A"};
    qvArrayPtr values[] = {qvArrayPtr(qvCreateCellMatrix(1, 1)), qvArrayPtr(qvCreateStructMatrix(1, 1, 1, fields)),
                           qvArrayPtr(qvCreateFunctionHandle("f")), qvArrayPtr(qvCreateOpaque("o")),
                           qvArrayPtr(qvCreateObjectMatrix(1, 1, "a.B"))};
    const char* kinds[] = {"matrix::cell", "matrix::structure", "matrix::functionhandle", "matrix::opaque",
                           "matrix::object"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        try {
            matrix::get_string(values[i].get());
            // Reached only if nothing was thrown; it records the failure and lets the loop go on
            // to the next kind.
            ADD_FAILURE() << kinds[i];
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("qvArray contained ") + kinds[i] + " but expected char");
        }
    }
    EXPECT_EQ(matrix::kind(nullptr), "matrix::null");
}

}  // namespace
