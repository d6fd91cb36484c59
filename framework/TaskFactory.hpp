#pragma once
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

/// @brief The factory of task evidence for the task types of one handler service, bound to one
/// artifact graph. A service's task factory is always a plain TaskFactory.
class ZQ_EXPORT TaskFactory : public pelk::factory::full::StdShareable {
public:
    /// @brief Keeps a copy of the metadata and the graph; checks nothing. The operations of a
    /// factory without a graph raise std::invalid_argument.
    TaskFactory(const HandlerServiceMetaData& metaData, std::shared_ptr<gdb::Graph> graph);
    ~TaskFactory() override;

    /// @brief 0: a script object that refers to the factory keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.TaskFactory";
    /// @brief kPelkTypeName, "alm.TaskFactory".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief The task evidence of a type and an ID, created when the graph lacks it.
    ///
    /// The type is checked lower-cased (the empty type skips the check) but the evidence keeps it
    /// as the caller wrote it. Only new evidence goes through createTaskImpl, whose answer
    /// replaces it.
    /// @return the evidence and whether this call created it.
    /// @throws std::invalid_argument without a graph, or for an empty ID.
    /// @throws handler_services::UnsupportedType (the lowered type) for a task type the service
    ///         does not serve.
    /// @throws whatever the hook throws; the new evidence stays in the graph then.
    std::pair<TaskEvidence, bool> try_createTask(const std::string& type, const std::string& id,
                                                 const AttributeMap& attributes);
    /// @brief try_createTask for evidence that must be new.
    /// @throws gdbmsg::UniquenessConstraintViolation (type + " + " + ID, the type as given) when
    ///         the graph had it; no hook is called then. Otherwise as try_createTask.
    TaskEvidence createTask(const std::string& type, const std::string& id, const AttributeMap& attributes);
    /// @brief The same with a new random version-4 UUID (36 lower-case characters) as the task ID.
    /// @throws std::invalid_argument without a graph, before any random bytes are drawn.
    /// @throws std::runtime_error (Boost.Uuid's entropy error) when the random source fails.
    /// @throws otherwise as createTask.
    TaskEvidence createTask(const std::string& type, const AttributeMap& attributes);

    /// @brief The graph the factory works in; may be empty.
    std::shared_ptr<gdb::Graph> getGraph() const;

protected:
    /// @brief Completes new task evidence; the answer replaces it. The base answers the evidence
    /// it was given.
    virtual TaskEvidence createTaskImpl(const TaskEvidence& evidence, const AttributeMap& attributes);

    /// @brief The copy of the service's metadata that the type check uses.
    const HandlerServiceMetaData& getMetaData() const { return fMetaData; }

private:
    std::shared_ptr<gdb::Graph> fGraph;
    HandlerServiceMetaData fMetaData;
};

}  // namespace alm
