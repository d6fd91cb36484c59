/*
 * Turns the "scr.components" header of a starting bundle into components. StartComponents collects
 * the descriptions and startComponent checks each one, registers its service and, if it is
 * immediate, creates its object. A delayed component is created when its service's function first
 * calls Get. Unusable descriptions and failed activations are logged, and the remaining components
 * still start. Each component guards its object with a mutex of its own, apart from the core's.
 */
#include "cppmicroservices/internal/ComponentRuntime.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "cppmicroservices/internal/BundleLoader.hpp"
#include "cppmicroservices/internal/ComponentContextImpl.hpp"
#include "cppmicroservices/internal/FrameworkCore.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"

namespace cppmicroservices::detail {
namespace {

const alm::utils::Logger& logger() {
    // Built at the first call, which C++ guarantees to happen once even with several threads.
    static const alm::utils::Logger instance("cppmicroservices", false);
    return instance;
}

// Get and StartLog::failed both log under this name and with the same format, so a failed
// activation reads alike on either path.
const char* const kGetFunction = "cppmicroservices::detail::Component::Get()";
const char* const kStartFunction = "cppmicroservices::detail::StartComponents()";
const char* const kFailedFormat = "Activation of component {0} failed: {1}";

// One component: its description and, once created, its object.
struct Component {
    std::string name;
    std::vector<std::string> interfaces;
    std::unordered_map<std::string, Any> properties;
    // Weak, because the bundle owns its immediate components; a shared pointer back would keep
    // both alive forever.
    std::weak_ptr<BundleData> bundle;

    std::mutex mutex;
    // Empty until a creation has succeeded completely; a set object marks the component as
    // created.
    zq::ComponentObject created;

    // The way in for service requests. It logs only after Make has released the mutex, and without
    // the limit that StartLog puts on a bundle's start.
    InterfaceMapConstPtr Get() {
        std::optional<std::string> failure;
        auto interfaces = Make(failure);
        if (failure) logger().log(alm::utils::kError, kGetFunction, __LINE__, kFailedFormat, name, *failure);
        return interfaces;
    }

    // The object's interfaces, the object created by the first call that succeeds; failure is set
    // to the cause when this call's creation fails.
    InterfaceMapConstPtr Make(std::optional<std::string>& failure) {
        // Held during the creation too, so that simultaneous first requests wait and share one
        // object.
        std::lock_guard<std::mutex> lock(mutex);
        if (created.object) return created.interfaces;
        auto owner = bundle.lock();
        // With the bundle gone the context is empty, and Create then fails because it has no
        // library to search.
        auto context = std::make_shared<zq::ComponentContextImpl>(properties,
                                                                  owner ? Access::MakeContext(owner) : BundleContext());
        try {
            Create(owner, context);
        } catch (const std::exception& e) {
            // A failure becomes text instead of leaving this method, so one bad component does not
            // abort the start of its bundle.
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        // Still null after a failure, since Create stores its result last; the next call tries
        // again.
        return created.interfaces;
    }

private:
    // As with the real runtime, a missing factory or interface shows only when the component is
    // first requested: the library in the folder need not be the one built with the manifest.
    void Create(const std::shared_ptr<BundleData>& owner, const zq::ComponentContextPtr& context) {
        // dlsym returns a data pointer; POSIX systems allow its conversion to a function pointer.
        const auto factory = reinterpret_cast<zq::ComponentFactory>(
            FindSymbol(owner ? owner->library : nullptr, zq::ComponentFactorySymbol(name)));
        if (factory == nullptr) throw std::runtime_error("the bundle library has no factory for it");
        // Filled locally first, so an object that lacks an interface is dropped here and never
        // stored.
        zq::ComponentObject object;
        factory(context, object);
        // A component without a service has no interfaces listed, so its factory may leave the map
        // null.
        for (const auto& interfaceId : interfaces)
            if (object.interfaces == nullptr || object.interfaces->count(interfaceId) == 0)
                throw std::runtime_error("its class does not provide " + interfaceId);
        created = std::move(object);
    }
};

template <class T>
const T* member(const AnyMap& map, const std::string& key) {
    // Null stands for a missing key and for a value of another type alike, so callers treat a
    // wrongly typed entry as absent.
    auto it = map.find(key);
    return it == map.end() ? nullptr : any_cast<T>(&it->second);
}

// The entries of one bundle's start: of each kind, skipped components and failed activations of
// immediate ones, the first kMaxEntriesOfAKind, then one entry that counts the rest, so that a
// manifest of a million bad components cannot flood the log.
class StartLog {
public:
    // With 250 skipped components the log gets 100 entries and then one that counts the other 150.
    static constexpr std::size_t kMaxEntriesOfAKind = 100;

    explicit StartLog(const BundleData& bundle) : fBundle(bundle.symbolicName) {}

