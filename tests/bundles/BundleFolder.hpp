#pragma once
// A temporary installation root for tests: bundles are copied into a folder below it (with their
// manifests), and everything is removed again at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cppmicroservices/zq/BundleFormat.hpp"

namespace testsupport {

class BundleFolder {
public:
    BundleFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-bundles-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        fRoot = pattern;
    }
    ~BundleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fRoot, ignored);
    }
    BundleFolder(const BundleFolder&) = delete;
    BundleFolder& operator=(const BundleFolder&) = delete;

    const std::filesystem::path& root() const { return fRoot; }

    // Copies a built bundle into the folder below the root, under its own or another file name;
    // gives the library's new path.
    std::string add(const std::string& folder, const std::string& library, std::string name = {}) {
        const std::filesystem::path source(library);
        if (name.empty()) name = source.filename().string();
        const auto target = fRoot / folder / name;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(source, target);
        std::filesystem::copy_file(cppmicroservices::zq::ManifestPathOf(library),
                                   cppmicroservices::zq::ManifestPathOf(target.string()));
        return target.string();
    }

    // Writes a file below the root; gives its path.
    std::string write(const std::string& relative, const std::string& text) {
        const auto target = fRoot / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
        return target.string();
    }

private:
    std::filesystem::path fRoot;
};

}  // namespace testsupport
