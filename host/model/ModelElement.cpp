/*
 * Holds the generic metaclass, made once on the first call.
 */
#include "model/ModelElement.hpp"

namespace bx::zero {

const MetaClass& ModelElement::metaClass() {
    static const MetaClass instance("bx.zero.ModelElement");
    return instance;
}

}  // namespace bx::zero
