#pragma once
#include <memory>

#include "foundation/Export.hpp"

/// @brief The bases of native classes that scripts see, and the host's references to them.
namespace pelk::factory::full {

/// @brief The class-object base of every native class that Korvel can see: a Wrappable part, whose
/// destructor withdraws the object from the binding registry, and a weak self reference.
class HOST_EXPORT Wrappable {
public:
    /// @brief Withdraws every binding of the object from the binding registry
    /// (BindingRegistry::retract).
    virtual ~Wrappable();

protected:
    /// @brief For the derived classes.
    Wrappable() = default;
    /// @brief A copy has no bindings of its own.
    Wrappable(const Wrappable&) = default;
    /// @brief Keeps the object's own bindings.
    Wrappable& operator=(const Wrappable&) = default;
};

/// @brief The shareable base of native classes: a Wrappable with a weak self reference.
///
/// Copies and moves never carry the weak self: a new object starts without an owner, and an
/// assigned-to object keeps its own (std::enable_shared_from_this behaves exactly so).
class HOST_EXPORT StdShareable : public Wrappable, public std::enable_shared_from_this<StdShareable> {
public:
    /// @brief Withdraws the object's bindings (see Wrappable).
    ~StdShareable() override;

    /// @brief How scripts share the object: with 0 and 2 the host holds a strong reference while
    /// a script object refers to the object; the base answers 1 (no such reference).
    virtual int getSharingType() const { return 1; }
    /// @brief The script class name; none by default.
    virtual const char* getFullyQualifiedPelkTypeName() const { return nullptr; }

protected:
    /// @brief An object without an owner.
    StdShareable() = default;
    /// @brief A copy starts without an owner.
    StdShareable(const StdShareable&) = default;
    /// @brief Keeps the object's own owner.
    StdShareable& operator=(const StdShareable&) = default;
};

/// @brief The object's owner as a pointer to its own class; std::bad_weak_ptr when no shared pointer
/// owns it.
template <class T>
std::shared_ptr<T> sharedFromThis(T* object) {
    return std::static_pointer_cast<T>(static_cast<StdShareable*>(object)->shared_from_this());
}
/// @brief The same for a const object.
template <class T>
std::shared_ptr<const T> sharedFromThis(const T* object) {
    return std::static_pointer_cast<const T>(static_cast<const StdShareable*>(object)->shared_from_this());
}

}  // namespace pelk::factory::full
