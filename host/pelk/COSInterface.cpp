/*
 * Ties the life of a script object to its native object. Destruction first detaches the script
 * object from the registry, then follows one of two paths: an element goes to releaseElement,
 * which uses the drop function registered for the class name, and anything else goes to the
 * class's own release or the kit's. The table of drop functions has its own mutex, separate from
 * the registry's.
 */
#include "pelk/COSInterface.hpp"

#include <mutex>
#include <unordered_map>

#include "pelk/BindingRegistry.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace pelk {
namespace {

struct HandleClasses {
    std::mutex mutex;
    std::unordered_map<std::string, DropElementReference> drops;
};

HandleClasses& handleClasses() {
    static HandleClasses* instance = new HandleClasses;  // never destroyed: releases may come at exit
    return *instance;
}

void releaseElement(const std::string& className, void* element) noexcept {
    // The host holds one reference however many script objects share the element, so it is given
    // up only with the last binding.
    if (!factory::basic::BindingRegistry::remove(static_cast<const void*>(element))) return;
    DropElementReference drop = nullptr;
    {
        auto& h = handleClasses();
        std::lock_guard<std::mutex> lock(h.mutex);
        auto it = h.drops.find(className);
        if (it != h.drops.end()) drop = it->second;
    }
    // Called after the table's lock is released, so a drop function may itself end up in this
    // table without blocking on it.
    if (drop != nullptr) drop(element);
}

}  // namespace

COSInterface::COSInterface(InternedName className) : fClassName(className) {}

COSInterface::~COSInterface() {
    factory::full::StdShareable* shared = nullptr;
    void* element = nullptr;
    factory::basic::BindingRegistry::detach(this, shared, element);
    if (element != nullptr) {
        releaseElement(fClassName.str(), element);
        return;
    }
    // The class's own release when the class is known, else the kit's.
    if (COSClassInfo* info = findClassInfo(fClassName.str()))
        info->release(shared);
    else
        factory::releaseSharedObject(shared);
}

factory::full::StdShareable* COSInterface::getSharedObject(InternedName className) const {
    return className == fClassName ? factory::basic::BindingRegistry::boundShared(this) : nullptr;
}

void* COSInterface::getElement(InternedName className) const {
    return className == fClassName ? factory::basic::BindingRegistry::boundElement(this) : nullptr;
}

void registerHandleClass(const std::string& className, DropElementReference dropReference) {
    auto& h = handleClasses();
    std::lock_guard<std::mutex> lock(h.mutex);
    // A second registration under the same name replaces the first.
    h.drops[className] = dropReference;
}

}  // namespace pelk
