#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

/// @brief Conversions of script numbers (doubles) to integers that check the range first: a double
/// outside the integer's range, NaN or an infinity has no integer, and converting it anyway is
/// undefined behaviour.
namespace foundation::number {

/// @brief 2 to the number of value bits of Int: the first double above Int's range. Powers of two
/// are exact doubles, unlike the largest integer itself (2^63 - 1 rounds up to 2^63).
template <class Int>
constexpr double rangeEnd() {
    constexpr int bits = std::numeric_limits<Int>::digits;
    return 2.0 * static_cast<double>(Int(1) << (bits - 1));
}

/// @brief The value truncated toward zero, as a cast would give it, or nothing when that does not
/// fit Int.
template <class Int>
std::optional<Int> truncated(double value) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>, "an integer type");
    const double whole = std::trunc(value);
    const double first = std::is_signed_v<Int> ? -rangeEnd<Int>() : 0.0;
    // Written so that NaN fails it too.
    if (!(whole >= first && whole < rangeEnd<Int>())) return std::nullopt;
    return static_cast<Int>(whole);
}

/// @brief The value when it is a whole number that fits Int, or nothing.
template <class Int>
std::optional<Int> whole(double value) {
    if (std::trunc(value) != value) return std::nullopt;
    return truncated<Int>(value);
}

}  // namespace foundation::number
