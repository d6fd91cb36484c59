#include "cppmicroservices/BundleLoader.hpp"

#include <dlfcn.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "cppmicroservices/Constants.h"
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "cppmicroservices/zq/BundleFormat.hpp"
#include "cppmicroservices/zq/ElfCheck.hpp"

namespace cppmicroservices::detail {
namespace {

Any toAny(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            AnyMap map(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
            for (const auto& [key, member] : value.items()) map[key] = toAny(member);
            return map;
        }
        case nlohmann::json::value_t::array: {
            std::vector<Any> list;
            for (const auto& element : value) list.push_back(toAny(element));
            return list;
        }
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer: {
            const auto number = value.get<long long>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return static_cast<int>(number);
            return number;
        }
        case nlohmann::json::value_t::number_unsigned: {
            const auto number = value.get<unsigned long long>();
            if (number <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return static_cast<int>(number);
            return number;
        }
        case nlohmann::json::value_t::number_float:
            return value.get<double>();
        default:
            return Any();
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Bundle manifest '" + path + "' cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

AnyMap readManifest(const std::string& path) {
    Any document;
    try {
        document = ParseJSON(readFile(path));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("Bundle manifest '" + path + "' is not valid JSON: " + e.what());
    }
    if (document.Type() != typeid(AnyMap)) throw std::runtime_error("Bundle manifest '" + path + "' is not an object");
    return any_cast<AnyMap>(document);
}

[[noreturn]] void refuseLibrary(const std::string& location, const std::string& reason) {
    throw std::runtime_error("Bundle library '" + location + "' cannot be loaded: " + reason);
}

// Loads the library for the process's lifetime: objects that its code made may outlive the bundle.
// Its headers are checked first, since the dynamic loader maps whatever they describe.
std::shared_ptr<zq::ComponentRegistry> loadLibrary(const std::string& location) {
    if (auto problem = zq::ElfLibraryProblem(location)) refuseLibrary(location, *problem);
    void* handle = dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        refuseLibrary(location, reason ? reason : "unknown");
    }
    auto classes = std::make_shared<zq::ComponentRegistry>();
    using RegisterFunction = void (*)(zq::ComponentRegistry&);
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

Any ParseJSON(const std::string& text) { return toAny(nlohmann::json::parse(text)); }

LoadedBundle LoadBundle(const std::string& location, const AnyMap& manifest) {
    const std::string manifestPath = zq::ManifestPathOf(location);
    LoadedBundle bundle;
    bundle.headers = manifest.empty() ? readManifest(manifestPath) : manifest;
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
