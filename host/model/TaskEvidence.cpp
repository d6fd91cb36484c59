/*
 * Constructs task evidence elements, whose private constructor is open to the graph, and supplies
 * their class descriptor.
 */
#include "model/TaskEvidence.hpp"

namespace alm {

TaskEvidenceImpl::TaskEvidenceImpl(const std::shared_ptr<bx::zero::Model>& model, const bx::zero::UUID& id,
                                   std::string taskID)
    : ItemImpl(model, id), fTaskID(std::move(taskID)) {}

TaskEvidenceImpl::~TaskEvidenceImpl() = default;

const bx::zero::MetaClass& TaskEvidenceImpl::metaClass() const { return TaskEvidence::metaClass(); }

const bx::zero::MetaClass& TaskEvidence::metaClass() {
    // Made on the first call; both metaClass functions return this one object.
    static const bx::zero::MetaClass instance("alm.TaskEvidence");
    return instance;
}

}  // namespace alm
