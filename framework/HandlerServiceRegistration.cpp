// Services registered while the process runs: each registration or removal rebuilds the lookup
// maps, in which a run-time service is cached with its object at once.
#include "custom/CustomKHandlerService.hpp"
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

    customServices.emplace(id, service);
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

void HandlerServiceManager::registerCustomKORVELService(const HandlerServiceMetaData& metaData,
                                                        const std::string& factoryClassName,
                                                        const std::string& handlerClassName) {
    // Built outside the lock; only registerCustomService takes it.
    std::shared_ptr<services::CustomKHandlerService> service(
        new services::CustomKHandlerService(factoryClassName, handlerClassName));
    service->setMetaData(metaData);
    registerCustomService(service);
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
