#include <atomic>
#include <stdexcept>

#include "bundles/greeter/GreeterComponents.hpp"

namespace {

std::atomic<int> constructed{0};

}  // namespace

extern "C" __attribute__((visibility("default"))) int greeter_bundle_constructed() { return constructed; }

void PropertyGreeter::Activate(const ComponentContextPtr& context) {
    fGreeting = cppmicroservices::any_cast<std::string>(context->GetProperties().at("greeting"));
}

std::string PropertyGreeter::greet() const { return fGreeting; }

GreeterImpl::GreeterImpl() { ++constructed; }

BrokenGreeter::BrokenGreeter() { throw std::runtime_error("BrokenGreeter cannot be built"); }

std::string BrokenGreeter::greet() const { return {}; }

void FlakyGreeter::Activate(const ComponentContextPtr& context) {
    static std::atomic<int> attempts{0};
    if (attempts++ == 0) throw std::runtime_error("first activation fails");
    PropertyGreeter::Activate(context);
}
