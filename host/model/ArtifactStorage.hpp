#pragma once
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Item.hpp"

namespace alm {

class ArtifactStorage;

/// @brief The element behind an ArtifactStorage handle: its address text.
class HOST_EXPORT ArtifactStorageImpl : public ItemImpl {
public:
    ~ArtifactStorageImpl() override;

    /// @brief The storage's address text: its root folder (UTF-16).
    const std::u16string& getAddress() const { return fAddress; }

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class ArtifactStorage;
    ArtifactStorageImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id,
                        std::u16string address);

    std::u16string fAddress;
};

/// @brief A storage of the artifact library: a folder on disk whose files become file artifacts.
/// Its address text is its root folder: absolute, in generic form, without a trailing separator.
class HOST_EXPORT ArtifactStorage : public bx::zero::Handle<ArtifactStorage, ArtifactStorageImpl> {
public:
    using Handle::Handle;
    /// @brief The class of storages, "alm.ArtifactStorage".
    static const bx::zero::MetaClass& metaClass();

    /// @brief Makes a storage for an absolute root folder in a model and enters it there; the
    /// folder need not exist yet. The root is kept lexically normal, in generic form.
    /// @throws std::invalid_argument for a relative or empty root, an empty model pointer, or a
    ///         UUID the model has already.
    static ArtifactStorage create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& rootFolder,
                                  const bx::zero::UUID& id = bx::zero::newUUID());
};

}  // namespace alm
