#pragma once
// The attributes passed to the create operations and their hooks: UTF-16 name to UTF-16 value.
#include <string>
#include <unordered_map>

namespace alm {

using AttributeMap = std::unordered_map<std::u16string, std::u16string>;

}  // namespace alm
