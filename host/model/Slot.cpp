/*
 * Builds slot elements and their class descriptor; create allocates the element under a fresh
 * identifier and enters it in the model before handing it out.
 */
#include "model/Slot.hpp"

#include "model/Model.hpp"

namespace alm {

SlotImpl::SlotImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id, std::u16string reference)
    : ElementImpl(model, id), fReference(std::move(reference)) {}

SlotImpl::~SlotImpl() = default;

const bx::zero::MetaClass& SlotImpl::metaClass() const { return Slot::metaClass(); }

const bx::zero::MetaClass& Slot::metaClass() {
    static const bx::zero::MetaClass instance("alm.Slot");
    return instance;
}

Slot Slot::create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& reference) {
    Slot slot(new SlotImpl(model, bx::zero::newUUID(), reference));
    // The caller must pass a model, since the pointer is dereferenced here.
    model->add(slot.get());
    return slot;
}

}  // namespace alm
