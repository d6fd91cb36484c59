#pragma once
// The file operations of a storage that is a folder on disk. A path is absolute, or relative to
// the storage's root folder. It belongs to the storage when, with "." and "..", and the symbolic
// links of its existing part resolved, it lies strictly inside the resolved root folder. Its
// address is that resolved path relative to the resolved root, in generic form ("/"), so every
// spelling of one file (links inside the storage included) gives the same address.
#include <filesystem>
#include <string>

#include "foundation/Export.hpp"
#include "model/IStorageHandler.hpp"

namespace alm {

class HOST_EXPORT FolderStorageHandler final : public IStorageHandler {
public:
    // rootFolder: the storage's address text, an absolute path.
    explicit FolderStorageHandler(const std::u16string& rootFolder);
    ~FolderStorageHandler() override;

    // A path outside the storage raises std::invalid_argument.
    std::u16string getFileAddress(const std::u16string& path) const override;
    // The last piece of the address: the file's name.
    std::u16string getLabel(const std::u16string& address) const override;
    // A regular file (or a link to one) inside the storage.
    bool isExistingFile(const std::u16string& path) const override;
    bool isAddressForStorage(const std::u16string& path) const override;

private:
    // The resolved path relative to the resolved root; empty when it does not lie inside.
    std::filesystem::path relativeInside(const std::u16string& path) const;

    std::filesystem::path fRoot;
};

}  // namespace alm
