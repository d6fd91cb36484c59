/*
 * Supplies the base part of library items, whose type and label start empty, and the metaclass
 * reported where a subclass overrides none.
 */
#include "model/Item.hpp"

namespace alm {

ItemImpl::ItemImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id) : ElementImpl(model, id) {}

ItemImpl::~ItemImpl() = default;

const bx::zero::MetaClass& ItemImpl::metaClass() const { return Item::metaClass(); }

const bx::zero::MetaClass& Item::metaClass() {
    static const bx::zero::MetaClass instance("alm.Item");
    return instance;
}

}  // namespace alm
