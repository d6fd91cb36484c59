// alm.HandlerService through the script host: the graph made per call, empty arguments and
// results, and the metadata copies (the self check is in ScriptClassesTest.cpp).
#include <gtest/gtest.h>

#include "ServiceFixture.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Graph.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;

// Compared as a whole string, so the identifier and the message must both match.
const std::string kInvalidObject = "pelk:invalidObject: Invalid or deleted object.";

// The member initialisers run once the base part is built and before SetUp, so service, storage,
// file and graph must already exist when the base constructor ends. Filling them in SetUp would
// wrap empty pointers here.
class HandlerServiceClass : public ServiceScriptTest {
protected:
    // Reads the Graph property and returns the native graph behind it, or null when the value has
    // none. The property value is a temporary that dies with the return, so the pointer is good
    // only while something else, usually the object passed in, still holds the graph.
    alm::gdb::Graph* graphOf(const qvArray* object) {
        return static_cast<alm::gdb::Graph*>(nativeOf(script::get(object, "Graph").get(), "alm.Graph"));
    }

    // Lives for the whole test and accounts for the one host reference that the service has in the
    // reference count check below.
    qvArrayPtr object = handToScript(service);
    qvArrayPtr storageValue = elementToScript(storage);
    qvArrayPtr fileValue = elementToScript(file);
    qvArrayPtr graphValue = handToScript(graph);
};

TEST_F(HandlerServiceClass, CallsWithoutAGraphMakeANewEmptyGraphEachAndAGivenGraphIsShared) {
    qvArrayPtr first = result("createArtifactFactory", object.get(), {storageValue.get()});
    qvArrayPtr second = result("createArtifactFactory", object.get(), {storageValue.get()});
    alm::gdb::Graph* firstGraph = graphOf(first.get());
    ASSERT_NE(firstGraph, nullptr);
    // Both factories are still alive, so their graphs exist at the same time and different
    // addresses do mean different graphs. Releasing the first one earlier could let its address be
    // used again.
    EXPECT_NE(firstGraph, graphOf(second.get()));
    EXPECT_NE(firstGraph, graph.get());
    EXPECT_EQ(firstGraph->getName(), u"");

    qvArrayPtr firstGraphValue = script::get(first.get(), "Graph");
    // Hands the graph made by the first call back in as an argument. The third factory must then
    // report the same native pointer, not a copy.
    qvArrayPtr third = result("createArtifactFactory", object.get(), {storageValue.get(), firstGraphValue.get()});
    EXPECT_EQ(graphOf(third.get()), firstGraph);

    qvArrayPtr handler = result("createArtifactHandler", object.get(), {fileValue.get()});
    qvArrayPtr handlerInOwnGraph = result("createArtifactHandler", object.get(), {fileValue.get(), graphValue.get()});
    EXPECT_NE(graphOf(handler.get()), graph.get());
    EXPECT_EQ(graphOf(handlerInOwnGraph.get()), graph.get());

    qvArrayPtr tasks = result("createTaskFactory", object.get());
    qvArrayPtr tasksInOwnGraph = result("createTaskFactory", object.get(), {graphValue.get()});
    // Needed before the name is read, since graphOf may return null.
    ASSERT_NE(graphOf(tasks.get()), nullptr);
    EXPECT_EQ(graphOf(tasks.get())->getName(), u"");
    EXPECT_NE(graphOf(tasks.get()), graph.get());
    EXPECT_EQ(graphOf(tasksInOwnGraph.get()), graph.get());
    EXPECT_STREQ(qvGetClassName(tasks.get()), "alm.TaskFactory");
}

TEST_F(HandlerServiceClass, ANewGraphIsOwnedOnlyByWhatTheCallReturns) {
    qvArrayPtr factory = result("createArtifactFactory", object.get(), {storageValue.get()});
    // Stops the test before the index access below if the service recorded no call.
    ASSERT_EQ(service->graphsSeen.size(), 1u);
    EXPECT_FALSE(service->graphsSeen[0].expired());
    // The factory is the last owner of the graph made for its call, so dropping it must end the
    // graph as well. The entries in graphsSeen are weak and do not keep it alive.
    factory.reset();
    EXPECT_TRUE(service->graphsSeen[0].expired());

    service->factoriesGiveNothing = true;
    service->handlersGiveNothing = true;
    qvArrayPtr noFactory = result("createArtifactFactory", object.get(), {storageValue.get()});
    qvArrayPtr noHandler = result("createArtifactHandler", object.get(), {fileValue.get()});
    // noFactory and noHandler are still in scope here, which shows that the empty objects
    // themselves hold no graph.
    for (const auto& weak : service->graphsSeen) EXPECT_TRUE(weak.expired());
}

TEST_F(HandlerServiceClass, AnEmptyResultIsAnEmptyObjectOfTheDeclaredClass) {
    service->factoriesGiveNothing = true;
    service->handlersGiveNothing = true;
    // Covers both calls with and without a graph argument. The expected class name sits beside
    // each result because an empty result can be told apart only by its class.
    const std::pair<const char*, qvArrayPtr> results[] = {
        {"alm.ArtifactFactory", result("createArtifactFactory", object.get(), {storageValue.get()})},
        {"alm.ArtifactFactory", result("createArtifactFactory", object.get(), {storageValue.get(), graphValue.get()})},
        {"alm.ArtifactHandler", result("createArtifactHandler", object.get(), {fileValue.get()})},
        {"alm.ArtifactHandler", result("createArtifactHandler", object.get(), {fileValue.get(), graphValue.get()})}};
    for (const auto& [className, value] : results) {
        EXPECT_STREQ(qvGetClassName(value.get()), className);
        EXPECT_EQ(nativeOf(value.get(), className), nullptr);
        // The init-capture gives the lambda a real variable to refer to, as C++17 does not let a
        // lambda capture a structured binding by name.
        EXPECT_EQ(errorOf([&value = value] { script::get(value.get(), "Graph"); }), kInvalidObject);
    }
}

