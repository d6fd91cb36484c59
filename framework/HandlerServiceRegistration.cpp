// Services registered while the process runs: each registration or removal rebuilds the lookup
// maps, in which a run-time service is cached with its object at once. registerCustomKORVELService
// lives with the host-language service it makes (custom/CustomKHandlerService.cpp).
#include "framework/HandlerServiceManager.hpp"
#include "framework/Messages.hpp"
#include "framework/internal/HandlerServiceManagerLock.hpp"

namespace alm {

void HandlerServiceManager::registerCustomService(IHandlerService::SharedPtr service) {
    Lock lock(*this, "registerCustomService");
    if (!service) return;
    const std::string id = service->getMetaData().getID();
    if (id.empty()) raise<handler_services::InvalidServiceID>("");
    if (installedMetaData.count(id) != 0 || customServices.count(id) != 0)
        raise<handler_services::AlreadyExistingService>(id);

    customServices.emplace(id, std::move(service));
    try {
        resetCache();
    } catch (...) {
        customServices.erase(id);
        // A refused registration must not leave every other service unreachable: rebuild the
        // maps without it (this rebuild met no clash before, so it only fails for lack of memory,
        // and then the maps stay empty until the next rebuild).
        try {
            resetCache();
        } catch (...) {
        }
        throw;
    }
}

bool HandlerServiceManager::unregisterCustomService(const std::string& id) {
    Lock lock(*this, "unregisterCustomService");
    if (customServices.erase(id) == 0) return false;
    resetCache();
    return true;
}

std::vector<HandlerServiceMetaData> HandlerServiceManager::getInstalledServicesMetaData() const {
    Lock lock(*this, "getInstalledServicesMetaData");
    std::vector<HandlerServiceMetaData> records;
    records.reserve(installedMetaData.size() + customServices.size());
    for (const auto& installed : installedMetaData) records.push_back(installed.second);
    for (const auto& custom : customServices) records.push_back(custom.second->getMetaData());
    return records;
}

}  // namespace alm
