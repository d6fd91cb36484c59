#pragma once
// Reads a bundle from disk (see zq/BundleFormat.hpp): its manifest and its shared library, whose component classes it
// collects. Internal to the stand-in.
#include <memory>
#include <string>

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/zq/ManifestReader.hpp"

namespace cppmicroservices::zq {
class ComponentRegistry;
}

namespace cppmicroservices::detail {

struct LoadedBundle {
    AnyMap headers{AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS};
    std::string symbolicName;
    std::shared_ptr<zq::ComponentRegistry> classes;
};

// Loads the library and takes the headers from the manifest given, or from the manifest file
// when that is empty (see zq::ReadManifest). std::runtime_error naming the file that is missing
// or unusable.
LoadedBundle LoadBundle(const std::string& location, const AnyMap& manifest);

}  // namespace cppmicroservices::detail
