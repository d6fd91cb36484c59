/*
 * Hands a component the property map it was built with and answers its other requests with empty
 * objects or null, or by throwing. The map is set at construction and no method changes it, so one
 * context can serve several activations with the same properties.
 */
#pragma once
// A component context with chosen properties, for driving a component's activation without a
// framework; it implements the whole context interface of either framework.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cppmicroservices/servicecomponent/ComponentContext.hpp"

namespace testsupport {

class TestComponentContext : public cppmicroservices::service::component::ComponentContext {
public:
    using Properties = std::unordered_map<std::string, cppmicroservices::Any>;

    explicit TestComponentContext(Properties properties) : fProperties(std::move(properties)) {}

    static std::shared_ptr<TestComponentContext> make(Properties properties) {
        return std::make_shared<TestComponentContext>(std::move(properties));
    }

    // Returns a copy, so a component that edits its properties does not alter the context.
    Properties GetProperties() const override { return fProperties; }
    cppmicroservices::BundleContext GetBundleContext() const override { return {}; }
    cppmicroservices::Bundle GetUsingBundle() const override { return {}; }
    // Throws instead of doing nothing, so a component that tries to switch another one on or off
    // does not go unnoticed.
    void EnableComponent(const std::string&) override { throw std::logic_error("no component runtime"); }
    void DisableComponent(const std::string&) override { throw std::logic_error("no component runtime"); }
    cppmicroservices::ServiceReferenceBase GetServiceReference() const override {
        return cppmicroservices::ServiceReferenceU();
    }

protected:
    // Each lookup of a bound service comes back empty, so code under test sees its references as
    // unbound.
    std::shared_ptr<void> LocateService(const std::string&, const std::string&) const override { return nullptr; }
    std::shared_ptr<void> LocateService(const std::string&, const cppmicroservices::ServiceReferenceBase&) const override {
        return nullptr;
    }
    std::vector<std::shared_ptr<void>> LocateServices(const std::string&, const std::string&) const override {
        return {};
    }

private:
    Properties fProperties;
};

}  // namespace testsupport
