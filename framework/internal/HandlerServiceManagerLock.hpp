#pragma once
// The registry's lock. The registry keeps its mutex while the framework activates a service, so
// a service that calls back into a locking operation from its activation would wait for itself;
// the lock detects that re-entry on the same thread and refuses it with an error instead.
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "framework/HandlerServiceManager.hpp"

namespace alm {

class HandlerServiceManager::Lock {
public:
    Lock(const HandlerServiceManager& registry, const char* operation) : fRegistry(registry) {
        const std::thread::id self = std::this_thread::get_id();
        // Only this thread stores its own ID, and clears it before it lets the mutex go, so the
        // ID is found here exactly when this thread holds the mutex.
        if (registry.lockOwner.load(std::memory_order_relaxed) == self)
            throw std::logic_error(std::string("alm::HandlerServiceManager::") + operation +
                                   " was called while this thread holds the registry's lock, from the activation "
                                   "of a service; a service must not use the registry while it is activated.");
        registry.mutex.lock();
        registry.lockOwner.store(self, std::memory_order_relaxed);
    }
    ~Lock() {
        fRegistry.lockOwner.store(std::thread::id(), std::memory_order_relaxed);
        fRegistry.mutex.unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    const HandlerServiceManager& fRegistry;
};

}  // namespace alm
