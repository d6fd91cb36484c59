#pragma once
#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace bx::zero {

/// @brief A handle to a model element of any class.
class HOST_EXPORT ModelElement : public Handle<ModelElement, ElementImpl> {
public:
    using Handle::Handle;
    /// @brief "bx.zero.ModelElement", the generic class of every element.
    static const MetaClass& metaClass();
};

}  // namespace bx::zero
