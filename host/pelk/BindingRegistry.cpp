/*
 * Keeps two maps from native address to entry, one for shared objects and one for elements, behind
 * a single mutex that also guards the fShared and fElement pointers of the script objects. An
 * announcement goes through makeBound, which lists the script object and raises the count. The end
 * of a script object takes two steps: detach strikes it from the list, then a release calls remove
 * to lower the count. An entry goes once its count is 0 and its list is empty, or at once when
 * retract withdraws the object.
 */
#include "pelk/BindingRegistry.hpp"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "pelk/COSInterface.hpp"
#include "pelk/StdShareable.hpp"

namespace pelk::factory::basic {
namespace {

using pelk::factory::full::StdShareable;
using pelk::factory::full::Wrappable;

struct Entry {
    std::size_t count = 0;                      // bindings not yet removed
    std::unordered_set<COSInterface*> objects;  // live script objects bound to the native object
};

struct Bindings {
    std::mutex mutex;
    std::unordered_map<const void*, Entry> shared;  // keyed by the Wrappable part
    std::unordered_map<const void*, Entry> elements;
};

Bindings& bindings() {
    static Bindings* instance = new Bindings;  // never destroyed: objects may retract at exit
    return *instance;
}

// The Wrappable base may lie at another address than the StdShareable, and remove and retract look
// up by a Wrappable pointer, so the cast must come before the pointer becomes an untyped key.
const void* keyOf(const StdShareable* object) { return static_cast<const Wrappable*>(object); }

// Removes one binding; answers whether that was the last one.
bool decrement(std::unordered_map<const void*, Entry>& map, const void* key) {
    auto it = map.find(key);
    if (it == map.end()) return false;
    // The count test keeps 0 from wrapping round. With two bindings, the first call takes 2 to 1
    // and answers false, the second takes 1 to 0 and answers true.
    const bool last = it->second.count > 0 && --it->second.count == 0;
    // A count of 0 is not enough to erase the entry: retract needs the list to reach script
    // objects that are still alive.
    if (it->second.count == 0 && it->second.objects.empty()) map.erase(it);
    return last;
}

qvArray* scriptValue(const std::shared_ptr<COSInterface>& object, InternedName className) {
    qvArray* value = qvCreateObjectMatrix(1, 1, className.c_str());
    qvSetObjectElement(value, 0, object);
    return value;
}

}  // namespace

std::shared_ptr<COSInterface> BindingRegistry::makeBound(InternedName className, StdShareable* shared, void* element,
                                                         bool& isNew) {
    // Declared before the lock so that it is destroyed after it: if an exception unwinds from
    // below, the script object's destructor calls detach, which takes the same mutex.
    auto scriptObject = std::make_shared<COSInterface>(className);
    isNew = false;
    if (shared == nullptr && element == nullptr) return scriptObject;
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    Entry& entry = shared ? b.shared[keyOf(shared)] : b.elements[element];
    // Taken before the increment, and from the count rather than the entry's presence, since an
    // entry can remain at 0 while script objects are listed.
    isNew = entry.count == 0;
    entry.objects.insert(scriptObject.get());
    ++entry.count;
    scriptObject->fShared = shared;
    scriptObject->fElement = element;
    return scriptObject;
}

qvArray* BindingRegistry::announce(StdShareable* object, InternedName className) {
    bool isNew = false;
    return scriptValue(makeBound(className, object, nullptr, isNew), className);
}

qvArray* BindingRegistry::announce(void* element, InternedName className, bool& isNew) {
    return scriptValue(makeBound(className, nullptr, element, isNew), className);
}

void BindingRegistry::announceForConstructor(StdShareable* object, InternedName className, qvArray* underConstruction,
                                             bool /*replace*/) {
    bool isNew = false;
    // The object made here takes the place of the placeholder the host put in the array.
    qvSetObjectElement(underConstruction, 0, makeBound(className, object, nullptr, isNew));
}

void BindingRegistry::remove(const Wrappable* object) noexcept {
    if (object == nullptr) return;
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    decrement(b.shared, object);
}

bool BindingRegistry::remove(const void* element) noexcept {
    if (element == nullptr) return false;
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return decrement(b.elements, element);
}

void BindingRegistry::retract(const Wrappable* object) noexcept {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.shared.find(object);
    if (it == b.shared.end()) return;
    // With the pointer cleared, a later detach of these script objects gives null, so their
    // release does not touch the destroyed object.
    for (COSInterface* scriptObject : it->second.objects) scriptObject->fShared = nullptr;
    b.shared.erase(it);
}

void BindingRegistry::detach(COSInterface* object, StdShareable*& shared, void*& element) noexcept {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    shared = object->fShared;
    element = object->fElement;
    object->fShared = nullptr;
    object->fElement = nullptr;
    // Leaves the count alone; the release that follows lowers it through remove, and for an
    // element learns there whether this was the last binding.
    auto forget = [object](std::unordered_map<const void*, Entry>& map, const void* key) {
        auto it = map.find(key);
        if (it == map.end()) return;
        it->second.objects.erase(object);
        if (it->second.count == 0 && it->second.objects.empty()) map.erase(it);
    };
    if (shared != nullptr) forget(b.shared, keyOf(shared));
    if (element != nullptr) forget(b.elements, element);
}

StdShareable* BindingRegistry::boundShared(const COSInterface* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return object->fShared;
}

void* BindingRegistry::boundElement(const COSInterface* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return object->fElement;
}

bool BindingRegistry::isBound(const Wrappable* object) { return bindingCount(object) != 0; }

std::size_t BindingRegistry::bindingCount(const Wrappable* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.shared.find(object);
    return it == b.shared.end() ? 0 : it->second.count;
}

std::size_t BindingRegistry::elementBindingCount(const void* element) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.elements.find(element);
    return it == b.elements.end() ? 0 : it->second.count;
}

std::size_t BindingRegistry::size() {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.shared.size();
}

void BindingRegistry::bind(const Wrappable* object) {
    auto& b = bindings();
    std::lock_guard<std::mutex> lock(b.mutex);
    // Raises the count without listing a script object, so an announcement that follows finds at
    // least 1 and reports isNew as false.
    ++b.shared[object].count;
}

}  // namespace pelk::factory::basic
