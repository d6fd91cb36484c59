#pragma once
// The class-object base of every native class that Korvel can see: a Wrappable part, whose
// destructor withdraws the object from the binding registry, and a weak self reference.
#include <memory>

#include "foundation/Export.hpp"

namespace pelk::factory::full {

class HOST_EXPORT Wrappable {
public:
    virtual ~Wrappable();

protected:
    Wrappable() = default;
    Wrappable(const Wrappable&) = default;
    Wrappable& operator=(const Wrappable&) = default;
};

// Copies and moves never carry the weak self: a new object starts without an owner, and an
// assigned-to object keeps its own (std::enable_shared_from_this behaves exactly so).
class HOST_EXPORT StdShareable : public Wrappable, public std::enable_shared_from_this<StdShareable> {
public:
    ~StdShareable() override;

    // 0 and 2: the host holds a strong reference while a script object refers to the object.
    virtual int getSharingType() const { return 1; }
    // The script class name; none by default.
    virtual const char* getFullyQualifiedPelkTypeName() const { return nullptr; }

protected:
    StdShareable() = default;
    StdShareable(const StdShareable&) = default;
    StdShareable& operator=(const StdShareable&) = default;
};

// The object's owner as a pointer to its own class; std::bad_weak_ptr when no shared pointer owns it.
template <class T>
std::shared_ptr<T> sharedFromThis(T* object) {
    return std::static_pointer_cast<T>(static_cast<StdShareable*>(object)->shared_from_this());
}
template <class T>
std::shared_ptr<const T> sharedFromThis(const T* object) {
    return std::static_pointer_cast<const T>(static_cast<const StdShareable*>(object)->shared_from_this());
}

}  // namespace pelk::factory::full
