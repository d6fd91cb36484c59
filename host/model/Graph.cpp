/*
 * Keeps one artifact per place and one task evidence per type and ID, all in the graph's own
 * model. Both try_createArtifact forms check that their owner belongs to this model and go through
 * findOrCreate; addArtifact goes there too, after bringing the owner into this graph. New
 * artifacts are entered in the model, the UUID index and the place map, which must agree.
 */
#include "model/Graph.hpp"

#include <stdexcept>

namespace alm::gdb {

// The indexes copy fModel, so it must stay declared before them.
Graph::Graph(std::u16string name, bool)
    : fName(std::move(name)),
      fModel(bx::zero::Model::create(boost::uuids::nil_uuid(), bx::zero::ModelConstellation(),
                                     bx::zero::DefaultWorkQueueFactory())),
      fStorages(fModel),
      fArtifacts(fModel) {}

Graph::~Graph() = default;

int Graph::getSharingType() const { return 0; }

const char* Graph::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

void Graph::requireOwn(const bx::zero::ElementImpl* element, const char* operation, const char* what) const {
    if (element == nullptr)
        throw std::invalid_argument(std::string("alm::gdb::Graph::") + operation + ": the " + what + " is invalid");
    // getModel is null once an element's model is gone, so such an element is refused as foreign
    // too.
    if (element->getModel() != fModel)
        throw std::invalid_argument(std::string("alm::gdb::Graph::") + operation + ": the " + what +
                                    " belongs to another model");
}

std::pair<Artifact, bool> Graph::findOrCreate(const std::u16string& address, const ArtifactStorage& storage,
                                              const Artifact& parent, const bx::zero::UUID& id) {
    if (address.empty()) throw std::invalid_argument("alm::gdb::Graph::try_createArtifact: the address is empty");
    // The owner's UUID and the address form the key, so "a.txt" in two storages gives two
    // artifacts; an element is keyed under its direct parent.
    Place place(parent ? parent->getUUID() : storage->getUUID(), address);
    auto it = fArtifactsByPlace.find(place);
    if (it != fArtifactsByPlace.end()) return {it->second, false};

    Artifact artifact(new ArtifactImpl(fModel, id, address, parent ? ArtifactStorage() : storage, parent));
    // add comes first because it throws when the model already has this UUID; neither the index
    // nor the map has changed by then.
    fModel->add(artifact.get());
    fArtifacts.enter(artifact);
    fArtifactsByPlace.emplace(std::move(place), artifact);
    return {artifact, true};
}

std::pair<Artifact, bool> Graph::try_createArtifact(const std::u16string& address, const ArtifactStorage& storage) {
    requireOwn(storage.get(), "try_createArtifact", "storage");
    return findOrCreate(address, storage, Artifact(), bx::zero::newUUID());
}

std::pair<Artifact, bool> Graph::try_createArtifact(const std::u16string& address, const Artifact& parent) {
    requireOwn(parent.get(), "try_createArtifact", "parent artifact");
    return findOrCreate(address, ArtifactStorage(), parent, bx::zero::newUUID());
}

std::pair<TaskEvidence, bool> Graph::try_createTaskEvidence(const std::string& type, const std::string& id) {
    if (id.empty()) throw std::invalid_argument("alm::gdb::Graph::try_createTaskEvidence: the task ID is empty");
    auto key = std::make_pair(type, id);
    // Type and ID count together: ("A", "1") and ("B", "1") are two entries.
    auto it = fTaskEvidence.find(key);
    if (it != fTaskEvidence.end()) return {it->second, false};

    TaskEvidence evidence(new TaskEvidenceImpl(fModel, bx::zero::newUUID(), id));
    evidence->setType(type);
    fModel->add(evidence.get());
    fTaskEvidence.emplace(std::move(key), evidence);
    return {evidence, true};
}

ArtifactStorage Graph::instanceOf(const ArtifactStorage& storage) {
    ArtifactStorage found = fStorages.findById(storage->getUUID());
    return found ? found : addStorage(storage);
}

Artifact Graph::instanceOf(const Artifact& artifact) {
    Artifact found = fArtifacts.findById(artifact->getUUID());
    return found ? found : addArtifact(artifact);
}

ArtifactStorage Graph::addStorage(const ArtifactStorage& storage) {
    if (!storage) throw std::invalid_argument("alm::gdb::Graph::addStorage: the storage is invalid");
    // A copy keeps its UUID, so adding the same foreign storage again ends here; the type and
    // label of the known one are not updated.
    if (ArtifactStorage known = fStorages.findById(storage->getUUID())) return known;
    if (storage->getModel() == fModel) {
        fStorages.enter(storage);
        return storage;
    }
    ArtifactStorage copy = ArtifactStorage::create(fModel, storage->getAddress(), storage->getUUID());
    copy->setType(storage->getType());
    copy->setLabel(storage->getLabel());
    fStorages.enter(copy);
    return copy;
}

Artifact Graph::addArtifact(const Artifact& artifact) {
    if (!artifact) throw std::invalid_argument("alm::gdb::Graph::addArtifact: the artifact is invalid");
    if (Artifact known = fArtifacts.findById(artifact->getUUID())) return known;

    // Artifacts of this model are all made here and so already indexed: what remains is a copy.
    Artifact parent;
    ArtifactStorage storage;
    if (artifact->getIsFile()) {
        ArtifactStorage given = artifact->getStorage();
        if (!given) throw std::invalid_argument("alm::gdb::Graph::addArtifact: the file has no storage");
        storage = instanceOf(given);
    } else {
        // instanceOf and addArtifact call each other up the parent chain until a known parent or a
        // file is reached, so owners are copied before the elements in them.
        parent = instanceOf(artifact->getParentArtifact());
    }
    // One artifact per place: one that the graph has there already stands for the given one.
    auto [instance, created] = findOrCreate(artifact->getAddress(), storage, parent, artifact->getUUID());
    // Type and label go to a new copy only. An artifact already at this place keeps its own values
    // and its own UUID, which can differ from the given one.
    if (created) {
        instance->setType(artifact->getType());
        instance->setLabel(artifact->getLabel());
    }
    return instance;
}

}  // namespace alm::gdb
