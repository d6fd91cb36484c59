/*
 * Supplies the default parts of class-info objects and the common release of shared objects, which
 * drops the host's reference where the sharing type calls for it and then ends the binding.
 */
#include "pelk/ClassInfo.hpp"

#include "pelk/BindingRegistry.hpp"
#include "pelk/References.hpp"
#include "pelk/StdShareable.hpp"

namespace pelk {

COSClassInfo::~COSClassInfo() = default;

int COSClassInfo::getAccess() const { return 0; }

}  // namespace pelk

namespace pelk::factory {

void releaseSharedObject(full::StdShareable* object) noexcept {
    const full::Wrappable* binding = object;  // taken first: dropping the reference may destroy the object
    if (object != nullptr && (object->getSharingType() == 0 || object->getSharingType() == 2))
        full::releaseReference(object);
    // The pointer serves just as a lookup key, so the object may already be gone; null or an entry
    // that retract has erased changes nothing.
    basic::BindingRegistry::remove(binding);
}

PelkFactoryClassInfo::PelkFactoryClassInfo(const std::string& name, const std::string& description)
    : fName(name), fDescription(description) {}

PelkFactoryClassInfo::~PelkFactoryClassInfo() = default;

// These pointers lead into the strings held here and last no longer than the class-info object.
const char* PelkFactoryClassInfo::getName() const { return fName.c_str(); }
const char* PelkFactoryClassInfo::getDescription() const { return fDescription.c_str(); }
const char* PelkFactoryClassInfo::getDetailedDescription() const { return fDescription.c_str(); }

}  // namespace pelk::factory
