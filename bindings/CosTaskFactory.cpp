#include "bindings/CosTaskFactory.hpp"

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"
#include "bindings/TaskOptions.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Graph.hpp"

namespace alm::ki {
namespace {

// invokeMethod passes the factory pointer through validateSelfPointer before it calls any of these
// functions, so none of them tests it again.
TaskEvidence createWithType(TaskFactory* factory, const std::string& type) { return factory->createTask(type, {}); }

TaskEvidence createWithId(TaskFactory* factory, const std::string& type, const std::string& id) {
    return factory->createTask(type, id, {});
}

// Has as many inputs as createWithId; only the type of the second one differs. A text there is an
// id, while a string list such as "a", "1" is the option a = 1.
TaskEvidence createWithOptions(TaskFactory* factory, const std::string& type,
                               const std::vector<std::u16string>& options) {
    return factory->createTask(type, toOptionsMap(options));
}

TaskEvidence createWithIdAndOptions(TaskFactory* factory, const std::string& type, const std::string& id,
                                    const std::vector<std::u16string>& options) {
    return factory->createTask(type, id, toOptionsMap(options));
}

// The script cannot tell found evidence from new: the flag is dropped.
TaskEvidence tryCreate(TaskFactory* factory, const std::string& type, const std::string& id) {
    return factory->try_createTask(type, id, {}).first;
}

// The options are paired as in the create functions, so "a", "1", "b" passes on a = 1 alone, and
// the flag is dropped as in tryCreate.
TaskEvidence tryCreateWithOptions(TaskFactory* factory, const std::string& type, const std::string& id,
                                  const std::vector<std::u16string>& options) {
    return factory->try_createTask(type, id, toOptionsMap(options)).first;
}

}  // namespace

CosTaskFactory::~CosTaskFactory() = default;

void CosTaskFactory::defineClass(pelk::COSClass& classObject) {
    using Evidence = type::Element<TaskEvidence>;
    constexpr pelk::factory::MethodAttributes objectFirst = pelk::factory::attributes::kObjectFirst;
    ClassDefinition<TaskFactory>(classObject)
        .constructor(pelk::factory::attributes::kAccess2, &constructEmptyHandle<TaskFactory>)
        .method<Evidence, type::Char>("createTask", objectFirst, &createWithType)
        .method<Evidence, type::Char, type::Char>("createTask", objectFirst, &createWithId)
        .method<Evidence, type::Char, type::UStringList>("createTask", objectFirst, &createWithOptions)
        .method<Evidence, type::Char, type::Char, type::UStringList>("createTask", objectFirst, &createWithIdAndOptions)
        .method<Evidence, type::Char, type::Char>("try_createTask", objectFirst, &tryCreate)
        .method<Evidence, type::Char, type::Char, type::UStringList>("try_createTask", objectFirst,
                                                                     &tryCreateWithOptions)
        .property<type::Object<gdb::Graph>>("Graph", pelk::factory::impl::propertyFlags::kSetAccess2,
                                            &TaskFactory::getGraph);
}

void registerTaskFactoryClass(pelk::Package& package) {
    registerClassInfo<CosTaskFactory>(package, "TaskFactory", "Creates tasks using services.");
}

}  // namespace alm::ki
