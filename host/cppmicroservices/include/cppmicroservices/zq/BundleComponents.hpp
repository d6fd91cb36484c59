#pragma once
// What a bundle library gives the component runtime: for each component of its manifest, an
// exported factory that creates one object of the implementation class and activates it.
// zq_add_bundle generates the factories from the manifest and the headers that declare the
// classes, as the real framework's code generator does; a bundle author writes none of this.
//
// The runtime looks a factory up by the component name when the component's service is first
// requested. An object is made with its default constructor; when its class has a member
// Activate(const std::shared_ptr<ComponentContext>&), that is called next.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"
#include "foundation/Export.hpp"

namespace cppmicroservices::zq {

using ComponentContextPtr = std::shared_ptr<service::component::ComponentContext>;

// A created component: its object, and the map of the interfaces it is published under (empty
// for a component that publishes none).
struct ComponentObject {
    std::shared_ptr<void> object;
    InterfaceMapConstPtr interfaces;
};

using ComponentFactory = void (*)(const ComponentContextPtr& context, ComponentObject& created);

// The exported name of a component's factory: "zq_component_" and the component name, each "::"
// written as "_".
HOST_EXPORT std::string ComponentFactorySymbol(const std::string& componentName);

namespace detail {
template <class T, class = void>
struct HasActivate : std::false_type {};
template <class T>
struct HasActivate<T, std::void_t<decltype(std::declval<T&>().Activate(std::declval<const ComponentContextPtr&>()))>>
    : std::true_type {};
}  // namespace detail

template <class Impl, class... Interfaces>
void CreateComponent(const ComponentContextPtr& context, ComponentObject& created) {
    auto object = std::make_shared<Impl>();
    if constexpr (detail::HasActivate<Impl>::value) object->Activate(context);
    created.interfaces = MakeInterfaceMap<Interfaces...>(object);
    created.object = std::move(object);
}

}  // namespace cppmicroservices::zq

// One component's factory, named by ComponentFactorySymbol: ZQ_COMPONENT_FACTORY(symbol, Impl, Interfaces...).
#define ZQ_COMPONENT_FACTORY(symbol, ...)                                                                  \
    extern "C" __attribute__((visibility("default"))) void symbol(                                         \
        const ::cppmicroservices::zq::ComponentContextPtr& context, ::cppmicroservices::zq::ComponentObject& \
                                                                          created) {                         \
        ::cppmicroservices::zq::CreateComponent<__VA_ARGS__>(context, created);                             \
    }
