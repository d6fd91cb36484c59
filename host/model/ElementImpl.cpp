/*
 * Counts an element's references and deletes it when the count falls from one to zero.
 */
#include "model/ElementImpl.hpp"

#include <stdexcept>

#include "model/Model.hpp"
#include "model/ModelElement.hpp"

namespace bx::zero {

ElementImpl::ElementImpl(const std::shared_ptr<Model>& model, const UUID& id) : fID(id), fModel(model) {
    if (!model) throw std::invalid_argument("bx::zero::ElementImpl: an element needs a model");
}

ElementImpl::~ElementImpl() = default;

void ElementImpl::addRef() noexcept { fRefCount.fetch_add(1, std::memory_order_relaxed); }

void ElementImpl::removeRef() noexcept {
    // acq_rel makes writes done under other references visible to the thread that runs the
    // destructor.
    if (fRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

const MetaClass& ElementImpl::metaClass() const { return ModelElement::metaClass(); }

}  // namespace bx::zero
