#pragma once
#include <memory>

#include "foundation/Export.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/IStorageHandler.hpp"
#include "model/Model.hpp"

namespace alm {

/// @brief Makes the file operations (alm::IStorageHandler) for the storages of the artifact
/// library.
class HOST_EXPORT StorageFactory {
public:
    /// @brief A factory working in a model.
    /// @throws std::invalid_argument for an empty model pointer.
    explicit StorageFactory(std::shared_ptr<bx::zero::Model> model);

    /// @brief The model in which the factory works.
    const std::shared_ptr<bx::zero::Model>& getModel() const { return fModel; }

    /// @brief Every storage here is a folder on disk, so its handler is a FolderStorageHandler for
    /// its root folder; never null.
    /// @throws std::invalid_argument for an invalid storage, or one whose root is not absolute.
    std::unique_ptr<IStorageHandler> createHandler(const ArtifactStorage& storage) const;

private:
    std::shared_ptr<bx::zero::Model> fModel;
};

}  // namespace alm
