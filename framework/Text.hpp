#pragma once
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

}  // namespace alm
