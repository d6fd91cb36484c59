#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/Export.hpp"
#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Model.hpp"
#include "model/TaskEvidence.hpp"
#include "pelk/StdShareable.hpp"

/// @brief The artifact graph.
namespace alm::gdb {

/// @brief The artifact graph: storages, file and element artifacts and task evidence, all elements
/// of the graph's own model.
///
/// Each (storage, path) names one file artifact, each (parent, address) one element, each (task
/// type, task ID) one task evidence. A graph is used from one thread at a time.
class HOST_EXPORT Graph : public pelk::factory::full::StdShareable {
public:
    /// @brief The graph's instances of one class of element by UUID. A missing entry is sought in
    /// the graph's model, whose element table is the data source, and entered when found there.
    template <class H>
    class LazyIDIndex {
    public:
        /// @brief The graph's instance, or an invalid handle; a failed look-up counts as none.
        H findById(const bx::zero::UUID& id) {
            auto it = fEntries.find(id);
            if (it != fEntries.end()) return it->second;
            try {
                H found = H::fromElement(fModel->findElement(id));
                if (found) fEntries.emplace(id, found);
                return found;
            } catch (...) {
                return H();
            }
        }
        /// @brief The number of entries entered so far.
        std::size_t size() const { return fEntries.size(); }

    private:
        friend class Graph;
        explicit LazyIDIndex(std::shared_ptr<bx::zero::Model> model) : fModel(std::move(model)) {}
        void enter(const H& element) { fEntries.emplace(element->getUUID(), element); }

        std::shared_ptr<bx::zero::Model> fModel;
        std::unordered_map<bx::zero::UUID, H> fEntries;
    };

    /// @brief An empty graph with a model of its own. The flag is kept for the host's interface;
    /// every graph here has its model as data source.
    Graph(std::u16string name, bool flag);
    ~Graph() override;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    /// @brief 0: a script object that refers to the graph keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.Graph";
    /// @brief kPelkTypeName, "alm.Graph".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief The graph's name as given.
    const std::u16string& getName() const { return fName; }
    /// @brief An element belongs to the graph when its own model is this one.
    const std::shared_ptr<bx::zero::Model>& getModel() const { return fModel; }

    /// @brief The file artifact of a path in a storage of this graph's model, created when the
    /// graph lacks it.
    /// @return (the new artifact, true), or (the existing one, false).
    /// @throws std::invalid_argument for an invalid or foreign storage, or an empty address.
    std::pair<Artifact, bool> try_createArtifact(const std::u16string& address, const ArtifactStorage& storage);
    /// @brief The element artifact of an address under a parent artifact of this graph's model,
    /// likewise.
    /// @throws std::invalid_argument for an invalid or foreign parent, or an empty address.
    std::pair<Artifact, bool> try_createArtifact(const std::u16string& address, const Artifact& parent);
    /// @brief The task evidence of a type (taken as given, also empty) and an ID, likewise.
    /// @throws std::invalid_argument for an empty ID.
    std::pair<TaskEvidence, bool> try_createTaskEvidence(const std::string& type, const std::string& id);

    /// @brief The graph's storages by UUID.
    LazyIDIndex<ArtifactStorage>& getStorageIndex() { return fStorages; }
    /// @brief The graph's artifacts by UUID.
    LazyIDIndex<Artifact>& getArtifactIndex() { return fArtifacts; }

    /// @brief Enters a storage the index lacks and returns the graph's instance: the storage itself
    /// when it is of this model, else a copy in this model with the same UUID, address, type and
    /// label.
    /// @throws std::invalid_argument for an invalid storage.
    ArtifactStorage addStorage(const ArtifactStorage& storage);
    /// @brief The same for an artifact; a copy's parent or storage is first resolved in this graph.
    /// When the graph has an artifact at that place already, that artifact is the graph's instance.
    /// @throws std::invalid_argument for an invalid artifact, or a file without a storage.
    Artifact addArtifact(const Artifact& artifact);

private:
    using Place = std::pair<bx::zero::UUID, std::u16string>;

    ArtifactStorage instanceOf(const ArtifactStorage& storage);
    Artifact instanceOf(const Artifact& artifact);
    void requireOwn(const bx::zero::ElementImpl* element, const char* operation, const char* what) const;
    std::pair<Artifact, bool> findOrCreate(const std::u16string& address, const ArtifactStorage& storage,
                                           const Artifact& parent, const bx::zero::UUID& id);

    std::u16string fName;
    std::shared_ptr<bx::zero::Model> fModel;
    LazyIDIndex<ArtifactStorage> fStorages;
    LazyIDIndex<Artifact> fArtifacts;
    std::map<Place, Artifact> fArtifactsByPlace;
    std::map<std::pair<std::string, std::string>, TaskEvidence> fTaskEvidence;
};

}  // namespace alm::gdb
