#pragma once
// A model: the store of the elements made in it. It keeps one reference of each element for its
// whole life; an element outlives the model only through handles held elsewhere.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "foundation/Export.hpp"
#include "model/DefaultWorkQueueFactory.hpp"
#include "model/ModelConstellation.hpp"
#include "model/UUID.hpp"

namespace bx::zero {

class ElementImpl;

class HOST_EXPORT Model {
public:
    static std::shared_ptr<Model> create(const UUID& id, const ModelConstellation& constellation,
                                         const DefaultWorkQueueFactory& workQueues);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The model's own identifier as given to create (several models may share the nil UUID).
    const UUID& getUUID() const { return fID; }

    // Enters an element made in this model and takes a reference to it. An element of another
    // model, or a second element with the same UUID, is refused with std::invalid_argument.
    void add(ElementImpl* element);
    // The element with that UUID, or null; the caller takes its own reference.
    ElementImpl* findElement(const UUID& id) const;
    std::size_t size() const { return fElements.size(); }

private:
    explicit Model(const UUID& id) : fID(id) {}

    UUID fID;
    std::unordered_map<UUID, ElementImpl*> fElements;
};

}  // namespace bx::zero
