/*
 * Derives the name of a component's factory symbol from the component name: "a::b::C" gives
 * "zq_component_a_b_C".
 */
#include "cppmicroservices/zq/BundleComponents.hpp"

namespace cppmicroservices::zq {

std::string ComponentFactorySymbol(const std::string& componentName) {
    std::string symbol = "zq_component_";
    for (std::size_t i = 0; i < componentName.size(); ++i) {
        if (componentName.compare(i, 2, "::") == 0) {
            symbol += '_';
            // Skips the second colon of the pair; a single colon is copied unchanged.
            ++i;
        } else {
            symbol += componentName[i];
        }
    }
    return symbol;
}

}  // namespace cppmicroservices::zq
