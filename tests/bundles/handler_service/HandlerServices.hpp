#pragma once
// The handler services of the test bundle: one that activates, one whose own activation fails.
#include <stdexcept>

#include "bundles/handler_service/PlainHandlerService.hpp"

class TextHandlerService : public testsupport::PlainHandlerService {};

class FailingHandlerService : public TextHandlerService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("no licence"); }
};
