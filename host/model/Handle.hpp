#pragma once
// A reference-counted handle to a model element. A default handle is invalid; a handle made from
// an element pointer takes one reference, copies take one more, and each handle releases its own.
#include <utility>

#include "model/ElementImpl.hpp"

namespace bx::zero {

template <class Derived, class ImplT>
class Handle {
public:
    using Impl = ImplT;

    Handle() noexcept = default;
    explicit Handle(Impl* impl) noexcept : fImpl(impl) {
        if (fImpl) fImpl->addRef();
    }
    Handle(const Handle& other) noexcept : Handle(other.fImpl) {}
    Handle(Handle&& other) noexcept : fImpl(std::exchange(other.fImpl, nullptr)) {}
    Handle& operator=(const Handle& other) noexcept {
        Handle copy(other);
        std::swap(fImpl, copy.fImpl);
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        Handle moved(std::move(other));
        std::swap(fImpl, moved.fImpl);
        return *this;
    }
    ~Handle() {
        if (fImpl) fImpl->removeRef();
    }

    // A handle for an element known only by its base pointer (as the script bindings keep it):
    // one reference taken; an element of another class gives an invalid handle.
    static Derived fromElement(ElementImpl* element) { return Derived(dynamic_cast<Impl*>(element)); }

    explicit operator bool() const noexcept { return fImpl != nullptr; }
    Impl* get() const noexcept { return fImpl; }
    Impl* operator->() const noexcept { return fImpl; }
    Impl& operator*() const noexcept { return *fImpl; }

    // Two handles are equal when they refer to the same element (or both to none).
    friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.fImpl == b.fImpl; }
    friend bool operator!=(const Handle& a, const Handle& b) noexcept { return a.fImpl != b.fImpl; }

private:
    Impl* fImpl = nullptr;
};

}  // namespace bx::zero
