/*
 * Holds the properties and bundle context given at construction and hands out copies, so a
 * component that changes its property map leaves the context as it was.
 */
#include "cppmicroservices/zq/ComponentContextImpl.hpp"

namespace cppmicroservices::zq {

ComponentContextImpl::ComponentContextImpl(std::unordered_map<std::string, Any> properties, BundleContext bundleContext)
    : fProperties(std::move(properties)), fBundleContext(std::move(bundleContext)) {}

ComponentContextImpl::~ComponentContextImpl() noexcept = default;

std::unordered_map<std::string, Any> ComponentContextImpl::GetProperties() const { return fProperties; }

BundleContext ComponentContextImpl::GetBundleContext() const { return fBundleContext; }

// A default-constructed Bundle stands for "no using bundle".
Bundle ComponentContextImpl::GetUsingBundle() const { return Bundle(); }

}  // namespace cppmicroservices::zq
