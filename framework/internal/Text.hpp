#pragma once
// The rules for keys and their normal forms, inline so that the registry's lookups apply them
// without a call.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <string>
#include <typeinfo>

namespace alm {

// Writes to out the lower-case form in which type names are stored and compared: each byte mapped
// through the ctype facet of the global locale at the time of the call, exactly as Boost's
// to_lower_copy with a default-constructed std::locale maps it. The facet is taken once per text.
inline void lowerCaseInto(const std::string& text, std::string& out) {
    const std::locale global;
    const auto& facet = std::use_facet<std::ctype<char>>(global);
    out.assign(text);
    if (out.empty()) return;
    // The standard library's facets map a range as they map each byte; any other facet is asked
    // byte by byte, as Boost asks it.
    if (typeid(facet) == typeid(std::ctype<char>) || typeid(facet) == typeid(std::ctype_byname<char>))
        facet.tolower(&out[0], out.data() + out.size());
    else
        for (char& c : out) c = facet.tolower(c);
}

inline std::string lowerCase(const std::string& text) {
    std::string out;
    lowerCaseInto(text, out);
    return out;
}

namespace keys {

// The bytes that a key may hold whatever the C locale: A to Z, a to z and 0 to 9 (letters or
// digits in every C locale), "_" and ":". Any other byte is a letter or digit only when the
// current C locale's isalnum says so.
enum : unsigned char { kAlnum = 1, kUnderscore = 2, kColon = 4 };

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int c = '0'; c <= '9'; ++c) of[c] = kAlnum;
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c - 'A' + 'a'] = kAlnum;
        of[static_cast<unsigned char>('_')] = kUnderscore;
        of[static_cast<unsigned char>(':')] = kColon;
    }
};
inline constexpr ByteClasses kByteClasses;

// At least minimumLength bytes, each a letter or digit (isalnum) or of an allowed class.
inline bool hasOnlyByteByByte(const std::string& text, std::size_t minimumLength, unsigned char allowed) {
    if (text.size() < minimumLength) return false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((kByteClasses.of[byte] & (allowed | kAlnum)) == 0 && std::isalnum(byte) == 0) return false;
    }
    return true;
}

// Whether each of the eight bytes of a word is A to Z, a to z, 0 to 9 or of an allowed class.
inline bool wordHasOnlyClassBytes(std::uint64_t word, unsigned char allowed) {
    constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
    if (word & high) return false;
    // With every byte below 0x80, adding to a byte never carries into the next one.
    const auto atLeast = [](std::uint64_t w, unsigned lo) { return w + ones * (0x80u - lo); };
    const auto above = [](std::uint64_t w, unsigned hi) { return w + ones * (0x7Fu - hi); };
    const std::uint64_t folded = word | ones * 0x20u;  // A to Z onto a to z
    std::uint64_t ok = (atLeast(word, '0') & ~above(word, '9')) | (atLeast(folded, 'a') & ~above(folded, 'z'));
    if (allowed & kUnderscore) ok |= ~((word ^ ones * '_') + ones * 0x7Fu);
    if (allowed & kColon) ok |= ~((word ^ ones * ':') + ones * 0x7Fu);
    return (ok & high) == high;
}

// hasOnlyByteByByte, with the common case (only bytes of the classes) decided eight bytes at a
// time; the last eight bytes of a key are read as one piece, overlapping the piece before.
inline bool hasOnly(const std::string& text, std::size_t minimumLength, unsigned char allowed) {
    const std::size_t size = text.size();
    if (size < 8 || size < minimumLength) return hasOnlyByteByByte(text, minimumLength, allowed);
    const char* bytes = text.data();
    std::uint64_t word;
    for (std::size_t i = 0; i < size; i += 8) {
        std::memcpy(&word, bytes + (i + 8 <= size ? i : size - 8), 8);
        if (!wordHasOnlyClassBytes(word, allowed)) return hasOnlyByteByByte(text, minimumLength, allowed);
    }
    return true;
}

}  // namespace keys

// A service ID: at least 3 bytes, each a letter or digit, "_" or ":".
inline bool isValidIDText(const std::string& id) { return keys::hasOnly(id, 3, keys::kUnderscore | keys::kColon); }
// A type name: at least 3 bytes, each a letter or digit, or "_".
inline bool isValidTypeText(const std::string& type) { return keys::hasOnly(type, 3, keys::kUnderscore); }
// An extension: at least 1 byte, each a letter or digit.
inline bool isValidExtensionText(const std::string& extension) { return keys::hasOnly(extension, 1, 0); }

}  // namespace alm
