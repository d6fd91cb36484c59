#pragma once
// The value operations of property getters and setters: find the native object behind the script
// object, check it, and convert between the accessor's value and the host's.
#include <functional>

#include "bindings/Conversions.hpp"
#include "bindings/ScriptName.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/Method.hpp"
#include "pelk/SelfCheck.hpp"

namespace alm::ki {

template <class Class>
Class* propertyObject(const pelk::COSInterface& object) {
    return dynamic_cast<Class*>(object.getSharedObject(pelk::internal::makeInterned(ScriptName<Class>::value)));
}

template <class Class, class Type, class Accessor>
pelk::factory::Word getPropertyValue(const pelk::COSInterface& object, Accessor accessor) {
    const Class* self = propertyObject<Class>(object);
    pelk::factory::impl::validateSelfPointer(self);
    return Type::out(std::invoke(accessor, self));
}

// The kit's question for the script objects inside the value: the value is made and dropped.
template <class Class, class Accessor>
void visitPropertyValue(const pelk::COSInterface& object, Accessor accessor) {
    const Class* self = propertyObject<Class>(object);
    pelk::factory::impl::validateSelfPointer(self);
    (void)std::invoke(accessor, self);
}

// The value is converted before the object is checked, so a conversion error comes first.
template <class Class, class Type>
void setPropertyValue(const pelk::COSInterface& object, pelk::factory::Word value,
                      void (Class::*setter)(const typename Type::Native&)) {
    Class* self = propertyObject<Class>(object);
    const typename Type::Native converted = Type::fromWord(value);
    pelk::factory::impl::validateSelfPointer(self);
    (self->*setter)(converted);
}

}  // namespace alm::ki
