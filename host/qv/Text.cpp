/*
 * Copies text between char arrays and NUL-terminated buffers that the caller releases. Each reader
 * is paired with one release function, because one buffer comes from new[] and the other from
 * malloc.
 */
#include "qv/Text.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/I18n.hpp"
#include "qv/Matrix.hpp"

namespace {

// Needs a char array: for others qvGetChars gives null, so both readers test the class first.
std::u16string charsOf(const qvArray* array) { return std::u16string(qvGetChars(array), qvGetNumberOfElements(array)); }

// Empty text is handled apart because matrix::create would make it 1-by-0 instead of 0-by-0.
qvArray* charRow(const std::u16string& text) { return text.empty() ? qvCreateCharMatrix(0, 0) : matrix::create(text); }

}  // namespace

char* qvArrayToString_UTF8(const qvArray* array) {
    if (!qvIsChar(array)) return nullptr;
    const std::string text = fl::i18n::ustring_to_utf8(charsOf(array));
    char* out = new char[text.size() + 1];
    // The extra byte copies the terminator. NULs inside the text are copied too, and a reader of C
    // strings stops at the first.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

char16_t* qvArrayToString_UTF16(const qvArray* array) {
    if (!qvIsChar(array)) return nullptr;
    const std::u16string text = charsOf(array);
    auto* out = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (out == nullptr) throw std::bad_alloc();
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return out;
}

// The cast restores the char type that delete[] needs to match the new char[] in the UTF-8 reader.
void qvFree(void* text) noexcept { delete[] static_cast<char*>(text); }

void qvFreeEx(void* text) noexcept { std::free(text); }

qvArray* qvCreateString_UTF8(const char* text) {
    return charRow(text ? fl::i18n::utf8_to_ustring(text) : std::u16string());
}

qvArray* qvCreateString_UTF16(const char16_t* text) { return charRow(text ? std::u16string(text) : std::u16string()); }