TEST_F(HandlerServiceClass, ResultsCarryOneHostReferenceEachAndLetGoWhenReleased) {
    qvArrayPtr factory = result("createArtifactFactory", object.get(), {storageValue.get(), graphValue.get()});
    auto* native = nativeOf(factory.get(), "alm.ArtifactFactory");
    ASSERT_NE(native, nullptr);
    // native is a raw pointer that dangles after the reset below, so the end of the object has to
    // be observed through a weak pointer taken beforehand.
    std::weak_ptr<pelk::factory::full::StdShareable> watch = native->weak_from_this();
    EXPECT_EQ(pelk::factory::full::referenceCount(native), 1u);
    // The host reference and the shared owner are counted separately. One of each means that the
    // script object alone keeps the factory alive.
    EXPECT_EQ(watch.use_count(), 1);
    factory.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(pelk::factory::full::referenceCount(service.get()), 1u);  // the fixture's own handing only
}

TEST_F(HandlerServiceClass, AnEmptyStorageOrArtifactReachesTheServiceAsAnEmptyHandle) {
    qvArrayPtr none = noObject("alm.ArtifactStorage");
    EXPECT_EQ(errorOf([&] { call("createArtifactFactory", object.get(), {none.get()}); }),
              "alm:gdbmsg:InvalidElement: The Storage is not a valid element.");
    // The recorded entry proves that the call got as far as the service, so the error was not
    // raised by a check of the argument on the way there.
    ASSERT_EQ(service->storagesSeen.size(), 1u);
    EXPECT_FALSE(service->storagesSeen[0]);
    qvArrayPtr noArtifact = noObject("alm.Artifact");
    EXPECT_EQ(errorOf([&] {
                  call("createArtifactHandler", object.get(), {noArtifact.get(), graphValue.get()});
              }),
              "alm:gdbmsg:InvalidElement: The Artifact is not a valid element.");
    ASSERT_EQ(service->artifactsSeen.size(), 1u);
    EXPECT_FALSE(service->artifactsSeen[0]);
}

// An empty graph argument is not the same as a missing one. Leaving it out makes a new graph,
// while passing an empty object gives a result whose Graph is empty too.
TEST_F(HandlerServiceClass, AGraphArgumentThatGivesNoGraphIsPassedOnEmpty) {
    qvArrayPtr none = noObject("alm.Graph");
    qvArrayPtr tasks = result("createTaskFactory", object.get(), {none.get()});
    qvArrayPtr tasksGraph = script::get(tasks.get(), "Graph");
    EXPECT_STREQ(qvGetClassName(tasksGraph.get()), "alm.Graph");
    EXPECT_EQ(nativeOf(tasksGraph.get(), "alm.Graph"), nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test that gives 0 on
    // a match and npos otherwise. The wording after "other:" is left open.
    EXPECT_EQ(errorOf([&] { call("createTask", tasks.get(), {text("review").get()}); }).rfind("other:", 0), 0u);
    EXPECT_EQ(errorOf([&] {
                  call("createArtifactFactory", object.get(), {storageValue.get(), none.get()});
              }).rfind("other:", 0),
              0u);
}

TEST_F(HandlerServiceClass, MetaDataReadsAreIndependentCopies) {
    qvArrayPtr first = script::get(object.get(), "MetaData");
    qvArrayPtr second = script::get(object.get(), "MetaData");
    auto* firstRecord = nativeOf(first.get(), "alm.HandlerServiceMetaData");
    ASSERT_NE(firstRecord, nullptr);
    // Both records are held at once, so unequal pointers prove two separate copies.
    EXPECT_NE(firstRecord, nativeOf(second.get(), "alm.HandlerServiceMetaData"));
    EXPECT_EQ(pelk::factory::full::referenceCount(firstRecord), 1u);
    EXPECT_EQ(columnOf(script::get(first.get(), "FileTypes").get()), std::vector<std::string>{"txt"});

    // Writes to one copy only. The other copy, the ID property and the service's own record must
    // all go on saying "script:svc".
    script::set(first.get(), "Id", text("changed:id").get());
    EXPECT_EQ(textOf(script::get(first.get(), "Id").get()), "changed:id");
    EXPECT_EQ(textOf(script::get(second.get(), "Id").get()), "script:svc");
    EXPECT_EQ(textOf(script::get(object.get(), "ID").get()), "script:svc");
    EXPECT_EQ(service->getMetaData().getID(), "script:svc");

    // Has to be taken before first is released, because firstRecord points to nothing valid
    // afterwards.
    std::weak_ptr<pelk::factory::full::StdShareable> watch = firstRecord->weak_from_this();
    first.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(HandlerServiceClass, PropertiesAreReadOnlyAndAnEmptyIdReadsAsEmptyText) {
    for (const char* property : {"ID", "MetaData"})
        EXPECT_EQ(errorOf([&] { script::set(object.get(), property, text("x").get()); }),
                  std::string("pelk:readOnlyProperty: Property '") + property + "' is read-only.");
    // A default record has no ID. The property must still read as a character array, here with 0
    // elements, and not as a value of some other class or an error.
    auto anonymous = std::make_shared<ScriptService>(alm::HandlerServiceMetaData());
    qvArrayPtr value = handToScript(anonymous);
    qvArrayPtr id = script::get(value.get(), "ID");
    EXPECT_TRUE(qvIsChar(id.get()));
    EXPECT_EQ(qvGetNumberOfElements(id.get()), 0u);
}

}  // namespace
