#pragma once
/// @file
/// @brief What a bundle library gives the component runtime: for each component of its manifest,
/// an exported factory that creates one object of the implementation class and activates it.
///
/// zq_add_bundle generates the factories from the manifest and the headers that declare the
/// classes, as the real framework's code generator does; a bundle author writes none of this.
///
/// The runtime looks a factory up by the component name when the component's service is first
/// requested (an immediate component's, or one without a service, when its bundle starts). An
/// object is made with its default constructor; when its class has a member
/// Activate(const std::shared_ptr<ComponentContext>&), that is called next.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"
#include "foundation/Export.hpp"

/// @brief This stand-in's own additions to the framework: the link between bundle libraries and
/// the component runtime.
namespace cppmicroservices::zq {

/// @brief The context a component is activated with.
using ComponentContextPtr = std::shared_ptr<service::component::ComponentContext>;

/// @brief A created component: its object, and the map of the interfaces it is published under.
struct ComponentObject {
    /// @brief The component's object; empty until created.
    std::shared_ptr<void> object;
    /// @brief The object by interface ID, for the interfaces given to CreateComponent (an empty map
    /// for none); null until created.
    InterfaceMapConstPtr interfaces;
};

/// @brief A component's factory: creates and activates the object into created, or throws what the
/// constructor or Activate throws (the runtime logs it and tries again on the next request).
using ComponentFactory = void (*)(const ComponentContextPtr& context, ComponentObject& created);

/// @brief The exported name of a component's factory: "zq_component_" and the component name, each
/// "::" written as "_" (so "a::B" gives "zq_component_a_B").
HOST_EXPORT std::string ComponentFactorySymbol(const std::string& componentName);

/// @brief The helpers of CreateComponent.
namespace detail {
/// @brief Whether T has a member Activate that takes the component's context.
template <class T, class = void>
struct HasActivate : std::false_type {};
/// @brief A class with a member Activate(const ComponentContextPtr&) has an activation.
template <class T>
struct HasActivate<T, std::void_t<decltype(std::declval<T&>().Activate(std::declval<const ComponentContextPtr&>()))>>
    : std::true_type {};
}  // namespace detail

/// @brief Creates one object of Impl with its default constructor, calls its Activate with the
/// context when Impl has one, and fills created with the object and its map of Interfaces. created
/// is left unchanged when the constructor or Activate throws.
template <class Impl, class... Interfaces>
void CreateComponent(const ComponentContextPtr& context, ComponentObject& created) {
    auto object = std::make_shared<Impl>();
    if constexpr (detail::HasActivate<Impl>::value) object->Activate(context);
    created.interfaces = MakeInterfaceMap<Interfaces...>(object);
    created.object = std::move(object);
}

}  // namespace cppmicroservices::zq

/// @brief Defines one component's exported factory, named by ComponentFactorySymbol:
/// ZQ_COMPONENT_FACTORY(symbol, Impl, Interfaces...) calls CreateComponent<Impl, Interfaces...>.
#define ZQ_COMPONENT_FACTORY(symbol, ...)                                                                  \
    extern "C" __attribute__((visibility("default"))) void symbol(                                         \
        const ::cppmicroservices::zq::ComponentContextPtr& context, ::cppmicroservices::zq::ComponentObject& \
                                                                          created) {                         \
        ::cppmicroservices::zq::CreateComponent<__VA_ARGS__>(context, created);                             \
    }
