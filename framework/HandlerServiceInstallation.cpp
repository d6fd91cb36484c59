// The one-time installation of the service bundles: install and start the bundles of the service
// folder, read each manifest component into service metadata, and build the lookup maps from it.
#include <functional>
#include <mutex>

#include <nlohmann/json.hpp>

#include <cppmicroservices/Any.h>
#include <cppmicroservices/AnyMap.h>
#include <cppmicroservices/Bundle.h>

#include "foundation/Path.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/internal/LogLines.hpp"

namespace alm {
namespace {

const char* const kInstallFunction = "alm::HandlerServiceManager::installServices()::<lambda()>";

// Spent once an installation has returned; a failed one leaves it unset, so the next get() retries.
std::once_flag installOnceFlag;

// The components of a manifest's component list: an array's elements, an object's member values
// (in key order), nothing for null, and any other value as the one component.
void forEachComponent(nlohmann::json& list, const std::function<void(nlohmann::json&)>& visit) {
    if (list.is_null()) return;
    if (list.is_array() || list.is_object()) {
        for (auto& component : list) visit(component);
        return;
    }
    visit(list);
}

}  // namespace

void HandlerServiceManager::installServices() {
    auto installServiceBundles = [this]() { this->installServiceBundles(); };
    std::call_once(installOnceFlag, installServiceBundles);
}

void HandlerServiceManager::installServiceBundles() {
    if (UNIT_TESTING_MODE.load()) return;

    fl::filesystem::upath folder;
    folder /= u"bin";
    folder /= u"plurnix";
    folder /= u"alm_services";
    logger.log(utils::kDebug, kInstallFunction, logLines::kInstallingBundles, "Installing bundles from {0}.",
               folder.generic_string());

    const auto bundles = foundation::cppmicroservices::installAndStart(folder);
    logger.log(utils::kDebug, kInstallFunction, logLines::kParsingBundles, "Parsing {0} handler service bundles.",
               bundles.size());

    for (const auto& bundle : bundles) {
        const cppmicroservices::Any components = bundle.GetHeaders().AtCompoundKey("scr.components");
        auto list = nlohmann::json::parse(components.Empty() ? std::string("null") : components.ToJSON());
        forEachComponent(list, [this](nlohmann::json& component) {
            try {
                if (component.is_null()) component = nlohmann::json::object();
                const std::string properties = component["properties"].dump();
                const std::string id = component["implementation-class"].get<std::string>();
                HandlerServiceMetaData metaData(id, properties);
                installedMetaData.insert_or_assign(metaData.getID(), metaData);
            } catch (...) {
                // The component is skipped; the others of the bundle are still read.
                logger.log(utils::kError, "", logLines::kMetaDataError, "Error when loading meta data of handler.");
            }
        });
    }
    indexInstalledKeys();
    resetCache();
}

}  // namespace alm
