#pragma once
// The bundle format of this stand-in: a shared library "name.so" with its manifest, the JSON
// object "name.manifest.json" beside it. The manifest's members are the bundle's headers; it
// needs "bundle.symbolic_name", and its "scr" header describes the bundle's components.
#include <string>

#include "foundation/Export.hpp"

namespace cppmicroservices::zq {

// The manifest file of a bundle library.
HOST_EXPORT std::string ManifestPathOf(const std::string& library);

}  // namespace cppmicroservices::zq
