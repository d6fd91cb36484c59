/*
 * Publishes the components described under "scr.components" in a bundle's headers as services,
 * normally without building them yet. StartComponents collects the descriptions; startComponent
 * checks one against the classes of the library and gives RegisterService a callback to
 * Component::Get, which builds the object on the first request and hands out the same one
 * afterwards. A description that does not fit is logged and left out, and the remaining ones still
 * get their turn.
 */
#include "cppmicroservices/ComponentRuntime.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "cppmicroservices/FrameworkCore.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "cppmicroservices/zq/ComponentContextImpl.hpp"

namespace cppmicroservices::detail {
namespace {

const alm::utils::Logger& logger() {
    static const alm::utils::Logger instance("cppmicroservices", false);
    return instance;
}

// One component: its description and, once created, its object.
struct Component {
    std::string name;
    std::shared_ptr<zq::ComponentRegistry> classes;  // keeps the class entry alive
    // Points into classes, so it is valid only while that pointer is held.
    const zq::ComponentClass* type = nullptr;
    std::unordered_map<std::string, Any> properties;
    // Weak, because the bundle's registrations own the callback that owns this component; a strong
    // pointer would close a cycle and keep all of them alive.
    std::weak_ptr<BundleData> bundle;

    std::mutex mutex;
    InterfaceMapConstPtr object;

    InterfaceMapConstPtr Get() {
        // Held throughout the creation, so that simultaneous requests wait and then share one
        // object.
        std::lock_guard<std::mutex> lock(mutex);
        if (object) return object;
        auto owner = bundle.lock();
        // When the bundle is gone the component still gets a context, but one whose BundleContext
        // is invalid.
        auto context = std::make_shared<zq::ComponentContextImpl>(properties,
                                                                  owner ? Access::MakeContext(owner) : BundleContext());
        try {
            object = type->create(context);
        } catch (const std::exception& e) {
            logger().log(alm::utils::kError, "cppmicroservices::detail::Component::Get()", __LINE__,
                         "Activation of component {0} failed: {1}", name, std::string(e.what()));
        } catch (...) {
            logger().log(alm::utils::kError, "cppmicroservices::detail::Component::Get()", __LINE__,
                         "Activation of component {0} failed: unknown exception", name);
        }
        // Null after a failed creation, which the requester has to expect.
        return object;
    }
};

// Gives nullptr both for a missing key and for a value of another type, so callers treat the two
// alike.
template <class T>
const T* member(const AnyMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : any_cast<T>(&it->second);
}

void skip(const BundleData& bundle, const std::string& component, const std::string& reason) {
    logger().log(alm::utils::kError, "cppmicroservices::detail::StartComponents()", __LINE__,
                 "Component {0} of bundle {1} skipped: {2}", component, bundle.symbolicName, reason);
}

void startComponent(const std::shared_ptr<BundleData>& bundle, CoreData& core, const AnyMap& description) {
    const auto* implementation = member<std::string>(description, "implementation-class");
    if (implementation == nullptr || implementation->empty())
        return skip(*bundle, "?", "no text \"implementation-class\"");
    const auto* givenName = member<std::string>(description, "name");
    auto component = std::make_shared<Component>();
    component->name = givenName ? *givenName : *implementation;
    component->classes = bundle->classes;
    component->bundle = bundle;
    component->type = bundle->classes ? bundle->classes->Find(*implementation) : nullptr;
    if (component->type == nullptr) return skip(*bundle, component->name, "its class is not registered by the library");

    std::vector<std::string> interfaces;
    const auto* service = member<AnyMap>(description, "service");
    const auto* listed = service ? member<std::vector<Any>>(*service, "interfaces") : nullptr;
    // One bad entry rejects the whole component: nothing is registered until the loop has
    // finished. A missing "service" or "interfaces" gives an empty list, which the check after the
    // loop refuses.
    for (const Any& entry : listed ? *listed : std::vector<Any>()) {
        const auto* name = any_cast<std::string>(&entry);
        if (name == nullptr) return skip(*bundle, component->name, "an interface name is not a text");
        const auto& provided = component->type->interfaces;
        if (std::find(provided.begin(), provided.end(), *name) == provided.end())
            return skip(*bundle, component->name, "its class does not provide " + *name);
        interfaces.push_back(*name);
    }
    if (interfaces.empty()) return skip(*bundle, component->name, "it declares no service interface");

    auto properties = description.find("properties");
    // An empty value counts as no properties; a value of another type rejects the component.
    if (properties != description.end() && !properties->second.Empty()) {
        const auto* map = any_cast<AnyMap>(&properties->second);
        if (map == nullptr) return skip(*bundle, component->name, "\"properties\" is not an object");
        component->properties.insert(map->begin(), map->end());
    }
    // Set after the manifest's properties, so that these two win over entries with the same keys.
    // Skipped components have returned by now and use up no ID: if the first of three is skipped
    // in a new framework, the others get 1 and 2.
    component->properties["component.name"] = component->name;
    component->properties["component.id"] = core.nextComponentId++;

    // The callback's copy of the pointer is what keeps the component alive after this function
    // returns.
    RegisterService(bundle, interfaces, component->properties, [component] { return component->Get(); });
    const auto* immediate = member<bool>(description, "immediate");
    // Runs after the registration, so a failed creation leaves the service registered.
    if (immediate != nullptr && *immediate) component->Get();
}

}  // namespace

void StartComponents(const std::shared_ptr<BundleData>& bundle) {
    // The descriptions collected below point into this local value, so it has to outlive the loop
    // that starts them.
    const Any components = bundle->headers.AtCompoundKey("scr.components", Any());
    if (components.Empty()) return;
    auto core = CoreOf(*bundle);
    std::vector<const AnyMap*> descriptions;
    if (const auto* list = any_cast<std::vector<Any>>(&components)) {
        for (const Any& entry : *list) descriptions.push_back(any_cast<AnyMap>(&entry));
    } else if (const auto* map = any_cast<AnyMap>(&components)) {
        // In the object form only the values are used; the keys do not name the components.
        for (const auto& entry : *map) descriptions.push_back(any_cast<AnyMap>(&entry.second));
    } else {
        return skip(*bundle, "*", "\"scr.components\" is neither a list nor an object");
    }
    for (const AnyMap* description : descriptions) {
        if (description == nullptr) {
            skip(*bundle, "?", "a component description is not an object");
            continue;
        }
        startComponent(bundle, *core, *description);
    }
}

}  // namespace cppmicroservices::detail
