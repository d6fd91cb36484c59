#pragma once
// The greeter bundle's components: ones that activate, fail to be created, and fail their first
// activation.
#include <memory>
#include <string>

#include "bundles/greeter/Greeter.hpp"
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"

using ComponentContextPtr = std::shared_ptr<cppmicroservices::service::component::ComponentContext>;

// Greets with its "greeting" property.
class PropertyGreeter : public test::Greeter {
public:
    void Activate(const ComponentContextPtr& context);
    std::string greet() const override;

private:
    std::string fGreeting;
};

// The component whose objects the bundle counts.
class GreeterImpl : public PropertyGreeter {
public:
    GreeterImpl();
};

class BrokenGreeter : public test::Greeter {
public:
    BrokenGreeter();
    std::string greet() const override;
};

// Its first activation fails, the later ones succeed.
class FlakyGreeter : public PropertyGreeter {
public:
    void Activate(const ComponentContextPtr& context);
};
