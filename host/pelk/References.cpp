/*
 * Keeps shared native objects alive through one process-wide multimap from object address to
 * shared pointer, guarded by a mutex. Acquiring a non-null object adds an entry and releasing
 * takes one away, so two acquires and one release leave a count of 1.
 */
#include "pelk/References.hpp"

#include <mutex>
#include <unordered_map>

namespace pelk::factory::full {
namespace {

struct References {
    std::mutex mutex;
    std::unordered_multimap<const StdShareable*, std::shared_ptr<StdShareable>> held;
};

References& references() {
    static References* instance = new References;  // never destroyed: releases may come at exit
    return *instance;
}

}  // namespace

void acquireReference(const std::shared_ptr<StdShareable>& object) {
    if (!object) return;
    auto& r = references();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The stored pointer keeps the object alive, so its address cannot be reused for another
    // object while the entry exists.
    r.held.emplace(object.get(), object);
}

void releaseReference(const StdShareable* object) {
    std::shared_ptr<StdShareable> dropped;  // destroyed after the lock: the object may go with it
    {
        auto& r = references();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.held.find(object);
        if (it == r.held.end()) return;
        dropped = std::move(it->second);
        r.held.erase(it);
    }
}

std::size_t referenceCount(const StdShareable* object) {
    auto& r = references();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.held.count(object);
}

}  // namespace pelk::factory::full
