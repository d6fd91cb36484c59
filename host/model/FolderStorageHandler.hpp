#pragma once
#include <filesystem>
#include <string>

#include "foundation/Export.hpp"
#include "model/IStorageHandler.hpp"

namespace alm {

/// @brief The file operations of a storage that is a folder on disk.
///
/// A path is absolute, or relative to the storage's root folder. It belongs to the storage when,
/// with "." and "..", and the symbolic links of its existing part resolved, it lies strictly inside
/// the resolved root folder. Its address is that resolved path relative to the resolved root, in
/// generic form ("/"), so every spelling of one file (links inside the storage included) gives the
/// same address.
class HOST_EXPORT FolderStorageHandler final : public IStorageHandler {
public:
    /// @brief The handler of a storage's root folder.
    /// @param rootFolder the storage's address text, an absolute path; it need not exist.
    /// @throws std::invalid_argument for a relative root folder.
    explicit FolderStorageHandler(const std::u16string& rootFolder);
    ~FolderStorageHandler() override;

    /// @brief The address of a path of the storage: resolved, relative to the resolved root, in
    /// generic form.
    /// @throws std::invalid_argument for a path outside the storage (the root itself included).
    std::u16string getFileAddress(const std::u16string& path) const override;
    /// @brief The last piece of the address: the file's name.
    std::u16string getLabel(const std::u16string& address) const override;
    /// @brief Whether the path names a regular file (or a link to one) inside the storage.
    bool isExistingFile(const std::u16string& path) const override;
    /// @brief Whether the path lies strictly inside the storage (see the class); an empty path or a
    /// text that names no path answers false.
    bool isAddressForStorage(const std::u16string& path) const override;

private:
    // The resolved path relative to the resolved root; empty when it does not lie inside.
    std::filesystem::path relativeInside(const std::u16string& path) const;

    std::filesystem::path fRoot;
};

}  // namespace alm
