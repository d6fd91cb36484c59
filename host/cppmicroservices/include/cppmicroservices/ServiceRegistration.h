#pragma once
#include <memory>
#include <string>

#include "cppmicroservices/ServiceProperties.h"
#include "cppmicroservices/ServiceReference.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

/// @brief The registration of a service, through which its registrant changes its properties or
/// withdraws it. A default registration refers to no service.
///
/// This stand-in offers the members listed here, a subset of the real framework's
/// ServiceRegistrationBase; its class is declared in this header, and GetReference is public.
class HOST_EXPORT ServiceRegistrationBase {
public:
    /// @brief A registration of no service.
    ServiceRegistrationBase();
    /// @brief The same registration.
    ServiceRegistrationBase(const ServiceRegistrationBase&);
    /// @brief Becomes the same registration as the other.
    ServiceRegistrationBase& operator=(const ServiceRegistrationBase&);
    ~ServiceRegistrationBase();

    /// @brief Whether the service is registered: false for a default registration, after
    /// Unregister and once the registering bundle stopped.
    explicit operator bool() const;
    /// @brief A reference to the service through the interface ID when the service was registered
    /// under it, else through the first of its interface IDs (the first of its objectclass).
    /// @throws std::logic_error for a default registration or once the service is unregistered.
    ServiceReferenceBase GetReference(const std::string& interfaceId = std::string()) const;
    /// @brief Replaces the service's properties. The framework's own service.id, objectclass and
    /// service.scope keep their values (keys matched without regard to case), and the ranking
    /// follows the new service.ranking. Unlike the real framework, keys that differ only in case
    /// are not refused.
    /// @throws std::logic_error for a default registration or once the service is unregistered.
    void SetProperties(const ServiceProperties& properties);
    /// @brief Withdraws the service: it is no longer found, and its references convert to false.
    /// @throws std::logic_error for a default registration, or when the service is unregistered
    ///         already (also by the stop of its bundle).
    void Unregister();

    /// @brief Whether both are the same registration, or both default ones.
    bool operator==(const ServiceRegistrationBase& other) const;

protected:
    friend struct detail::Access;
    /// @brief The registration of the data.
    explicit ServiceRegistrationBase(std::shared_ptr<detail::RegistrationData> registration);

    /// @brief The registration referred to; empty for none.
    std::shared_ptr<detail::RegistrationData> fRegistration;
};

/// @brief The registration of a service registered under the interfaces I1 and Interfaces.
///
/// This stand-in offers only the reference through I1: the real framework's GetReference for
/// another of the interfaces is missing here (ServiceRegistrationBase::GetReference with that
/// interface's ID gives it).
template <class I1, class... Interfaces>
class ServiceRegistration : public ServiceRegistrationBase {
public:
    /// @brief A registration of no service.
    ServiceRegistration() = default;
    /// @brief The same registration, typed; no check is made that the service has the interfaces.
    ServiceRegistration(const ServiceRegistrationBase& base) : ServiceRegistrationBase(base) {}

    /// @brief A reference to the service through I1.
    /// @throws std::logic_error for a default registration or once the service is unregistered.
    ServiceReference<I1> GetReference() const {
        return ServiceRegistrationBase::GetReference(detail::InterfaceIdOf<I1>());
    }
};

/// @brief A registration through no particular interface, as the untyped RegisterService answers.
using ServiceRegistrationU = ServiceRegistration<void>;

}  // namespace cppmicroservices
