#pragma once
// A script's flat option list (name, value, name, value, ...) as the attribute map of a task.
#include <string>
#include <vector>

#include "framework/AttributeMap.hpp"

namespace alm::ki {

// Whole pairs from the start; a last unpaired entry is ignored, and a name seen before keeps its
// first value. Names are compared exactly.
AttributeMap toOptionsMap(const std::vector<std::u16string>& options);

}  // namespace alm::ki
