#include "bindings/CosHandlerServiceManager.hpp"

#include "bindings/ClassRegistration.hpp"

namespace alm::ki {

CosHandlerServiceManager::~CosHandlerServiceManager() = default;

// The members come with the native class, which is not there yet: the class is registered without them.
void CosHandlerServiceManager::defineClass(pelk::COSClass& /*classObject*/) {}

void registerHandlerServiceManagerClass(pelk::Package& package) {
    registerClassInfo<CosHandlerServiceManager>(package, "HandlerServiceManager", "Retrieves a service");
}

}  // namespace alm::ki
