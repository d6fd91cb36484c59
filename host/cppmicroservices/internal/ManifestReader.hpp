#pragma once
// Reads bundle manifests (see BundleFormat.hpp) into headers. A manifest comes from outside the
// process: its size and the depth of its nesting are bounded before anything is built from it.
#include <cstddef>
#include <string>

#include "cppmicroservices/AnyMap.h"
#include "foundation/Export.hpp"

namespace cppmicroservices::zq {

// Far beyond any real manifest (a few KB, a few levels), these keep a hostile one from exhausting
// the stack or the memory of the process.
inline constexpr std::size_t kMaxManifestDepth = 256;
inline constexpr std::size_t kMaxManifestSize = std::size_t{4} * 1024 * 1024;

// The headers of a manifest text: a JSON object read as ParseJSON reads it. std::runtime_error
// naming the manifest and the cause when the text is not valid JSON, nests arrays and objects
// deeper than kMaxManifestDepth, or is not an object.
HOST_EXPORT AnyMap ReadManifestText(const std::string& text, const std::string& path);

// Reads a manifest file of at most kMaxManifestSize bytes, then its headers as ReadManifestText.
// std::runtime_error naming the file when it cannot be read or is larger.
HOST_EXPORT AnyMap ReadManifest(const std::string& path);

}  // namespace cppmicroservices::zq

namespace cppmicroservices::detail {

// Parses a JSON text into Any values, building each value once: objects become AnyMap (keys
// without regard to case), arrays std::vector<Any>, integers int (or long long, or unsigned long
// long, when larger), other numbers double, null an empty Any. std::runtime_error when the text is
// not valid JSON or nests arrays and objects deeper than zq::kMaxManifestDepth.
HOST_EXPORT Any ParseJSON(const std::string& text);

}  // namespace cppmicroservices::detail
