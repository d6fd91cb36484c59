/*
 * Turns a library path into a LoadedBundle. The headers are settled first, from the caller's
 * manifest or the file, then the symbolic name is checked, and only then is the library mapped and
 * asked for its component classes. Failures are thrown, so the caller gets a complete bundle or
 * none.
 */
#include "cppmicroservices/BundleLoader.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include "cppmicroservices/Constants.h"
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "cppmicroservices/zq/BundleFormat.hpp"
#include "cppmicroservices/zq/ElfCheck.hpp"
#include "cppmicroservices/zq/ManifestReader.hpp"

namespace cppmicroservices::detail {
namespace {

[[noreturn]] void refuseLibrary(const std::string& location, const std::string& reason) {
    throw std::runtime_error("Bundle library '" + location + "' cannot be loaded: " + reason);
}

// Loads the library for the process's lifetime: objects that its code made may outlive the bundle.
// Its headers are checked first, since the dynamic loader maps whatever they describe.
std::shared_ptr<zq::ComponentRegistry> loadLibrary(const std::string& location) {
    if (auto problem = zq::ElfLibraryProblem(location)) refuseLibrary(location, *problem);
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails this call
    // and not some later one; RTLD_LOCAL keeps its symbols from being used by libraries loaded
    // after it.
    void* handle = dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        refuseLibrary(location, reason ? reason : "unknown");
    }
    auto classes = std::make_shared<zq::ComponentRegistry>();
    using RegisterFunction = void (*)(zq::ComponentRegistry&);
    // A library without this symbol is accepted, with a registry to which nothing was added.
    if (auto registerClasses = reinterpret_cast<RegisterFunction>(dlsym(handle, ZQ_BUNDLE_COMPONENTS_SYMBOL))) {
        const std::string failed = "Bundle library '" + location + "' failed to register its components: ";
        try {
            registerClasses(*classes);
        } catch (const std::exception& e) {
            throw std::runtime_error(failed + e.what());
        } catch (...) {
            throw std::runtime_error(failed + "unknown exception");
        }
    }
    return classes;
}

}  // namespace

LoadedBundle LoadBundle(const std::string& location, const AnyMap& manifest) {
    const std::string manifestPath = zq::ManifestPathOf(location);
    LoadedBundle bundle;
    bundle.headers = manifest.empty() ? zq::ReadManifest(manifestPath) : manifest;
    auto name = bundle.headers.find(Constants::BUNDLE_SYMBOLICNAME);
    // The pointer form of any_cast gives nullptr for another type, so a missing, non-text or empty
    // name ends in the same error.
    const auto* symbolicName = name == bundle.headers.end() ? nullptr : any_cast<std::string>(&name->second);
    if (symbolicName == nullptr || symbolicName->empty())
        throw std::runtime_error("Bundle manifest '" + manifestPath + "' has no text \"" +
                                 Constants::BUNDLE_SYMBOLICNAME + "\"");
    bundle.symbolicName = *symbolicName;
    // Comes last because dlopen runs the library's initialisers and nothing here unloads it again.
    bundle.classes = loadLibrary(location);
    return bundle;
}

}  // namespace cppmicroservices::detail
