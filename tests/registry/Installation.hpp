#pragma once
// An installation root for the registry's installation scenarios: the given test bundles are
// placed in its service folder, and the framework is pointed at it.
#include <string>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "bundles/BundleFolder.hpp"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "support/LogCapture.hpp"

namespace testsupport {

inline const char* const kServiceFolder = "bin/plurnix/alm_services";

class Installation {
public:
    explicit Installation(const std::vector<std::string>& bundles) {
        for (const auto& bundle : bundles) fFolder.add(kServiceFolder, bundle);
        foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(fFolder.root().generic_string()));
    }
    BundleFolder& folder() { return fFolder; }

private:
    BundleFolder fFolder;
};

// The entries that the registry itself wrote.
inline std::vector<alm::utils::LogEntry> registryEntries(const std::vector<alm::utils::LogEntry>& all, int level) {
    std::vector<alm::utils::LogEntry> out;
    for (const auto& e : all)
        if (e.logger == "HandlerServiceManager" && e.level == level) out.push_back(e);
    return out;
}

// The filters that the registry's FATAL entries name, in their order.
inline std::vector<std::string> fatalFilters(const LogCapture& capture) {
    std::vector<std::string> filters;
    for (const auto& e : registryEntries(capture.entries(), alm::utils::kFatal))
        filters.push_back(std::get<std::string>(e.args.at(0)));
    return filters;
}

}  // namespace testsupport
