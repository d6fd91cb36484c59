#pragma once
/// @file
/// @brief Service interfaces: the ID under which a type is registered, and the map from interface
/// IDs to the objects that implement them.
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "cppmicroservices/Any.h"

/// @brief The interface ID under which services of the type T are registered and found: its
/// demangled name, for example "alm::IHandlerService".
template <class T>
std::string us_service_interface_iid() {
    return cppmicroservices::detail::GetDemangledName(typeid(T));
}

namespace cppmicroservices {

/// @brief A service's objects by interface ID: for each interface, the object that implements it.
using InterfaceMap = std::map<std::string, std::shared_ptr<void>>;
/// @brief A shared interface map.
using InterfaceMapPtr = std::shared_ptr<InterfaceMap>;
/// @brief A shared, read-only interface map, as services are registered with.
using InterfaceMapConstPtr = std::shared_ptr<const InterfaceMap>;

/// @brief The interface map of an object that implements every one of the interfaces: each
/// interface's ID with the object as that interface. A null object gives null entries, which
/// BundleContext::RegisterService refuses.
template <class... Interfaces, class Impl>
InterfaceMapPtr MakeInterfaceMap(const std::shared_ptr<Impl>& impl) {
    auto map = std::make_shared<InterfaceMap>();
    (map->emplace(us_service_interface_iid<Interfaces>(), std::static_pointer_cast<Interfaces>(impl)), ...);
    return map;
}

}  // namespace cppmicroservices
