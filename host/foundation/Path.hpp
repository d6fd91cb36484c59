#pragma once
#include <string>

/// @brief The host's paths.
namespace fl::filesystem {

/// @brief The host's path type: a sequence of pieces joined with "/", kept in one string.
template <class CharT>
class basic_path {
public:
    /// @brief The character type.
    using value_type = CharT;
    /// @brief The string the path is kept in.
    using string_type = std::basic_string<CharT>;
    /// @brief The separator written between pieces; "\\" is read as one too.
    static constexpr CharT separator = CharT('/');

    /// @brief The empty path.
    basic_path() = default;
    /// @brief The path written as the text, unchanged.
    basic_path(string_type text) : fText(std::move(text)) {}
    /// @brief The path written as the text, unchanged; the text must not be null.
    basic_path(const CharT* text) : fText(text) {}

    /// @brief Joins a piece; an absolute piece replaces the path, as with std::filesystem.
    basic_path& operator/=(const basic_path& piece) {
        if (piece.is_absolute() || fText.empty()) {
            fText = piece.fText;
        } else if (!piece.fText.empty()) {
            if (fText.back() != separator && fText.back() != CharT('\\')) fText += separator;
            fText += piece.fText;
        }
        return *this;
    }
    /// @brief The left path joined with the right one, as operator/=.
    friend basic_path operator/(basic_path left, const basic_path& right) { return left /= right; }
    /// @brief Whether two paths are written the same (no normalization).
    friend bool operator==(const basic_path& a, const basic_path& b) { return a.fText == b.fText; }
    /// @brief Whether two paths are written differently.
    friend bool operator!=(const basic_path& a, const basic_path& b) { return !(a == b); }

    /// @brief The text as kept.
    const string_type& native() const noexcept { return fText; }
    /// @brief Whether the path has no text.
    bool empty() const noexcept { return fText.empty(); }
    /// @brief Whether the text starts with "/".
    bool is_absolute() const noexcept { return !fText.empty() && fText.front() == separator; }

    /// @brief The generic form: every separator written as "/".
    string_type generic_string() const {
        string_type out = fText;
        for (auto& c : out)
            if (c == CharT('\\')) c = separator;
        return out;
    }

private:
    string_type fText;
};

/// @brief The host's UTF-16 path.
using upath = basic_path<char16_t>;

}  // namespace fl::filesystem
