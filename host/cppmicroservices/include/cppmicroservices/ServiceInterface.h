#pragma once
// Service interfaces: the ID under which a type is registered (its demangled name, for example
// "alm::IHandlerService") and the map from interface IDs to the objects that implement them.
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "cppmicroservices/Any.h"

template <class T>
std::string us_service_interface_iid() {
    return cppmicroservices::detail::GetDemangledName(typeid(T));
}

namespace cppmicroservices {

using InterfaceMap = std::map<std::string, std::shared_ptr<void>>;
using InterfaceMapPtr = std::shared_ptr<InterfaceMap>;
using InterfaceMapConstPtr = std::shared_ptr<const InterfaceMap>;

// The interface map of an object that implements every one of the interfaces.
template <class... Interfaces, class Impl>
InterfaceMapPtr MakeInterfaceMap(const std::shared_ptr<Impl>& impl) {
    auto map = std::make_shared<InterfaceMap>();
    (map->emplace(us_service_interface_iid<Interfaces>(), std::static_pointer_cast<Interfaces>(impl)), ...);
    return map;
}

}  // namespace cppmicroservices
