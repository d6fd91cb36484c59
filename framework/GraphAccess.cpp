/*
 * Checks graph pointers and maps storages and artifacts to a graph's own instances, matched by
 * UUID and added when the graph has none.
 */
#include "framework/internal/GraphAccess.hpp"

#include <stdexcept>
#include <string>

#include "model/Model.hpp"
#include "model/StorageFactory.hpp"

namespace alm {

void requireGraph(const std::shared_ptr<gdb::Graph>& graph, const char* className) {
    if (!graph)
        throw std::invalid_argument(std::string(className) + ": no artifact graph was given (empty graph pointer)");
}

// A null element belongs to no graph; otherwise both must share the same model.
bool belongsToGraph(const bx::zero::ElementImpl* element, const gdb::Graph& graph) {
    return element != nullptr && element->getModel() == graph.getModel();
}

ArtifactStorage graphInstanceOf(gdb::Graph& graph, const ArtifactStorage& storage) {
    ArtifactStorage found = graph.getStorageIndex().findById(storage->getUUID());
    return found ? found : graph.addStorage(storage);
}

// The argument is dereferenced, so it must not be empty. An object from elsewhere with the same
// UUID resolves to the instance already here.
Artifact graphInstanceOf(gdb::Graph& graph, const Artifact& artifact) {
    Artifact found = graph.getArtifactIndex().findById(artifact->getUUID());
    return found ? found : graph.addArtifact(artifact);
}

std::shared_ptr<IStorageHandler> makeStorageHandler(const ArtifactStorage& storage) {
    // Each call creates a new model, separate from the artifact graph's.
    auto model = bx::zero::Model::create(boost::uuids::nil_uuid(), bx::zero::ModelConstellation(),
                                         bx::zero::DefaultWorkQueueFactory());
    return StorageFactory(model).createHandler(storage);
}

}  // namespace alm
