#pragma once
// An item of the artifact library: a model element with a type name and a display label.
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace alm {

class HOST_EXPORT ItemImpl : public bx::zero::ElementImpl {
public:
    ~ItemImpl() override;

    const std::string& getType() const { return fType; }
    void setType(const std::string& type) { fType = type; }
    const std::u16string& getLabel() const { return fLabel; }
    void setLabel(const std::u16string& label) { fLabel = label; }

    const bx::zero::MetaClass& metaClass() const override;

protected:
    ItemImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id);

private:
    std::string fType;
    std::u16string fLabel;
};

class HOST_EXPORT Item : public bx::zero::Handle<Item, ItemImpl> {
public:
    using Handle::Handle;
    // "alm.Item"
    static const bx::zero::MetaClass& metaClass();
};

}  // namespace alm
