/*
 * Connects the library to the host's class system: the initializer fetches one package and passes
 * it to the register function of each script class. A null package ends in an exception before the
 * first registration.
 */
#include "bindings/ModuleEntry.hpp"

#include <stdexcept>

#include "bindings/CosArtifactFactory.hpp"
#include "bindings/CosArtifactHandler.hpp"
#include "bindings/CosHandlerService.hpp"
#include "bindings/CosHandlerServiceManager.hpp"
#include "bindings/CosHandlerServiceMetaData.hpp"
#include "bindings/CosTaskFactory.hpp"
#include "pelk/Package.hpp"

void VQInitialize_brimvale() {
    pelk::Package* package = pelk::omGetGlobalPackage("alm");
    // Without the package nothing can be registered; the host hears of it rather than finding no classes.
    if (package == nullptr) throw std::runtime_error("the host gives no package alm");
    // A script class exists for the host only through its call here, so a new class needs a line
    // of its own.
    alm::ki::registerArtifactFactoryClass(*package);
    alm::ki::registerArtifactHandlerClass(*package);
    alm::ki::registerTaskFactoryClass(*package);
    alm::ki::registerHandlerServiceClass(*package);
    alm::ki::registerHandlerServiceManagerClass(*package);
    alm::ki::registerHandlerServiceMetaDataClass(*package);
}

void VQTerminate_brimvale() {}
