#pragma once
// What a Declarative Services component receives on activation: its component properties (the
// manifest's "properties" with "component.name" and "component.id") and its bundle's context.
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

namespace cppmicroservices::service::component {

class HOST_EXPORT ComponentContext {
public:
    virtual ~ComponentContext() noexcept;

    virtual std::unordered_map<std::string, cppmicroservices::Any> GetProperties() const = 0;
    virtual cppmicroservices::BundleContext GetBundleContext() const = 0;
    // The bundle using the service; none for a singleton component.
    virtual cppmicroservices::Bundle GetUsingBundle() const = 0;
    virtual void EnableComponent(const std::string& name) = 0;
    virtual void DisableComponent(const std::string& name) = 0;
    // The reference of the component's own service; an invalid one for a component without a service.
    virtual cppmicroservices::ServiceReferenceBase GetServiceReference() const = 0;

    // The service bound to a reference of the component; components have no references here, so
    // these answer none.
    template <class T>
    std::shared_ptr<T> LocateService(const std::string& refName) const {
        return std::static_pointer_cast<T>(LocateService(refName, us_service_interface_iid<T>()));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> LocateServices(const std::string& refName) const {
        std::vector<std::shared_ptr<T>> objects;
        for (const auto& object : LocateServices(refName, us_service_interface_iid<T>()))
            objects.push_back(std::static_pointer_cast<T>(object));
        return objects;
    }

protected:
    virtual std::shared_ptr<void> LocateService(const std::string& name, const std::string& type) const = 0;
    virtual std::shared_ptr<void> LocateService(const std::string& refName,
                                                const cppmicroservices::ServiceReferenceBase& sRef) const = 0;
    virtual std::vector<std::shared_ptr<void>> LocateServices(const std::string& name,
                                                              const std::string& type) const = 0;
};

}  // namespace cppmicroservices::service::component
