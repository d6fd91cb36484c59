/*
 * Activates a handler service directly with a hand-made component context and checks its state,
 * its metadata and its log entries. The context's properties are first read into metadata, which
 * is then stored, and after that the service's own hook runs. A failure in the first step leaves
 * the service as it was, while a failure in the hook keeps the new metadata but leaves the service
 * not activated. The last test covers the creation of factories and handlers, which needs no
 * activation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bundles/handler_service/PlainHandlerService.hpp"
#include "support/TestComponentContext.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "support/LogCapture.hpp"
#include "support/Messages.hpp"

namespace {

using cppmicroservices::Any;
using Strings = std::vector<std::string>;

// Log entries are compared with this signature character by character, so a change to the
// parameter type or namespace of Activate has to be repeated here.
const char* const kActivate =
    "void alm::IHandlerService::Activate(const "
    "std::shared_ptr<cppmicroservices::service::component::ComponentContext>&)";

// A service whose own activation runs the given work (none: the base hook).
class TestService : public testsupport::PlainHandlerService {
public:
    // Leaving this empty, or setting it back to nullptr, selects the base hook.
    std::function<void()> work;
    int activations = 0;

protected:
    void activateImpl(const ComponentContextPtr& context) override {
        // Counted before the work runs, so a hook that throws is counted too.
        ++activations;
        if (work) {
            work();
        } else {
            IHandlerService::activateImpl(context);
        }
    }
};

std::shared_ptr<cppmicroservices::service::component::ComponentContext> context(const std::string& name,
                                                                                const Strings& fileTypes = {"txt"}) {
    // The list must hold Any values, not plain strings, because the metadata reader casts the
    // property to a vector of Any.
    std::vector<Any> types(fileTypes.begin(), fileTypes.end());
    return std::make_shared<testsupport::TestComponentContext>(std::unordered_map<std::string, Any>{
        {"component.name", Any(name)}, {"ALMHandlerService.FileTypes", Any(types)}});
}

class ActivateTest : public ::testing::Test {
protected:
    std::shared_ptr<TestService> service = std::make_shared<TestService>();
    testsupport::LogCapture log;
};

TEST_F(ActivateTest, WithoutItsOwnHookTheServiceIsActivatedWithItsProperties) {
    EXPECT_FALSE(service->isActivated());
    EXPECT_EQ(service->getMetaData().getID(), "");
    // The stored types are lower-cased and sorted, so Txt, csv comes back as csv, txt.
    service->Activate(context("TextService", {"Txt", "csv"}));
    EXPECT_TRUE(service->isActivated());
    EXPECT_EQ(service->getMetaData().getID(), "TextService");
    EXPECT_EQ(service->getMetaData().getFileTypes(), (Strings{"csv", "txt"}));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(service->getSharingType(), 0);
    EXPECT_STREQ(service->getFullyQualifiedPelkTypeName(), "alm.HandlerService");
}

TEST_F(ActivateTest, AFailingHookIsLoggedAndLeavesTheServiceNotActivated) {
    // The two rows reach different handlers in Activate: one can add the exception's text as a
    // second argument, the other has only the service name. The line numbers are those recorded in
    // the log entry, so they shift when code above those handlers is added or removed.
    const struct {
        const char* label;
        std::function<void()> work;
        int line;
        std::string format;
        std::vector<alm::utils::LogArg> args;
    } cases[] = {
        {"std::exception",
         [] { throw std::runtime_error("no licence"); },
         35,
         "Error during service activation: {0}, {1}",
         {std::string("TextService"), std::string("no licence")}},
        {"other value", [] { throw 42; }, 39, "Error during service activation: {0}", {std::string("TextService")}},
    };
    for (const auto& c : cases) {
        // A new service for each row keeps the flag and metadata of the previous row from hiding a
        // failure.
        service = std::make_shared<TestService>();
        service->work = c.work;
        log.clear();
        // Activate swallows whatever the hook throws, so the caller learns of the failure only
        // through isActivated and the log.
        EXPECT_NO_THROW(service->Activate(context("TextService"))) << c.label;
        EXPECT_FALSE(service->isActivated()) << c.label;
        EXPECT_EQ(service->getMetaData().getID(), "TextService") << c.label << ": the metadata stays stored";
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u) << c.label;
        EXPECT_EQ(entries[0].logger, "IHandlerService");
        EXPECT_EQ(entries[0].level, alm::utils::kFatal);
        EXPECT_EQ(entries[0].function, kActivate);
        EXPECT_EQ(entries[0].line, c.line) << c.label;
        EXPECT_EQ(entries[0].format, c.format) << c.label;
        // Format and arguments are recorded apart, with the placeholders still unfilled.
        EXPECT_EQ(entries[0].args, c.args) << c.label;
    }
}

TEST_F(ActivateTest, InvalidPropertiesRaiseAndChangeNothing) {
    // Two characters are too few for an ID, although both are allowed ones; three, as in abc, are
    // enough.
    EXPECT_MESSAGE(service->Activate(context("ab")), "alm:handler_services", "InvalidServiceID", {std::string("ab")});
    EXPECT_FALSE(service->isActivated());
    EXPECT_EQ(service->getMetaData().getID(), "");
    EXPECT_EQ(service->activations, 0) << "the hook is not reached";

    service->Activate(context("TextService"));
    // The ID Other is valid, yet it is not stored either: the new metadata must be complete before
    // it replaces the old.
    EXPECT_MESSAGE(service->Activate(context("Other", {"bad!"})), "alm:handler_services", "InvalidTypeName",
                   {std::string("bad!")});
    EXPECT_TRUE(service->isActivated()) << "the earlier activation stands";
    EXPECT_EQ(service->getMetaData().getID(), "TextService");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ActivateTest, EachActivationReadsThePropertiesAgain) {
    service->Activate(context("First"));
    service->work = [] { throw std::runtime_error("later failure"); };
    service->Activate(context("Second", {"doc"}));
    // The flag was true after First, so a failing hook must reset it and not merely leave it
    // unset.
    EXPECT_FALSE(service->isActivated());
    EXPECT_EQ(service->getMetaData().getID(), "Second");
    service->work = nullptr;
    service->Activate(context("Third"));
    EXPECT_TRUE(service->isActivated());
    // First, Second and Third each reached the hook, the failing one included.
    EXPECT_EQ(service->activations, 3);
}

TEST_F(ActivateTest, SetMetaDataStoresACopy) {
    // The extension txt needs no matching file type here: the only file type is abc, and the
    // record is still accepted.
    alm::HandlerServiceMetaData md("Custom", {"abc"}, {}, {"txt"}, {}, true);
    service->setMetaData(md);
    md.setID("Changed");
    EXPECT_EQ(service->getMetaData().getID(), "Custom");
    EXPECT_EQ(service->getMetaData().getExtensions(), (Strings{"txt"}));
    EXPECT_FALSE(service->isActivated()) << "metadata alone does not activate";
}

TEST(HandlerServiceCreation, HooksAnswerUncheckedAndTaskFactoriesArePlain) {
    auto service = std::make_shared<TestService>();
    auto graph = std::make_shared<alm::gdb::Graph>(u"test", false);
    EXPECT_EQ(service->createArtifactFactory(alm::ArtifactStorage(), graph), nullptr)
        << "an empty hook result passes, even before activation";
    EXPECT_EQ(service->createArtifactHandler(alm::Artifact(), nullptr), nullptr);

    // The metadata has no task types at all, and the factory is created all the same.
    service->setMetaData(alm::HandlerServiceMetaData("Tasks", {}, {}, {}, {}, false));
    auto taskFactory = service->createTaskFactory(graph);
    ASSERT_NE(taskFactory, nullptr) << "no task types is checked only when a task is created";
    EXPECT_EQ(taskFactory->getGraph(), graph);
    // Looking up the shared pointer from the raw one works only if the factory was set up with its
    // weak reference to itself.
    EXPECT_EQ(pelk::factory::full::sharedFromThis(taskFactory.get()), taskFactory) << "its weak self is set";
    EXPECT_NE(service->createTaskFactory(graph), taskFactory) << "a new factory each time";
}

}  // namespace
