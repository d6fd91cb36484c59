#include "cppmicroservices/ServiceReference.h"

#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/internal/FrameworkCore.hpp"
#include "cppmicroservices/ServiceObjects.h"

namespace cppmicroservices {

ServiceReferenceBase::ServiceReferenceBase() = default;
ServiceReferenceBase::ServiceReferenceBase(const ServiceReferenceBase&) = default;
ServiceReferenceBase& ServiceReferenceBase::operator=(const ServiceReferenceBase&) = default;
ServiceReferenceBase::~ServiceReferenceBase() = default;
ServiceReferenceBase::ServiceReferenceBase(std::shared_ptr<detail::RegistrationData> registration,
                                           const std::string* interfaceId)
    : fRegistration(std::move(registration)), fInterfaceId(interfaceId) {}

bool ServiceReferenceBase::ProvidesInterface(const std::string& interfaceId) const {
    return fRegistration && fRegistration->FindInterface(interfaceId) != nullptr;
}

ServiceReferenceBase::operator bool() const { return fRegistration && fRegistration->registered; }

Any ServiceReferenceBase::GetProperty(const std::string& key) const {
    if (!fRegistration) return Any();
    // The value is copied within the callback, so the caller gets no pointer into the
    // registration's properties.
    return fRegistration->WithProperties([&key](const ServiceProperties& properties) {
        const Any* value = detail::FindProperty(properties, key);
        return value ? *value : Any();
    });
}

std::vector<std::string> ServiceReferenceBase::GetPropertyKeys() const {
    std::vector<std::string> keys;
    if (!fRegistration) return keys;
    for (const auto& entry : fRegistration->Properties()) keys.push_back(entry.first);
    return keys;
}

Bundle ServiceReferenceBase::GetBundle() const {
    if (!*this) return Bundle();
    // The bundle may be gone although the service is still marked registered; the result is then a
    // default handle.
    auto bundle = fRegistration->bundle.lock();
    return bundle ? detail::Access::MakeBundle(bundle) : Bundle();
}

std::string ServiceReferenceBase::GetInterfaceId() const { return fInterfaceId ? *fInterfaceId : std::string(); }

// Compares the registration alone: references to one service through different interfaces are
// equal, and so are two default references.
bool ServiceReferenceBase::operator==(const ServiceReferenceBase& other) const {
    return fRegistration == other.fRegistration;
}

// With equal rankings the higher id is the lesser: of ids 3 and 7, 7 sorts first and 3 ranks
// higher. A reference without a registration counts as ranking 0 and id 0. Each ranking is loaded
// once, so both tests use the same numbers even if it changes meanwhile.
bool ServiceReferenceBase::operator<(const ServiceReferenceBase& other) const {
    auto ranking = [](const ServiceReferenceBase& r) { return r.fRegistration ? r.fRegistration->ranking.load() : 0; };
    auto id = [](const ServiceReferenceBase& r) { return r.fRegistration ? r.fRegistration->id : 0; };
    const int mine = ranking(*this), theirs = ranking(other);
    if (mine != theirs) return mine < theirs;
    return id(*this) > id(other);
}

namespace detail {

std::shared_ptr<void> GetServiceInterface(const ServiceReferenceBase& reference, const std::string& interfaceId) {
    const auto& registration = Access::Of(reference);
    if (!registration || !registration->registered) return nullptr;
    const InterfaceMapConstPtr service = registration->source();
    if (!service) return nullptr;
    auto it = service->find(interfaceId);
    // The pointer is untyped and must be cast back to the interface named by the ID, as GetService
    // does; MakeInterfaceMap converted it to that interface before storing it.
    return it == service->end() ? nullptr : it->second;
}

}  // namespace detail
}  // namespace cppmicroservices
