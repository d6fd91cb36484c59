#include "bindings/CosTaskFactory.hpp"

#include "bindings/ClassRegistration.hpp"

namespace alm::ki {

CosTaskFactory::~CosTaskFactory() = default;

// The members come with the native class; until then the class is registered without them.
void CosTaskFactory::defineClass(pelk::COSClass& /*classObject*/) {}

void registerTaskFactoryClass(pelk::Package& package) {
    registerClassInfo<CosTaskFactory>(package, "TaskFactory", "Creates tasks using services.");
}

}  // namespace alm::ki
