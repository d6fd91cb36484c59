/*
 * The context handed to a component's factory: it carries the component's properties and its
 * bundle's context, both fixed at construction. The other calls return empty results or throw.
 */
#include "cppmicroservices/internal/ComponentContextImpl.hpp"

#include <stdexcept>

namespace cppmicroservices::zq {

ComponentContextImpl::ComponentContextImpl(std::unordered_map<std::string, Any> properties, BundleContext bundleContext)
    : fProperties(std::move(properties)), fBundleContext(std::move(bundleContext)) {}

ComponentContextImpl::~ComponentContextImpl() noexcept = default;

// Returns a copy, so a component cannot change the stored properties.
std::unordered_map<std::string, Any> ComponentContextImpl::GetProperties() const { return fProperties; }

// Empty when the bundle was already gone at the time the component was created.
BundleContext ComponentContextImpl::GetBundleContext() const { return fBundleContext; }

// A handle to no bundle: it tests false, and asking it for an id or name throws.
Bundle ComponentContextImpl::GetUsingBundle() const { return Bundle(); }

void ComponentContextImpl::EnableComponent(const std::string& name) {
    throw std::logic_error("Component " + name + " cannot be enabled: components are always enabled");
}

void ComponentContextImpl::DisableComponent(const std::string& name) {
    throw std::logic_error("Component " + name + " cannot be disabled: components are always enabled");
}

ServiceReferenceBase ComponentContextImpl::GetServiceReference() const { return ServiceReferenceU(); }

std::shared_ptr<void> ComponentContextImpl::LocateService(const std::string&, const std::string&) const {
    // Nothing is looked up, whatever the name, so a component that asks must be ready for null.
    return nullptr;
}

std::shared_ptr<void> ComponentContextImpl::LocateService(const std::string&, const ServiceReferenceBase&) const {
    return nullptr;
}

std::vector<std::shared_ptr<void>> ComponentContextImpl::LocateServices(const std::string&, const std::string&) const {
    return {};
}

}  // namespace cppmicroservices::zq
