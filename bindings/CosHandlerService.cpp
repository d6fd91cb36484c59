#include "bindings/CosHandlerService.hpp"

#include "bindings/ClassRegistration.hpp"

namespace alm::ki {

CosHandlerService::~CosHandlerService() = default;

// The members come with the native class, which is not there yet: the class is registered without them.
void CosHandlerService::defineClass(pelk::COSClass& /*classObject*/) {}

void registerHandlerServiceClass(pelk::Package& package) {
    registerClassInfo<CosHandlerService>(package, "HandlerService", "Handler service");
}

}  // namespace alm::ki
