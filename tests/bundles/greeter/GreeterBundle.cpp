// A bundle with components that activate, fail to be created, and fail their first activation.
#include <atomic>
#include <stdexcept>

#include "bundles/greeter/Greeter.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"

namespace {

std::atomic<int> constructed{0};

// Greets with its "greeting" property.
class PropertyGreeter : public test::Greeter {
public:
    void Activate(const cppmicroservices::zq::ComponentContextPtr& context) {
        fGreeting = cppmicroservices::any_cast<std::string>(context->GetProperties().at("greeting"));
    }
    std::string greet() const override { return fGreeting; }

private:
    std::string fGreeting;
};

// The component whose objects the bundle counts.
class GreeterImpl : public PropertyGreeter {
public:
    GreeterImpl() { ++constructed; }
};

class BrokenGreeter : public test::Greeter {
public:
    BrokenGreeter() { throw std::runtime_error("BrokenGreeter cannot be built"); }
    std::string greet() const override { return {}; }
};

// Its first activation fails, the later ones succeed.
class FlakyGreeter : public PropertyGreeter {
public:
    void Activate(const cppmicroservices::zq::ComponentContextPtr& context) {
        static std::atomic<int> attempts{0};
        if (attempts++ == 0) throw std::runtime_error("first activation fails");
        PropertyGreeter::Activate(context);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int greeter_bundle_constructed() { return constructed; }

ZQ_BUNDLE_COMPONENTS(registry) {
    registry.Add<GreeterImpl, test::Greeter>("GreeterImpl");
    registry.Add<BrokenGreeter, test::Greeter>("BrokenGreeter");
    registry.Add<FlakyGreeter, test::Greeter>("FlakyGreeter");
}
