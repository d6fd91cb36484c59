#pragma once
// The service interface of the greeter test bundle.
#include <string>

namespace test {

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};

}  // namespace test

// Exported by the bundle: how many GreeterImpl objects it has constructed so far.
extern "C" using GreeterConstructedFunction = int();
#define GREETER_CONSTRUCTED_SYMBOL "greeter_bundle_constructed"
