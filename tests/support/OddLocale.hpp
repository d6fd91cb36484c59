#pragma once
// A global locale whose lower-case mapping is not the classic one, for tests of the normal form of
// type names: its facet maps each byte by itself only (not a range at once), and "X" to "k".
#include <locale>

namespace testsupport {

class OddLowerCase : public std::ctype<char> {
protected:
    char do_tolower(char c) const override { return c == 'X' ? 'k' : std::ctype<char>::do_tolower(c); }
};

inline std::locale oddLocale() { return std::locale(std::locale::classic(), new OddLowerCase); }

// Sets a global locale for its lifetime.
class GlobalLocale {
public:
    explicit GlobalLocale(const std::locale& locale) : fPrevious(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(fPrevious); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale fPrevious;
};

}  // namespace testsupport