    void skipped(const std::string& component, const std::string& reason) {
        // The count goes on past the limit because finish needs the total. The 100th call compares
        // 99 and logs; the 101st compares 100 and does not.
        if (fSkipped++ < kMaxEntriesOfAKind)
            logger().log(alm::utils::kError, kStartFunction, __LINE__, "Component {0} of bundle {1} skipped: {2}",
                         component, fBundle, reason);
    }
    void failed(const std::string& component, const std::string& reason) {
        if (fFailed++ < kMaxEntriesOfAKind)
            logger().log(alm::utils::kError, kGetFunction, __LINE__, kFailedFormat, component, reason);
    }
    // The counting entries, once the start is done.
    void finish() const {
        // Strictly greater: at exactly 100 every entry was logged and nothing is left to count.
        if (fSkipped > kMaxEntriesOfAKind)
            logger().log(alm::utils::kError, kStartFunction, __LINE__,
                         "{0} more components of bundle {1} skipped (only the first {2} are logged)",
                         fSkipped - kMaxEntriesOfAKind, fBundle, kMaxEntriesOfAKind);
        if (fFailed > kMaxEntriesOfAKind)
            logger().log(alm::utils::kError, kStartFunction, __LINE__,
                         "Activation of {0} more components of bundle {1} failed (only the first {2} are logged)",
                         fFailed - kMaxEntriesOfAKind, fBundle, kMaxEntriesOfAKind);
    }

private:
    std::string fBundle;
    std::size_t fSkipped = 0;
    std::size_t fFailed = 0;
};

// All checks come before the registration, so a skipped description leaves no service behind and
// uses up no component id.
void startComponent(const std::shared_ptr<BundleData>& bundle, CoreData& core, const AnyMap& description,
                    StartLog& log) {
    const auto* implementation = member<std::string>(description, "implementation-class");
    if (implementation == nullptr || implementation->empty())
        return log.skipped("?", "no text \"implementation-class\"");
    const auto* givenName = member<std::string>(description, "name");
    auto component = std::make_shared<Component>();
    // This name also selects the factory symbol, so a "name" that differs from the class must
    // match what the library exports.
    component->name = givenName ? *givenName : *implementation;
    component->bundle = bundle;

    // A component without a service is immediate: created when its bundle starts, registered never.
    const bool hasService = description.find("service") != description.end();
    const auto* immediate = member<bool>(description, "immediate");
    // Nothing could ever request such a component, so "immediate": false contradicts the missing
    // service.
    if (!hasService && immediate != nullptr && !*immediate)
        return log.skipped(component->name, "it declares no service, so it cannot be delayed");
    const auto* service = member<AnyMap>(description, "service");
    const auto* listed = service ? member<std::vector<Any>>(*service, "interfaces") : nullptr;
    // A missing list is read as an empty one. The conditional yields a temporary vector, which the
    // range-for keeps alive until the loop ends.
    for (const Any& entry : listed ? *listed : std::vector<Any>()) {
        const auto* name = any_cast<std::string>(&entry);
        if (name == nullptr) return log.skipped(component->name, "an interface name is not a text");
        component->interfaces.push_back(*name);
    }
    if (hasService && component->interfaces.empty())
        return log.skipped(component->name, "it declares no service interface");

    auto properties = description.find("properties");
    // An empty value counts as no properties; a value of any other type than an object skips the
    // component.
    if (properties != description.end() && !properties->second.Empty()) {
        const auto* map = any_cast<AnyMap>(&properties->second);
        if (map == nullptr) return log.skipped(component->name, "\"properties\" is not an object");
        component->properties.insert(map->begin(), map->end());
    }
    // Set after the manifest's properties, so these two keys overwrite entries of the same name.
    component->properties["component.name"] = component->name;
    component->properties["component.id"] = core.nextComponentId++;

    // Only registers: the object is not created here. The captured pointer keeps the component
    // alive as long as the function exists.
    if (hasService)
        RegisterService(bundle, component->interfaces, component->properties, [component] { return component->Get(); });
    // Without a service the component is created now. With one it is created now only if
    // "immediate" is true; if that is false or absent, it waits for the first request.
    if (!hasService || (immediate != nullptr && *immediate)) {
        std::optional<std::string> failure;
        // Calls Make rather than Get, so that a failure is logged through the limited StartLog.
        component->Make(failure);
        if (failure) log.failed(component->name, *failure);
        if (!hasService) {
            std::lock_guard<std::mutex> lock(core.mutex);
            // No registration holds this component, so this list is what keeps it alive until
            // stopBundle swaps the list out under the same mutex. It is added even if its creation
            // failed.
            bundle->immediateComponents.push_back(component);
        }
    }
}

}  // namespace

void StartComponents(const std::shared_ptr<BundleData>& bundle) {
    // A local value that must outlive the loops below, because descriptions holds pointers into
    // it.
    const Any components = bundle->headers.AtCompoundKey("scr.components", Any());
    if (components.Empty()) return;
    auto core = CoreOf(*bundle);
    StartLog log(*bundle);
    std::vector<const AnyMap*> descriptions;
    if (const auto* list = any_cast<std::vector<Any>>(&components)) {
        // An entry that is not an object is kept as a null pointer and logged in its turn by the
        // last loop.
        for (const Any& entry : *list) descriptions.push_back(any_cast<AnyMap>(&entry));
    } else if (const auto* map = any_cast<AnyMap>(&components)) {
        // In the object form the values are the descriptions; the keys are not used.
        for (const auto& entry : *map) descriptions.push_back(any_cast<AnyMap>(&entry.second));
    } else {
        // One entry stands for the whole header, so there is no rest for finish to count.
        return log.skipped("*", "\"scr.components\" is neither a list nor an object");
    }
    for (const AnyMap* description : descriptions) {
        if (description == nullptr)
            log.skipped("?", "a component description is not an object");
        else
            startComponent(bundle, *core, *description, log);
    }
    log.finish();
}

}  // namespace cppmicroservices::detail
