#pragma once
// Native objects and model elements as host values, and the elements behind host values: the
// conversions that the Korvel calls of the host-language services and the script classes share.
#include <memory>
#include <string>
#include <vector>

#include "model/ElementImpl.hpp"
#include "model/MetaClass.hpp"
#include "pelk/StdShareable.hpp"
#include "qv/Array.hpp"

namespace alm::ki {

// The name a native object is announced under: its own script name (empty when it has none), or
// the class's script name for no object.
std::string scriptNameOf(const pelk::factory::full::StdShareable* object, const char* classScriptName);
// Whether the host holds a strong reference while a script object refers to the object.
bool hostHoldsReference(const pelk::factory::full::StdShareable& object);

// The host value of a shared object (null: an object bound to nothing); the host takes a
// reference for sharing types 0 and 2.
qvArray* wrapShared(const std::shared_ptr<pelk::factory::full::StdShareable>& object, const char* classScriptName);

// The host value of an element: announced under its own metaclass name (for no element, under the
// handle class's); the element gains one reference the first time the host sees it.
qvArray* wrapElement(bx::zero::ElementImpl* element, const bx::zero::MetaClass& handleClass);
template <class H>
qvArray* wrapElement(const H& handle) {
    return wrapElement(handle.get(), H::metaClass());
}

// The element behind a host value under a class name, or null.
bx::zero::ElementImpl* elementOf(const qvArray* value, const std::string& className);

// A handle to the element behind a host value (taking one reference of its own); an empty handle
// for no element, or for an element of another class.
template <class H>
H toHandle(const qvArray* value) {
    return H::fromElement(elementOf(value, H::metaClass().getName()));
}

// The elements behind every element of a host value under a class name, in linear-index order;
// null where an element has none.
std::vector<bx::zero::ElementImpl*> elementsOf(const qvArray* value, const std::string& className);

// A handle for every element of a host value (each taking one reference of its own), in
// linear-index order; an empty handle where an element has none of the class.
template <class H>
std::vector<H> toHandleList(const qvArray* value) {
    std::vector<H> list;
    for (bx::zero::ElementImpl* element : elementsOf(value, H::metaClass().getName()))
        list.push_back(H::fromElement(element));
    return list;
}

}  // namespace alm::ki
