// The host's conversion of a message ID given by a script: the struct form, what names no
// message, and the refusal of everything else.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "alm_utils/MsgIDConversion.hpp"
#include "qv/Text.hpp"

namespace {

using resource_core::MsgArg;

// The caller owns the array; where it goes into a struct or cell, release passes it on.
qvArrayPtr text(const char* utf8) { return qvArrayPtr(qvCreateString_UTF8(utf8)); }

// A 1-by-1 struct of the given fields; a null value leaves a field without value.
qvArrayPtr messageStruct(const std::vector<std::pair<const char*, qvArray*>>& fields) {
    // The names are borrowed for the creation call. Values are set afterwards and belong to the
    // struct from then on, so callers give up their pointers.
    std::vector<const char*> names;
    for (const auto& field : fields) names.push_back(field.first);
    qvArrayPtr value(qvCreateStructMatrix(1, 1, names.size(), names.data()));
    for (const auto& [name, fieldValue] : fields)
        if (fieldValue) qvSetField(value.get(), 0, name, fieldValue);
    return value;
}

// Takes ownership of the values through the cell and returns the cell itself as a raw pointer,
// ready to be put into a struct field.
qvArray* cellOf(std::vector<qvArray*> values) {
    qvArray* cell = qvCreateCellMatrix(1, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) qvSetCell(cell, i, values[i]);
    return cell;
}

// A message of catalog "c" and key "k" with the given Arguments field.
qvArrayPtr withArguments(qvArray* arguments) {
    return messageStruct({{"Catalog", text("c").release()}, {"Key", text("k").release()}, {"Arguments", arguments}});
}

// Gives the message of the refusal, or "accepted" if the conversion returns. Exceptions other than
// invalid_argument are not caught and fail the test.
std::string refusal(const qvArray* value) {
    try {
        alm::convertBaseMsgIDFromK(value);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "accepted";
}

TEST(MsgIDConversion, AStructGivesCatalogKeyAndArgumentsInOrder) {
    qvArrayPtr value = messageStruct(
        {{"Catalog", text("alm:gdbmsg").release()},
         {"Key", text("InvalidAddressForStorage").release()},
         {"Arguments", cellOf({text("a/b.txt").release(), qvCreateDoubleScalar(-3), qvCreateLogicalScalar(true)})}});
    const auto message = alm::convertBaseMsgIDFromK(value.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getCatalog(), "alm:gdbmsg");
    EXPECT_EQ(message->getKey(), "InvalidAddressForStorage");
    // Text arrives as UTF-16 and numbers as long. A logical counts as a number, so true becomes 1.
    EXPECT_EQ(message->getArgs(), (std::vector<MsgArg>{std::u16string(u"a/b.txt"), -3L, 1L}));

    // The fields are found by name, not position: Key comes before Catalog here. Arguments may be
    // left out, which gives an empty list.
    qvArrayPtr noArguments = messageStruct(
        {{"Key", text("AlreadyAnalyzed").release()}, {"Catalog", text("alm:handler_services").release()}});
    EXPECT_TRUE(alm::convertBaseMsgIDFromK(noArguments.get())->getArgs().empty());
}

// A value without elements gives a null pointer whatever its class. The empty double and the empty
// cell are not structs, yet they are not refused as a non-empty text is.
TEST(MsgIDConversion, NoValueAndValuesWithoutElementsNameNoMessage) {
    qvArrayPtr emptyDouble(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS));
    qvArrayPtr emptyStruct(qvCreateStructMatrix(0, 0, 0, nullptr));
    qvArrayPtr emptyCell(qvCreateCellMatrix(1, 0));
    // The casts give the braced list a single element type; without them nullptr and the array
    // pointers could not be deduced together.
    for (const qvArray* value :
         {static_cast<const qvArray*>(nullptr), static_cast<const qvArray*>(emptyDouble.get()),
          static_cast<const qvArray*>(emptyStruct.get()), static_cast<const qvArray*>(emptyCell.get())})
        EXPECT_EQ(alm::convertBaseMsgIDFromK(value), nullptr);
}

TEST(MsgIDConversion, EverythingElseIsRefusedSayingWhy) {
    const std::string prefix = "Invalid message ID: ";
    // Holds its array by owning pointer and so cannot be copied, which is why the cases form a
    // plain array and the loop takes them by reference.
    struct Case {
        qvArrayPtr value;
        std::string why;
    };
    qvArrayPtr twoStructs(qvCreateStructMatrix(1, 2, 0, nullptr));
    // A 1-by-2 struct has elements and is refused, unlike an empty one. An unknown field is
    // refused even when it has no value, so the misspelt "Argument" does not pass as missing
    // arguments. Argument numbers count from zero: with "ok" before it, 1.5 is argument 1.
    Case cases[] = {
        {text("alm:gdbmsg:InvalidElement"), "a 1-by-1 struct is expected."},
        {std::move(twoStructs), "a 1-by-1 struct is expected."},
        {messageStruct({{"Catalog", text("c").release()}}), "the field 'Key' must be a non-empty character vector."},
        {messageStruct({{"Catalog", text("").release()}, {"Key", text("k").release()}}),
         "the field 'Catalog' must be a non-empty character vector."},
        {messageStruct({{"Catalog", qvCreateDoubleScalar(1)}, {"Key", text("k").release()}}),
         "the field 'Catalog' must be a non-empty character vector."},
        {messageStruct({{"Catalog", text("c").release()}, {"Key", text("k").release()}, {"Argument", nullptr}}),
         "unknown field 'Argument'."},
        {withArguments(text("x").release()), "the field 'Arguments' must be a cell array."},
        {withArguments(cellOf({text("ok").release(), qvCreateDoubleScalar(1.5)})),
         "argument 1 must be a whole number within the range of long."},
        {withArguments(cellOf({qvCreateDoubleScalar(std::nan(""))})),
         "argument 0 must be a whole number within the range of long."},
        {withArguments(cellOf({qvCreateDoubleScalar(1e300)})),
         "argument 0 must be a whole number within the range of long."},
        {withArguments(cellOf({qvCreateCellMatrix(1, 1)})),
         "argument 0 must be a character vector or a numeric scalar."},
        {withArguments(qvCreateCellMatrix(1, 1)),  // a cell holding nothing
         "argument 0 must be a character vector or a numeric scalar."},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.value.get()), prefix + c.why);
}

