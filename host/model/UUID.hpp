#pragma once
// Identifiers of model elements and models.
#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_hash.hpp>

#include "foundation/Export.hpp"

namespace bx::zero {

using UUID = boost::uuids::uuid;

// A new random (version-4) identifier for an element.
HOST_EXPORT UUID newUUID();

}  // namespace bx::zero
