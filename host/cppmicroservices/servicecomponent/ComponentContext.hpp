#pragma once
// What a Declarative Services component receives on activation: its component properties (the
// manifest's "properties" with "component.name" and "component.id") and its bundle's context.
#include <string>
#include <unordered_map>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/BundleContext.h"
#include "foundation/Export.hpp"

namespace cppmicroservices::service::component {

class HOST_EXPORT ComponentContext {
public:
    virtual ~ComponentContext() noexcept;

    virtual std::unordered_map<std::string, cppmicroservices::Any> GetProperties() const = 0;
    virtual cppmicroservices::BundleContext GetBundleContext() const = 0;
    // The bundle using the service; none for a singleton component.
    virtual cppmicroservices::Bundle GetUsingBundle() const = 0;
};

}  // namespace cppmicroservices::service::component
