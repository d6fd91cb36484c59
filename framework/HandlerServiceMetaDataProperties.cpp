// The two readers of component properties: from the context of an activated component, and from
// the JSON text of a manifest component's "properties".
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"
#include "framework/HandlerServiceMetaData.hpp"

namespace alm {
namespace {

const char* const kComponentName = "component.name";
const char* const kFileTypes = "ALMHandlerService.FileTypes";
const char* const kElementTypes = "ALMHandlerService.ElementTypes";
const char* const kExtensions = "ALMHandlerService.Extensions";
const char* const kTaskTypes = "ALMHandlerService.TaskTypes";
const char* const kElementResolution = "ALMHandlerService.ElementResolution";

using Properties = std::unordered_map<std::string, cppmicroservices::Any>;

// A list property: a std::vector of Any, each element a std::string; absent gives none.
std::vector<std::string> contextList(const Properties& properties, const char* key) {
    std::vector<std::string> entries;
    auto it = properties.find(key);
    if (it == properties.end()) return entries;
    const std::vector<cppmicroservices::Any> values =
        cppmicroservices::ref_any_cast<std::vector<cppmicroservices::Any>>(it->second);
    for (const auto& value : values) entries.push_back(cppmicroservices::any_cast<std::string>(value));
    return entries;
}

// A list member: an array's elements, an object's member values in key order, or a single value;
// null gives none. Every value must be a JSON string.
std::vector<std::string> jsonList(nlohmann::json& document, const char* key) {
    nlohmann::json& member = document[key];
    std::vector<std::string> entries;
    if (member.is_null()) return entries;
    if (member.is_array() || member.is_object()) {
        for (const auto& value : member) entries.push_back(value.get<std::string>());
    } else {
        entries.push_back(member.get<std::string>());
    }
    return entries;
}

}  // namespace

HandlerServiceMetaData::HandlerServiceMetaData(
    const std::shared_ptr<cppmicroservices::service::component::ComponentContext>& context) {
    if (!context) throw std::invalid_argument("HandlerServiceMetaData: the component context is empty");
    const Properties properties = context->GetProperties();

    // Every property is read and cast before any setter runs.
    auto name = properties.find(kComponentName);
    const std::string id =
        name == properties.end() ? std::string() : cppmicroservices::any_cast<std::string>(name->second);
    const auto fileTypes = contextList(properties, kFileTypes);
    const auto elementTypes = contextList(properties, kElementTypes);
    const auto extensions = contextList(properties, kExtensions);
    const auto taskTypes = contextList(properties, kTaskTypes);
    auto flag = properties.find(kElementResolution);
    const bool elementResolution = flag != properties.end() && cppmicroservices::any_cast<bool>(flag->second);

    setID(id);
    setElementTypes(elementTypes);
    setExtensions(extensions);
    setFileTypes(fileTypes);
    setTaskTypes(taskTypes);
    setElementResolution(elementResolution);
}

HandlerServiceMetaData::HandlerServiceMetaData(const std::string& id, const std::string& propertiesJson) {
    nlohmann::json document = nlohmann::json::parse(propertiesJson);
    setID(id);
    setFileTypes(jsonList(document, kFileTypes));
    setElementTypes(jsonList(document, kElementTypes));
    setExtensions(jsonList(document, kExtensions));
    setTaskTypes(jsonList(document, kTaskTypes));
    setElementResolution(document.value(kElementResolution, false));
}

}  // namespace alm
