#pragma once
// A storage of the artifact library: a folder on disk whose files become file artifacts. Its
// address text is its root folder: absolute, in generic form, without a trailing separator.
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Item.hpp"

namespace alm {

class ArtifactStorage;

class HOST_EXPORT ArtifactStorageImpl : public ItemImpl {
public:
    ~ArtifactStorageImpl() override;

    // The storage's address text: its root folder (UTF-16).
    const std::u16string& getAddress() const { return fAddress; }

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class ArtifactStorage;
    ArtifactStorageImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id,
                        std::u16string address);

    std::u16string fAddress;
};

class HOST_EXPORT ArtifactStorage : public bx::zero::Handle<ArtifactStorage, ArtifactStorageImpl> {
public:
    using Handle::Handle;
    // "alm.ArtifactStorage"
    static const bx::zero::MetaClass& metaClass();

    // Makes a storage for an absolute root folder in a model and enters it there; the folder
    // need not exist yet. A relative or empty root raises std::invalid_argument.
    static ArtifactStorage create(const std::shared_ptr<bx::zero::Model>& model, const std::u16string& rootFolder,
                                  const bx::zero::UUID& id = bx::zero::newUUID());
};

}  // namespace alm
