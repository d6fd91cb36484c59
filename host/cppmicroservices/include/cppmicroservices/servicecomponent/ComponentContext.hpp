#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/ServiceReference.h"
#include "foundation/Export.hpp"

/// @brief The component runtime's view for components (Declarative Services).
namespace cppmicroservices::service::component {

/// @brief What a Declarative Services component receives on activation: its component properties
/// and its bundle's context.
///
/// The component runtime of this stand-in implements a subset of the real one: every component is
/// a singleton and always enabled, and components have no references to other services. So the
/// members that deal with those answer none (GetUsingBundle, GetServiceReference, LocateService,
/// LocateServices) or throw (EnableComponent, DisableComponent), as each says.
class HOST_EXPORT ComponentContext {
public:
    virtual ~ComponentContext() noexcept;

    /// @brief The component properties: the members of the manifest's "properties" with
    /// "component.name" (the component's name) and "component.id" (a long, 1, 2, ... in the
    /// framework).
    virtual std::unordered_map<std::string, cppmicroservices::Any> GetProperties() const = 0;
    /// @brief The context of the component's bundle; an invalid context when the bundle was gone
    /// as the component was created, or once it stopped.
    virtual cppmicroservices::BundleContext GetBundleContext() const = 0;
    /// @brief The bundle using the service; always none (a default handle) here, as for any
    /// singleton component.
    virtual cppmicroservices::Bundle GetUsingBundle() const = 0;
    /// @brief Enables the component of the name; components are always enabled here.
    /// @throws std::logic_error always, naming the component.
    virtual void EnableComponent(const std::string& name) = 0;
    /// @brief Disables the component of the name; components are always enabled here.
    /// @throws std::logic_error always, naming the component.
    virtual void DisableComponent(const std::string& name) = 0;
    /// @brief The reference of the component's own service; here always an invalid reference, also
    /// for a component with a service (which its bundle's context finds instead).
    virtual cppmicroservices::ServiceReferenceBase GetServiceReference() const = 0;

    /// @brief The service bound to the component's reference of the name, as T; components have no
    /// references here, so it answers none (empty).
    template <class T>
    std::shared_ptr<T> LocateService(const std::string& refName) const {
        return std::static_pointer_cast<T>(LocateService(refName, us_service_interface_iid<T>()));
    }
    /// @brief The services bound to the component's reference of the name, as T; components have no
    /// references here, so it answers none (an empty list).
    template <class T>
    std::vector<std::shared_ptr<T>> LocateServices(const std::string& refName) const {
        std::vector<std::shared_ptr<T>> objects;
        for (const auto& object : LocateServices(refName, us_service_interface_iid<T>()))
            objects.push_back(std::static_pointer_cast<T>(object));
        return objects;
    }

protected:
    /// @brief The service bound to the reference of the name, as the interface ID type; none here.
    virtual std::shared_ptr<void> LocateService(const std::string& name, const std::string& type) const = 0;
    /// @brief The service of sRef bound to the reference of the name; none here.
    virtual std::shared_ptr<void> LocateService(const std::string& refName,
                                                const cppmicroservices::ServiceReferenceBase& sRef) const = 0;
    /// @brief The services bound to the reference of the name, as the interface ID type; none here.
    virtual std::vector<std::shared_ptr<void>> LocateServices(const std::string& name,
                                                              const std::string& type) const = 0;
};

}  // namespace cppmicroservices::service::component
