#include "framework/HandlerServiceManager.hpp"

#include <algorithm>

#include <cppmicroservices/BundleContext.h>
#include <cppmicroservices/Framework.h>
#include <cppmicroservices/LDAPFilter.h>
#include <cppmicroservices/ServiceObjects.h>
#include <cppmicroservices/ServiceReference.h>

#include "alm_utils/Extension.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/Messages.hpp"
#include "framework/internal/HandlerServiceManagerLock.hpp"
#include "framework/internal/LogLines.hpp"
#include "framework/internal/Text.hpp"

namespace alm {
namespace {

const char* const kFatalFormat = "Error loading service with filter '{0}'. Probably an error during activation.";
const char* const kGetServiceFunction =
    "alm::IHandlerService::SharedPtr alm::HandlerServiceManager::getService(const string&)";
const char* const kGetServiceByTypeFunction =
    "alm::IHandlerService::SharedPtr alm::HandlerServiceManager::getServiceByType(const string&)";
const char* const kGetServiceByTaskTypeFunction =
    "alm::IHandlerService::SharedPtr alm::HandlerServiceManager::getServiceByTaskType(const string&)";

std::string idFilter(const std::string& id) { return "(component.name=" + id + ")"; }

// Matches either property because file and element types share the map servicesByType. The tabs
// and spaces are part of the text, which is also what the log shows when the fetch fails.
std::string typeFilter(const std::string& type) {
    return "(|\t\t\t\t(ALMHandlerService.FileTypes=" + type + ")\t\t\t\t    (ALMHandlerService.ElementTypes=" + type +
           ")            )";
}

std::string taskTypeFilter(const std::string& taskType) {
    return "(|\t\t\t\t(ALMHandlerService.TaskTypes=" + taskType + "))";
}

// Hands the framework back so that the caller takes the service objects from the same one. It may
// be null, but then the result is empty, so callers test that before they use the framework.
std::vector<cppmicroservices::ServiceReference<IHandlerService>> findReferences(
    const cppmicroservices::LDAPFilter& filter, std::shared_ptr<cppmicroservices::Framework>& framework) {
    framework = foundation::cppmicroservices::getFramework();
    if (!framework) return {};
    return framework->GetBundleContext().GetServiceReferences<IHandlerService>(filter.ToString());
}

// The service object of a reference, or none when the framework cannot give it: a library that
// cannot be loaded or a component that cannot be created counts as a failed activation.
IHandlerService::SharedPtr serviceOf(cppmicroservices::BundleContext& context,
                                     const cppmicroservices::ServiceReference<IHandlerService>& reference) {
    try {
        return context.GetServiceObjects(reference).GetService();
    } catch (...) {
        return {};
    }
}

// The first service whose properties match, or none.
IHandlerService::SharedPtr getServiceByFilter(const cppmicroservices::LDAPFilter& filter) {
    std::shared_ptr<cppmicroservices::Framework> framework;
    const auto references = findReferences(filter, framework);
    if (references.empty()) return {};
    auto context = framework->GetBundleContext();
    return serviceOf(context, references.front());
}

// One service object per matching registration, in the framework's order, empty ones included.
std::vector<IHandlerService::SharedPtr> getServicesByFilter(const cppmicroservices::LDAPFilter& filter) {
    std::shared_ptr<cppmicroservices::Framework> framework;
    const auto references = findReferences(filter, framework);
    std::vector<IHandlerService::SharedPtr> services;
    services.reserve(references.size());
    if (references.empty()) return services;
    auto context = framework->GetBundleContext();
    for (const auto& reference : references) services.push_back(serviceOf(context, reference));
    return services;
}

bool isUsable(const IHandlerService::SharedPtr& service) { return service && service->isActivated(); }

// A run of keys side by side.
struct Keys {
    // last is one past the end, so equal pointers mean an empty run. The keys are not owned: a run
    // is valid only while the vector it points into stays unchanged.
    const std::string* first;
    const std::string* last;
    const std::string* begin() const { return first; }
    const std::string* end() const { return last; }
};

}  // namespace

std::atomic<bool> HandlerServiceManager::UNIT_TESTING_MODE{false};

HandlerServiceManager::HandlerServiceManager() : logger("HandlerServiceManager", false) {}

HandlerServiceManager::~HandlerServiceManager() = default;

// The object is created before the installation runs, so when that throws, the next call retries
// on the same object.
std::shared_ptr<HandlerServiceManager> HandlerServiceManager::get() {
    static std::shared_ptr<HandlerServiceManager> instance(new HandlerServiceManager());
    instance->installServices();
    return instance;
}

// Must come before the first get(): that call uses up the one-time installation even if this mode
// made it install nothing.
void HandlerServiceManager::setUnitTestingMode() { UNIT_TESTING_MODE.store(true); }

int HandlerServiceManager::getSharingType() const { return 0; }

const char* HandlerServiceManager::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

template <class MakeFilter>
inline IHandlerService::SharedPtr HandlerServiceManager::fetchOne(ServiceMap& map, const std::string& normalKey,
                                                                  MakeFilter makeFilter, const char* function,
                                                                  int line) {
    // The framework is asked only for a key that is present with an empty service; unknown keys
    // end here without a filter being built.
    const auto entry = map.find(normalKey);
    if (entry == map.end()) return {};
    if (entry->second) return entry->second;
    return fetchFromFramework(map, normalKey, makeFilter(normalKey), function, line);
}

IHandlerService::SharedPtr HandlerServiceManager::fetchFromFramework(ServiceMap& map, const std::string& key,
                                                                     const std::string& filter, const char* function,
                                                                     int line) {
    auto service = getServiceByFilter(cppmicroservices::LDAPFilter(filter));
    if (isUsable(service)) {
        addServiceToCache(service);
        return service;
    }
    logger.log(utils::kFatal, function, line, kFatalFormat, filter);
    // Dropped until the next rebuild, so the framework is asked for it at most once.
    map.erase(key);
    return {};
}

IHandlerService::SharedPtr HandlerServiceManager::getService(const std::string& id) {
    if (!isValidIDText(id)) return {};
    Lock lock(*this, "getService");
    return fetchOne(servicesById, id, idFilter, kGetServiceFunction, logLines::kGetService);
}

IHandlerService::SharedPtr HandlerServiceManager::getServiceByType(const std::string& type) {
    const std::string key = lowerCase(type);
    if (!isValidTypeText(key)) return {};
    Lock lock(*this, "getServiceByType");
    return fetchOne(servicesByType, key, typeFilter, kGetServiceByTypeFunction, logLines::kGetServiceByType);
}

IHandlerService::SharedPtr HandlerServiceManager::getServiceByTaskType(const std::string& taskType) {
    const std::string key = lowerCase(taskType);
    if (!isValidTypeText(key)) return {};
    Lock lock(*this, "getServiceByTaskType");
    return fetchOne(servicesByTaskType, key, taskTypeFilter, kGetServiceByTaskTypeFunction,
                    logLines::kGetServiceByTaskType);
}

std::vector<IHandlerService::SharedPtr> HandlerServiceManager::getServicesByExtension(const std::string& extension) {
    const std::string key = utils::makeGenericExtension(extension);
    if (!isValidExtensionText(key)) return {};
    Lock lock(*this, "getServicesByExtension");

    auto range = servicesByExtension.equal_range(key);
    if (range.first == range.second) return {};
    const bool allCached =
        std::all_of(range.first, range.second, [](const ServiceMultiMap::value_type& e) { return bool(e.second); });
    // One empty entry is enough to fetch all services of the extension again. Take entries A,
    // empty, empty, where the framework returns A and C: A is already filed and skipped, C fills
    // the second entry, the third is erased below, and the result is A, C.
    if (!allCached) {
        auto fetched = getServicesByFilter(cppmicroservices::LDAPFilter("(ALMHandlerService.Extensions=" + key + ")"));
        fetched.erase(std::remove_if(fetched.begin(), fetched.end(), [](const auto& s) { return !isUsable(s); }),
                      fetched.end());
        ExtensionFill fill;
        for (const auto& service : fetched) addServiceToCache(service, &fill);

        range = servicesByExtension.equal_range(key);
        for (auto it = range.first; it != range.second;)
            it = isUsable(it->second) ? std::next(it) : servicesByExtension.erase(it);
        // The entry range.first pointed to may just have been erased, so the range is looked up
        // again.
        range = servicesByExtension.equal_range(key);
    }
    std::vector<IHandlerService::SharedPtr> services;
    services.reserve(static_cast<std::size_t>(std::distance(range.first, range.second)));
    for (auto it = range.first; it != range.second; ++it) services.push_back(it->second);
    return services;
}

// Answers from the keys alone and loads nothing: a service not fetched yet counts, while an id
// dropped after a failed fetch does not.
bool HandlerServiceManager::isService(const std::string& id) const {
    if (!isValidIDText(id)) return false;
    Lock lock(*this, "isService");
    return servicesById.count(id) != 0;
}

bool HandlerServiceManager::isServiceByType(const std::string& type) const {
    const std::string key = lowerCase(type);
    if (!isValidTypeText(key)) return false;
    Lock lock(*this, "isServiceByType");
    return servicesByType.count(key) != 0;
}

bool HandlerServiceManager::isServiceByTaskType(const std::string& taskType) const {
    const std::string key = lowerCase(taskType);
    if (!isValidTypeText(key)) return false;
    Lock lock(*this, "isServiceByTaskType");
    return servicesByTaskType.count(key) != 0;
}

bool HandlerServiceManager::isServiceByExtension(const std::string& extension) const {
    const std::string key = utils::makeGenericExtension(extension);
    if (!isValidExtensionText(key)) return false;
    Lock lock(*this, "isServiceByExtension");
    return servicesByExtension.count(key) != 0;
}

void HandlerServiceManager::clearCache() {
    servicesById.clear();
    servicesByExtension.clear();
    servicesByType.clear();
    servicesByTaskType.clear();
}

// Starts again from empty entries, which brings back dropped keys and makes later lookups fetch
// installed services anew. Custom services get their keys first and are then filed at once, since
// addServiceToCache() needs an existing empty id entry.
void HandlerServiceManager::resetCache() {
    clearCache();
    try {
        const std::string* key = installedKeys.keys.data();
        const auto next = [&key](std::size_t count) {
            const Keys keys{key, key + count};
            key += count;
            return keys;
        };
        // Reads the flat key list in the order indexInstalledKeys() wrote it. With counts 2, 1, 0,
        // 1 a service takes five strings: its id, two extensions, one file type and one task type.
        for (const auto& counts : installedKeys.counts) {
            const std::string& id = *key++;
            // Separate declarations fix the order in which next() advances; as arguments of one
            // call the runs could be taken in any order.
            const Keys extensions = next(counts.extensions), fileTypes = next(counts.fileTypes);
            const Keys elementTypes = next(counts.elementTypes), taskTypes = next(counts.taskTypes);
            addKeysToCache(id, extensions, fileTypes, elementTypes, taskTypes);
        }
        for (const auto& custom : customServices) {
            addMetaDataToCache(custom.second->getMetaData());
            addServiceToCache(custom.second);
        }
    } catch (...) {
        // A duplicate key can stop the rebuild halfway; emptying the maps keeps lookups from
        // answering out of a partial set.
        clearCache();
        throw;
    }
}

void HandlerServiceManager::indexInstalledKeys() {
    // Built aside and moved in at the end, so an exception leaves the previous index whole.
    InstalledKeys index;
    index.counts.reserve(installedMetaData.size());
    for (const auto& installed : installedMetaData) {
        const HandlerServiceMetaData& metaData = installed.second;
        index.keys.push_back(metaData.getID());
        // This order must match the order in which resetCache() takes the runs, as nothing in the
        // list marks where one kind ends.
        for (const auto* set :
             {&metaData.extensions(), &metaData.fileTypes(), &metaData.elementTypes(), &metaData.taskTypes()})
            index.keys.insert(index.keys.end(), set->begin(), set->end());
        index.counts.push_back({metaData.extensions().size(), metaData.fileTypes().size(),
                                metaData.elementTypes().size(), metaData.taskTypes().size()});
    }
    installedKeys = std::move(index);
}

// Ids, types and task types belong to one service each, so a second insertion raises; extensions
// may have several services and get one entry per service. File and element types share a map, so
// a name used as both also raises.
template <class Extensions, class FileTypes, class ElementTypes, class TaskTypes>
void HandlerServiceManager::addKeysToCache(const std::string& id, const Extensions& extensions,
                                           const FileTypes& fileTypes, const ElementTypes& elementTypes,
                                           const TaskTypes& taskTypes) {
    const auto insertOnce = [](ServiceMap& map, const std::string& key) {
        if (!map.emplace(key, nullptr).second) raise<handler_services::AlreadyExistingService>(key);
    };
    insertOnce(servicesById, id);
    for (const auto& extension : extensions) servicesByExtension.emplace(extension, nullptr);
    for (const auto& type : fileTypes) insertOnce(servicesByType, type);
    for (const auto& type : elementTypes) insertOnce(servicesByType, type);
    for (const auto& taskType : taskTypes) insertOnce(servicesByTaskType, taskType);
}

void HandlerServiceManager::addMetaDataToCache(const HandlerServiceMetaData& metaData) {
    addKeysToCache(metaData.getID(), metaData.extensions(), metaData.fileTypes(), metaData.elementTypes(),
                   metaData.taskTypes());
}

void HandlerServiceManager::addServiceToCache(IHandlerService::SharedPtr service, ExtensionFill* fill) {
    const HandlerServiceMetaData& metaData = service->getMetaData();
    const auto entry = servicesById.find(metaData.getID());
    if (entry == servicesById.end() || entry->second) return;
    entry->second = service;
    for (const auto& type : metaData.fileTypes()) servicesByType[type] = service;
    for (const auto& type : metaData.elementTypes()) servicesByType[type] = service;
    // Gives the service the first empty entry of the extension at or after it. Equal keys are
    // neighbours, so the extension's entries end where another key starts.
    const auto takeFirstEmptyFrom = [this, &service](ServiceMultiMap::iterator& it, const std::string& extension) {
        while (it != servicesByExtension.end() && it->first == extension && it->second) ++it;
        if (it != servicesByExtension.end() && it->first == extension) (it++)->second = service;
    };
    for (const auto& extension : metaData.extensions()) {
        if (fill == nullptr) {
            auto first = servicesByExtension.find(extension);
            takeFirstEmptyFrom(first, extension);
            continue;
        }
        const auto [position, added] = fill->try_emplace(extension);
        if (added) position->second = servicesByExtension.find(extension);
        takeFirstEmptyFrom(position->second, extension);
    }
    for (const auto& taskType : metaData.taskTypes()) servicesByTaskType[taskType] = service;
}

// Asking for the service is what activates it. Exceptions, including those of a failed
// installation inside get(), come back as false.
bool HandlerServiceActivator::activate(const std::string& id) const {
    try {
        return HandlerServiceManager::get()->getService(id) != nullptr;
    } catch (...) {
        return false;
    }
}

}  // namespace alm
