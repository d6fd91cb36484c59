#pragma once
// How a bundle library makes its component classes known to the component runtime, by the
// "implementation-class" names that its manifest uses:
//
//   ZQ_BUNDLE_COMPONENTS(registry) {
//       registry.Add<MyService, alm::IHandlerService>("MyService");
//   }
//
// The runtime calls this once when it loads the library. A class is created with its default
// constructor when its service is first requested; when it has a member
// Activate(const std::shared_ptr<ComponentContext>&), that is called next.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"
#include "foundation/Export.hpp"

namespace cppmicroservices::zq {

using ComponentContextPtr = std::shared_ptr<service::component::ComponentContext>;

// A registered component class: the interfaces it can be published under, and the operation that
// creates and activates one object and gives its interface map.
struct ComponentClass {
    std::vector<std::string> interfaces;
    std::function<InterfaceMapPtr(const ComponentContextPtr&)> create;
};

class HOST_EXPORT ComponentRegistry {
public:
    template <class Impl, class... Interfaces>
    void Add(const std::string& implementationClass) {
        static_assert(sizeof...(Interfaces) > 0, "a component class needs at least one service interface");
        ComponentClass entry;
        entry.interfaces = {us_service_interface_iid<Interfaces>()...};
        entry.create = [](const ComponentContextPtr& context) {
            auto object = std::make_shared<Impl>();
            if constexpr (HasActivate<Impl>::value) object->Activate(context);
            return MakeInterfaceMap<Interfaces...>(object);
        };
        Insert(implementationClass, std::move(entry));
    }

    // nullptr when no class of that name was added.
    const ComponentClass* Find(const std::string& implementationClass) const;

private:
    template <class T, class = void>
    struct HasActivate : std::false_type {};
    template <class T>
    struct HasActivate<T,
                       std::void_t<decltype(std::declval<T&>().Activate(std::declval<const ComponentContextPtr&>()))>>
        : std::true_type {};

    // std::invalid_argument when the name is empty or added already.
    void Insert(const std::string& implementationClass, ComponentClass entry);

    std::map<std::string, ComponentClass> fClasses;
};

}  // namespace cppmicroservices::zq

// The name the runtime looks the registration function up by.
#define ZQ_BUNDLE_COMPONENTS_SYMBOL "zq_bundle_components"

#define ZQ_BUNDLE_COMPONENTS(registry)                                           \
    extern "C" __attribute__((visibility("default"))) void zq_bundle_components( \
        ::cppmicroservices::zq::ComponentRegistry& registry)
