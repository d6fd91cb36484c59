#include "cppmicroservices/internal/ComponentRuntime.hpp"

#include <mutex>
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
    static const alm::utils::Logger instance("cppmicroservices", false);
    return instance;
}

// One component: its description and, once created, its object.
struct Component {
    std::string name;
    std::vector<std::string> interfaces;
    std::unordered_map<std::string, Any> properties;
    std::weak_ptr<BundleData> bundle;

    std::mutex mutex;
    zq::ComponentObject created;

    InterfaceMapConstPtr Get() {
        std::lock_guard<std::mutex> lock(mutex);
        if (created.object) return created.interfaces;
        auto owner = bundle.lock();
        auto context = std::make_shared<zq::ComponentContextImpl>(properties,
                                                                  owner ? Access::MakeContext(owner) : BundleContext());
        try {
            Create(owner, context);
        } catch (const std::exception& e) {
            Failed(e.what());
        } catch (...) {
            Failed("unknown exception");
        }
        return created.interfaces;
    }

private:
    // As with the real runtime, a missing factory or interface shows only when the component is
    // first requested: the library in the folder need not be the one built with the manifest.
    void Create(const std::shared_ptr<BundleData>& owner, const zq::ComponentContextPtr& context) {
        const auto factory = reinterpret_cast<zq::ComponentFactory>(
            FindSymbol(owner ? owner->library : nullptr, zq::ComponentFactorySymbol(name)));
        if (factory == nullptr) throw std::runtime_error("the bundle library has no factory for it");
        zq::ComponentObject object;
        factory(context, object);
        for (const auto& interfaceId : interfaces)
            if (object.interfaces == nullptr || object.interfaces->count(interfaceId) == 0)
                throw std::runtime_error("its class does not provide " + interfaceId);
        created = std::move(object);
    }

    void Failed(const std::string& reason) const {
        logger().log(alm::utils::kError, "cppmicroservices::detail::Component::Get()", __LINE__,
                     "Activation of component {0} failed: {1}", name, reason);
    }
};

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
    component->bundle = bundle;

    // A component without a service is immediate: created when its bundle starts, registered never.
    const bool hasService = description.find("service") != description.end();
    const auto* immediate = member<bool>(description, "immediate");
    if (!hasService && immediate != nullptr && !*immediate)
        return skip(*bundle, component->name, "it declares no service, so it cannot be delayed");
    const auto* service = member<AnyMap>(description, "service");
    const auto* listed = service ? member<std::vector<Any>>(*service, "interfaces") : nullptr;
    for (const Any& entry : listed ? *listed : std::vector<Any>()) {
        const auto* name = any_cast<std::string>(&entry);
        if (name == nullptr) return skip(*bundle, component->name, "an interface name is not a text");
        component->interfaces.push_back(*name);
    }
    if (hasService && component->interfaces.empty())
        return skip(*bundle, component->name, "it declares no service interface");

    auto properties = description.find("properties");
    if (properties != description.end() && !properties->second.Empty()) {
        const auto* map = any_cast<AnyMap>(&properties->second);
        if (map == nullptr) return skip(*bundle, component->name, "\"properties\" is not an object");
        component->properties.insert(map->begin(), map->end());
    }
    component->properties["component.name"] = component->name;
    component->properties["component.id"] = core.nextComponentId++;

    if (hasService)
        RegisterService(bundle, component->interfaces, component->properties, [component] { return component->Get(); });
    if (!hasService || (immediate != nullptr && *immediate)) {
        component->Get();
        if (!hasService) {
            std::lock_guard<std::mutex> lock(core.mutex);
            bundle->immediateComponents.push_back(component);
        }
    }
}

}  // namespace

void StartComponents(const std::shared_ptr<BundleData>& bundle) {
    const Any components = bundle->headers.AtCompoundKey("scr.components", Any());
    if (components.Empty()) return;
    auto core = CoreOf(*bundle);
    std::vector<const AnyMap*> descriptions;
    if (const auto* list = any_cast<std::vector<Any>>(&components)) {
        for (const Any& entry : *list) descriptions.push_back(any_cast<AnyMap>(&entry));
    } else if (const auto* map = any_cast<AnyMap>(&components)) {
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
