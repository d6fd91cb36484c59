#pragma once
// The component context that this stand-in's component runtime hands to Activate. Tests make
// their own to drive a component's activation with chosen properties.
#include <string>
#include <unordered_map>

#include "cppmicroservices/servicecomponent/ComponentContext.hpp"
#include "foundation/Export.hpp"

namespace cppmicroservices::zq {

class HOST_EXPORT ComponentContextImpl : public service::component::ComponentContext {
public:
    explicit ComponentContextImpl(std::unordered_map<std::string, Any> properties,
                                  BundleContext bundleContext = BundleContext());
    ~ComponentContextImpl() noexcept override;

    std::unordered_map<std::string, Any> GetProperties() const override;
    BundleContext GetBundleContext() const override;
    Bundle GetUsingBundle() const override;

private:
    std::unordered_map<std::string, Any> fProperties;
    BundleContext fBundleContext;
};

}  // namespace cppmicroservices::zq
