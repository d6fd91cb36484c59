#include "cppmicroservices/BundleContext.h"

#include <algorithm>
#include <stdexcept>

#include "cppmicroservices/BundleLoader.hpp"
#include "cppmicroservices/FrameworkCore.hpp"
#include "cppmicroservices/LDAPFilter.h"

namespace cppmicroservices {
BundleContext::BundleContext() = default;
BundleContext::BundleContext(const BundleContext&) = default;
BundleContext& BundleContext::operator=(const BundleContext&) = default;
BundleContext::~BundleContext() = default;
BundleContext::BundleContext(std::shared_ptr<detail::BundleData> bundle) : fBundle(std::move(bundle)) {}

BundleContext::operator bool() const {
    if (!fBundle) return false;
    const auto state = Bundle(detail::Access::MakeBundle(fBundle)).GetState();
    return state == Bundle::STATE_STARTING || state == Bundle::STATE_ACTIVE;
}

bool BundleContext::operator==(const BundleContext& other) const { return fBundle == other.fBundle; }

Bundle BundleContext::GetBundle() const {
    if (!*this) throw std::runtime_error("The bundle context is not valid");
    return detail::Access::MakeBundle(fBundle);
}

std::vector<Bundle> BundleContext::GetBundles() const {
    GetBundle();
    auto core = detail::CoreOf(*fBundle);
    std::lock_guard<std::mutex> lock(core->mutex);
    std::vector<Bundle> out{detail::Access::MakeBundle(core->system)};
    for (const auto& bundle : core->bundles) out.push_back(detail::Access::MakeBundle(bundle));
    return out;
}

std::vector<Bundle> BundleContext::InstallBundles(const std::string& location, const AnyMap& bundleManifest) {
    GetBundle();
    auto core = detail::CoreOf(*fBundle);
    std::lock_guard<std::mutex> lock(core->mutex);
    for (const auto& bundle : core->bundles) {
        if (bundle->location == location && bundle->state != Bundle::STATE_UNINSTALLED)
            return {detail::Access::MakeBundle(bundle)};
    }
    auto loaded = detail::LoadBundle(location, bundleManifest);
    auto bundle = std::make_shared<detail::BundleData>();
    bundle->id = core->nextBundleId++;
    bundle->location = location;
    bundle->symbolicName = std::move(loaded.symbolicName);
    bundle->headers = std::move(loaded.headers);
    bundle->classes = std::move(loaded.classes);
    bundle->core = core;
    core->bundles.push_back(bundle);
    return {detail::Access::MakeBundle(bundle)};
}

ServiceRegistrationU BundleContext::RegisterService(const InterfaceMapConstPtr& service,
                                                    const ServiceProperties& properties) {
    GetBundle();
    if (!service || service->empty()) throw std::invalid_argument("The service has no interfaces");
    std::vector<std::string> interfaces;
    for (const auto& [name, object] : *service) {
        if (!object) throw std::invalid_argument("The service has no object for interface " + name);
        interfaces.push_back(name);
    }
    auto registration = detail::RegisterService(fBundle, interfaces, properties, [service] { return service; });
    return detail::Access::MakeRegistration(registration);
}

std::vector<ServiceReferenceU> BundleContext::GetServiceReferences(const std::string& clazz,
                                                                   const std::string& filter) const {
    const LDAPFilter parsed = filter.empty() ? LDAPFilter() : LDAPFilter(filter);
    GetBundle();
    auto core = detail::CoreOf(*fBundle);
    std::vector<std::shared_ptr<detail::RegistrationData>> candidates;
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        candidates = core->services;
    }
    std::vector<ServiceReferenceU> out;
    for (const auto& registration : candidates) {
        const auto& names = registration->interfaces;
        if (!clazz.empty() && std::find(names.begin(), names.end(), clazz) == names.end()) continue;
        ServiceReferenceU reference = detail::Access::MakeReference(registration, clazz);
        if (reference && (filter.empty() || parsed.Match(reference))) out.push_back(reference);
    }
    // Ranking order puts the highest-ranked reference last; callers get it first.
    std::sort(out.begin(), out.end(), [](const ServiceReferenceU& a, const ServiceReferenceU& b) { return b < a; });
    return out;
}

ServiceReferenceU BundleContext::GetServiceReference(const std::string& clazz) const {
    auto references = GetServiceReferences(clazz);
    return references.empty() ? ServiceReferenceU() : references.front();
}

void BundleContext::CheckReference(const ServiceReferenceBase& reference) const {
    GetBundle();
    if (!detail::Access::Of(reference)) throw std::invalid_argument("The service reference is invalid");
}

}  // namespace cppmicroservices
