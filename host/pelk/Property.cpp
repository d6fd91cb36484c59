/*
 * Implements the property object's ownership of its getter and setter and the reading of its
 * access codes from the flag word.
 */
#include "pelk/Property.hpp"

namespace pelk::factory::impl {

PropertyGetter::~PropertyGetter() = default;
PropertySetter::~PropertySetter() = default;

PropertyImplBase::PropertyImplBase(const char* name, const char* description, std::uint32_t flags,
                                   PropertyGetter* getter, PropertySetter* setter)
    : fGetter(getter), fSetter(setter) {  // taken over first, so that a failure below still frees them
    // A std::string must not be built from a null pointer, so a null text becomes an empty one.
    fName = name ? name : "";
    fDescription = description ? description : "";
    fFlags = flags;
}

PropertyImplBase::~PropertyImplBase() = default;

int PropertyImplBase::getGetAccess() const {
    // The masks go in the order 1, 2, 5, although the mask for 5 is the lowest bit of the three.
    return accessCode(fFlags, propertyFlags::kGetAccess1, propertyFlags::kGetAccess2, propertyFlags::kGetAccess5);
}

int PropertyImplBase::getSetAccess() const {
    return accessCode(fFlags, propertyFlags::kSetAccess1, propertyFlags::kSetAccess2, propertyFlags::kSetAccess5);
}

PropertyImpl::~PropertyImpl() = default;

}  // namespace pelk::factory::impl
