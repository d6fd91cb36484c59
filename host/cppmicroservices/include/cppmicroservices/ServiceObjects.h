#pragma once
// Access to the service object of one reference. For a component of the service runtime the
// first request creates and activates the component; later requests give the same object.
#include <memory>
#include <string>

#include "cppmicroservices/ServiceReference.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

template <class S>
class ServiceObjects {
public:
    explicit ServiceObjects(const ServiceReference<S>& reference) : fReference(reference) {}

    std::shared_ptr<S> GetService() const {
        return std::static_pointer_cast<S>(detail::GetServiceInterface(fReference, detail::InterfaceIdOf<S>()));
    }

    ServiceReference<S> GetServiceReference() const { return fReference; }

private:
    ServiceReference<S> fReference;
};

}  // namespace cppmicroservices
