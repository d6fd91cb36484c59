#pragma once
// The factory of task evidence for the task types of one handler service, bound to one artifact
// graph. A service's task factory is always a plain TaskFactory.
#include <memory>
#include <string>
#include <utility>

#include "framework/AttributeMap.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "model/Graph.hpp"
#include "model/TaskEvidence.hpp"
#include "pelk/StdShareable.hpp"

namespace alm {

class ZQ_EXPORT TaskFactory : public pelk::factory::full::StdShareable {
public:
    // Checks nothing; the operations of a factory without a graph raise std::invalid_argument.
    TaskFactory(const HandlerServiceMetaData& metaData, std::shared_ptr<gdb::Graph> graph);
    ~TaskFactory() override;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.TaskFactory";
    const char* getFullyQualifiedPelkTypeName() const override;

    // The evidence and whether this call created it; only new evidence goes through the hook.
    std::pair<TaskEvidence, bool> try_createTask(const std::string& type, const std::string& id,
                                                 const AttributeMap& attributes);
    TaskEvidence createTask(const std::string& type, const std::string& id, const AttributeMap& attributes);
    // The same with a new random version-4 UUID as the task ID.
    TaskEvidence createTask(const std::string& type, const AttributeMap& attributes);

    std::shared_ptr<gdb::Graph> getGraph() const;

protected:
    virtual TaskEvidence createTaskImpl(const TaskEvidence& evidence, const AttributeMap& attributes);

    const HandlerServiceMetaData& getMetaData() const { return fMetaData; }

private:
    std::shared_ptr<gdb::Graph> fGraph;
    HandlerServiceMetaData fMetaData;
};

}  // namespace alm
