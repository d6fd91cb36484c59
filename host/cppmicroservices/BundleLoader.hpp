#pragma once
// Reads a bundle from disk (see zq/BundleFormat.hpp): its manifest and its shared library, whose component classes it
// collects. Internal to the stand-in.
#include <memory>
#include <string>

#include "cppmicroservices/AnyMap.h"

namespace cppmicroservices::zq {
class ComponentRegistry;
}

namespace cppmicroservices::detail {

struct LoadedBundle {
    AnyMap headers{AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS};
    std::string symbolicName;
    std::shared_ptr<zq::ComponentRegistry> classes;
};

// Reads and parses a JSON text into Any values: objects become AnyMap (keys without regard to
// case), arrays std::vector<Any>, integers int (or long long when larger), other numbers double,
// null an empty Any.
Any ParseJSON(const std::string& text);

// Loads the library and takes the headers from the manifest given, or from the manifest file
// when that is empty. std::runtime_error naming the file that is missing or unusable.
LoadedBundle LoadBundle(const std::string& location, const AnyMap& manifest);

}  // namespace cppmicroservices::detail
