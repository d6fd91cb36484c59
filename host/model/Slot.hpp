#pragma once
// A slot of the artifact library: a place that refers to an element by an address text, which a
// handler resolves into the address of the element it stands for.
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace alm {

class Slot;

class HOST_EXPORT SlotImpl : public bx::zero::ElementImpl {
public:
    ~SlotImpl() override;

    const std::u16string& getReference() const { return fReference; }

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class Slot;
    SlotImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id, std::u16string reference);

    std::u16string fReference;
};

class HOST_EXPORT Slot : public bx::zero::Handle<Slot, SlotImpl> {
public:
    using Handle::Handle;
    // "alm.Slot"
    static const bx::zero::MetaClass& metaClass();

    // Makes a slot with a reference text in a model and enters it there.
    static Slot create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& reference);
};

}  // namespace alm
