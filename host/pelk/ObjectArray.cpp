/*
 * Wraps the qv object-array calls so that callers work with script-object pointers. Reads cast the
 * stored element to COSInterface and give null when the cast fails; writes move the pointer in.
 * The step that settles an array's class relies on the same checked read.
 */
#include "pelk/ObjectArray.hpp"

#include <string>

namespace pelk {

COSInterfacePtr omGetArrayElement(const qvArray* array, std::size_t index) {
    return std::dynamic_pointer_cast<COSInterface>(qvGetObjectElement(array, index));
}

COSInterfacePtr cosiGetArrayElement(const qvArray* underConstruction, std::size_t index) {
    return omGetArrayElement(underConstruction, index);
}

qvArray* omCreatePELKMatrix(std::size_t rows, std::size_t cols, InternedName className) {
    return qvCreateObjectMatrix(rows, cols, className.c_str());
}

qvArray* omCreatePELKEmpty(InternedName className) { return qvCreateObjectMatrix(0, 0, className.c_str()); }

void omSetArrayElement(qvArray* array, std::size_t index, COSInterfacePtr element) {
    qvSetObjectElement(array, index, std::move(element));
}

// The class name changes only after the whole array has passed: elements of classes A, A, A set A,
// while A, B or an unset slot returns early with the name untouched.
void omSetClassOfHeterogeneousArray(qvArray* array) {
    const std::size_t n = qvGetNumberOfElements(array);
    if (n == 0) return;
    COSInterfacePtr first = omGetArrayElement(array, 0);
    if (!first) return;
    for (std::size_t i = 1; i < n; ++i) {
        COSInterfacePtr element = omGetArrayElement(array, i);
        if (!element || element->getClassName() != first->getClassName()) return;
    }
    qvSetObjectClassName(array, first->getClassName().c_str());
}

}  // namespace pelk
