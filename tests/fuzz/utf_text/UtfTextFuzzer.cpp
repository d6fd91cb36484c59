// The UTF-8 and UTF-16 conversions on any input: the result is always well formed, valid text
// round-trips exactly, malformed input becomes U+FFFD without swallowing a following ASCII
// character, and the array API's text functions give the same texts. The log's line text of any
// input is well-formed UTF-8 without control characters but tabs, and the input itself when it is
// so already.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "alm_utils/Logger.hpp"
#include "foundation/I18n.hpp"
#include "fuzz/Check.hpp"
#include "qv/Text.hpp"

namespace {

using fuzzcheck::require;

constexpr char16_t kReplacement = 0xFFFD;

// Well-formed UTF-8 (RFC 3629): the byte ranges each lead byte admits for its second byte.
bool isWellFormedUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3, low = 0xA0;
        } else if (lead == 0xED) {
            length = 3, high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            length = 3;
        } else if (lead == 0xF0) {
            length = 4, low = 0x90;
        } else if (lead == 0xF4) {
            length = 4, high = 0x8F;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// Whether well-formed UTF-8 holds a control character other than the tab: a byte below 0x20,
// 0x7F, or U+0080 to U+009F (0xC2 followed by 0x80 to 0x9F).
bool hasControl(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) return true;
    }
    return false;
}

void checkLogLine(const std::string& bytes) {
    const std::string line = alm::utils::escapeForLogLine(bytes);
    require(isWellFormedUtf8(line), "the log line text is malformed UTF-8");
    require(!hasControl(line), "the log line text holds a control character other than a tab");
    if (isWellFormedUtf8(bytes) && !hasControl(bytes)) require(line == bytes, "the log line text changed clean text");
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The text with every unpaired surrogate replaced; the same text when it is well formed.
std::u16string withPairedSurrogates(const std::u16string& text) {
    std::u16string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isHigh(out[i]) && i + 1 < out.size() && isLow(out[i + 1])) {
            ++i;
        } else if (isHigh(out[i]) || isLow(out[i])) {
            out[i] = kReplacement;
        }
    }
    return out;
}

template <class Text>
Text asciiOf(const Text& text) {
    Text out;
    for (auto c : text)
        if (static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)) < 0x80) out += c;
    return out;
}

bool sameAscii(const std::string& bytes, const std::u16string& units) {
    const std::string narrow = asciiOf(bytes);
    const std::u16string wide = asciiOf(units);
    return std::u16string(narrow.begin(), narrow.end()) == wide;
}

// The texts through the array API: a char row made from the text and read back in both forms.
void checkArrayText(const std::string& utf8, const std::u16string& utf16) {
    if (utf8.find('\0') != std::string::npos) return;  // the API takes NUL-terminated text
    qvArray* row = qvCreateString_UTF8(utf8.c_str());
    char* back = qvArrayToString_UTF8(row);
    char16_t* units = qvArrayToString_UTF16(row);
    require(back != nullptr && units != nullptr, "a char row gives no text");
    require(std::string(back) == fl::i18n::ustring_to_utf8(utf16), "the array's UTF-8 text differs");
    require(std::u16string(units) == utf16, "the array's UTF-16 text differs");
    qvFree(back);
    qvFreeEx(units);
    qvDestroyArray(row);
}

void checkUtf8(const std::string& bytes) {
    const std::u16string units = fl::i18n::utf8_to_ustring(bytes);
    const std::string back = fl::i18n::ustring_to_utf8(units);
    require(withPairedSurrogates(units) == units, "UTF-8 gives unpaired surrogates");
    require(isWellFormedUtf8(back), "converting back gives malformed UTF-8");
    require(sameAscii(bytes, units), "a malformed sequence swallowed or added an ASCII character");
    if (isWellFormedUtf8(bytes)) {
        require(back == bytes, "well-formed UTF-8 does not round-trip");
    } else {
        require(units.find(kReplacement) != std::u16string::npos, "malformed UTF-8 gives no U+FFFD");
    }
    require(fl::i18n::utf8_to_ustring(back) == units, "the converted text does not round-trip");
    checkArrayText(bytes, units);
    checkLogLine(bytes);
}

void checkUtf16(const std::u16string& units) {
    const std::string bytes = fl::i18n::ustring_to_utf8(units);
    require(isWellFormedUtf8(bytes), "UTF-16 gives malformed UTF-8");
    require(sameAscii(bytes, units), "UTF-16 lost or added an ASCII character");
    require(fl::i18n::utf8_to_ustring(bytes) == withPairedSurrogates(units),
            "UTF-16 does not round-trip with its unpaired surrogates replaced");
}

}  // namespace

// The first byte chooses how the rest is read: as UTF-8 bytes, or as little-endian UTF-16 units.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        std::u16string units;
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(rest[i]) |
                                           (static_cast<unsigned char>(rest[i + 1]) << 8));
        checkUtf16(units);
    } else {
        checkUtf8(rest);
    }
    return 0;
}
