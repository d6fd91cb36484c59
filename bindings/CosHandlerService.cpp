/*
 * Lets scripts create artifact factories, artifact handlers and task factories from a handler
 * service and read its ID and metadata. Each create method is offered twice under one script name,
 * with a graph from the caller or without one, and the short form supplies a fresh graph before it
 * calls the same service function. What is created comes back as a shared pointer, so script and
 * native code can own it together.
 */
#include "bindings/CosHandlerService.hpp"

#include <memory>

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "framework/IHandlerService.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Graph.hpp"

namespace alm::ki {
namespace {

// The graph of a call that passes none: new and empty, owned only by what the call returns.
std::shared_ptr<gdb::Graph> makeEmptyGraph() { return std::make_shared<gdb::Graph>(u"", false); }

// Two calls of the short form never share a graph. Objects that are to work in one graph need the
// overload that takes it.
std::shared_ptr<ArtifactFactory> createFactoryInNewGraph(IHandlerService* service, const ArtifactStorage& storage) {
    return service->createArtifactFactory(storage, makeEmptyGraph());
}

std::shared_ptr<ArtifactFactory> createFactory(IHandlerService* service, const ArtifactStorage& storage,
                                               const std::shared_ptr<gdb::Graph>& graph) {
    // The caller's graph is passed on as the same shared object, not as a copy.
    return service->createArtifactFactory(storage, graph);
}

std::shared_ptr<ArtifactHandler> createHandlerInNewGraph(IHandlerService* service, const Artifact& artifact) {
    return service->createArtifactHandler(artifact, makeEmptyGraph());
}

std::shared_ptr<ArtifactHandler> createHandler(IHandlerService* service, const Artifact& artifact,
                                               const std::shared_ptr<gdb::Graph>& graph) {
    return service->createArtifactHandler(artifact, graph);
}

std::shared_ptr<TaskFactory> createTaskFactoryInNewGraph(IHandlerService* service) {
    return service->createTaskFactory(makeEmptyGraph());
}

std::shared_ptr<TaskFactory> createTaskFactory(IHandlerService* service, const std::shared_ptr<gdb::Graph>& graph) {
    return service->createTaskFactory(graph);
}

// The ID is returned as a string of its own, so it does not depend on the service's lifetime.
std::string getServiceID(const IHandlerService* service) { return service->getMetaData().getID(); }

// A copy of its own for each read: what a script changes in it reaches neither the service nor
// another copy.
std::shared_ptr<HandlerServiceMetaData> copyServiceMetaData(const IHandlerService* service) {
    return std::make_shared<HandlerServiceMetaData>(service->getMetaData());
}

}  // namespace

CosHandlerService::~CosHandlerService() = default;

void CosHandlerService::defineClass(pelk::COSClass& classObject) {
    using Factory = type::Object<ArtifactFactory>;
    using Handler = type::Object<ArtifactHandler>;
    using Tasks = type::Object<TaskFactory>;
    using Storage = type::Element<ArtifactStorage>;
    using AnArtifact = type::Element<Artifact>;
    using Graph = type::Object<gdb::Graph>;
    // The word fits every method here because each target has one parameter more than its script
    // inputs: two for the short createArtifactFactory with one input, three for the long one with
    // two. The targets of an overload pair need different C++ names, since the address of an
    // overloaded function would leave the template's target type undeduced.
    constexpr pelk::factory::MethodAttributes objectFirst = pelk::factory::attributes::kObjectFirst;
    constexpr std::uint32_t readOnly = pelk::factory::impl::propertyFlags::kSetAccess2;
    // Members reach the class object in the order of this chain, the superclass first. It is the
    // same class name under which toElementRowArray creates its mixed rows.
    ClassDefinition<IHandlerService>(classObject)
        .superclass("korvel.mixin.Heterogeneous")
        .constructor(pelk::factory::attributes::kAccess2, &constructEmptyHandle<IHandlerService>)
        .method<Factory, Storage>("createArtifactFactory", objectFirst, &createFactoryInNewGraph)
        .method<Factory, Storage, Graph>("createArtifactFactory", objectFirst, &createFactory)
        .method<Handler, AnArtifact>("createArtifactHandler", objectFirst, &createHandlerInNewGraph)
        .method<Handler, AnArtifact, Graph>("createArtifactHandler", objectFirst, &createHandler)
        .method<Tasks>("createTaskFactory", objectFirst, &createTaskFactoryInNewGraph)
        .method<Tasks, Graph>("createTaskFactory", objectFirst, &createTaskFactory)
        .property<type::Char>("ID", readOnly, &getServiceID)
        .property<type::Object<HandlerServiceMetaData>>("MetaData", readOnly, &copyServiceMetaData);
}

void registerHandlerServiceClass(pelk::Package& package) {
    // The short name and description are passed to the constructor of the class-info object, not
    // to the package.
    registerClassInfo<CosHandlerService>(package, "HandlerService", "Handler service");
}

}  // namespace alm::ki
