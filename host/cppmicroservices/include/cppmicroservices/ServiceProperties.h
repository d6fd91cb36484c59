#pragma once
#include <string>
#include <unordered_map>

#include "cppmicroservices/Any.h"

namespace cppmicroservices {

/// @brief The properties of a registered service by key. The framework looks their keys up without
/// regard to case; the map itself compares them exactly.
using ServiceProperties = std::unordered_map<std::string, Any>;

}  // namespace cppmicroservices
