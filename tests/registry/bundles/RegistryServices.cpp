// Handler services for the registry's installation tests: services that activate, one whose
// activation fails, and one whose activation calls back into the registry.
#include <memory>
#include <stdexcept>

#include "bundles/handler_service/PlainHandlerService.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "framework/HandlerServiceManager.hpp"

namespace {

using PlainService = testsupport::PlainHandlerService;

class FailingService : public PlainService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("activation refused"); }
};

// Calls the registry while the registry activates it, which the registry refuses.
class ReentrantService : public PlainService {
protected:
    void activateImpl(const ComponentContextPtr&) override { alm::HandlerServiceManager::get()->isService("abc"); }
};

// The same from a type lookup whose key is longer than std::string's small-string buffer, while a
// lookup by another such key of the service activates it.
class LongKeyReentrantService : public PlainService {
protected:
    void activateImpl(const ComponentContextPtr&) override {
        alm::HandlerServiceManager::get()->getServiceByType("REENTRANT_INNER_LONG_TYPE");
    }
};

// Asks the registry only with invalid keys while it is activated: those are answered before the
// registry's lock is taken, so the activation succeeds.
class InvalidKeysService : public PlainService {
protected:
    void activateImpl(const ComponentContextPtr&) override {
        auto registry = alm::HandlerServiceManager::get();
        if (registry->isService("ab") || registry->getService("ab") || registry->getServiceByType("a:b") ||
            !registry->getServicesByExtension(".").empty() || registry->isServiceByTaskType("x"))
            throw std::logic_error("an invalid key was answered");
    }
};

}  // namespace

ZQ_BUNDLE_COMPONENTS(registry) {
    for (const char* name : {"TextService", "MarkdownService", "ObjectLists", "DupService", "NoProps",
                             "MismatchService", "OrderService", "ClashA", "ClashB"})
        registry.Add<PlainService, alm::IHandlerService>(name);
    registry.Add<FailingService, alm::IHandlerService>("FailingService");
    registry.Add<FailingService, alm::IHandlerService>("FailingTwin");
    registry.Add<ReentrantService, alm::IHandlerService>("ReentrantService");
    registry.Add<LongKeyReentrantService, alm::IHandlerService>("LongKeyReentrantService");
    registry.Add<InvalidKeysService, alm::IHandlerService>("InvalidKeysService");
}
