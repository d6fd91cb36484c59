#pragma once
// A new, empty folder under the system's temporary folder, removed with everything in it when the
// object goes. Paths are handed out as the UTF-16 text the storages take.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            fPath = base / ("zq-test-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(fPath));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return fPath; }
    // The folder, or a path under it, as UTF-16 text.
    std::u16string text(const std::string& relative = "") const {
        return (relative.empty() ? fPath : fPath / relative).generic_u16string();
    }
    // Writes a file (and its folders) under the folder.
    void writeFile(const std::string& relative, const std::string& content = "x") const {
        const auto file = fPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }

private:
    std::filesystem::path fPath;
};

}  // namespace testsupport
