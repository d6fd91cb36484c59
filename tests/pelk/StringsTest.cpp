/*
 * Checks how text is taken out of array values and which script errors refuse the rest. One helper
 * builds string arrays with a letter per element; another runs a call and folds a thrown script
 * error into one line, so identifier and message are compared together. Owning pointers hold the
 * arrays and lend out raw pointers.
 */
#include <gtest/gtest.h>

#include "pelk/ScriptError.hpp"
#include "pelk/Strings.hpp"
#include "qv/Text.hpp"

namespace {

using namespace pelk::factory;

// Gives "none" if the call returns normally; exceptions of other types pass through.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const pelk::ScriptError& e) {
        return e.identifier() + ": " + e.what();
    }
    return "none";
}

// Fills in linear order, so a 3 by 1 array reads a, b, c. The caller owns the result.
qvArray* strings(std::size_t rows, std::size_t cols) {
    qvArray* s = qvCreateStringMatrix(rows, cols);
    for (std::size_t i = 0; i < rows * cols; ++i) qvSetString(s, i, std::u16string(1, char16_t(u'a' + i)));
    return s;
}

TEST(KitStrings, ExtractStringTakesCharArraysAndStringScalars) {
    qvArrayPtr chars(qvCreateString_UTF8("abc"));
    qvArrayPtr scalar(strings(1, 1));
    qvArrayPtr row(strings(1, 2));
    qvArrayPtr number(qvCreateDoubleScalar(1));
    EXPECT_EQ(extractString(chars.get()), u"abc");
    EXPECT_EQ(extractString(scalar.get()), u"a");
    // The casts give the list a single element type; nullptr and a raw pointer would not deduce to
    // one.
    for (const qvArray* bad : {static_cast<const qvArray*>(row.get()), static_cast<const qvArray*>(number.get()),
                               static_cast<const qvArray*>(nullptr)})
        EXPECT_EQ(errorOf([&] { extractString(bad); }),
                  "pelk:mustBeStringScalar: Value must be a string scalar or a character vector.");
}

TEST(KitStrings, StringVectorsHaveAtMostOneLongDimension) {
    qvArrayPtr row(strings(1, 3)), column(strings(3, 1)), empty(strings(0, 0)), matrix(strings(2, 2));
    qvArrayPtr chars(qvCreateString_UTF8("ab"));
    EXPECT_TRUE(isStringVector(row.get()));
    EXPECT_TRUE(isStringVector(column.get()));
    // An array of 0 by 0 counts as a vector too.
    EXPECT_TRUE(isStringVector(empty.get()));
    EXPECT_FALSE(isStringVector(matrix.get()));
    EXPECT_FALSE(isStringVector(chars.get()));
    EXPECT_EQ(extractFromStringVector(column.get()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // Only the identifier is compared, which is 20 characters long.
    EXPECT_EQ(errorOf([&] { extractFromStringVector(matrix.get()); }).substr(0, 20), "pelk:mustBeCellArray");
}

TEST(KitStrings, ErrorsNameWhatIsWrong) {
    EXPECT_EQ(errorOf([] { errorMustBeString(2); }),
              "pelk:mustBeString: Cell element at index 2 must be a character vector.");
    EXPECT_EQ(errorOf([] { errorMustBeCellArray(); }),
              "pelk:mustBeCellArray: Value must be a cell array of character vectors or a string array.");
    EXPECT_EQ(errorOf([] { errorMustBeCharacterVector(); }),
              "pelk:mustBeCharacterVector: Value must be a character vector.");
}

}  // namespace
