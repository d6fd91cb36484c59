#include "framework/TaskFactory.hpp"

// Boost 1.74 draws random UUIDs from getrandom (flags 0) on Linux by itself: no macro is needed.
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "framework/Messages.hpp"
#include "framework/internal/GraphAccess.hpp"
#include "framework/internal/Text.hpp"

namespace alm {
namespace {
const char* const kClassName = "alm::TaskFactory";
}

TaskFactory::TaskFactory(const HandlerServiceMetaData& metaData, std::shared_ptr<gdb::Graph> graph)
    : fGraph(std::move(graph)), fMetaData(metaData) {}

TaskFactory::~TaskFactory() = default;

int TaskFactory::getSharingType() const { return 0; }

const char* TaskFactory::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

std::pair<TaskEvidence, bool> TaskFactory::try_createTask(const std::string& type, const std::string& id,
                                                          const AttributeMap& attributes) {
    requireGraph(fGraph, kClassName);
    const std::string lowered = lowerCase(type);
    if (!lowered.empty()) fMetaData.throwIfNotTaskType(lowered);

    // The evidence keeps the type as the caller wrote it.
    std::pair<TaskEvidence, bool> result = fGraph->try_createTaskEvidence(type, id);
    if (result.second) result.first = createTaskImpl(result.first, attributes);
    return result;
}

TaskEvidence TaskFactory::createTask(const std::string& type, const std::string& id, const AttributeMap& attributes) {
    auto [evidence, created] = try_createTask(type, id, attributes);
    if (!created) raise<gdbmsg::UniquenessConstraintViolation>(type + " + " + id);
    return evidence;
}

TaskEvidence TaskFactory::createTask(const std::string& type, const AttributeMap& attributes) {
    requireGraph(fGraph, kClassName);  // before any entropy is drawn
    // A new generator for every call: the random source keeps no state between calls.
    const std::string id = boost::uuids::to_string(boost::uuids::random_generator()());
    return createTask(type, id, attributes);
}

std::shared_ptr<gdb::Graph> TaskFactory::getGraph() const { return fGraph; }

TaskEvidence TaskFactory::createTaskImpl(const TaskEvidence& evidence, const AttributeMap&) { return evidence; }

}  // namespace alm
