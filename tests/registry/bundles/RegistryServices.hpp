#pragma once
// Handler services for the registry's installation tests, each class named as a component: ones
// that activate, ones whose activation fails, one whose activation calls back into the registry,
// and one that asks the registry only with invalid keys.
#include <stdexcept>

#include "bundles/handler_service/PlainHandlerService.hpp"
#include "framework/HandlerServiceManager.hpp"

using PlainService = testsupport::PlainHandlerService;

class TextService : public PlainService {};
class MarkdownService : public PlainService {};
class BadTypes : public PlainService {};
class ObjectLists : public PlainService {};
class BadFlag : public PlainService {};
class NoProps : public PlainService {};
class OrderService : public PlainService {};
class ClashA : public PlainService {};
// Published under a component name other than its class.
class MismatchService : public PlainService {};

class FailingService : public PlainService {
protected:
    void activateImpl(const ComponentContextPtr&) override { throw std::runtime_error("activation refused"); }
};
class FailingTwin : public FailingService {};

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
