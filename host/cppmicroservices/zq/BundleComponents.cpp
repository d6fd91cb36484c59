/*
 * Keeps a bundle's component classes by name, so that a name leads to its interfaces and creating
 * function.
 */
#include "cppmicroservices/zq/BundleComponents.hpp"

#include <stdexcept>

namespace cppmicroservices::zq {

const ComponentClass* ComponentRegistry::Find(const std::string& implementationClass) const {
    auto it = fClasses.find(implementationClass);
    // The pointer stays valid as more classes are inserted, since std::map does not move its
    // entries.
    return it == fClasses.end() ? nullptr : &it->second;
}

void ComponentRegistry::Insert(const std::string& implementationClass, ComponentClass entry) {
    if (implementationClass.empty()) throw std::invalid_argument("A component class needs a name");
    if (!fClasses.emplace(implementationClass, std::move(entry)).second)
        throw std::invalid_argument("Component class '" + implementationClass + "' is registered twice");
}

}  // namespace cppmicroservices::zq
