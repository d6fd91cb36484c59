#pragma once
#include <memory>
#include <string>

#include "foundation/Export.hpp"
#include "model/Item.hpp"

namespace alm {
namespace gdb {
class Graph;
}

/// @brief The element behind a TaskEvidence handle: its task ID; the task type is the item's type.
class HOST_EXPORT TaskEvidenceImpl : public ItemImpl {
public:
    ~TaskEvidenceImpl() override;

    /// @brief The task ID, never empty.
    const std::string& getTaskID() const { return fTaskID; }

    const bx::zero::MetaClass& metaClass() const override;

private:
    friend class gdb::Graph;
    TaskEvidenceImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id, std::string taskID);

    std::string fTaskID;
};

/// @brief Task evidence of the artifact library: the record that a task of a type ran, named by the
/// task type (the item's type) and a task ID. Made by the graph, one per (type, ID).
class HOST_EXPORT TaskEvidence : public bx::zero::Handle<TaskEvidence, TaskEvidenceImpl> {
public:
    using Handle::Handle;
    /// @brief The class of task evidence, "alm.TaskEvidence".
    static const bx::zero::MetaClass& metaClass();
};

}  // namespace alm
