#include "foundation/cppmicroservices/FrameworkAccess.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "alm_utils/Logger.hpp"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/FrameworkFactory.h"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/DeclarativeServices.hpp"
#include "foundation/cppmicroservices/ElfCheck.hpp"
#include "foundation/cppmicroservices/LoadProbe.hpp"

namespace foundation::cppmicroservices {
namespace {

struct State {
    std::mutex mutex;
    bool enabled = true;
    fl::filesystem::upath root;
    std::chrono::milliseconds loadTimeLimit{30000};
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

const char* const kInstallFunction = "foundation::cppmicroservices::installAndStart";

void logNotInstalled(int line, const std::string& library, const std::string& reason) {
    logger().log(alm::utils::kError, kInstallFunction, line, "Bundle {0} was not installed: {1}", library, reason);
}

std::string cannotBeLoaded(const std::string& library, const std::string& reason) {
    return "Bundle library '" + library + "' cannot be loaded: " + reason;
}

// The check of a library before the framework sees it. The dynamic loader maps whatever the file's
// headers describe, and runs the library's global constructors in the loading process; either
// framework loads the library, so its file is checked and its load tried in the helper process, and
// the file must not have changed from before the check to the end of the trial.
class LibraryTrial {
public:
    // Checks the file and hands the library to the helper.
    LibraryTrial(LoadProbe& probe, std::string path) : fPath(std::move(path)), fIdentity(fileIdentity(fPath)) {
        fProblem = ElfLibraryProblem(fPath);
        if (!fProblem) fProblem = probe.begin(fPath);
    }
    // Why the library must not be loaded, or nothing; called once, after the construction.
    std::optional<std::string> finish(LoadProbe& probe) {
        if (fProblem) return fProblem;
        auto problem = probe.wait();
        if (!problem && fileIdentity(fPath) != fIdentity) problem = "it changed while it was being checked";
        return problem;
    }

private:
    std::string fPath;
    std::optional<FileIdentity> fIdentity;
    std::optional<std::string> fProblem;  // from the check, or from handing the library over
};

// A "*.so" entry of the folder, and why it cannot be a bundle library when it cannot.
struct LibraryEntry {
    std::string path;
    // Empty when the entry may be tried as a bundle; otherwise the reason that goes into the log.
    std::string problem;
};

// Each entry is looked at on its own: one whose status cannot be read (a link loop, a dangling
// link, no permission) is reported, not fatal to the rest. Only a folder that cannot be listed throws.
std::vector<LibraryEntry> bundleLibraries(const std::filesystem::path& folder) {
    std::vector<LibraryEntry> libraries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Only the last extension counts, so "libx.so" is taken and "libx.so.1" is passed over.
        if (entry.path().extension() != ".so") continue;
        std::error_code error;
        // Links are followed, so a link to a regular file is accepted. The error_code form reports
        // an unreadable entry without throwing, which lets the loop go on.
        const auto status = std::filesystem::status(entry.path(), error);
        std::string problem;
        if (error)
            problem = "its file status cannot be read: " + error.message();
        else if (!std::filesystem::is_regular_file(status))
            problem = "it is not a regular file";
        libraries.push_back({entry.path().string(), std::move(problem)});
    }
    // A directory iterator gives entries in no specified order; sorting makes the installation
    // order repeatable.
    std::sort(libraries.begin(), libraries.end(),
              [](const LibraryEntry& a, const LibraryEntry& b) { return a.path < b.path; });
    return libraries;
}

// Warns when the folder is not a usable folder; gives whether it is one.
bool isBundleFolder(const std::filesystem::path& directory) {
    std::error_code error;
    const auto status = std::filesystem::status(directory, error);
    if (std::filesystem::is_directory(status)) return true;
    // Tested before the error code, because a missing path may set that too and would then be
    // reported as unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        logger().log(alm::utils::kWarn, kInstallFunction, __LINE__, "Bundle folder {0} does not exist.",
                     directory.string());
    else if (error)
        logger().log(alm::utils::kWarn, kInstallFunction, __LINE__, "Bundle folder {0} cannot be read: {1}.",
                     directory.string(), error.message());
    else
        logger().log(alm::utils::kWarn, kInstallFunction, __LINE__, "Bundle folder {0} is not a folder.",
                     directory.string());
    return false;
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
        startDeclarativeServices(*framework);
        s.framework = framework;
    }
    return s.framework;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the host's signature takes the path by value
std::vector<::cppmicroservices::Bundle> installAndStart(fl::filesystem::upath folder) {
    auto framework = getFramework();
    if (!framework) return {};
    const auto path = getInstallationRoot() / folder;
    const std::filesystem::path directory(fl::i18n::to_string(path.generic_string()));
    if (!isBundleFolder(directory)) return {};
    std::vector<::cppmicroservices::Bundle> bundles;
    auto context = framework->GetBundleContext();
    // A library the framework has installed already is loaded, or will be from that file: the
    // framework answers its bundle again, without a new check.
    std::set<std::string> installed;
    for (const auto& bundle : context.GetBundles()) installed.insert(bundle.GetLocation());
    const auto libraries = bundleLibraries(directory);
    std::vector<std::size_t> toTry;  // the libraries to check and try, by index
    for (std::size_t i = 0; i < libraries.size(); ++i)
        if (libraries[i].problem.empty() && installed.count(libraries[i].path) == 0) toTry.push_back(i);
    LoadProbe probe(loadProbeProgram(), getBundleLoadTimeLimit());
    // The trial of the next library runs in the helper while the framework installs the one before.
    std::optional<LibraryTrial> trial;
    std::size_t tried = 0;
    if (!toTry.empty()) trial.emplace(probe, libraries[toTry[0]].path);
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        const auto& library = libraries[i];
        if (!library.problem.empty()) {
            logNotInstalled(__LINE__, library.path, library.problem);
            continue;
        }
        if (tried < toTry.size() && toTry[tried] == i) {
            const auto problem = trial->finish(probe);
            if (++tried < toTry.size()) trial.emplace(probe, libraries[toTry[tried]].path);
            if (problem) {
                logNotInstalled(__LINE__, library.path, cannotBeLoaded(library.path, *problem));
                continue;
            }
        }
        try {
            for (auto& bundle : context.InstallBundles(library.path)) {
                bundle.Start();
                bundles.push_back(bundle);
            }
        } catch (const std::exception& e) {
            logNotInstalled(__LINE__, library.path, e.what());
        } catch (...) {
            logNotInstalled(__LINE__, library.path, "unknown exception");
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
    // Setting an empty root therefore brings back the working directory, which is read anew on
    // each call.
    if (!s.root.empty()) return s.root;
    return fl::i18n::to_ustring(std::filesystem::current_path().string());
}

void setBundleLoadTimeLimit(std::chrono::milliseconds limit) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loadTimeLimit = limit;
}

std::chrono::milliseconds getBundleLoadTimeLimit() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.loadTimeLimit;
}

void setFrameworkEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.enabled = enabled;
}

}  // namespace foundation::cppmicroservices
