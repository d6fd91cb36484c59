#pragma once
// The framework's state behind the public handles: bundles, service registrations and the
// counters that number them. Internal to the stand-in.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/ServiceProperties.h"
#include "cppmicroservices/ServiceReference.h"
#include "cppmicroservices/ServiceRegistration.h"

namespace cppmicroservices::detail {

struct BundleData;
struct CoreData;
class ComponentRuntime;

struct RegistrationData {
    long id = 0;
    std::vector<std::string> interfaces;
    std::weak_ptr<BundleData> bundle;
    // Gives the service object: a fixed interface map, or a component's, created on first use.
    std::function<InterfaceMapConstPtr()> source;
    std::atomic<bool> registered{true};
    // The service.ranking property (an int, 0 without one), kept with the properties.
    std::atomic<int> ranking{0};

    ServiceProperties Properties() const;
    // The entry of interfaces equal to the ID; nullptr when the service lacks it.
    const std::string* FindInterface(const std::string& interfaceId) const;
    // Runs f on the properties under the registration's lock, without copying them.
    template <class F>
    auto WithProperties(F&& f) const {
        std::lock_guard<std::mutex> lock(fMutex);
        return f(static_cast<const ServiceProperties&>(fProperties));
    }
    // Replaces the registrant's properties; the framework's own (service.id, objectclass,
    // service.scope) keep their values.
    void SetProperties(ServiceProperties properties);
    // Sets the framework's own properties, once, at registration.
    void SetFrameworkProperties();

private:
    mutable std::mutex fMutex;
    ServiceProperties fProperties;
};

// Registrations in the order of their IDs, which is the order of registration. A removed entry
// leaves an empty slot until the slots are compacted, so that removal is not a scan of them all.
class RegistrationList {
public:
    void Add(std::shared_ptr<RegistrationData> registration);
    // Takes the registration out of the list; empty when it is not there.
    std::shared_ptr<RegistrationData> Remove(const RegistrationData& registration);
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& entry : fEntries)
            if (entry.registration) f(entry.registration);
    }
    // Takes every registration out of the list, into the list returned.
    RegistrationList TakeAll();
    // Releases every registration of the list; the list keeps its room.
    void Release();
    // Gives an empty list the room of another, emptied list, so that the room is not freed.
    void KeepRoomOf(RegistrationList&& emptied);
    // Drops the registrations that are no longer registered.
    void DropUnregistered();

private:
    struct Entry {
        long id;
        std::shared_ptr<RegistrationData> registration;
    };
    std::vector<Entry> fEntries;
    std::size_t fEmpty = 0;
};

struct BundleData {
    long id = 0;
    bool isSystem = false;
    std::string location;
    std::string symbolicName;
    AnyMap headers{AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS};
    std::weak_ptr<CoreData> core;
    // The bundle's library, which holds its components' factories.
    void* library = nullptr;

    // Guarded by the core's mutex.
    Bundle::State state = Bundle::STATE_INSTALLED;
    RegistrationList registrations;
    // The components without a service, kept from the start until the bundle stops.
    std::vector<std::shared_ptr<void>> immediateComponents;
};

struct CoreData {
    std::mutex mutex;
    long nextBundleId = 1;
    long nextServiceId = 1;
    std::atomic<long> nextComponentId{1};
    std::shared_ptr<BundleData> system;
    std::vector<std::shared_ptr<BundleData>> bundles;  // installed bundles, system bundle excluded
    RegistrationList services;
};

// Reaches the data behind the public handles.
struct Access {
    static const std::shared_ptr<BundleData>& Of(const Bundle& bundle) { return bundle.fData; }
    static const std::shared_ptr<BundleData>& Of(const BundleContext& context) { return context.fBundle; }
    static const std::shared_ptr<RegistrationData>& Of(const ServiceReferenceBase& reference) {
        return reference.fRegistration;
    }
    static Bundle MakeBundle(std::shared_ptr<BundleData> data) { return Bundle(std::move(data)); }
    static BundleContext MakeContext(std::shared_ptr<BundleData> data) { return BundleContext(std::move(data)); }
    // interfaceId is an entry of the registration's interfaces, or nullptr for none.
    static ServiceReferenceBase MakeReference(std::shared_ptr<RegistrationData> data, const std::string* interfaceId) {
        return ServiceReferenceBase(std::move(data), interfaceId);
    }
    static ServiceRegistrationBase MakeRegistration(std::shared_ptr<RegistrationData> data) {
        return ServiceRegistrationBase(std::move(data));
    }
};

// The framework of a bundle; std::runtime_error when it no longer exists.
std::shared_ptr<CoreData> CoreOf(const BundleData& bundle);

// Registers a service of the bundle. The framework adds service.id, objectclass and service.scope.
std::shared_ptr<RegistrationData> RegisterService(const std::shared_ptr<BundleData>& bundle,
                                                  std::vector<std::string> interfaces, ServiceProperties properties,
                                                  std::function<InterfaceMapConstPtr()> source);
void UnregisterService(RegistrationData& registration);
// Unregisters every service of the bundle at once, with the core's mutex held; gives the bundle's
// list of them, to be released after the lock.
RegistrationList UnregisterAll(BundleData& bundle, CoreData& core);

// The property of a key in a map, looked up exactly first, then without regard to ASCII case.
const Any* FindProperty(const ServiceProperties& properties, const std::string& key);

}  // namespace cppmicroservices::detail
