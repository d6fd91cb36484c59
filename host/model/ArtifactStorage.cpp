/*
 * Turns a root folder into one normalised address text and enters the new storage in its model.
 * The path is handled as text only, without looking at the disk.
 */
#include "model/ArtifactStorage.hpp"

#include <filesystem>
#include <stdexcept>

#include "foundation/I18n.hpp"
#include "model/Model.hpp"

namespace alm {

ArtifactStorageImpl::ArtifactStorageImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id,
                                         std::u16string address)
    : ItemImpl(model, id), fAddress(std::move(address)) {}

ArtifactStorageImpl::~ArtifactStorageImpl() = default;

const bx::zero::MetaClass& ArtifactStorageImpl::metaClass() const { return ArtifactStorage::metaClass(); }

const bx::zero::MetaClass& ArtifactStorage::metaClass() {
    static const bx::zero::MetaClass instance("alm.ArtifactStorage");
    return instance;
}

ArtifactStorage ArtifactStorage::create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& rootFolder,
                                        const bx::zero::UUID& id) {
    std::filesystem::path root(rootFolder);
    if (!root.is_absolute())
        throw std::invalid_argument("alm::ArtifactStorage::create: the root folder '" +
                                    fl::i18n::ustring_to_utf8(rootFolder) + "' is not an absolute path");
    root = root.lexically_normal();
    // A trailing separator leaves the path without a file name: "/data/lib/" becomes "/data/lib".
    // A bare root "/" has no relative part and stays as it is.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();
    // The handle takes its reference before add can throw, so an element refused for a duplicate
    // UUID is deleted.
    ArtifactStorage storage(new ArtifactStorageImpl(model, id, root.generic_u16string()));
    model->add(storage.get());
    return storage;
}

}  // namespace alm
