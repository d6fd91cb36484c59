#pragma once
/// @file
/// @brief Object arrays of script objects, as the class-binding kit builds and reads them.
#include <cstddef>

#include "foundation/Export.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/InternedName.hpp"
#include "qv/Array.hpp"

namespace pelk {

/// @brief Element i of an object array; null for another value, an index past the end or an unset
/// element.
HOST_EXPORT COSInterfacePtr omGetArrayElement(const qvArray* array, std::size_t index);
/// @brief The same for the array a constructor is filling.
HOST_EXPORT COSInterfacePtr cosiGetArrayElement(const qvArray* underConstruction, std::size_t index);
/// @brief A rows-by-cols object array of the class, its elements unset.
HOST_EXPORT qvArray* omCreatePELKMatrix(std::size_t rows, std::size_t cols, InternedName className);
/// @brief The 0-by-0 object array of the class.
HOST_EXPORT qvArray* omCreatePELKEmpty(InternedName className);
/// @brief Sets element i of an object array; the array shares the script object.
HOST_EXPORT void omSetArrayElement(qvArray* array, std::size_t index, COSInterfacePtr element);
/// @brief Settles the class of an array filled with objects: the class they all share, when they
/// share one; otherwise the array keeps the class it was made with.
HOST_EXPORT void omSetClassOfHeterogeneousArray(qvArray* array);

}  // namespace pelk
