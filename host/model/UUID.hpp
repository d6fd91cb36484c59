#pragma once
#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_hash.hpp>

#include "foundation/Export.hpp"

namespace bx::zero {

/// @brief Identifiers of model elements and models.
using UUID = boost::uuids::uuid;

/// @brief A new random (version-4) identifier for an element.
HOST_EXPORT UUID newUUID();

}  // namespace bx::zero
