/*
 * Builds artifacts and finds their storage: an element keeps none of its own and asks its parent,
 * level by level, up to the file.
 */
#include "model/Artifact.hpp"

namespace alm {

const bx::zero::MetaClass& Artifact::metaClass() {
    static const bx::zero::MetaClass instance("alm.Artifact");
    return instance;
}

// fIsFile is worked out from parent before the last initialiser moves it away, so the member order
// matters.
ArtifactImpl::ArtifactImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id,
                           std::u16string address, ArtifactStorage storage, Artifact parent)
    : ItemImpl(model, id),
      fAddress(std::move(address)),
      fIsFile(!parent),
      fStorage(std::move(storage)),
      fParent(std::move(parent)) {}

ArtifactImpl::~ArtifactImpl() = default;

ArtifactStorage ArtifactImpl::getStorage() const {
    if (fIsFile) return fStorage;
    return fParent ? fParent->getStorage() : ArtifactStorage();
}

const bx::zero::MetaClass& ArtifactImpl::metaClass() const { return Artifact::metaClass(); }

}  // namespace alm
