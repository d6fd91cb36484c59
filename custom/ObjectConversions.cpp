/*
 * Carries native objects and model elements to the host and finds the elements again behind host
 * values. The wrap functions announce a raw pointer under an interned class name; elementOf and
 * elementsOf look elements up by such a name. References are added only on the way out, so a
 * caller that keeps a returned pointer must take its own.
 */
#include "custom/ObjectConversions.hpp"

#include "model/ModelElement.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/References.hpp"

namespace alm::ki {
namespace {

// The element bound to element i of an object array under a class name, or null.
bx::zero::ElementImpl* elementAt(const qvArray* value, std::size_t i, pelk::InternedName className) {
    pelk::COSInterfacePtr element = pelk::omGetArrayElement(value, i);
    // Reverses the cast to void* in wrapElement, so both places must use ElementImpl as the
    // pointer type.
    return element ? static_cast<bx::zero::ElementImpl*>(element->getElement(className)) : nullptr;
}

}  // namespace

std::string scriptNameOf(const pelk::factory::full::StdShareable* object, const char* classScriptName) {
    if (object == nullptr) return classScriptName;
    const char* name = object->getFullyQualifiedPelkTypeName();
    // A std::string must not be built from a null pointer, hence the empty name.
    return name ? name : "";
}

bool hostHoldsReference(const pelk::factory::full::StdShareable& object) {
    return object.getSharingType() == 0 || object.getSharingType() == 2;
}

qvArray* wrapShared(const std::shared_ptr<pelk::factory::full::StdShareable>& object, const char* classScriptName) {
    const auto name = pelk::internal::makeInterned(scriptNameOf(object.get(), classScriptName));
    qvArrayPtr value(pelk::factory::basic::BindingRegistry::announce(object.get(), name));
    // Taken on every wrap, whereas wrapElement adds a reference only when the registry reports a
    // new element.
    if (object && hostHoldsReference(*object)) pelk::factory::full::acquireReference(object);
    return value.release();
}

qvArray* wrapElement(bx::zero::ElementImpl* element, const bx::zero::MetaClass& handleClass) {
    const bx::zero::ModelElement held(element);  // the conversion's own reference while it works
    const auto name = pelk::internal::makeInterned(element ? element->metaClass().getName() : handleClass.getName());
    bool isNew = false;
    qvArrayPtr value(pelk::factory::basic::BindingRegistry::announce(static_cast<void*>(element), name, isNew));
    if (isNew && element != nullptr) element->addRef();  // the host's, dropped when it lets go of the element
    return value.release();
}

bx::zero::ElementImpl* elementOf(const qvArray* value, const std::string& className) {
    if (qvGetNumberOfElements(value) == 0) return nullptr;
    return elementAt(value, 0, pelk::internal::makeInterned(className));
}

std::vector<bx::zero::ElementImpl*> elementsOf(const qvArray* value, const std::string& className) {
    const auto name = pelk::internal::makeInterned(className);
    std::vector<bx::zero::ElementImpl*> elements;
    // Nulls are kept so that positions match: three elements with no match in the middle give {a,
    // null, c}.
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) elements.push_back(elementAt(value, i, name));
    return elements;
}

}  // namespace alm::ki
