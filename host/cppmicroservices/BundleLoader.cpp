#include "cppmicroservices/BundleLoader.hpp"

#include <dlfcn.h>

#include <stdexcept>

#include "cppmicroservices/Constants.h"
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "cppmicroservices/zq/BundleFormat.hpp"
#include "cppmicroservices/zq/ManifestReader.hpp"

namespace cppmicroservices::detail {
namespace {

// Loads the library for the process's lifetime: objects that its code made may outlive the bundle.
std::shared_ptr<zq::ComponentRegistry> loadLibrary(const std::string& location) {
    void* handle = dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw std::runtime_error("Bundle library '" + location +
                                 "' cannot be loaded: " + (reason ? reason : "unknown"));
    }
    auto classes = std::make_shared<zq::ComponentRegistry>();
    using RegisterFunction = void (*)(zq::ComponentRegistry&);
    if (auto registerClasses = reinterpret_cast<RegisterFunction>(dlsym(handle, ZQ_BUNDLE_COMPONENTS_SYMBOL))) {
        try {
            registerClasses(*classes);
        } catch (const std::exception& e) {
            throw std::runtime_error("Bundle library '" + location +
                                     "' failed to register its components: " + e.what());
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
    const auto* symbolicName = name == bundle.headers.end() ? nullptr : any_cast<std::string>(&name->second);
    if (symbolicName == nullptr || symbolicName->empty())
        throw std::runtime_error("Bundle manifest '" + manifestPath + "' has no text \"" +
                                 Constants::BUNDLE_SYMBOLICNAME + "\"");
    bundle.symbolicName = *symbolicName;
    bundle.classes = loadLibrary(location);
    return bundle;
}

}  // namespace cppmicroservices::detail
