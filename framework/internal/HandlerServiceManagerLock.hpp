#pragma once
// The registry's lock. The registry keeps its mutex while the framework activates a service, so
// a service that calls back into a locking operation from its activation would wait for itself;
// the lock detects that re-entry on the same thread and refuses it with an error instead.
#include <mutex>
#include <stdexcept>
#include <string>

#include "framework/HandlerServiceManager.hpp"

namespace alm {

class HandlerServiceManager::Lock {
public:
    Lock(const HandlerServiceManager& registry, const char* operation) : fPrevious(holder()) {
        if (fPrevious == &registry)
            throw std::logic_error(std::string("alm::HandlerServiceManager::") + operation +
                                   " was called while this thread holds the registry's lock, from the activation "
                                   "of a service; a service must not use the registry while it is activated.");
        fLock = std::unique_lock<std::mutex>(registry.mutex);
        holder() = &registry;
    }
    ~Lock() { holder() = fPrevious; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    static const HandlerServiceManager*& holder() {
        thread_local const HandlerServiceManager* current = nullptr;
        return current;
    }

    const HandlerServiceManager* fPrevious;
    std::unique_lock<std::mutex> fLock;
};

}  // namespace alm
