#pragma once
// A reference to a registered service: its properties and the bundle that registered it. The
// typed form names the interface through which the service is to be used.
#include <memory>
#include <string>
#include <vector>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/ServiceInterface.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

class Bundle;

namespace detail {
struct Access;
struct RegistrationData;
}  // namespace detail

class HOST_EXPORT ServiceReferenceBase {
public:
    ServiceReferenceBase();
    ServiceReferenceBase(const ServiceReferenceBase&);
    ServiceReferenceBase& operator=(const ServiceReferenceBase&);
    ~ServiceReferenceBase();

    // False for a default reference and for one whose service was unregistered.
    explicit operator bool() const;

    // The property of a key looked up without regard to case; empty when there is none.
    Any GetProperty(const std::string& key) const;
    std::vector<std::string> GetPropertyKeys() const;
    // The registering bundle; a default handle once the service is unregistered.
    Bundle GetBundle() const;
    std::string GetInterfaceId() const;

    bool operator==(const ServiceReferenceBase& other) const;
    bool operator!=(const ServiceReferenceBase& other) const { return !(*this == other); }
    // Ranking order: a reference is less than another when it ranks lower (lower service.ranking,
    // or the same ranking and a higher service.id).
    bool operator<(const ServiceReferenceBase& other) const;

protected:
    // interfaceId lives as long as the registration, or for the whole process; nullptr for none.
    ServiceReferenceBase(std::shared_ptr<detail::RegistrationData> registration, const std::string* interfaceId);
    // Whether the service was registered under the interface ID.
    bool ProvidesInterface(const std::string& interfaceId) const;

    std::shared_ptr<detail::RegistrationData> fRegistration;
    const std::string* fInterfaceId = nullptr;

    friend struct detail::Access;
};

namespace detail {
// The interface ID of S, named once per process and never destroyed, so that any reference may
// point to it.
template <class S>
const std::string& InterfaceIdOf() {
    static const std::string* const interfaceId = new std::string(us_service_interface_iid<S>());
    return *interfaceId;
}
// The object that implements the interface for the reference; empty when the service is gone,
// lacks the interface, or its component could not be created or activated.
HOST_EXPORT std::shared_ptr<void> GetServiceInterface(const ServiceReferenceBase& reference,
                                                      const std::string& interfaceId);
}  // namespace detail

template <class S>
class ServiceReference : public ServiceReferenceBase {
public:
    using ServiceType = S;

    ServiceReference() = default;
    // Refers to the same service through S; a default reference when the service lacks S.
    ServiceReference(const ServiceReferenceBase& base) : ServiceReferenceBase(base) {
        if constexpr (!std::is_void_v<S>) {
            const std::string& interfaceId = detail::InterfaceIdOf<S>();
            if (fRegistration && !ProvidesInterface(interfaceId)) fRegistration.reset();
            fInterfaceId = &interfaceId;
        }
    }
};

using ServiceReferenceU = ServiceReference<void>;

}  // namespace cppmicroservices
