#pragma once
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

/// @brief A bundle's view of its framework: installing bundles, registering services and finding
/// them.
///
/// A context is valid while its bundle is starting or active; a default context never is. Every
/// operation of an invalid context but the conversion to bool and operator== throws
/// std::runtime_error. This stand-in offers the members listed here, a subset of the real
/// framework's BundleContext: no listeners, no service factories (every service is a singleton, a
/// component's object created on first request), no properties of the framework and no lookup of a
/// bundle by ID.
class HOST_EXPORT BundleContext {
public:
    /// @brief An invalid context.
    BundleContext();
    /// @brief A context of the same bundle.
    BundleContext(const BundleContext&);
    /// @brief Becomes a context of the other's bundle.
    BundleContext& operator=(const BundleContext&);
    BundleContext(BundleContext&&) noexcept;
    BundleContext& operator=(BundleContext&&) noexcept;
    ~BundleContext();

    /// @brief Whether the context is valid: its bundle is starting or active.
    explicit operator bool() const;
    /// @brief Whether both are contexts of the same bundle, or both default contexts.
    bool operator==(const BundleContext& other) const;

    /// @brief The bundle of the context.
    /// @throws std::runtime_error when the context is not valid.
    Bundle GetBundle() const;
    /// @brief Every bundle of the framework: the system bundle first, then the others in the order
    /// of installation.
    /// @throws std::runtime_error when the context is not valid.
    std::vector<Bundle> GetBundles() const;

    /// @brief Installs the bundle of a shared library path ("name.so"): its manifest is read from
    /// the file beside it ("name.manifest.json"), or taken from bundleManifest when that is not
    /// empty, and its library loaded. The bundle is left installed, not started.
    /// @return the bundle, the only element; a location installed already gives its bundle again,
    ///         without reading anything.
    /// @throws std::runtime_error when the context is not valid, and naming the file when the
    ///         manifest cannot be read, is no JSON object or lacks a text "bundle.symbolic_name", or
    ///         when the library cannot be loaded.
    /// @throws std::invalid_argument when a bundle of the same symbolic name is installed from
    ///         another location.
    std::vector<Bundle> InstallBundles(
        const std::string& location, const AnyMap& bundleManifest = AnyMap(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS));

    /// @brief Registers the objects of the map as one service of the context's bundle, under their
    /// interface IDs.
    ///
    /// The framework sets service.id (1, 2, ... in the framework), objectclass (the interface IDs)
    /// and service.scope ("singleton"), replacing any value given for them; service.ranking counts
    /// when it is an int, else the ranking is 0.
    /// @return the registration, valid until the service is unregistered or the bundle stops.
    /// @throws std::runtime_error when the context is not valid.
    /// @throws std::invalid_argument for an empty or null map, or an interface without an object.
    ServiceRegistrationU RegisterService(const InterfaceMapConstPtr& service,
                                         const ServiceProperties& properties = ServiceProperties());
    /// @brief Registers the object as one service under the interface IDs of I1 and Interfaces, as
    /// the form above does.
    /// @throws std::runtime_error when the context is not valid.
    /// @throws std::invalid_argument for a null object.
    template <class I1, class... Interfaces, class Impl>
    ServiceRegistration<I1, Interfaces...> RegisterService(const std::shared_ptr<Impl>& impl,
                                                           const ServiceProperties& properties = ServiceProperties()) {
        return ServiceRegistration<I1, Interfaces...>(
            RegisterService(MakeInterfaceMap<I1, Interfaces...>(impl), properties));
    }

    /// @brief The references of the registered services of the framework under the interface ID
    /// clazz (every service when it is empty) whose properties match the filter (all when it is
    /// empty): the highest service.ranking first, then in the order of registration. Empty when
    /// there is none.
    /// @throws std::invalid_argument for a malformed filter, checked first.
    /// @throws std::runtime_error when the context is not valid.
    std::vector<ServiceReferenceU> GetServiceReferences(const std::string& clazz,
                                                        const std::string& filter = std::string());
    /// @brief The references under the interface ID of S, as the form above finds them.
    /// @throws std::invalid_argument for a malformed filter, checked first.
    /// @throws std::runtime_error when the context is not valid.
    template <class S>
    std::vector<ServiceReference<S>> GetServiceReferences(const std::string& filter = std::string()) {
        const auto references = GetServiceReferences(detail::InterfaceIdOf<S>(), filter);
        std::vector<ServiceReference<S>> out;
        out.reserve(references.size());
        for (const auto& reference : references) out.emplace_back(reference);
        return out;
    }
    /// @brief The first of the references under the interface ID (the highest ranking, the oldest
    /// among equals); a default reference when there is none.
    /// @throws std::runtime_error when the context is not valid.
    ServiceReferenceU GetServiceReference(const std::string& clazz);
    /// @brief The first of the references under the interface ID of S; a default reference when
    /// there is none.
    /// @throws std::runtime_error when the context is not valid.
    template <class S>
    ServiceReference<S> GetServiceReference() {
        return GetServiceReference(detail::InterfaceIdOf<S>());
    }

    /// @brief The service object of the reference as S; for a component, the first request creates
    /// and activates it. Empty when the service is unregistered, lacks S, or its component could not
    /// be created or activated (which is logged).
    /// @throws std::runtime_error when the context is not valid.
    /// @throws std::invalid_argument for a default reference.
    template <class S>
    std::shared_ptr<S> GetService(const ServiceReference<S>& reference) {
        CheckReference(reference);
        return std::static_pointer_cast<S>(detail::GetServiceInterface(reference, detail::InterfaceIdOf<S>()));
    }
    /// @brief The access to the service object of the reference. Unlike the real framework, a
    /// reference whose service was unregistered is accepted; its GetService answers empty.
    /// @throws std::runtime_error when the context is not valid.
    /// @throws std::invalid_argument for a default reference.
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
