#pragma once
// Interned names: each distinct text is stored once for the process, so names compare by address.
#include <functional>
#include <string>

#include "foundation/Export.hpp"

namespace pelk {

class HOST_EXPORT InternedName {
public:
    // The empty name.
    InternedName();

    const std::string& str() const noexcept { return *fText; }
    const char* c_str() const noexcept { return fText->c_str(); }
    bool empty() const noexcept { return fText->empty(); }

    friend bool operator==(InternedName a, InternedName b) noexcept { return a.fText == b.fText; }
    friend bool operator!=(InternedName a, InternedName b) noexcept { return a.fText != b.fText; }

private:
    friend InternedName internal_makeInterned(const std::string& text);
    explicit InternedName(const std::string* text) : fText(text) {}
    const std::string* fText;
};

namespace internal {
// The interned name of a text; a null text gives the empty name.
HOST_EXPORT InternedName makeInterned(const std::string& text);
HOST_EXPORT InternedName makeInterned(const char* text);
}  // namespace internal

}  // namespace pelk
