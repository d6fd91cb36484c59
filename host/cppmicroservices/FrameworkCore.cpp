#include "cppmicroservices/FrameworkCore.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "cppmicroservices/Constants.h"

namespace cppmicroservices::detail {

ServiceProperties RegistrationData::Properties() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fProperties;
}

void RegistrationData::SetProperties(ServiceProperties properties) {
    std::lock_guard<std::mutex> lock(fMutex);
    // The framework's own properties survive any replacement.
    for (const auto* key : {&Constants::SERVICE_ID, &Constants::OBJECTCLASS, &Constants::SERVICE_SCOPE}) {
        for (auto it = properties.begin(); it != properties.end();) {
            it = any_map_ciequal()(it->first, *key) ? properties.erase(it) : std::next(it);
        }
        if (auto old = fProperties.find(*key); old != fProperties.end()) properties.emplace(*key, old->second);
    }
    fProperties = std::move(properties);
}

void RegistrationData::SetFrameworkProperties() {
    std::lock_guard<std::mutex> lock(fMutex);
    fProperties[Constants::SERVICE_ID] = id;
    fProperties[Constants::OBJECTCLASS] = interfaces;
    fProperties[Constants::SERVICE_SCOPE] = Constants::SCOPE_SINGLETON;
}

std::shared_ptr<CoreData> CoreOf(const BundleData& bundle) {
    auto core = bundle.core.lock();
    if (!core) throw std::runtime_error("The framework of bundle '" + bundle.symbolicName + "' no longer exists");
    return core;
}

std::shared_ptr<RegistrationData> RegisterService(const std::shared_ptr<BundleData>& bundle,
                                                  std::vector<std::string> interfaces, ServiceProperties properties,
                                                  std::function<InterfaceMapConstPtr()> source) {
    if (interfaces.empty()) throw std::invalid_argument("A service needs at least one interface");
    auto core = CoreOf(*bundle);
    auto registration = std::make_shared<RegistrationData>();
    registration->interfaces = std::move(interfaces);
    registration->bundle = bundle;
    registration->source = std::move(source);

    std::lock_guard<std::mutex> lock(core->mutex);
    if (bundle->state != Bundle::STATE_STARTING && bundle->state != Bundle::STATE_ACTIVE)
        throw std::logic_error("Bundle '" + bundle->symbolicName + "' is not active");
    registration->id = core->nextServiceId++;
    registration->SetProperties(std::move(properties));
    registration->SetFrameworkProperties();
    core->services.push_back(registration);
    bundle->registrations.push_back(registration);
    return registration;
}

void UnregisterService(RegistrationData& registration) {
    if (!registration.registered.exchange(false)) throw std::logic_error("The service is unregistered already");
    auto bundle = registration.bundle.lock();
    auto core = bundle ? bundle->core.lock() : nullptr;
    if (!core) return;
    // What is dropped is released after the lock, so that no component is destroyed under it.
    std::vector<std::shared_ptr<RegistrationData>> dropped;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto drop = [&](std::vector<std::shared_ptr<RegistrationData>>& list) {
        auto end = std::stable_partition(list.begin(), list.end(), [&](auto& r) { return r.get() != &registration; });
        std::move(end, list.end(), std::back_inserter(dropped));
        list.erase(end, list.end());
    };
    drop(core->services);
    drop(bundle->registrations);
}

const Any* FindProperty(const ServiceProperties& properties, const std::string& key) {
    if (auto it = properties.find(key); it != properties.end()) return &it->second;
    for (const auto& [name, value] : properties)
        if (any_map_ciequal()(name, key)) return &value;
    return nullptr;
}

}  // namespace cppmicroservices::detail
