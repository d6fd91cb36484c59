#include "cppmicroservices/ServiceRegistration.h"

#include <stdexcept>

#include "cppmicroservices/internal/FrameworkCore.hpp"

namespace cppmicroservices {

ServiceRegistrationBase::ServiceRegistrationBase() = default;
ServiceRegistrationBase::ServiceRegistrationBase(const ServiceRegistrationBase&) = default;
ServiceRegistrationBase& ServiceRegistrationBase::operator=(const ServiceRegistrationBase&) = default;
ServiceRegistrationBase::~ServiceRegistrationBase() = default;
ServiceRegistrationBase::ServiceRegistrationBase(std::shared_ptr<detail::RegistrationData> registration)
    : fRegistration(std::move(registration)) {}

ServiceRegistrationBase::operator bool() const { return fRegistration && fRegistration->registered; }

bool ServiceRegistrationBase::operator==(const ServiceRegistrationBase& other) const {
    return fRegistration == other.fRegistration;
}

ServiceReferenceBase ServiceRegistrationBase::GetReference(const std::string& interfaceId) const {
    if (!*this) throw std::logic_error("The service is not registered");
    // An ID the service does not provide falls back to its first interface, so there must be at
    // least one. The reference keeps a pointer, hence it never receives the address of the
    // argument, which may be a temporary.
    const std::string* provided = fRegistration->FindInterface(interfaceId);
    return detail::Access::MakeReference(fRegistration, provided ? provided : &fRegistration->interfaces.front());
}

void ServiceRegistrationBase::SetProperties(const ServiceProperties& properties) {
    if (!*this) throw std::logic_error("The service is not registered");
    fRegistration->SetProperties(properties);
}

void ServiceRegistrationBase::Unregister() {
    // Only a handle without a record is refused here; a record already unregistered goes on to
    // UnregisterService.
    if (!fRegistration) throw std::logic_error("The registration refers to no service");
    detail::UnregisterService(*fRegistration);
}

}  // namespace cppmicroservices
