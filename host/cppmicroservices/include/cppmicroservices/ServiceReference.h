#pragma once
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

/// @brief A reference to a registered service: its properties and the bundle that registered it,
/// and the interface ID through which it was found.
///
/// A default reference refers to no service. A reference keeps its service's properties readable
/// after the service is unregistered. This stand-in offers the members listed here, a subset of the
/// real framework's ServiceReferenceBase (no list of the bundles using the service); its class is
/// declared in this header.
class HOST_EXPORT ServiceReferenceBase {
public:
    /// @brief A reference to no service.
    ServiceReferenceBase();
    /// @brief A reference to the same service, through the same interface ID.
    ServiceReferenceBase(const ServiceReferenceBase&);
    /// @brief Refers to the other's service, through its interface ID.
    ServiceReferenceBase& operator=(const ServiceReferenceBase&);
    ~ServiceReferenceBase();

    /// @brief Whether the service is registered: false for a default reference and for one whose
    /// service was unregistered.
    explicit operator bool() const;

    /// @brief The property of a key, looked up exactly first, then without regard to ASCII case;
    /// an empty Any when there is none, or for a default reference.
    Any GetProperty(const std::string& key) const;
    /// @brief The keys of the service's properties as they were given, in no particular order;
    /// empty for a default reference.
    std::vector<std::string> GetPropertyKeys() const;
    /// @brief The bundle that registered the service; a default handle for a default reference and
    /// once the service is unregistered.
    Bundle GetBundle() const;
    /// @brief The interface ID through which the reference was found or made; empty for a default
    /// reference and for one found without an interface ID.
    std::string GetInterfaceId() const;

    /// @brief Whether both refer to the same service, whatever their interface IDs, or both to none.
    bool operator==(const ServiceReferenceBase& other) const;
    /// @brief The opposite of operator==.
    bool operator!=(const ServiceReferenceBase& other) const { return !(*this == other); }
    /// @brief Ranking order: a reference is less than another when it ranks lower (lower
    /// service.ranking, or the same ranking and a higher service.id). A default reference counts
    /// as ranking 0 and ID 0.
    bool operator<(const ServiceReferenceBase& other) const;

protected:
    /// @brief A reference to the registration through the interface ID. interfaceId lives as long
    /// as the registration, or for the whole process; nullptr for none.
    ServiceReferenceBase(std::shared_ptr<detail::RegistrationData> registration, const std::string* interfaceId);
    /// @brief Whether the service was registered under the interface ID; false for a default
    /// reference.
    bool ProvidesInterface(const std::string& interfaceId) const;

    /// @brief The registration referred to; empty for none.
    std::shared_ptr<detail::RegistrationData> fRegistration;
    /// @brief The interface ID through which the service is referred to; nullptr for none.
    const std::string* fInterfaceId = nullptr;

    friend struct detail::Access;
};

namespace detail {
/// @brief The interface ID of S (us_service_interface_iid), made once per process and never
/// destroyed, so that any reference may point to it.
template <class S>
const std::string& InterfaceIdOf() {
    static const std::string* const interfaceId = new std::string(us_service_interface_iid<S>());
    return *interfaceId;
}
/// @brief The object that implements the interface for the reference; empty for a default
/// reference, or when the service is unregistered, lacks the interface, or its component could
/// not be created or activated.
HOST_EXPORT std::shared_ptr<void> GetServiceInterface(const ServiceReferenceBase& reference,
                                                      const std::string& interfaceId);
}  // namespace detail

/// @brief A reference to a registered service through its interface S; ServiceReferenceU
/// (S void) refers through no particular interface.
template <class S>
class ServiceReference : public ServiceReferenceBase {
public:
    /// @brief The interface through which the service is referred to.
    using ServiceType = S;

    /// @brief A reference to no service.
    ServiceReference() = default;
    /// @brief Refers to the same service through S; a default reference when the service was not
    /// registered under S. For S void, the same reference.
    ServiceReference(const ServiceReferenceBase& base) : ServiceReferenceBase(base) {
        if constexpr (!std::is_void_v<S>) {
            const std::string& interfaceId = detail::InterfaceIdOf<S>();
            if (fRegistration && !ProvidesInterface(interfaceId)) fRegistration.reset();
            fInterfaceId = &interfaceId;
        }
    }
};

/// @brief A reference through no particular interface, as the untyped lookups answer.
using ServiceReferenceU = ServiceReference<void>;

}  // namespace cppmicroservices
