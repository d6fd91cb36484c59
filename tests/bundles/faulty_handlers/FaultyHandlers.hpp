#pragma once
// Handler services that fail in every way a component's own code can: a constructor that throws
// when the service is first requested, one that throws at start (an immediate component), an
// activation that throws.
#include <stdexcept>

#include "bundles/handler_service/PlainHandlerService.hpp"

class ConstructorFaultService : public testsupport::PlainHandlerService {
public:
    ConstructorFaultService() { throw std::runtime_error("ConstructorFaultService cannot be built"); }
};

class ImmediateFaultService : public testsupport::PlainHandlerService {
public:
    ImmediateFaultService() { throw std::logic_error("ImmediateFaultService cannot be built"); }
};

class ActivationFaultService : public testsupport::PlainHandlerService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("no licence"); }
};
