#pragma once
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

/// @brief The process-wide registry of handler services.
///
/// It knows each service by its metadata (of the installed bundles, and of services registered at
/// run time) and answers lookups by ID, file or element type, task type and extension. A service
/// object is fetched from the service framework, and so activated, only when a lookup first needs
/// it, and is then cached under all its keys. Type keys are compared lower-cased, extensions in
/// their generic form (utils::makeGenericExtension). Every operation may be called from any
/// thread; the registry holds its lock while the framework activates a service, so an operation
/// called from inside a service's activation throws std::logic_error instead of waiting for itself.
class ZQ_EXPORT HandlerServiceManager : public pelk::factory::full::StdShareable {
public:
    /// @brief Set before the installation has run, it keeps the installation from running in this
    /// process.
    static std::atomic<bool> UNIT_TESTING_MODE;

    /// @brief The registry; created on the first call, which also installs the service bundles.
    ///
    /// The installation runs once per process: a component whose metadata cannot be read is logged
    /// and skipped. An installation that throws is tried again by the next call.
    /// @throws whatever the installation throws, such as handler_services::AlreadyExistingService
    ///         when two installed services share a type.
    static std::shared_ptr<HandlerServiceManager> get();
    /// @brief Sets UNIT_TESTING_MODE.
    static void setUnitTestingMode();

    ~HandlerServiceManager() override;
    HandlerServiceManager(const HandlerServiceManager&) = delete;
    HandlerServiceManager& operator=(const HandlerServiceManager&) = delete;

    /// @brief 0: a script object that refers to the registry keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerServiceManager";
    /// @brief kPelkTypeName, "alm.HandlerServiceManager".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief The service with an ID, fetched (and so activated) on first use.
    ///
    /// Lookups answer empty for keys that are invalid, unknown, or whose service cannot be
    /// obtained. A key whose service the framework does not give, or whose activation failed, is
    /// logged (FATAL) and dropped until the next registration or removal, so the framework is
    /// asked for it at most once.
    /// @throws std::logic_error when called from inside a service's activation.
    IHandlerService::SharedPtr getService(const std::string& id);
    /// @brief The service of a file or element type; as getService.
    IHandlerService::SharedPtr getServiceByType(const std::string& type);
    /// @brief The service of a task type; as getService.
    IHandlerService::SharedPtr getServiceByTaskType(const std::string& taskType);
    /// @brief The activated services of an extension, each fetched on first use; none for an
    /// invalid or unknown extension. Services that cannot be obtained are dropped and not logged.
    /// @throws std::logic_error when called from inside a service's activation.
    std::vector<IHandlerService::SharedPtr> getServicesByExtension(const std::string& extension);

    /// @brief Whether a service with the ID is known. Predicates never fetch a service, and answer
    /// false for an invalid key.
    /// @throws std::logic_error when called from inside a service's activation.
    bool isService(const std::string& id) const;
    /// @brief Whether a service of the file or element type is known; as isService.
    bool isServiceByType(const std::string& type) const;
    /// @brief Whether a service of the task type is known; as isService.
    bool isServiceByTaskType(const std::string& taskType) const;
    /// @brief Whether a service of the extension is known; as isService.
    bool isServiceByExtension(const std::string& extension) const;

    /// @brief The metadata of the installed services, then of the services registered at run time.
    /// @throws std::logic_error when called from inside a service's activation.
    std::vector<HandlerServiceMetaData> getInstalledServicesMetaData() const;
    /// @brief Registers a service object under its metadata's keys, cached at once; an empty
    /// pointer does nothing.
    /// @throws handler_services::InvalidServiceID ("") for a service without an ID.
    /// @throws handler_services::AlreadyExistingService (the ID) when a service with the ID is
    ///         installed or registered, or (the key) when another service has one of its types;
    ///         the registration is then undone.
    /// @throws std::logic_error when called from inside a service's activation.
    void registerCustomService(IHandlerService::SharedPtr service);
    /// @brief Removes a service registered at run time.
    /// @return false when no such service was registered (installed services cannot be removed).
    /// @throws std::logic_error when called from inside a service's activation.
    bool unregisterCustomService(const std::string& id);
    /// @brief Registers a service whose factory and handler operations are the Korvel functions of
    /// the two named classes (a services::CustomKHandlerService); the names are not checked.
    /// @throws as registerCustomService.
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
    IHandlerService::SharedPtr fetchFromFramework(ServiceMap& map, const std::string& key, const std::string& filter,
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

/// @brief Has the registry fetch, and so activate, a service by its ID; for outside callers.
class ZQ_EXPORT HandlerServiceActivator {
public:
    /// @brief Whether the registry gives the service with the ID; never throws (any failure,
    /// the registry's installation included, answers false).
    bool activate(const std::string& id) const;
};

}  // namespace alm
