// Doubles to integers with the range checked first: the exact edges of each integer type, NaN and
// the infinities, and truncation toward zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "foundation/NumberRange.hpp"

namespace {

using foundation::number::truncated;
using foundation::number::whole;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Doubles just below 2 to the 63rd lie 1024 apart and those just above lie 2048 apart. So 0x1p63 -
// 1024 is the largest that fits, and -0x1p63 - 2048 is the first one below the minimum.
TEST(NumberRange, Int64TakesExactlyTheDoublesOfItsRange) {
    struct Case {
        double value;
        std::optional<std::int64_t> result;
    };
    const Case cases[] = {
        {-0x1p63, std::numeric_limits<std::int64_t>::min()},
        {0x1p63 - 1024, INT64_C(0x7ffffffffffffc00)},
        {-7.9, -7},
        {0x1p63, std::nullopt},  // what the largest int64 rounds to as a double
        {-0x1p63 - 2048, std::nullopt},
        {1e300, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
        {kNaN, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(truncated<std::int64_t>(c.value), c.result) << c.value;
}

TEST(NumberRange, OtherTypesHaveTheirOwnEdges) {
    // Just below 2 to the 64th the spacing is 2048, which makes this the largest double that fits.
    EXPECT_EQ(truncated<std::uint64_t>(0x1p64 - 2048), UINT64_C(0xfffffffffffff800));
    EXPECT_EQ(truncated<std::uint64_t>(0x1p64), std::nullopt);
    EXPECT_EQ(truncated<std::uint64_t>(-0.9), 0u);  // truncates to 0, which fits
    EXPECT_EQ(truncated<std::uint64_t>(-1), std::nullopt);
    // The fraction is dropped before the range matters, so a value slightly above the maximum
    // still fits.
    EXPECT_EQ(truncated<std::int32_t>(2147483647.9), 2147483647);
    EXPECT_EQ(truncated<std::int32_t>(0x1p31), std::nullopt);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int before the minus sign
    // applies.
    EXPECT_EQ(truncated<std::int32_t>(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(truncated<std::int32_t>(-2147483649.0), std::nullopt);
    EXPECT_EQ(truncated<std::uint8_t>(255.5), 255);
    EXPECT_EQ(truncated<std::uint8_t>(256), std::nullopt);
}

TEST(NumberRange, WholeRefusesFractions) {
    EXPECT_EQ(whole<long>(-3), -3L);
    // Expects a long of 64 bits; with a narrower one this value would be out of range.
    EXPECT_EQ(whole<long>(-0x1p63), std::numeric_limits<long>::min());
    for (const double refused : {0.5, -2.5, 0x1p63, kInf, -kInf, kNaN})
        EXPECT_EQ(whole<long>(refused), std::nullopt) << refused;
}

}  // namespace
