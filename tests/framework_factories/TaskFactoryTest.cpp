/*
 * Tests how a task factory turns a type and an ID, given or generated, into evidence in the graph.
 * A call first needs a graph, then a served or empty type; after that the graph looks up the pair
 * of type and ID, and the hook runs only if the evidence is new. The type is compared in lower
 * case but stored as written, so spelling is part of the evidence's identity. The recording
 * factory counts hook calls, which shows whether a call created or merely found something.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/TaskFactory.hpp"
#include "support/Messages.hpp"
#include "support/RecordingTaskFactory.hpp"

namespace {

using alm::TaskEvidence;
using alm::TaskFactory;
using testsupport::RecordingTaskFactory;

// The text form of a random version-4 UUID: groups of 8, 4, 4, 4 and 12 lower-case hexadecimal
// digits joined by "-", version digit 4, variant digit 8, 9, a or b.
bool isVersion4Text(const std::string& id) {
    // Checked first so that the fixed positions 14 and 19 below lie inside the text.
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Fails in both directions: a dash at a wrong place and another character where a dash
        // belongs.
        if (dash != (id[i] == '-')) return false;
        if (!dash && std::string("0123456789abcdef").find(id[i]) == std::string::npos) return false;
    }
    // Position 14 opens the third group (8 + 1 + 4 + 1) and position 19 the fourth, five further
    // on.
    return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

class TaskFactoryTest : public ::testing::Test {
protected:
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"", false);
    alm::HandlerServiceMetaData metaData{"svc", {"txt"}, {}, {}, {"review", "build_check"}, false};
    // Declared after metaData and graph because its constructor uses both.
    RecordingTaskFactory factory{metaData, graph};
    const alm::AttributeMap noAttributes{};
};

TEST_F(TaskFactoryTest, IdentityAndGraph) {
    EXPECT_EQ(factory.getSharingType(), 0);
    EXPECT_STREQ(factory.getFullyQualifiedPelkTypeName(), "alm.TaskFactory");
    EXPECT_EQ(factory.getGraph(), graph);
}

TEST_F(TaskFactoryTest, WithoutAGraphEveryOperationFails) {
    // Construction succeeds without a graph, unlike an artifact factory's; the refusal comes with
    // the first operation.
    RecordingTaskFactory lonely(metaData, nullptr);
    EXPECT_EQ(lonely.getGraph(), nullptr);
    auto expectRefused = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("alm::TaskFactory"), std::string::npos) << e.what();
        }
    };
    expectRefused([&] { lonely.try_createTask("review", "1", noAttributes); });
    expectRefused([&] { lonely.createTask("review", "1", noAttributes); });
    expectRefused([&] { lonely.createTask("review", noAttributes); });
    expectRefused([&] { lonely.createTask("unserved", noAttributes); });  // before the type check
    EXPECT_EQ(lonely.hookCalls, 0);
}

TEST_F(TaskFactoryTest, TypeIsCheckedLowerCasedButKeptAsGiven) {
    EXPECT_MESSAGE(factory.try_createTask("Deploy", "1", noAttributes), "alm:handler_services", "UnsupportedType",
                   {std::string("deploy")});
    EXPECT_EQ(graph->getModel()->size(), 0u);

    TaskEvidence evidence = factory.createTask("ReView", "7", noAttributes);
    EXPECT_EQ(evidence->getType(), "ReView");
    EXPECT_EQ(evidence->getTaskID(), "7");
    // The clash is reported with type and ID as stored, joined by " + ".
    EXPECT_MESSAGE(factory.createTask("ReView", "7", noAttributes), "alm:gdbmsg", "UniquenessConstraintViolation",
                   {std::string("ReView + 7")});
    // Another spelling of the type is other evidence.
    EXPECT_TRUE(factory.try_createTask("review", "7", noAttributes).second);
}

TEST_F(TaskFactoryTest, EmptyTypeSkipsTheCheck) {
    TaskEvidence evidence = factory.createTask("", "1", noAttributes);
    EXPECT_EQ(evidence->getType(), "");
    EXPECT_EQ(graph->try_createTaskEvidence("", "1").first, evidence);
}

TEST_F(TaskFactoryTest, ExistingEvidenceIsFoundWithoutTheHook) {
    const alm::AttributeMap options{{u"level", u"2"}};
    auto [evidence, created] = factory.try_createTask("review", "1", options);
    EXPECT_TRUE(created);
    EXPECT_EQ(factory.attributesAtHook, options);
    // The found evidence is returned as it is; the differing attributes of this call reach no
    // hook.
    auto again = factory.try_createTask("review", "1", noAttributes);
    EXPECT_EQ(again.first, evidence);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(factory.hookCalls, 1);
}

TEST_F(TaskFactoryTest, TheHookAnswersTheEvidence) {
    TaskFactory plain(metaData, graph);
    // The default task hook returns the evidence it was given, whereas the default file hook of an
    // artifact factory answers with an empty artifact.
    TaskEvidence evidence = plain.createTask("review", "1", noAttributes);
    EXPECT_EQ(graph->try_createTaskEvidence("review", "1"), std::make_pair(evidence, false));

    factory.replacement = evidence;
    EXPECT_EQ(factory.createTask("review", "2", noAttributes), evidence);
    EXPECT_FALSE(graph->try_createTaskEvidence("review", "2").second);  // created all the same
}

TEST(Version4Text, RefusesOtherForms) {
    EXPECT_TRUE(isVersion4Text("0f1e2d3c-4b5a-4987-a6b5-c4d3e2f1a0b9"));
    // In order: version digit 3, variant digit c, upper-case digits, and 36 characters with the
    // first dash moved to the end, which fails at position 8. The last one is a digit short, with
    // 35 characters.
    for (const char* other : {"0f1e2d3c-4b5a-3987-a6b5-c4d3e2f1a0b9", "0f1e2d3c-4b5a-4987-c6b5-c4d3e2f1a0b9",
                              "0F1E2D3C-4B5A-4987-A6B5-C4D3E2F1A0B9", "0f1e2d3c4b5a-4987-a6b5-c4d3e2f1a0b9-",
                              "0f1e2d3c-4b5a-4987-a6b5-c4d3e2f1a0b"})
        EXPECT_FALSE(isVersion4Text(other)) << other;
}

TEST_F(TaskFactoryTest, GeneratedIdsAreRandomVersion4Uuids) {
    TaskEvidence first = factory.createTask("Review", noAttributes);
    TaskEvidence second = factory.createTask("Review", noAttributes);
    for (const TaskEvidence& e : {first, second}) {
        EXPECT_TRUE(isVersion4Text(e->getTaskID())) << e->getTaskID();
        EXPECT_EQ(e->getType(), "Review");
    }
    EXPECT_NE(first->getTaskID(), second->getTaskID());
    // The overload that generates the ID applies the same type check as the one that takes it.
    EXPECT_MESSAGE(factory.createTask("unserved", noAttributes), "alm:handler_services", "UnsupportedType",
                   {std::string("unserved")});
}

}  // namespace
