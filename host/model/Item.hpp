#pragma once
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace alm {

/// @brief An item of the artifact library: a model element with a type name and a display label.
class HOST_EXPORT ItemImpl : public bx::zero::ElementImpl {
public:
    ~ItemImpl() override;

    /// @brief The type name (UTF-8); empty until set.
    const std::string& getType() const { return fType; }
    /// @brief Sets the type name as given.
    void setType(const std::string& type) { fType = type; }
    /// @brief The display label (UTF-16); empty until set.
    const std::u16string& getLabel() const { return fLabel; }
    /// @brief Sets the display label as given.
    void setLabel(const std::u16string& label) { fLabel = label; }

    const bx::zero::MetaClass& metaClass() const override;

protected:
    /// @brief An item without type and label; as ElementImpl's constructor.
    ItemImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id);

private:
    std::string fType;
    std::u16string fLabel;
};

/// @brief A handle to an item of any class.
class HOST_EXPORT Item : public bx::zero::Handle<Item, ItemImpl> {
public:
    using Handle::Handle;
    /// @brief The class of items, "alm.Item".
    static const bx::zero::MetaClass& metaClass();
};

}  // namespace alm
