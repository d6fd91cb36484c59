/*
 * Lets a running bundle install other bundles, register services and look services up. The
 * operations check the context through GetBundle, which throws std::runtime_error unless the
 * bundle is starting or active. The lists of bundles and services belong to the core, which the
 * bundles share, and are read here under its mutex. A lookup gathers its matches under that lock
 * and sorts them after releasing it.
 */
#include "cppmicroservices/BundleContext.h"

#include <algorithm>
#include <stdexcept>

#include "cppmicroservices/internal/BundleLoader.hpp"
#include "cppmicroservices/internal/FrameworkCore.hpp"
#include "cppmicroservices/LDAPFilter.h"

namespace cppmicroservices {
BundleContext::BundleContext() = default;
BundleContext::BundleContext(const BundleContext&) = default;
BundleContext& BundleContext::operator=(const BundleContext&) = default;
BundleContext::BundleContext(BundleContext&&) noexcept = default;
BundleContext& BundleContext::operator=(BundleContext&&) noexcept = default;
BundleContext::~BundleContext() = default;
BundleContext::BundleContext(std::shared_ptr<detail::BundleData> bundle) : fBundle(std::move(bundle)) {}

// The state is asked anew on each call, so a context turns invalid when its bundle stops and valid
// again after a restart. GetState locks the core's mutex, so this must not be called with that
// mutex held.
BundleContext::operator bool() const {
    if (!fBundle) return false;
    const auto state = Bundle(detail::Access::MakeBundle(fBundle)).GetState();
    return state == Bundle::STATE_STARTING || state == Bundle::STATE_ACTIVE;
}

// Compares the bundles referred to, not their validity, so two empty contexts are equal.
bool BundleContext::operator==(const BundleContext& other) const { return fBundle == other.fBundle; }

Bundle BundleContext::GetBundle() const {
    if (!*this) throw std::runtime_error("The bundle context is not valid");
    return detail::Access::MakeBundle(fBundle);
}

std::vector<Bundle> BundleContext::GetBundles() const {
    // Called only for its check, and before the lock, since the check takes the same mutex.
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
    // Held for the whole installation, so that two threads cannot both find a location or symbolic
    // name free and install it twice.
    std::lock_guard<std::mutex> lock(core->mutex);
    for (const auto& bundle : core->bundles) {
        // Installing a location again returns the bundle already there; the manifest passed this
        // time is ignored.
        if (bundle->location == location && bundle->state != Bundle::STATE_UNINSTALLED)
            return {detail::Access::MakeBundle(bundle)};
    }
    // The headers are read before the library is loaded, so a missing or duplicate symbolic name
    // fails without running any of the library's code.
    auto read = detail::ReadBundle(location, bundleManifest);
    // As in the real framework, a symbolic name is installed once (a bundle has no version here).
    for (const auto& bundle : core->bundles) {
        if (bundle->symbolicName == read.symbolicName && bundle->state != Bundle::STATE_UNINSTALLED)
            throw std::invalid_argument("Bundle " + read.symbolicName + " (location=" + location +
                                        "), a bundle with the same symbolic name is already installed (location=" +
                                        bundle->location + ")");
    }
    auto bundle = std::make_shared<detail::BundleData>();
    // Throws when the library cannot be loaded. The id is drawn and the bundle listed only after
    // this, so a failed load changes neither the ids nor the list.
    bundle->library = detail::LoadLibrary(location);
    bundle->id = core->nextBundleId++;
    bundle->location = location;
    bundle->symbolicName = std::move(read.symbolicName);
    bundle->headers = std::move(read.headers);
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
        // One missing object rejects the whole service before anything is registered.
        if (!object) throw std::invalid_argument("The service has no object for interface " + name);
        interfaces.push_back(name);
    }
    // The function captures the shared map and so keeps the service objects alive as long as it
    // exists itself. Components pass a function at this place that creates their object on demand.
    auto registration = detail::RegisterService(fBundle, interfaces, properties, [service] { return service; });
    return detail::Access::MakeRegistration(registration);
}

std::vector<ServiceReferenceU> BundleContext::GetServiceReferences(const std::string& clazz,
                                                                   const std::string& filter) {
    const LDAPFilter parsed = filter.empty() ? LDAPFilter() : LDAPFilter(filter);
    GetBundle();
    auto core = detail::CoreOf(*fBundle);
    std::vector<ServiceReferenceU> out;
    std::vector<int> rankings;
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        core->services.ForEach([&](const std::shared_ptr<detail::RegistrationData>& registration) {
            if (!registration->registered) return;
            const std::string* interfaceId = nullptr;
            // An empty class name matches services of every interface; the reference then carries
            // no interface id.
            if (!clazz.empty() && (interfaceId = registration->FindInterface(clazz)) == nullptr) return;
            if (!filter.empty() && !parsed.Match(detail::Access::MakeReference(registration, nullptr))) return;
            out.push_back(detail::Access::MakeReference(registration, interfaceId));
            // Copied under the lock and in step with out, so that rankings[i] belongs to out[i]
            // and the sort reads no shared data.
            rankings.push_back(registration->ranking);
        });
    }
    // Highest ranking first; the list is in registration order, which a stable sort keeps among
    // equal rankings.
    std::vector<std::size_t> order(out.size());
    // Indices are sorted instead of references, so both lists stay aligned: rankings 0, 5, 5 give
    // the order 1, 2, 0.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&rankings](std::size_t a, std::size_t b) { return rankings[a] > rankings[b]; });
    std::vector<ServiceReferenceU> sorted;
    sorted.reserve(out.size());
    // Moving out of the list is fine because order holds each index exactly once.
    for (std::size_t i : order) sorted.push_back(std::move(out[i]));
    return sorted;
}

ServiceReferenceU BundleContext::GetServiceReference(const std::string& clazz) {
    auto references = GetServiceReferences(clazz);
    // The front has the highest ranking and, among equals, is the one registered first. Without a
    // match the reference is a default one.
    return references.empty() ? ServiceReferenceU() : references.front();
}

void BundleContext::CheckReference(const ServiceReferenceBase& reference) const {
    GetBundle();
    if (!detail::Access::Of(reference)) throw std::invalid_argument("The service reference is invalid");
}

}  // namespace cppmicroservices
