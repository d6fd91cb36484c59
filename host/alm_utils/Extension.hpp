#pragma once
#include <string>

#include "foundation/Export.hpp"

namespace alm::utils {

/// @brief The normal form in which extensions are stored and compared: one leading point removed
/// and ASCII letters lower-cased ('.TXT' and 'txt' both give 'txt').
///
/// A valid extension (letters and digits only) maps to a valid extension.
HOST_EXPORT std::string makeGenericExtension(const std::string& extension);

}  // namespace alm::utils
