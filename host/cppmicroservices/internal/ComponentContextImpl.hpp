#pragma once
// The component context that this stand-in's component runtime hands to Activate. Internal to
// the stand-in.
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
    // Components are always enabled here: std::logic_error.
    void EnableComponent(const std::string& name) override;
    void DisableComponent(const std::string& name) override;
    ServiceReferenceBase GetServiceReference() const override;

protected:
    std::shared_ptr<void> LocateService(const std::string& name, const std::string& type) const override;
    std::shared_ptr<void> LocateService(const std::string& refName, const ServiceReferenceBase& sRef) const override;
    std::vector<std::shared_ptr<void>> LocateServices(const std::string& name, const std::string& type) const override;

private:
    std::unordered_map<std::string, Any> fProperties;
    BundleContext fBundleContext;
};

}  // namespace cppmicroservices::zq
