#pragma once
/// @file
/// @brief The host's strong references to shared native objects that scripts hold: one per handing
/// of an object to a script, dropped when the script object is released.
///
/// They may be used from any thread.
#include <cstddef>
#include <memory>

#include "foundation/Export.hpp"
#include "pelk/StdShareable.hpp"

namespace pelk::factory::full {

/// @brief Takes one more strong reference to the object; an empty pointer takes none.
HOST_EXPORT void acquireReference(const std::shared_ptr<StdShareable>& object);
/// @brief Drops one reference that the host holds (the last one may destroy the object); an
/// object without one is left alone.
HOST_EXPORT void releaseReference(const StdShareable* object);
/// @brief The number of references the host holds to the object.
HOST_EXPORT std::size_t referenceCount(const StdShareable* object);

}  // namespace pelk::factory::full
