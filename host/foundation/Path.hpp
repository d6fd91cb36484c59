#pragma once
// The host's path type: a sequence of pieces joined with "/", kept in one string.
#include <string>

namespace fl::filesystem {

template <class CharT>
class basic_path {
public:
    using value_type = CharT;
    using string_type = std::basic_string<CharT>;
    static constexpr CharT separator = CharT('/');

    basic_path() = default;
    basic_path(string_type text) : fText(std::move(text)) {}
    basic_path(const CharT* text) : fText(text) {}

    // Joins a piece; an absolute piece replaces the path, as with std::filesystem.
    basic_path& operator/=(const basic_path& piece) {
        if (piece.is_absolute() || fText.empty()) {
            fText = piece.fText;
        } else if (!piece.fText.empty()) {
            if (fText.back() != separator && fText.back() != CharT('\\')) fText += separator;
            fText += piece.fText;
        }
        return *this;
    }
    friend basic_path operator/(basic_path left, const basic_path& right) { return left /= right; }
    friend bool operator==(const basic_path& a, const basic_path& b) { return a.fText == b.fText; }
    friend bool operator!=(const basic_path& a, const basic_path& b) { return !(a == b); }

    const string_type& native() const noexcept { return fText; }
    bool empty() const noexcept { return fText.empty(); }
    bool is_absolute() const noexcept { return !fText.empty() && fText.front() == separator; }

    // The generic form: every separator written as "/".
    string_type generic_string() const {
        string_type out = fText;
        for (auto& c : out)
            if (c == CharT('\\')) c = separator;
        return out;
    }

private:
    string_type fText;
};

using upath = basic_path<char16_t>;

}  // namespace fl::filesystem
