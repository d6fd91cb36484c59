#pragma once
// The host's strong references to shared native objects that scripts hold: one per handing of an
// object to a script, dropped when the script object is released.
#include <cstddef>
#include <memory>

#include "foundation/Export.hpp"
#include "pelk/StdShareable.hpp"

namespace pelk::factory::full {

HOST_EXPORT void acquireReference(const std::shared_ptr<StdShareable>& object);
// Drops one reference that the host holds; an object without one is left alone.
HOST_EXPORT void releaseReference(const StdShareable* object);
// The number of references the host holds to the object.
HOST_EXPORT std::size_t referenceCount(const StdShareable* object);

}  // namespace pelk::factory::full
