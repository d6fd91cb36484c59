#pragma once
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace alm {

class Slot;

/// @brief The element behind a Slot handle: its reference text.
class HOST_EXPORT SlotImpl : public bx::zero::ElementImpl {
public:
    ~SlotImpl() override;

    /// @brief The address text the slot refers by (UTF-16).
    const std::u16string& getReference() const { return fReference; }

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class Slot;
    SlotImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id, std::u16string reference);

    std::u16string fReference;
};

/// @brief A slot of the artifact library: a place that refers to an element by an address text,
/// which a handler resolves into the address of the element it stands for.
class HOST_EXPORT Slot : public bx::zero::Handle<Slot, SlotImpl> {
public:
    using Handle::Handle;
    /// @brief The class of slots, "alm.Slot".
    static const bx::zero::MetaClass& metaClass();

    /// @brief Makes a slot with a reference text (any text, also empty) and a new UUID in a model,
    /// and enters it there.
    /// @throws std::invalid_argument for an empty model pointer.
    static Slot create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& reference);
};

}  // namespace alm
