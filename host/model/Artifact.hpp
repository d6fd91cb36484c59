#pragma once
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Item.hpp"

namespace alm {
namespace gdb {
class Graph;
}

class ArtifactImpl;

/// @brief An artifact of the artifact library: a file of a storage, addressed by its path in the
/// storage, or an element inside a file, addressed inside its parent.
///
/// Artifacts are made by the graph (alm::gdb::Graph), which gives each (storage or parent, address)
/// one artifact.
class HOST_EXPORT Artifact : public bx::zero::Handle<Artifact, ArtifactImpl> {
public:
    using Handle::Handle;
    /// @brief The class of artifacts, "alm.Artifact".
    static const bx::zero::MetaClass& metaClass();
};

/// @brief The element behind an Artifact handle: its address, whether it is a file, its parent or
/// storage.
class HOST_EXPORT ArtifactImpl : public ItemImpl {
public:
    ~ArtifactImpl() override;

    /// @brief A file's path in its storage, or an element's address in its file (UTF-16).
    const std::u16string& getAddress() const { return fAddress; }
    /// @brief Whether the artifact is a file: it has no parent artifact.
    bool getIsFile() const { return fIsFile; }
    /// @brief The file an element lies in; invalid for a file.
    Artifact getParentArtifact() const { return fParent; }
    /// @brief A file's storage; an element answers the storage of its file.
    ArtifactStorage getStorage() const;

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class gdb::Graph;
    ArtifactImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id, std::u16string address,
                 ArtifactStorage storage, Artifact parent);

    std::u16string fAddress;
    bool fIsFile;
    ArtifactStorage fStorage;
    Artifact fParent;
};

}  // namespace alm
