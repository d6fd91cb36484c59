/*
 * Builds a core together with its system bundle, which has id 0, and returns both as a Framework.
 */
#include "cppmicroservices/FrameworkFactory.h"

#include "cppmicroservices/internal/FrameworkCore.hpp"

namespace cppmicroservices {

Framework FrameworkFactory::NewFramework(const FrameworkConfiguration&, std::ostream*) {
    auto core = std::make_shared<detail::CoreData>();
    core->system = std::make_shared<detail::BundleData>();
    core->system->id = 0;
    core->system->isSystem = true;
    core->system->location = "System Bundle";
    core->system->symbolicName = "system_bundle";
    core->system->headers["bundle.symbolic_name"] = std::string("system_bundle");
    // A weak link back; the returned Framework holds the core.
    core->system->core = core;
    return Framework(core);
}

}  // namespace cppmicroservices
