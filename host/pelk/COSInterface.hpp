#pragma once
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

/// @brief A script object as the class-object system sees it: an element of an object array, of one
/// class, bound to a native object (a shared object or an element) or to nothing.
///
/// When its last array lets go of it, the host releases it: a shared object through its class's
/// class-info object (or the kit's default release), an element through the release registered for
/// its handle class.
class HOST_EXPORT COSInterface : public qv::ObjectElement {
public:
    /// @brief A script object of a class, bound to nothing until the binding registry binds it.
    explicit COSInterface(InternedName className);
    /// @brief Ends the binding and releases the native object as described for the class.
    ~COSInterface() override;
    COSInterface(const COSInterface&) = delete;
    COSInterface& operator=(const COSInterface&) = delete;

    /// @brief The script object's class name.
    InternedName getClassName() const { return fClassName; }
    /// @brief The native object bound to the script object when asked under its class name, else
    /// null.
    pelk::factory::full::StdShareable* getSharedObject(InternedName className) const;
    /// @brief The element bound to the script object when asked under its class name, else null.
    void* getElement(InternedName className) const;

private:
    friend class pelk::factory::basic::BindingRegistry;
    InternedName fClassName;
    pelk::factory::full::StdShareable* fShared = nullptr;  // guarded by the registry's lock
    void* fElement = nullptr;                              // guarded by the registry's lock
};

/// @brief How object arrays hold script objects.
using COSInterfacePtr = std::shared_ptr<COSInterface>;

/// @brief How the host gives up its reference to an element of a handle class (the model registers
/// this for its element classes); an element class without one keeps the reference.
using DropElementReference = void (*)(void* element);
/// @brief Registers (or replaces) the release of the elements of a handle class; it runs when an
/// element's last binding is removed.
HOST_EXPORT void registerHandleClass(const std::string& className, DropElementReference dropReference);

}  // namespace pelk
