/*
 * Pairs neighbouring entries into a map: "a", "1", "a", "2", "b" gives only a = 1.
 */
#include "bindings/TaskOptions.hpp"

namespace alm::ki {

AttributeMap toOptionsMap(const std::vector<std::u16string>& options) {
    AttributeMap map;
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) map.emplace(options[i], options[i + 1]);
    return map;
}

}  // namespace alm::ki
