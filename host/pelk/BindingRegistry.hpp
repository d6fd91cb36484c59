#pragma once
#include <cstddef>
#include <memory>

#include "foundation/Export.hpp"
#include "pelk/InternedName.hpp"
#include "qv/Array.hpp"

namespace pelk {
class COSInterface;
}

namespace pelk::factory::full {
class Wrappable;
class StdShareable;
}  // namespace pelk::factory::full

/// @brief The bindings of native objects to script objects.
namespace pelk::factory::basic {

/// @brief The registry of native objects that Korvel has seen: announcing an object makes a script
/// value (a 1-by-1 object array) whose script object is bound to it under a class name.
///
/// The registry counts the bindings of each object; the release of a script object removes one. A
/// destroyed object withdraws itself (retract), leaving its script objects bound to nothing. Shared
/// objects (StdShareable) and elements (the model's reference-counted handles, held as untyped
/// pointers so that this library needs no model) are kept apart.
///
/// All operations may be called from any thread.
class HOST_EXPORT BindingRegistry {
public:
    /// @brief The script value of a shared object; a null object gives a script object bound to
    /// nothing.
    static qvArray* announce(pelk::factory::full::StdShareable* object, InternedName className);
    /// @brief The script value of an element; isNew tells whether the element had no binding
    /// before.
    static qvArray* announce(void* element, InternedName className, bool& isNew);
    /// @brief Binds the script object that a constructor is making (element 0 of the array under
    /// construction) to the native object; a null object leaves it bound to nothing.
    static void announceForConstructor(pelk::factory::full::StdShareable* object, InternedName className,
                                       qvArray* underConstruction, bool replace);
    /// @brief Removes one binding of the object whose script object is being released; null is no
    /// object.
    static void remove(const pelk::factory::full::Wrappable* object) noexcept;
    /// @brief Removes one binding of an element; answers whether that was its last binding, decided under the
    /// registry's lock, so that a concurrent announcement sees either the old binding or none.
    static bool remove(const void* element) noexcept;

    /// @brief Withdraws every binding of a native object that is being destroyed.
    static void retract(const pelk::factory::full::Wrappable* object) noexcept;
    /// @brief Whether the shared object has a binding.
    static bool isBound(const pelk::factory::full::Wrappable* object);
    /// @brief The number of bindings of a shared object not yet removed; 0 for an unknown object.
    static std::size_t bindingCount(const pelk::factory::full::Wrappable* object);
    /// @brief The number of bindings of an element not yet removed; 0 for an unknown element.
    static std::size_t elementBindingCount(const void* element);
    /// @brief The number of bound shared objects.
    static std::size_t size();

    /// @brief Records a binding without a script value.
    static void bind(const pelk::factory::full::Wrappable* object);

private:
    friend class pelk::COSInterface;
    static std::shared_ptr<COSInterface> makeBound(InternedName className, pelk::factory::full::StdShareable* shared,
                                                   void* element, bool& isNew);
    // The script object's binding ends (it is being destroyed); gives what it was bound to.
    static pelk::factory::full::StdShareable* boundShared(const COSInterface* object);
    static void* boundElement(const COSInterface* object);
    static void detach(COSInterface* object, pelk::factory::full::StdShareable*& shared, void*& element) noexcept;
};

}  // namespace pelk::factory::basic
