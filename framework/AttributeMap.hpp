#pragma once
#include <string>
#include <unordered_map>

namespace alm {

/// @brief The attributes passed to the create operations and their hooks: UTF-16 name to UTF-16
/// value. The factories pass them to the hooks unchanged and read nothing of them.
using AttributeMap = std::unordered_map<std::u16string, std::u16string>;

}  // namespace alm
