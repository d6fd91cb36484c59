#pragma once
#include <memory>
#include <string>

#include "cppmicroservices/ServiceReference.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

/// @brief Access to the service object of one reference, as BundleContext::GetServiceObjects gives
/// it. For a component of the service runtime the first request creates and activates the
/// component; later requests give the same object.
///
/// Every service of this stand-in is a singleton: there are no prototype services, so the object
/// is the same for every request and every user, and nothing is counted or released per use. Unlike
/// the real framework's, the constructor is public.
template <class S>
class ServiceObjects {
public:
    /// @brief The access to the service of the reference.
    explicit ServiceObjects(const ServiceReference<S>& reference) : fReference(reference) {}

    /// @brief The service object as S; empty when the reference is a default one, the service is
    /// unregistered, or its component could not be created or activated (which is logged, and
    /// tried again by the next request).
    std::shared_ptr<S> GetService() const {
        return std::static_pointer_cast<S>(detail::GetServiceInterface(fReference, detail::InterfaceIdOf<S>()));
    }

    /// @brief The reference the access was made for.
    ServiceReference<S> GetServiceReference() const { return fReference; }

private:
    ServiceReference<S> fReference;
};

}  // namespace cppmicroservices
