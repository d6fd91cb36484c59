#include "pelk/BindingRegistry.hpp"

#include <mutex>
#include <unordered_set>

#include "pelk/StdShareable.hpp"

namespace pelk::factory::basic {
namespace {

struct Bindings {
    std::mutex mutex;
    std::unordered_set<const pelk::factory::full::Wrappable*> objects;
};

Bindings& bindings() {
    static Bindings* instance = new Bindings;  // never destroyed: objects may retract at exit
    return *instance;
}

}  // namespace

void BindingRegistry::retract(const pelk::factory::full::Wrappable* object) noexcept {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.objects.erase(object);
}

bool BindingRegistry::isBound(const pelk::factory::full::Wrappable* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.objects.count(object) != 0;
}

std::size_t BindingRegistry::size() {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.objects.size();
}

void BindingRegistry::bind(const pelk::factory::full::Wrappable* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.objects.insert(object);
}

}  // namespace pelk::factory::basic
