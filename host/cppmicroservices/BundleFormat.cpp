/*
 * Finds the manifest that lies beside a library by exchanging the ending: "x/foo.so" gives
 * "x/foo.manifest.json", and "x/foo" gives the same.
 */
#include "cppmicroservices/internal/BundleFormat.hpp"

namespace cppmicroservices::zq {
namespace {

const std::string kLibrarySuffix = ".so";
const std::string kManifestSuffix = ".manifest.json";

}  // namespace

std::string ManifestPathOf(const std::string& library) {
    // The size test comes first because the subtraction would wrap around for a shorter name.
    const bool hasSuffix =
        library.size() > kLibrarySuffix.size() &&
        library.compare(library.size() - kLibrarySuffix.size(), kLibrarySuffix.size(), kLibrarySuffix) == 0;
    return (hasSuffix ? library.substr(0, library.size() - kLibrarySuffix.size()) : library) + kManifestSuffix;
}

}  // namespace cppmicroservices::zq
