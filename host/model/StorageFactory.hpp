#pragma once
// Makes the file operations (alm::IStorageHandler) for the storages of the artifact library.
#include <memory>

#include "foundation/Export.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/IStorageHandler.hpp"
#include "model/Model.hpp"

namespace alm {

class HOST_EXPORT StorageFactory {
public:
    // The model in which the factory works; an empty pointer raises std::invalid_argument.
    explicit StorageFactory(std::shared_ptr<bx::zero::Model> model);

    const std::shared_ptr<bx::zero::Model>& getModel() const { return fModel; }

    // Every storage here is a folder on disk, so its handler is a FolderStorageHandler for its
    // root folder; never null. An invalid storage raises std::invalid_argument.
    std::unique_ptr<IStorageHandler> createHandler(const ArtifactStorage& storage) const;

private:
    std::shared_ptr<bx::zero::Model> fModel;
};

}  // namespace alm
