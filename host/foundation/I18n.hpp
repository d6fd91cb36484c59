#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/Export.hpp"

/// @brief Text conversion between UTF-16 and UTF-8.
///
/// Malformed input never stops a conversion and is never read past its end: an unpaired surrogate
/// (UTF-16) or an invalid, overlong, truncated or out-of-range sequence (UTF-8) becomes U+FFFD, and
/// conversion resumes at the next unit that can start a sequence.
namespace fl::i18n {

/// @brief UTF-16 to UTF-8; never throws for malformed input.
HOST_EXPORT std::string ustring_to_utf8(const std::u16string& text);
/// @brief UTF-8 to UTF-16; never throws for malformed input.
HOST_EXPORT std::u16string utf8_to_ustring(const std::string& text);

/// @brief One UTF-8 sequence read from a text.
struct Utf8Sequence {
    /// @brief Whether the bytes form a well-formed sequence (RFC 3629: not overlong, no surrogate,
    /// at most U+10FFFF).
    bool wellFormed = false;
    /// @brief The bytes it takes: a well-formed sequence's length; for a malformed one the bytes
    /// read until it showed malformed (at least one), so that a byte that cannot continue it starts
    /// the next sequence.
    std::size_t length = 0;
    /// @brief The code point of a well-formed sequence; 0 otherwise.
    char32_t codePoint = 0;
};

/// @brief The sequence that starts at text[at] (at < text.size()); never reads past the text.
/// utf8_to_ustring reads its input in these steps, a malformed one becoming U+FFFD.
HOST_EXPORT Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t at);

/// @brief ustring_to_utf8 under the host's name: the host's 8-bit text is UTF-8.
inline std::string to_string(const std::u16string& text) { return ustring_to_utf8(text); }
/// @brief utf8_to_ustring under the host's name.
inline std::u16string to_ustring(const std::string& text) { return utf8_to_ustring(text); }

}  // namespace fl::i18n
