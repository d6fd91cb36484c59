#include "foundation/cppmicroservices/FrameworkAccess.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "alm_utils/Logger.hpp"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/FrameworkFactory.h"
#include "foundation/I18n.hpp"

namespace foundation::cppmicroservices {
namespace {

struct State {
    std::mutex mutex;
    bool enabled = true;
    fl::filesystem::upath root;
    std::shared_ptr<::cppmicroservices::Framework> framework;
};

// Never destroyed: services handed out from the framework may be released by other statics at exit.
State& state() {
    static State* instance = new State();
    return *instance;
}

const alm::utils::Logger& logger() {
    static const alm::utils::Logger instance("FrameworkAccess", false);
    return instance;
}

std::vector<std::string> bundleLibraries(const std::filesystem::path& folder) {
    std::vector<std::string> libraries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".so") libraries.push_back(entry.path().string());
    }
    std::sort(libraries.begin(), libraries.end());
    return libraries;
}

}  // namespace

std::shared_ptr<::cppmicroservices::Framework> getFramework() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return nullptr;
    if (!s.framework) {
        auto framework =
            std::make_shared<::cppmicroservices::Framework>(::cppmicroservices::FrameworkFactory().NewFramework());
        framework->Init();
        framework->Start();
        s.framework = framework;
    }
    return s.framework;
}

std::vector<::cppmicroservices::Bundle> installAndStart(fl::filesystem::upath folder) {
    auto framework = getFramework();
    if (!framework) return {};
    const auto path = getInstallationRoot() / folder;
    const std::filesystem::path directory(fl::i18n::to_string(path.generic_string()));
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        logger().log(alm::utils::kWarn, "foundation::cppmicroservices::installAndStart", __LINE__,
                     "Bundle folder {0} does not exist.", directory.string());
        return {};
    }
    std::vector<::cppmicroservices::Bundle> bundles;
    auto context = framework->GetBundleContext();
    for (const auto& library : bundleLibraries(directory)) {
        try {
            for (auto& bundle : context.InstallBundles(library)) {
                bundle.Start();
                bundles.push_back(bundle);
            }
        } catch (const std::exception& e) {
            logger().log(alm::utils::kError, "foundation::cppmicroservices::installAndStart", __LINE__,
                         "Bundle {0} was not installed: {1}", library, std::string(e.what()));
        }
    }
    return bundles;
}

void setInstallationRoot(const fl::filesystem::upath& root) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.root = root;
}

fl::filesystem::upath getInstallationRoot() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.root.empty()) return s.root;
    return fl::i18n::to_ustring(std::filesystem::current_path().string());
}

void setFrameworkEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.enabled = enabled;
}

}  // namespace foundation::cppmicroservices
