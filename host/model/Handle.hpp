#pragma once
#include <utility>

#include "model/ElementImpl.hpp"

namespace bx::zero {

/// @brief A reference-counted handle to a model element.
///
/// A default handle is invalid; a handle made from an element pointer takes one reference, copies
/// take one more, and each handle releases its own.
template <class Derived, class ImplT>
class Handle {
public:
    /// @brief The class of the element behind the handle.
    using Impl = ImplT;

    /// @brief An invalid handle.
    Handle() noexcept = default;
    /// @brief A handle to an element (or an invalid one for null), taking one reference.
    explicit Handle(Impl* impl) noexcept : fImpl(impl) {
        if (fImpl) fImpl->addRef();
    }
    /// @brief Takes one more reference to the same element.
    Handle(const Handle& other) noexcept : Handle(other.fImpl) {}
    /// @brief Takes over the other handle's reference; the other is left invalid.
    Handle(Handle&& other) noexcept : fImpl(std::exchange(other.fImpl, nullptr)) {}
    /// @brief Refers to the other handle's element, releasing its own.
    Handle& operator=(const Handle& other) noexcept {  // NOLINT(bugprone-unhandled-self-assignment): copy and swap
        Handle copy(other);
        std::swap(fImpl, copy.fImpl);
        return *this;
    }
    /// @brief Takes over the other handle's reference, releasing its own; the other is left
    /// invalid.
    Handle& operator=(Handle&& other) noexcept {
        Handle moved(std::move(other));
        std::swap(fImpl, moved.fImpl);
        return *this;
    }
    /// @brief Releases the handle's reference; the last one deletes the element.
    ~Handle() {
        if (fImpl) fImpl->removeRef();
    }

    /// @brief A handle for an element known only by its base pointer (as the script bindings keep
    /// it): one reference taken; an element of another class gives an invalid handle.
    static Derived fromElement(ElementImpl* element) { return Derived(dynamic_cast<Impl*>(element)); }

    /// @brief Whether the handle refers to an element.
    explicit operator bool() const noexcept { return fImpl != nullptr; }
    /// @brief The element, or null for an invalid handle.
    Impl* get() const noexcept { return fImpl; }
    /// @brief The element; only for a valid handle.
    Impl* operator->() const noexcept { return fImpl; }
    /// @brief The element; only for a valid handle.
    Impl& operator*() const noexcept { return *fImpl; }

    /// @brief Two handles are equal when they refer to the same element (or both to none).
    friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.fImpl == b.fImpl; }
    /// @brief Whether two handles refer to different elements.
    friend bool operator!=(const Handle& a, const Handle& b) noexcept { return a.fImpl != b.fImpl; }

private:
    Impl* fImpl = nullptr;
};

}  // namespace bx::zero