// Exactly the doubles inside long's range are arguments; 2^63, which the largest long rounds to
// as a double, is the first one outside.
TEST(MsgIDConversion, NumberArgumentsMustFitLongExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        std::optional<long> argument;  // none: refused
    };
    // Doubles just below 2^63 are 1024 apart, so 2^63 - 1024 is the largest one that fits,
    // 0x7ffffffffffffc00 as a long. Beyond -2^63 the step is 2048, so -2^63 - 2048 is the first
    // one too small, while -2^63 itself is exactly the smallest long. Negative zero is a whole
    // number and becomes 0.
    const Case cases[] = {
        {-0x1p63, std::numeric_limits<long>::min()},
        {0x1p63 - 1024, 0x7ffffffffffffc00L},
        {-0.0, 0L},
        {0x1p63, std::nullopt},
        {-0x1p63 - 2048, std::nullopt},
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::nan(""), std::nullopt},
        {-2.5, std::nullopt},
    };
    for (const Case& c : cases) {
        qvArrayPtr value = withArguments(cellOf({qvCreateDoubleScalar(c.number)}));
        // An accepted number must arrive with its exact value, so a conversion that clamped or
        // rounded would fail here too.
        if (c.argument) {
            EXPECT_EQ(alm::convertBaseMsgIDFromK(value.get())->getArgs(), std::vector<MsgArg>{*c.argument}) << c.number;
        } else {
            EXPECT_EQ(refusal(value.get()),
                      "Invalid message ID: argument 0 must be a whole number within the range of long.")
                << c.number;
        }
    }
}

}  // namespace
