#pragma once
// A handle to a model element of any class.
#include "foundation/Export.hpp"
#include "model/Handle.hpp"

namespace bx::zero {

class HOST_EXPORT ModelElement : public Handle<ModelElement, ElementImpl> {
public:
    using Handle::Handle;
    // "bx.zero.ModelElement", the generic class of every element.
    static const MetaClass& metaClass();
};

}  // namespace bx::zero
