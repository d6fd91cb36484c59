#include "BenchRoot.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "BenchNames.hpp"
#include "cppmicroservices/internal/BundleFormat.hpp"

namespace bench {
namespace {

const char* const kServiceFolder = "bin/plurnix/alm_services";

nlohmann::json component(int k, const std::vector<std::string>& prefixes) {
    nlohmann::json extensions = {extension(k)};
    for (const auto& prefix : prefixes) extensions.push_back(sharedExtension(prefix, k));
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
    if (first < 0 || count < 0 || first + count > kMaxServices)
        throw std::invalid_argument("the bundle library has no services beyond " + std::to_string(kMaxServices));
    nlohmann::json components = nlohmann::json::array();
    for (int k = first; k < first + count; ++k) components.push_back(component(k, prefixes));
    const nlohmann::json manifest = {{"bundle.symbolic_name", name},
                                     {"scr", {{"version", 1}, {"components", components}}}};

    const std::string library = (path() / kServiceFolder / (name + ".so")).string();
    std::filesystem::copy_file(source, library);
    std::ofstream(cppmicroservices::zq::ManifestPathOf(library)) << manifest.dump(2);
}

}  // namespace bench
