/*
 * Keeps elements by UUID as raw pointers, with one counted reference per entry that add takes and
 * the destructor gives back.
 */
#include "model/Model.hpp"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <stdexcept>

#include "model/ElementImpl.hpp"

namespace bx::zero {

// Each call makes its own generator, so no generator is shared between threads.
UUID newUUID() { return boost::uuids::random_generator()(); }

std::shared_ptr<Model> Model::create(const UUID& id, const ModelConstellation&, const DefaultWorkQueueFactory&) {
    return std::shared_ptr<Model>(new Model(id));
}

Model::~Model() {
    // Released after the table is emptied, so that no destructor sees a half-cleared model.
    auto elements = std::move(fElements);
    fElements.clear();
    for (auto& entry : elements) entry.second->removeRef();
}

void Model::add(ElementImpl* element) {
    if (element == nullptr) throw std::invalid_argument("bx::zero::Model::add: no element given");
    if (element->getModel().get() != this)
        throw std::invalid_argument("bx::zero::Model::add: the element belongs to another model");
    // emplace leaves an existing entry alone, and the reference is taken only after it succeeds,
    // so a refused element's count is unchanged.
    if (!fElements.emplace(element->getUUID(), element).second)
        throw std::invalid_argument("bx::zero::Model::add: the model has an element with UUID " +
                                    boost::uuids::to_string(element->getUUID()) + " already");
    element->addRef();
}

ElementImpl* Model::findElement(const UUID& id) const {
    auto it = fElements.find(id);
    return it == fElements.end() ? nullptr : it->second;
}

}  // namespace bx::zero
