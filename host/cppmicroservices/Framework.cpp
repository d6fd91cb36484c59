/*
 * Ties a bundle handle to a strong reference on the framework's core, so the core lives at least
 * as long as any Framework on it.
 */
#include "cppmicroservices/Framework.h"

#include <stdexcept>

#include "cppmicroservices/internal/FrameworkCore.hpp"

namespace cppmicroservices {

// The base is initialised first, so core->system is read before core is moved from.
Framework::Framework(std::shared_ptr<detail::CoreData> core) : Bundle(core->system), fCore(std::move(core)) {}

Framework::Framework(Bundle bundle) : Bundle(std::move(bundle)) {
    if (!fData || !fData->isSystem) throw std::logic_error("Only the system bundle is a framework");
    fCore = detail::CoreOf(*fData);
}

Framework::Framework(const Framework&) = default;
Framework& Framework::operator=(const Framework&) = default;
Framework::~Framework() = default;

void Framework::Init() {
    std::lock_guard<std::mutex> lock(fCore->mutex);
    if (fData->state != STATE_ACTIVE) fData->state = STATE_STARTING;
}

}  // namespace cppmicroservices
