#pragma once
// A bundle's view of its framework: installing bundles, registering services and finding them.
#include <memory>
#include <string>
#include <vector>

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/ServiceInterface.h"
#include "cppmicroservices/ServiceProperties.h"
#include "cppmicroservices/ServiceReference.h"
#include "cppmicroservices/ServiceRegistration.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

// As in the real framework, users include ServiceObjects.h to call GetServiceObjects.
template <class S>
class ServiceObjects;

class HOST_EXPORT BundleContext {
public:
    // An invalid context; every operation but the conversion to bool raises std::runtime_error.
    BundleContext();
    BundleContext(const BundleContext&);
    BundleContext& operator=(const BundleContext&);
    BundleContext(BundleContext&&) noexcept;
    BundleContext& operator=(BundleContext&&) noexcept;
    ~BundleContext();

    explicit operator bool() const;
    bool operator==(const BundleContext& other) const;

    Bundle GetBundle() const;
    // Every installed bundle, the system bundle first, in the order of installation.
    std::vector<Bundle> GetBundles() const;

    // Installs the bundle of a shared library path, its manifest read from the file beside it, or
    // taken from bundleManifest when that is not empty. A location installed already gives its
    // bundle again. std::runtime_error naming the file when the library or the manifest is unusable.
    std::vector<Bundle> InstallBundles(
        const std::string& location, const AnyMap& bundleManifest = AnyMap(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS));

    // Registers the objects of the map under their interface IDs.
    ServiceRegistrationU RegisterService(const InterfaceMapConstPtr& service,
                                         const ServiceProperties& properties = ServiceProperties());
    template <class I1, class... Interfaces, class Impl>
    ServiceRegistration<I1, Interfaces...> RegisterService(const std::shared_ptr<Impl>& impl,
                                                           const ServiceProperties& properties = ServiceProperties()) {
        return ServiceRegistration<I1, Interfaces...>(
            RegisterService(MakeInterfaceMap<I1, Interfaces...>(impl), properties));
    }

    // The references of the services registered under the interface ID (every service when it is
    // empty) whose properties match the filter, highest ranking first, then in the order of
    // registration. std::invalid_argument for a malformed filter.
    std::vector<ServiceReferenceU> GetServiceReferences(const std::string& clazz,
                                                        const std::string& filter = std::string());
    template <class S>
    std::vector<ServiceReference<S>> GetServiceReferences(const std::string& filter = std::string()) {
        const auto references = GetServiceReferences(detail::InterfaceIdOf<S>(), filter);
        std::vector<ServiceReference<S>> out;
        out.reserve(references.size());
        for (const auto& reference : references) out.emplace_back(reference);
        return out;
    }
    // The first of the references; a default reference when there is none.
    ServiceReferenceU GetServiceReference(const std::string& clazz);
    template <class S>
    ServiceReference<S> GetServiceReference() {
        return GetServiceReference(detail::InterfaceIdOf<S>());
    }

    template <class S>
    std::shared_ptr<S> GetService(const ServiceReference<S>& reference) {
        return GetServiceObjects(reference).GetService();
    }
    // std::invalid_argument for a default reference.
    template <class S>
    ServiceObjects<S> GetServiceObjects(const ServiceReference<S>& reference) {
        CheckReference(reference);
        return ServiceObjects<S>(reference);
    }

private:
    friend struct detail::Access;
    explicit BundleContext(std::shared_ptr<detail::BundleData> bundle);
    void CheckReference(const ServiceReferenceBase& reference) const;

    std::shared_ptr<detail::BundleData> fBundle;
};

}  // namespace cppmicroservices
