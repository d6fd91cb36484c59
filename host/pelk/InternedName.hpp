#pragma once
#include <functional>
#include <string>

#include "foundation/Export.hpp"

namespace pelk {

/// @brief Interned names: each distinct text is stored once for the process, so names compare by
/// address. Names may be made from any thread.
class HOST_EXPORT InternedName {
public:
    /// @brief The empty name.
    InternedName();

    /// @brief The text.
    const std::string& str() const noexcept { return *fText; }
    /// @brief The text, zero-terminated; valid for the whole process.
    const char* c_str() const noexcept { return fText->c_str(); }
    /// @brief Whether the text is empty.
    bool empty() const noexcept { return fText->empty(); }

    /// @brief Whether two names have the same text (compared by address).
    friend bool operator==(InternedName a, InternedName b) noexcept { return a.fText == b.fText; }
    /// @brief Whether two names have different texts.
    friend bool operator!=(InternedName a, InternedName b) noexcept { return a.fText != b.fText; }

private:
    friend InternedName internal_makeInterned(const std::string& text);
    explicit InternedName(const std::string* text) : fText(text) {}
    const std::string* fText;
};

/// @brief The making of interned names.
namespace internal {
/// @brief The interned name of a text.
HOST_EXPORT InternedName makeInterned(const std::string& text);
/// @brief The interned name of a zero-terminated text; a null text gives the empty name.
HOST_EXPORT InternedName makeInterned(const char* text);
}  // namespace internal

}  // namespace pelk
