#pragma once
// The registration of a service, through which its registrant changes its properties or
// withdraws it.
#include <memory>
#include <string>

#include "cppmicroservices/ServiceProperties.h"
#include "cppmicroservices/ServiceReference.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

class HOST_EXPORT ServiceRegistrationBase {
public:
    ServiceRegistrationBase();
    ServiceRegistrationBase(const ServiceRegistrationBase&);
    ServiceRegistrationBase& operator=(const ServiceRegistrationBase&);
    ~ServiceRegistrationBase();

    explicit operator bool() const;
    // std::logic_error once the service is unregistered.
    ServiceReferenceBase GetReference(const std::string& interfaceId = std::string()) const;
    // Replaces the properties; the framework keeps its own service.id, objectclass and scope.
    void SetProperties(const ServiceProperties& properties);
    // std::logic_error when unregistered already.
    void Unregister();

    bool operator==(const ServiceRegistrationBase& other) const;

protected:
    friend struct detail::Access;
    explicit ServiceRegistrationBase(std::shared_ptr<detail::RegistrationData> registration);

    std::shared_ptr<detail::RegistrationData> fRegistration;
};

template <class I1, class... Interfaces>
class ServiceRegistration : public ServiceRegistrationBase {
public:
    ServiceRegistration() = default;
    ServiceRegistration(const ServiceRegistrationBase& base) : ServiceRegistrationBase(base) {}

    ServiceReference<I1> GetReference() const {
        return ServiceRegistrationBase::GetReference(detail::InterfaceIdOf<I1>());
    }
};

using ServiceRegistrationU = ServiceRegistration<void>;

}  // namespace cppmicroservices
