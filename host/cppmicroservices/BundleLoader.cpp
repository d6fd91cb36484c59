/*
 * Reads a bundle's headers, loads its shared library and finds symbols in it. A library that
 * cannot be loaded or a manifest without a symbolic name raises std::runtime_error, while a
 * missing symbol is a null result for the caller to judge.
 */
#include "cppmicroservices/internal/BundleLoader.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include "cppmicroservices/Constants.h"
#include "cppmicroservices/internal/BundleFormat.hpp"
#include "cppmicroservices/internal/ManifestReader.hpp"

namespace cppmicroservices::detail {
// Loaded for the process's lifetime: objects that its code made may outlive the bundle.
void* LoadLibrary(const std::string& location) {
    // RTLD_NOW makes an unresolved function fail here rather than at its first call. RTLD_LOCAL
    // keeps the symbols out of the lookup for libraries loaded later.
    void* handle = dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Kept in a variable because dlerror clears the error it reports.
        const char* reason = dlerror();
        throw std::runtime_error("Bundle library '" + location + "' cannot be loaded: " + (reason ? reason : "unknown"));
    }
    return handle;
}

BundleHeaders ReadBundle(const std::string& location, const AnyMap& manifest) {
    const std::string manifestPath = zq::ManifestPathOf(location);
    BundleHeaders bundle;
    // A manifest passed in replaces the file completely; the two are not merged.
    bundle.headers = manifest.empty() ? zq::ReadManifest(manifestPath) : manifest;
    auto name = bundle.headers.find(Constants::BUNDLE_SYMBOLICNAME);
    // The pointer cast gives null for a value of another type, so absent, non-text and empty names
    // meet in one error.
    const auto* symbolicName = name == bundle.headers.end() ? nullptr : any_cast<std::string>(&name->second);
    if (symbolicName == nullptr || symbolicName->empty())
        throw std::runtime_error("Bundle manifest '" + manifestPath + "' has no text \"" +
                                 Constants::BUNDLE_SYMBOLICNAME + "\"");
    bundle.symbolicName = *symbolicName;
    return bundle;
}

void* FindSymbol(void* library, const std::string& name) {
    // On Linux dlsym takes a null handle as a search through the whole process, which could find
    // another library's symbol.
    return library == nullptr ? nullptr : dlsym(library, name.c_str());
}

}  // namespace cppmicroservices::detail
