#pragma once
// A temporary installation root for tests: bundles are copied into a folder below it (with their
// manifests), and everything is removed again at the end.
#include <filesystem>
#include <string>

#include "cppmicroservices/zq/BundleFormat.hpp"
#include "support/TempFolder.hpp"

namespace testsupport {

class BundleFolder {
public:
    BundleFolder() = default;
    BundleFolder(const BundleFolder&) = delete;
    BundleFolder& operator=(const BundleFolder&) = delete;

    const std::filesystem::path& root() const { return fFolder.path(); }

    // Copies a built bundle into the folder below the root, under its own or another file name;
    // gives the library's new path.
    std::string add(const std::string& folder, const std::string& library, std::string name = {}) {
        const std::filesystem::path source(library);
        if (name.empty()) name = source.filename().string();
        const auto target = root() / folder / name;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(source, target);
        std::filesystem::copy_file(cppmicroservices::zq::ManifestPathOf(library),
                                   cppmicroservices::zq::ManifestPathOf(target.string()));
        return target.string();
    }

    // Writes a file below the root; gives its path.
    std::string write(const std::string& relative, const std::string& text) {
        fFolder.writeFile(relative, text);
        return (root() / relative).string();
    }

private:
    TempFolder fFolder;
};

}  // namespace testsupport
