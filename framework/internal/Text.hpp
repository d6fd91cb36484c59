#pragma once
#include <locale>
#include <string>

#include <boost/algorithm/string/case_conv.hpp>

namespace alm {

// The lower-case form in which type names are stored and compared: each character through the
// lower-case mapping of the global locale at the time of the call.
inline std::string lowerCase(const std::string& text) { return boost::algorithm::to_lower_copy(text, std::locale()); }

}  // namespace alm
