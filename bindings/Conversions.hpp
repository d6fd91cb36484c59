#pragma once
// The conversions of the script classes between host values and native values. Those that the
// Korvel calls of the host-language services share (objects and elements to host values, elements
// back) live in custom/, below both.
#include <memory>
#include <string>
#include <vector>

#include "custom/ObjectConversions.hpp"
#include "model/ElementImpl.hpp"
#include "model/MetaClass.hpp"
#include "pelk/StdShareable.hpp"
#include "qv/Array.hpp"

namespace alm::ki {

// The text of a "char" value as UTF-8; a value without text is refused (errorMustBeCharacterVector).
std::string toUtf8(const qvArray* value);
qvArray* fromUtf8(const std::string& text);

// A list of strings from no value (empty), a string vector or a cell array of char arrays; a cell
// element that is not text raises errorMustBeString(index), any other value errorMustBeCellArray().
std::vector<std::string> fromStringList(const qvArray* value);
std::vector<std::u16string> fromUStringList(const qvArray* value);
// An n-by-1 cell array of char arrays, in list order.
qvArray* toStringColumn(const std::vector<std::string>& list);
qvArray* toStringColumn(const std::vector<std::u16string>& list);

// The shared object behind a host value under a class name: null for a value without elements
// or an element bound to nothing under that name.
pelk::factory::full::StdShareable* sharedObjectOf(const qvArray* value, const char* classScriptName);

template <class T>
T* toNativeObject(const qvArray* value, const char* classScriptName) {
    return dynamic_cast<T*>(sharedObjectOf(value, classScriptName));
}

// The same as a new owner, from the object's weak self (std::bad_weak_ptr when none owns it).
template <class T>
std::shared_ptr<T> toSharedObject(const qvArray* value, const char* classScriptName) {
    T* object = toNativeObject<T>(value, classScriptName);
    return object ? pelk::factory::full::sharedFromThis(object) : nullptr;
}

// "alm:mustBeObject": the value gives no object of the class.
[[noreturn]] void errorMustBeObject(const char* classScriptName);

template <class T>
T& requiredObject(const qvArray* value, const char* classScriptName) {
    T* object = toNativeObject<T>(value, classScriptName);
    if (object == nullptr) errorMustBeObject(classScriptName);
    return *object;
}

// A 1-by-n object array of the class holding the objects' host values, in list order.
qvArray* toObjectRowArray(const std::vector<std::shared_ptr<pelk::factory::full::StdShareable>>& list,
                          const char* classScriptName);

// The host value of a list of elements: for none, the empty object array of the handle class;
// otherwise a 1-by-n heterogeneous row, in list order, whose class the elements then settle (an
// empty handle stands in it as a generic model element).
qvArray* toElementRowArray(const std::vector<bx::zero::ElementImpl*>& elements, const bx::zero::MetaClass& handleClass);
template <class H>
qvArray* toElementRowArray(const std::vector<H>& list) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy holds the references
    const std::vector<H> held(list);  // each element referenced while the array is built
    std::vector<bx::zero::ElementImpl*> elements;
    elements.reserve(held.size());
    for (const H& handle : held) elements.push_back(handle.get());
    return toElementRowArray(elements, H::metaClass());
}

}  // namespace alm::ki
