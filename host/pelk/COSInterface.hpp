#pragma once
// A script object as the class-object system sees it: an element of an object array, of one class,
// bound to a native object (a shared object or an element) or to nothing. When its last array lets
// go of it, the host releases it: a shared object through its class's class-info object (or the
// kit's default release), an element through the release registered for its handle class.
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "pelk/InternedName.hpp"
#include "qv/Array.hpp"

namespace pelk::factory::full {
class StdShareable;
}
namespace pelk::factory::basic {
class BindingRegistry;
}

namespace pelk {

class HOST_EXPORT COSInterface : public qv::ObjectElement {
public:
    explicit COSInterface(InternedName className);
    ~COSInterface() override;
    COSInterface(const COSInterface&) = delete;
    COSInterface& operator=(const COSInterface&) = delete;

    InternedName getClassName() const { return fClassName; }
    // The native object bound to the script object when asked under its class name, else null.
    pelk::factory::full::StdShareable* getSharedObject(InternedName className) const;
    void* getElement(InternedName className) const;

private:
    friend class pelk::factory::basic::BindingRegistry;
    InternedName fClassName;
    pelk::factory::full::StdShareable* fShared = nullptr;  // guarded by the registry's lock
    void* fElement = nullptr;                              // guarded by the registry's lock
};

using COSInterfacePtr = std::shared_ptr<COSInterface>;

// How the host gives up its reference to an element of a handle class (the model registers this
// for its element classes); an element class without one keeps the reference.
using DropElementReference = void (*)(void* element);
HOST_EXPORT void registerHandleClass(const std::string& className, DropElementReference dropReference);

}  // namespace pelk
