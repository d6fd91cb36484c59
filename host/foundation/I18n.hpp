#pragma once
// Text conversion between UTF-16 and UTF-8.
//
// Malformed input never stops a conversion and is never read past its end: an unpaired
// surrogate (UTF-16) or an invalid, overlong, truncated or out-of-range sequence (UTF-8)
// becomes U+FFFD, and conversion resumes at the next unit that can start a sequence.
#include <string>

#include "foundation/Export.hpp"

namespace fl::i18n {

HOST_EXPORT std::string ustring_to_utf8(const std::u16string& text);
HOST_EXPORT std::u16string utf8_to_ustring(const std::string& text);

// The host's 8-bit text is UTF-8, so these are the same conversions under the host's names.
inline std::string to_string(const std::u16string& text) { return ustring_to_utf8(text); }
inline std::u16string to_ustring(const std::string& text) { return utf8_to_ustring(text); }

}  // namespace fl::i18n
