#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "foundation/Export.hpp"
#include "model/DefaultWorkQueueFactory.hpp"
#include "model/ModelConstellation.hpp"
#include "model/UUID.hpp"

/// @brief The host's model framework: models, their elements and the handles to them.
namespace bx::zero {

class ElementImpl;

/// @brief A model: the store of the elements made in it. It keeps one reference of each element for
/// its whole life; an element outlives the model only through handles held elsewhere.
class HOST_EXPORT Model {
public:
    /// @brief A new, empty model. The constellation and the work-queue factory are kept for the
    /// host's interface: every model here stands alone and runs its work on the caller's thread.
    static std::shared_ptr<Model> create(const UUID& id, const ModelConstellation& constellation,
                                         const DefaultWorkQueueFactory& workQueues);
    /// @brief Releases the model's reference of each element, after its table is emptied.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    /// @brief The model's own identifier as given to create (several models may share the nil
    /// UUID).
    const UUID& getUUID() const { return fID; }

    /// @brief Enters an element made in this model and takes a reference to it. An element of
    /// another model, or a second element with the same UUID, is refused.
    /// @throws std::invalid_argument for a null element, an element of another model, or a UUID
    ///         the model has already.
    void add(ElementImpl* element);
    /// @brief The element with that UUID, or null; the caller takes its own reference.
    ElementImpl* findElement(const UUID& id) const;
    /// @brief The number of elements entered.
    std::size_t size() const { return fElements.size(); }

private:
    explicit Model(const UUID& id) : fID(id) {}

    UUID fID;
    std::unordered_map<UUID, ElementImpl*> fElements;
};

}  // namespace bx::zero
