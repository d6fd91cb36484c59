#pragma once
#include <string>

#include "foundation/Export.hpp"
#include "pelk/StdShareable.hpp"

namespace alm {

/// @brief The file operations of one storage: how a path given by a caller maps to an artifact
/// address, what a file is labelled, and whether a path exists in or belongs to the storage.
class HOST_EXPORT IStorageHandler : public pelk::factory::full::StdShareable {
public:
    ~IStorageHandler() override;

    /// @brief 0: a script object that refers to the handler keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.StorageHandler";
    /// @brief kPelkTypeName, "alm.StorageHandler".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief The artifact address of a path of the storage.
    virtual std::u16string getFileAddress(const std::u16string& path) const = 0;
    /// @brief The display label of a file's address.
    virtual std::u16string getLabel(const std::u16string& address) const = 0;
    /// @brief Whether the path names an existing file of the storage.
    virtual bool isExistingFile(const std::u16string& path) const = 0;
    /// @brief Whether the path lies inside the storage.
    virtual bool isAddressForStorage(const std::u16string& path) const = 0;

protected:
    /// @brief For the implementations.
    IStorageHandler() = default;
};

}  // namespace alm
