// A bundle of handler services: one that activates, one whose own activation fails.
#include <stdexcept>

#include "bundles/handler_service/PlainHandlerService.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"

namespace {

class TextHandlerService : public testsupport::PlainHandlerService {};

class FailingHandlerService : public TextHandlerService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("no licence"); }
};

}  // namespace

ZQ_BUNDLE_COMPONENTS(registry) {
    registry.Add<TextHandlerService, alm::IHandlerService>("TextHandlerService");
    registry.Add<FailingHandlerService, alm::IHandlerService>("FailingHandlerService");
}
