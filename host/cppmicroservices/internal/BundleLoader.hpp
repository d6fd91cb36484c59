#pragma once
// Reads a bundle from disk (see BundleFormat.hpp): its manifest and its shared library. Internal
// to the stand-in.
#include <string>

#include "cppmicroservices/AnyMap.h"

namespace cppmicroservices::detail {

struct BundleHeaders {
    AnyMap headers{AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS};
    std::string symbolicName;
};

// The bundle's headers and name, from the manifest given, or from the manifest file when that is
// empty (see zq::ReadManifest); its library is not loaded yet. std::runtime_error naming the
// manifest when it is missing or unusable.
BundleHeaders ReadBundle(const std::string& location, const AnyMap& manifest);

// Loads the bundle's library; std::runtime_error naming the file when it cannot be loaded.
void* LoadLibrary(const std::string& location);

// The address of a symbol that the library exports; nullptr when it exports none of that name.
void* FindSymbol(void* library, const std::string& name);

}  // namespace cppmicroservices::detail
