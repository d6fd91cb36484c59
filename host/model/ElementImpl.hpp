#pragma once
// The base of every model element: a UUID, the model it belongs to and an intrusive reference
// count. Elements are shared through handles (model/Handle.hpp); the last reference deletes.
#include <atomic>
#include <memory>

#include "foundation/Export.hpp"
#include "model/MetaClass.hpp"
#include "model/UUID.hpp"

namespace bx::zero {

class Model;

class HOST_EXPORT ElementImpl {
public:
    virtual ~ElementImpl();
    ElementImpl(const ElementImpl&) = delete;
    ElementImpl& operator=(const ElementImpl&) = delete;

    void addRef() noexcept;
    // Deletes the element when the last reference goes.
    void removeRef() noexcept;
    int getRefCount() const noexcept { return fRefCount.load(); }

    const UUID& getUUID() const noexcept { return fID; }
    // The model the element was made in; null once that model is gone.
    std::shared_ptr<Model> getModel() const { return fModel.lock(); }

    // The element's own class; "bx.zero.ModelElement" unless a subclass says otherwise.
    virtual const MetaClass& metaClass() const;

protected:
    // The element starts without references; its maker enters it in the model (Model::add).
    ElementImpl(const std::shared_ptr<Model>& model, const UUID& id);

private:
    std::atomic<int> fRefCount{0};
    UUID fID;
    std::weak_ptr<Model> fModel;
};

}  // namespace bx::zero
