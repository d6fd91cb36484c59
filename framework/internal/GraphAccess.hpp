#pragma once
// What the factories and handlers share in their work on an artifact graph: the refusal of a
// missing graph, graph membership, the graph's own instances and a storage's file operations.
#include <memory>

#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "model/IStorageHandler.hpp"

namespace alm {

// Raises std::invalid_argument naming the class when the graph pointer is empty.
void requireGraph(const std::shared_ptr<gdb::Graph>& graph, const char* className);

// Whether a (possibly null) element is of the graph's model.
bool belongsToGraph(const bx::zero::ElementImpl* element, const gdb::Graph& graph);

// The graph's instance of a valid storage or artifact: from its index by ID, else added to it.
ArtifactStorage graphInstanceOf(gdb::Graph& graph, const ArtifactStorage& storage);
Artifact graphInstanceOf(gdb::Graph& graph, const Artifact& artifact);

// The file operations of a storage, made by a storage factory on a private model.
std::shared_ptr<IStorageHandler> makeStorageHandler(const ArtifactStorage& storage);

}  // namespace alm
