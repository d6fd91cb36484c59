/*
 * Drives alm.TaskFactory through the script host and compares what a script sees with what
 * happened natively. The fixture keeps the graph and a recording factory on the native side and
 * hands the factory to the script as an object; calls go out through that object, and the results
 * are checked through the returned evidence, the factory's hook count and the attributes its hook
 * received. Creation, lookup, type checks, option lists and error order come first, then the
 * reference counts that tie script values to the graph and its elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Graph.hpp"
#include "support/RecordingTaskFactory.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;

// A random version-4 UUID as text: 8-4-4-4-12 lower-case hex digits, version 4, variant 10xx.
bool isUuid4(const std::string& id) {
    // The length is tested first, so the two indexed characters exist. Index 14 opens the third
    // group (8+1+4+1) and holds the version; index 19 opens the fourth and holds the variant,
    // where binary 10xx means one of 8, 9, a or b.
    if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Compared both ways: a dash missing from its place fails, and so does a dash anywhere
        // else.
        if (dash != (id[i] == '-')) return false;
        if (!dash && std::string("0123456789abcdef").find(id[i]) == std::string::npos) return false;
    }
    return true;
}

// The tests rely on "deploy" not being in this list.
alm::HandlerServiceMetaData serviceMetaData() {
    alm::HandlerServiceMetaData metaData;
    metaData.setID("test_service");
    metaData.setTaskTypes({"review", "test_run"});
    return metaData;
}

// Holds the factory twice: natively, to read what the hook recorded, and as the script object that
// calls are made on.
class TaskFactoryClass : public ScriptTest {
protected:
    void SetUp() override {
        graph = std::make_shared<alm::gdb::Graph>(u"tasks", false);
        factory = std::make_shared<RecordingTaskFactory>(serviceMetaData(), graph);
        object = handToScript(factory);
    }

    script::Result call(const std::string& method, std::vector<const qvArray*> arguments, int outputs = 1) {
        arguments.insert(arguments.begin(), object.get());
        return script::call(method, arguments, outputs);
    }
    // Returns the first output; at(0) throws if the call produced none.
    qvArrayPtr evidence(const std::string& method, std::vector<const qvArray*> arguments) {
        return std::move(call(method, std::move(arguments)).outputs.at(0));
    }
    // The element arrives as void*, so it is cast to the element base first and only then down to
    // the evidence type. A null element stays null through both casts.
    static alm::TaskEvidenceImpl* implOf(const qvArray* value) {
        return static_cast<alm::TaskEvidenceImpl*>(
            static_cast<bx::zero::ElementImpl*>(elementOf(value, "alm.TaskEvidence")));
    }

    std::shared_ptr<alm::gdb::Graph> graph;
    std::shared_ptr<RecordingTaskFactory> factory;
    qvArrayPtr object;
};

TEST_F(TaskFactoryClass, ATypeAloneGetsANewRandomId) {
    // The temporary text lives until the end of the full statement, so the raw pointer is valid
    // during the call.
    qvArrayPtr first = evidence("createTask", {text("review").get()});
    qvArrayPtr second = evidence("createTask", {text("review").get()});
    ASSERT_NE(implOf(first.get()), nullptr);
    EXPECT_TRUE(isUuid4(implOf(first.get())->getTaskID()));
    EXPECT_TRUE(isUuid4(implOf(second.get())->getTaskID()));
    EXPECT_NE(implOf(first.get())->getTaskID(), implOf(second.get())->getTaskID());
    EXPECT_STREQ(qvGetClassName(first.get()), "alm.TaskEvidence");
}

TEST_F(TaskFactoryClass, TryCreateFindsWhatCreateRefuses) {
    qvArrayPtr first = evidence("try_createTask", {text("Review").get(), text("t1").get()});
    qvArrayPtr again = evidence("try_createTask", {text("Review").get(), text("t1").get()});
    // Same address, so the second call found the existing element instead of making an equal one.
    EXPECT_EQ(implOf(first.get()), implOf(again.get()));
    EXPECT_EQ(implOf(first.get())->getType(), "Review");  // created with the type as given
    EXPECT_EQ(errorOf([&] {
                  call("createTask", {text("Review").get(), text("t1").get()});
              }),
              "alm:gdbmsg:UniquenessConstraintViolation: An element identified by 'Review + t1' exists already.");
    // Three calls, one hook call: neither the lookup nor the refused creation got as far as the
    // hook.
    EXPECT_EQ(factory->hookCalls, 1);
}

TEST_F(TaskFactoryClass, EveryOverloadChecksTheTaskType) {
    qvArrayPtr type = text("deploy"), id = text("d1"), options = cell({"a", "b"});
    const std::vector<std::pair<const char*, std::vector<const qvArray*>>> calls = {
        {"createTask", {type.get()}},
        {"createTask", {type.get(), id.get()}},
        {"createTask", {type.get(), options.get()}},
        {"createTask", {type.get(), id.get(), options.get()}},
        {"try_createTask", {type.get(), id.get()}},
        {"try_createTask", {type.get(), id.get(), options.get()}}};
    for (const auto& [method, arguments] : calls) {
        // The init-captures give the lambda ordinary variables, since C++17 does not let it
        // capture structured bindings.
        const std::string error = errorOf([&, m = method, &args = arguments] { call(m, args); });
        EXPECT_EQ(error.rfind("alm:handler_services:UnsupportedType", 0), 0u) << method << " with " << arguments.size();
    }
    // An empty type passes the check although the service does not list it.
    EXPECT_EQ(errorOf([&] { call("createTask", {text("").get(), id.get()}); }), "none");
}

TEST_F(TaskFactoryClass, OptionListsBecomeAttributeMapsOfWholePairs) {
    struct Case {
        std::vector<std::string> options;
        alm::AttributeMap expected;
    };
    // Entries are taken two by two: a, 1, b, 2, odd gives a=1 and b=2, and the fifth entry, having
    // no partner, is dropped. For a repeated key the first value stays, keys differ by case, and
    // an empty key is kept.
    const Case cases[] = {
        {{}, {}},
        {{"lonely"}, {}},
        {{"a", "1", "b", "2", "odd"}, {{u"a", u"1"}, {u"b", u"2"}}},
        {{"a", "first", "a", "second"}, {{u"a", u"first"}}},
        {{"A", "x", "a", "y"}, {{u"A", u"x"}, {u"a", u"y"}}},
        {{"", ""}, {{u"", u""}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        qvArrayPtr options(qvCreateCellMatrix(1, c.options.size()));
        // The cell takes over the text, hence the release.
        for (std::size_t i = 0; i < c.options.size(); ++i) qvSetCell(options.get(), i, text(c.options[i]).release());
        // A fresh id per case, o0 to o5, because createTask refuses a type and id that exist
        // already.
        const std::string id = "o" + std::to_string(n++);
        evidence("createTask", {text("review").get(), text(id).get(), options.get()});
        EXPECT_EQ(factory->attributesAtHook, c.expected) << id;
    }
    evidence("createTask", {text("review").get(), cell({"k", "v"}).get()});
    EXPECT_EQ(factory->attributesAtHook, (alm::AttributeMap{{u"k", u"v"}}));
    evidence("try_createTask", {text("review").get(), text("t9").get(), cell({"k2", "v2"}).get()});
    EXPECT_EQ(factory->attributesAtHook, (alm::AttributeMap{{u"k2", u"v2"}}));
}

TEST_F(TaskFactoryClass, ABadOptionListFailsBeforeTheObjectCheckAndCreatesNothing) {
    qvArrayPtr options = cell({"a", "b", "c"});
    // The third entry becomes a number; the error counts from zero and so names index 2.
    qvSetCell(options.get(), 2, qvCreateDoubleScalar(1));
    EXPECT_EQ(errorOf([&] {
                  call("createTask", {text("review").get(), text("x1").get(), options.get()});
              }),
              "pelk:mustBeString: Cell element at index 2 must be a character vector.");
    // True means newly created, so the failed call left no task x1 behind.
    EXPECT_TRUE(factory->try_createTask("review", "x1", {}).second);
    // This object is bound to nothing, yet the error is still about the options: they are
    // converted before the object is checked.
    qvArrayPtr empty = script::newObject("alm.TaskFactory");
    EXPECT_EQ(errorOf([&] {
                  script::call("createTask", {empty.get(), text("review").get(), text("x2").get(), options.get()});
              }).rfind("pelk:mustBeString", 0),
              0u);
    qvArrayPtr number(qvCreateDoubleScalar(4));
    EXPECT_EQ(errorOf([&] {
                  call("createTask", {text("review").get(), number.get()});
              }).rfind("pelk:mustBeCellArray", 0),
              0u);
}

TEST_F(TaskFactoryClass, TheGraphPropertyHandsOutTheFactorysGraph) {
    const auto before = graph.use_count();
    qvArrayPtr first = script::get(object.get(), "Graph");
    qvArrayPtr second = script::get(object.get(), "Graph");
    EXPECT_EQ(nativeOf(first.get(), "alm.Graph"), graph.get());
    EXPECT_EQ(pelk::factory::full::referenceCount(graph.get()), 2u);  // one per handing
    first.reset();
    second.reset();
    // Releasing both script values gives back the two references, so the count returns to where it
    // started.
    EXPECT_EQ(graph.use_count(), before);
    // The first value was reset above, so null is passed here; the refusal depends on the
    // property, not on the value.
    EXPECT_EQ(errorOf([&] { script::set(object.get(), "Graph", first.get()); }),
              "pelk:readOnlyProperty: Property 'Graph' is read-only.");
}

TEST_F(TaskFactoryClass, AFactoryWithoutGraphReadsAnEmptyGraphAndRefusesTasks) {
    auto lonely = std::make_shared<alm::TaskFactory>(serviceMetaData(), nullptr);
    qvArrayPtr value = handToScript(lonely);
    qvArrayPtr noGraph = script::get(value.get(), "Graph");
    EXPECT_STREQ(qvGetClassName(noGraph.get()), "alm.Graph");
    EXPECT_EQ(nativeOf(noGraph.get(), "alm.Graph"), nullptr);
    // Only the prefix is compared: the failure is neither a host error nor one with a message key.
    EXPECT_EQ(errorOf([&] { script::call("createTask", {value.get(), text("review").get()}); }).rfind("other:", 0), 0u);
}

TEST_F(TaskFactoryClass, EvidenceGainsOneHostReferenceWhenFirstSeen) {
    qvArrayPtr first = evidence("try_createTask", {text("review").get(), text("r1").get()});
    alm::TaskEvidenceImpl* impl = implOf(first.get());
    const int held = impl->getRefCount();  // the graph's and the host's
    qvArrayPtr again = evidence("try_createTask", {text("review").get(), text("r1").get()});
    // Seeing the same element again adds no reference.
    EXPECT_EQ(impl->getRefCount(), held);
    first.reset();
    // The second value still refers to the element, so the host keeps its one reference until that
    // value goes too.
    EXPECT_EQ(impl->getRefCount(), held);
    again.reset();
    EXPECT_EQ(impl->getRefCount(), held - 1);
}

TEST_F(TaskFactoryClass, OutputCountsOfZeroAreRaisedToOne) {
    EXPECT_EQ(call("createTask", {text("review").get()}, 0).outputCount, 1);
    // A lone number fits no overload at all, unlike a number after a valid type, which is matched
    // and then refused as an option list.
    EXPECT_EQ(errorOf([&] { call("createTask", {qvArrayPtr(qvCreateDoubleScalar(1)).get()}); }),
              "pelk:noMatchingSignature: No method 'createTask' of class 'alm.TaskFactory' takes these inputs.");
}

}  // namespace
