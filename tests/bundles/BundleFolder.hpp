#pragma once
// A temporary installation root for tests: bundles are copied into a folder below it (with the
// manifests beside them, where the framework keeps them there), and everything is removed again
// at the end.
#include <filesystem>
#include <string>

#include "support/TempFolder.hpp"

namespace testsupport {

class BundleFolder {
public:
    BundleFolder() = default;
    BundleFolder(const BundleFolder&) = delete;
    BundleFolder& operator=(const BundleFolder&) = delete;

    const std::filesystem::path& root() const { return fFolder.path(); }

    // Copies a built bundle into the folder below the root, under its own or another file name,
    // with its own manifest or the manifest file given; gives the library's new path.
    std::string add(const std::string& folder, const std::string& library, std::string name = {},
                    const std::string& manifestFile = {}) {
        const std::filesystem::path source(library);
        if (name.empty()) name = source.filename().string();
        const auto target = root() / folder / name;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(source, target);
        const auto manifest = manifestFile.empty() ? manifestOf(source) : std::filesystem::path(manifestFile);
        if (std::filesystem::exists(manifest)) std::filesystem::copy_file(manifest, manifestOf(target));
        return target.string();
    }

    // The manifest file beside a bundle library "name.so": "name.manifest.json".
    static std::filesystem::path manifestOf(const std::filesystem::path& library) {
        return library.parent_path() / (library.stem().string() + ".manifest.json");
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
