/*
 * Makes loadable bundles on disk by copying a prebuilt library under a new name and giving the
 * copy a generated JSON manifest. Both public methods go through add, which differs between them
 * only in the source library and the prefixes. The build decides where the manifest ends up:
 * embedded in the copy by an external tool, or in a file whose path is derived from the library's.
 */
#include "BenchRoot.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "BenchNames.hpp"
#ifdef BENCH_RESOURCE_COMPILER
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;
#else
#include "cppmicroservices/internal/BundleFormat.hpp"
#endif

namespace bench {
namespace {

#ifdef BENCH_RESOURCE_COMPILER
// Appends the manifest to the library with the real framework's resource compiler, as the bundle
// "name": the framework reads the last resources of a library.
void embedManifest(const std::string& library, const std::string& name, const std::filesystem::path& manifest) {
    // argv takes writable char pointers, so the arguments are local strings that stay alive until
    // the child is started.
    std::string tool = BENCH_RESOURCE_COMPILER, nameFlag = "-n", bundle = name, manifestFlag = "-m",
                manifestFile = manifest.string(), libraryFlag = "-b", libraryFile = library;
    char* argv[] = {tool.data(),         nameFlag.data(),   bundle.data(),      manifestFlag.data(),
                    manifestFile.data(), libraryFlag.data(), libraryFile.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start " + tool);
    int status = 0;
    // A signal may interrupt the wait, which is then repeated. Any other failure must throw,
    // because the initial status 0 would read as a successful exit.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost " + tool);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(tool + " could not embed the manifest of " + name);
}
#endif

const char* const kServiceFolder = "bin/plurnix/alm_services";

// For k = 8 and the prefixes "s" and "t" the extensions are "e8", "s1" and "t1", since 8 % 7 = 1.
nlohmann::json component(int k, const std::vector<std::string>& prefixes) {
    nlohmann::json extensions = {extension(k)};
    for (const auto& prefix : prefixes) extensions.push_back(sharedExtension(prefix, k));
    // The JSON library turns a braced list of string-led pairs into an object and any other list
    // into an array, so a single file type is still an array.
    return {{"implementation-class", serviceName(k)},
            {"service", {{"interfaces", {"alm::IHandlerService"}}}},
            {"properties",
             {{"ALMHandlerService.FileTypes", {fileType(k)}},
              {"ALMHandlerService.TaskTypes", {taskType(k)}},
              {"ALMHandlerService.Extensions", extensions}}}};
}

}  // namespace

BenchRoot::BenchRoot() { std::filesystem::create_directories(path() / kServiceFolder); }

void BenchRoot::addBundle(const std::string& name, int first, int count,
                          const std::vector<std::string>& prefixes) const {
    add(BENCH_SERVICES_BUNDLE, name, first, count, prefixes);
}

void BenchRoot::addSmallBundle(const std::string& name, int first, int count) const {
    add(BENCH_SMALL_BUNDLE, name, first, count, {});
}

void BenchRoot::add(const std::string& source, const std::string& name, int first, int count,
                    const std::vector<std::string>& prefixes) const {
    // Checked before anything is written. The last service is first + count - 1, so a sum equal to
    // kMaxServices still passes.
    if (first < 0 || count < 0 || first + count > kMaxServices)
        throw std::invalid_argument("the bundle library has no services beyond " + std::to_string(kMaxServices));
    // An explicit array, so that a count of 0 gives [] and not null.
    nlohmann::json components = nlohmann::json::array();
    for (int k = first; k < first + count; ++k) components.push_back(component(k, prefixes));
    const nlohmann::json manifest = {{"bundle.symbolic_name", name},
                                     {"scr", {{"version", 1}, {"components", components}}}};

    const std::string library = (path() / kServiceFolder / (name + ".so")).string();
    // Throws if the target exists, so a name can be used once per root.
    std::filesystem::copy_file(source, library);
#ifdef BENCH_RESOURCE_COMPILER
    const auto manifestFile = path() / (name + ".manifest.json");
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before the tool reads it.
    std::ofstream(manifestFile) << manifest.dump(2);
    embedManifest(library, name, manifestFile);
#else
    std::ofstream(cppmicroservices::zq::ManifestPathOf(library)) << manifest.dump(2);
#endif
}

}  // namespace bench
