// A bundle manifest text through to the metadata of each of its components, along both paths a
// real installation takes without loading the bundle's library: the component runtime's reading of
// each component's properties into the context that activation reads, and the registry's reading of
// "scr.components" back from the headers' JSON text. Whatever the text, nothing crashes, every
// failure is one the readers may raise, and the headers' JSON text reads back as an equal value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/internal/ManifestReader.hpp"
#include "cppmicroservices/LDAPFilter.h"
#include "support/TestComponentContext.hpp"
#include "foundation/Exception.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "fuzz/Check.hpp"

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;
using fuzzcheck::require;

// The registry's lookups filter the component properties with texts like this one.
const cppmicroservices::LDAPFilter& lookupFilter() {
    static const cppmicroservices::LDAPFilter filter(
        "(&(component.name=*)(|(ALMHandlerService.FileTypes=txt)(ALMHandlerService.ElementTypes=a*b)"
        "(ALMHandlerService.Extensions~=C)(ALMHandlerService.TaskTypes>=m)(ALMHandlerService.ElementResolution=true))"
        ")");
    return filter;
}

template <class T>
const T* member(const AnyMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : cppmicroservices::any_cast<T>(&it->second);
}

// One component as the component runtime registers it: the manifest's "properties" with its
// name and ID, read by activation into metadata.
void activate(const AnyMap& description, long id) {
    const auto* implementation = member<std::string>(description, "implementation-class");
    if (implementation == nullptr || implementation->empty()) return;
    const auto* name = member<std::string>(description, "name");
    std::unordered_map<std::string, Any> properties;
    auto given = description.find("properties");
    if (given != description.end() && !given->second.Empty()) {
        const auto* map = cppmicroservices::any_cast<AnyMap>(&given->second);
        if (map == nullptr) return;
        properties.insert(map->begin(), map->end());
    }
    properties["component.name"] = name ? *name : *implementation;
    properties["component.id"] = id;
    lookupFilter().Match(AnyMap(properties));
    try {
        alm::HandlerServiceMetaData metaData(std::make_shared<testsupport::TestComponentContext>(properties));
    } catch (const cppmicroservices::BadAnyCastException&) {
    } catch (const foundation::core::except::IMsgIDException&) {
    }
}

void activateAll(const Any& components) {
    long id = 1;
    if (const auto* list = cppmicroservices::any_cast<std::vector<Any>>(&components)) {
        for (const Any& entry : *list)
            if (const auto* description = cppmicroservices::any_cast<AnyMap>(&entry)) activate(*description, id++);
    } else if (const auto* map = cppmicroservices::any_cast<AnyMap>(&components)) {
        for (const auto& entry : *map)
            if (const auto* description = cppmicroservices::any_cast<AnyMap>(&entry.second))
                activate(*description, id++);
    }
}

// The registry's reading of one manifest component: its class as the ID, its properties as JSON.
void install(nlohmann::json& component) {
    try {
        if (component.is_null()) component = nlohmann::json::object();
        const std::string properties = component["properties"].dump();
        const std::string id = component["implementation-class"].get<std::string>();
        alm::HandlerServiceMetaData metaData(id, properties);
    } catch (const nlohmann::json::exception&) {
    } catch (const foundation::core::except::IMsgIDException&) {
    }
}

void installAll(const Any& components) {
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(components.Empty() ? std::string("null") : components.ToJSON());
    } catch (const nlohmann::json::exception&) {
        require(false, "the JSON text of the components does not parse");
    }
    if (list.is_array() || list.is_object()) {
        for (auto& component : list) install(component);
    } else if (!list.is_null()) {
        install(list);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Any document;
    try {
        document = cppmicroservices::detail::ParseJSON(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;  // refused as a manifest, as the installation refuses it
    }
    const auto* headers = cppmicroservices::any_cast<AnyMap>(&document);
    if (headers == nullptr) return 0;

    const std::string json = document.ToJSON();
    Any reread;
    try {
        reread = cppmicroservices::detail::ParseJSON(json);
    } catch (const std::exception&) {
        require(false, "the headers' JSON text does not read back");
    }
    // Compared as JSON values: a whole-valued double is written as a JSON integer.
    require(nlohmann::json::parse(reread.ToJSON()) == nlohmann::json::parse(json),
            "the headers' JSON text reads back as another value");
    document.ToStringNoExcept();

    const Any components = headers->AtCompoundKey("scr.components", Any());
    activateAll(components);
    installAll(components);
    return 0;
}
