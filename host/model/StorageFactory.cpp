/*
 * Turns a valid storage handle into a new handler for the folder at the storage's address, owned
 * by the caller.
 */
#include "model/StorageFactory.hpp"

#include <stdexcept>

#include "model/FolderStorageHandler.hpp"

namespace alm {

StorageFactory::StorageFactory(std::shared_ptr<bx::zero::Model> model) : fModel(std::move(model)) {
    if (!fModel) throw std::invalid_argument("alm::StorageFactory: no model was given");
}

std::unique_ptr<IStorageHandler> StorageFactory::createHandler(const ArtifactStorage& storage) const {
    // Tested first because the next line reads the address through the handle.
    if (!storage) throw std::invalid_argument("alm::StorageFactory::createHandler: the storage is invalid");
    return std::make_unique<FolderStorageHandler>(storage->getAddress());
}

}  // namespace alm
