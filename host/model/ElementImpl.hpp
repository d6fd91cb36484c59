#pragma once
#include <atomic>
#include <memory>

#include "foundation/Export.hpp"
#include "model/MetaClass.hpp"
#include "model/UUID.hpp"

namespace bx::zero {

class Model;

/// @brief The base of every model element: a UUID, the model it belongs to and an intrusive
/// reference count.
///
/// Elements are shared through handles (model/Handle.hpp); the last reference deletes.
class HOST_EXPORT ElementImpl {
public:
    virtual ~ElementImpl();
    ElementImpl(const ElementImpl&) = delete;
    ElementImpl& operator=(const ElementImpl&) = delete;

    /// @brief Takes one reference.
    void addRef() noexcept;
    /// @brief Deletes the element when the last reference goes.
    void removeRef() noexcept;
    /// @brief The number of references held now.
    int getRefCount() const noexcept { return fRefCount.load(); }

    /// @brief The element's identifier, unique in its model.
    const UUID& getUUID() const noexcept { return fID; }
    /// @brief The model the element was made in; null once that model is gone.
    std::shared_ptr<Model> getModel() const { return fModel.lock(); }

    /// @brief The element's own class; "bx.zero.ModelElement" unless a subclass says otherwise.
    virtual const MetaClass& metaClass() const;

protected:
    /// @brief The element starts without references; its maker enters it in the model
    /// (Model::add).
    /// @throws std::invalid_argument for an empty model pointer.
    ElementImpl(const std::shared_ptr<Model>& model, const UUID& id);

private:
    std::atomic<int> fRefCount{0};
    UUID fID;
    std::weak_ptr<Model> fModel;
};

}  // namespace bx::zero
