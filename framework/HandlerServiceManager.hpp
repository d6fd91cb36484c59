#pragma once
// The process-wide registry of handler services. It knows each service by its metadata (of the
// installed bundles, and of services registered at run time) and answers lookups by ID, file or
// element type, task type and extension. A service object is fetched from the service framework,
// and so activated, only when a lookup first needs it, and is then cached under all its keys.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "framework/IHandlerService.hpp"
#include "pelk/StdShareable.hpp"

namespace alm {

class ZQ_EXPORT HandlerServiceManager : public pelk::factory::full::StdShareable {
public:
    // Set before the installation has run, it keeps the installation from running in this process.
    static std::atomic<bool> UNIT_TESTING_MODE;

    // The registry; created on the first call, which also installs the service bundles.
    static std::shared_ptr<HandlerServiceManager> get();
    static void setUnitTestingMode();

    ~HandlerServiceManager() override;
    HandlerServiceManager(const HandlerServiceManager&) = delete;
    HandlerServiceManager& operator=(const HandlerServiceManager&) = delete;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerServiceManager";
    const char* getFullyQualifiedPelkTypeName() const override;

    // Lookups answer empty for keys that are invalid, unknown, or whose service cannot be obtained.
    IHandlerService::SharedPtr getService(const std::string& id);
    IHandlerService::SharedPtr getServiceByType(const std::string& type);
    IHandlerService::SharedPtr getServiceByTaskType(const std::string& taskType);
    std::vector<IHandlerService::SharedPtr> getServicesByExtension(const std::string& extension);

    // Predicates never fetch a service.
    bool isService(const std::string& id) const;
    bool isServiceByType(const std::string& type) const;
    bool isServiceByTaskType(const std::string& taskType) const;
    bool isServiceByExtension(const std::string& extension) const;

    // The metadata of the installed services, then of the services registered at run time.
    std::vector<HandlerServiceMetaData> getInstalledServicesMetaData() const;
    void registerCustomService(IHandlerService::SharedPtr service);
    bool unregisterCustomService(const std::string& id);
    // Registers a service whose factory and handler operations are the Korvel functions of the
    // two named classes; the names are not checked.
    void registerCustomKORVELService(const HandlerServiceMetaData& metaData, const std::string& factoryClassName,
                                     const std::string& handlerClassName);

private:
    using ServiceMap = std::unordered_map<std::string, IHandlerService::SharedPtr>;
    using ServiceMultiMap = std::unordered_multimap<std::string, IHandlerService::SharedPtr>;
    class Lock;

    HandlerServiceManager();

    void installServices();
    void installServiceBundles();
    void resetCache();
    void clearCache();
    void addMetaDataToCache(const HandlerServiceMetaData& metaData);
    // Enters the keys of one service: its ID, then its extensions, file types, element types and
    // task types, each a range of strings.
    template <class Extensions, class FileTypes, class ElementTypes, class TaskTypes>
    void addKeysToCache(const std::string& id, const Extensions& extensions, const FileTypes& fileTypes,
                        const ElementTypes& elementTypes, const TaskTypes& taskTypes);
    // Copies the keys of the installed services into installedKeys, in the order of installedMetaData.
    void indexInstalledKeys();
    // Where to go on filling the entries of each extension while many services are entered in a
    // row: every entry of an extension before its position holds a service.
    using ExtensionFill = std::unordered_map<std::string, ServiceMultiMap::iterator>;
    void addServiceToCache(IHandlerService::SharedPtr service, ExtensionFill* fill = nullptr);
    // The service of a key in its normal form; asks the framework with the filter text that
    // makeFilter gives for the key, made only then.
    template <class MakeFilter>
    IHandlerService::SharedPtr fetchOne(ServiceMap& map, const std::string& normalKey, MakeFilter makeFilter,
                                        const char* function, int line);
    // The key is a copy: a call from the service's activation may reuse the caller's buffer.
    IHandlerService::SharedPtr fetchFromFramework(ServiceMap& map, std::string key, const std::string& filter,
                                                  const char* function, int line);

    ServiceMap servicesById;
    ServiceMap servicesByType;
    ServiceMultiMap servicesByExtension;
    ServiceMap servicesByTaskType;
    std::unordered_map<std::string, HandlerServiceMetaData> installedMetaData;
    // The keys of installedMetaData side by side, so that a rebuild reads them in one sweep: per
    // service its ID, then as many extensions, file, element and task types as its counts say.
    struct InstalledKeys {
        struct Counts {
            std::size_t extensions, fileTypes, elementTypes, taskTypes;
        };
        std::vector<std::string> keys;
        std::vector<Counts> counts;
    } installedKeys;
    ServiceMap customServices;
    utils::Logger logger;
    mutable std::mutex mutex;
    // The thread that holds mutex, if any; only that thread stores its own ID here.
    mutable std::atomic<std::thread::id> lockOwner{};
};

// Has the registry fetch, and so activate, a service by its ID; for outside callers.
class ZQ_EXPORT HandlerServiceActivator {
public:
    bool activate(const std::string& id) const;
};

}  // namespace alm
