#include "bindings/CosHandlerServiceManager.hpp"

#include <memory>
#include <vector>

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"
#include "framework/HandlerServiceManager.hpp"

namespace alm::ki {
namespace {

// The constructor and the static method get: every script object refers to the one registry.
std::shared_ptr<HandlerServiceManager> getManagerInstance() { return HandlerServiceManager::get(); }

// Copies of the registry's records, each with an owner of its own: a script that changes one
// changes neither the registry nor any service.
std::vector<std::shared_ptr<HandlerServiceMetaData>> copyInstalledServicesMetaData(
    const std::shared_ptr<HandlerServiceManager>& registry) {
    std::vector<std::shared_ptr<HandlerServiceMetaData>> copies;
    // The registry hands out plain records, but ObjectRow takes shared pointers, so each record
    // gets one here. The registry's order is kept, and an empty registry gives an empty list.
    for (const HandlerServiceMetaData& metaData : registry->getInstalledServicesMetaData())
        copies.push_back(std::make_shared<HandlerServiceMetaData>(metaData));
    return copies;
}

// Since the first parameter is a shared pointer, objectInput makes a new owner from the registry's
// weak self, and the registry stays owned until the call returns.
bool unregisterCustomService(const std::shared_ptr<HandlerServiceManager>& registry, const std::string& id) {
    return registry->unregisterCustomService(id);
}

}  // namespace

CosHandlerServiceManager::~CosHandlerServiceManager() = default;

void CosHandlerServiceManager::defineClass(pelk::COSClass& classObject) {
    using M = HandlerServiceManager;
    using Service = type::Object<IHandlerService>;
    constexpr pelk::factory::MethodAttributes objectFirst = pelk::factory::attributes::kObjectFirst;
    ClassDefinition<M>(classObject)
        .constructor(pelk::factory::attributes::kAccess2, &getManagerInstance)
        .method<type::Object<M>>("get", 0, &getManagerInstance)
        .method<type::ObjectRow<HandlerServiceMetaData>>("getInstalledServicesMetaData", objectFirst,
                                                         &copyInstalledServicesMetaData)
        .method<type::Logical, type::Char>("isService", 0, &M::isService)
        .method<type::Logical, type::Char>("isServiceByType", 0, &M::isServiceByType)
        .method<type::Logical, type::Char>("isServiceByExtension", 0, &M::isServiceByExtension)
        .method<Service, type::Char>("getService", 0, &M::getService)
        .method<Service, type::Char>("getServiceByType", 0, &M::getServiceByType)
        .method<type::ObjectRow<IHandlerService>, type::Char>("getServicesByExtension", 0, &M::getServicesByExtension)
        .method<type::Void, type::RequiredObject<HandlerServiceMetaData>, type::Char, type::Char>(
            "registerCustomKORVELService", 0, &M::registerCustomKORVELService)
        .method<type::Logical, type::Char>("unregisterCustomService", objectFirst, &unregisterCustomService);
}

void registerHandlerServiceManagerClass(pelk::Package& package) {
    registerClassInfo<CosHandlerServiceManager>(package, "HandlerServiceManager", "Retrieves a service");
}

}  // namespace alm::ki
