// The artifact handler's resolution in the graph, its load and unsaved-changes policy, the
// once-only analysis and the clean-up of a temporary load on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/IHandlerService.hpp"
#include "support/Messages.hpp"
#include "support/TempFolder.hpp"

namespace {

using alm::Artifact;
using alm::HandlerServiceMetaData;
const char* const kCatalog = "alm:handler_services";

// Records the hooks it is asked for; the file's loaded state lives here, as in a real handler.
struct HookLog {
    // Hook names in call order; the tests compare whole sequences, so an extra or missing call
    // shows up.
    std::vector<std::string> calls;
    bool loaded = false;
    // While this is false the base class decides about unsaved changes; once true, the unsaved
    // flag is the answer.
    bool overridesUnsaved = false;
    bool unsaved = false;
    bool analyzeThrows = false;
};

// Logs the name of each hook before acting, which shows the hooks that a public method reaches and
// their order. The handler keeps no state of its own: all handlers made by one service share that
// service's log, including the loaded flag.
class RecordingHandler : public alm::ArtifactHandler {
public:
    RecordingHandler(const HandlerServiceMetaData& md, const Artifact& artifact, std::shared_ptr<alm::gdb::Graph> graph,
                     HookLog& log)
        : ArtifactHandler(md, artifact, std::move(graph)), fLog(log) {}

protected:
    // The comma operator logs first and then yields the flag.
    bool isFileLoadedImpl() const override { return note("isFileLoaded"), fLog.loaded; }
    void loadFileImpl() const override { note("loadFile"), fLog.loaded = true; }
    bool hasUnsavedChangesImpl() const override {
        note("hasUnsavedChanges");
        return fLog.overridesUnsaved ? fLog.unsaved : ArtifactHandler::hasUnsavedChangesImpl();
    }
    void saveImpl() const override { note("save"); }
    void closeFileImpl() const override { note("closeFile"), fLog.loaded = false; }
    void analyzeImpl() override {
        note("analyze");
        // Thrown after the call was noted, so a failed analysis still appears in the log.
        if (fLog.analyzeThrows) throw std::runtime_error("analysis failed");
    }
    void openFileImpl() const override { note("openFile"); }
    void openElementImpl() const override { note("openElement"); }
    std::vector<std::u16string> resolveElementAddressesImpl(const std::vector<alm::Slot>& slots) const override {
        note("resolve");
        // Only the log entry is added; the addresses come from the base class.
        return ArtifactHandler::resolveElementAddressesImpl(slots);
    }

private:
    // Const hooks can write here because the log is held by reference, which the constness of the
    // handler does not extend to.
    void note(const char* call) const { fLog.calls.push_back(call); }
    HookLog& fLog;
};

// Hands out recording handlers and, if asked to, a factory. Its handlers hold a reference to its
// log, so the service must outlive them.
class TestService : public alm::IHandlerService {
public:
    TestService(const HandlerServiceMetaData& md, bool withFactory) : fWithFactory(withFactory) { setMetaData(md); }
    HookLog log;

protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const HandlerServiceMetaData& md,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        // An empty pointer is a valid answer; the handler then reports a null factory.
        if (!fWithFactory) return {};
        return std::make_shared<alm::ArtifactFactory>(md, storage, graph);
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const HandlerServiceMetaData& md,
                                                                    const Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        return std::make_shared<RecordingHandler>(md, artifact, graph, log);
    }

private:
    bool fWithFactory;
};

// Sets up a graph with a storage over a temporary folder, a file artifact in that storage and an
// element artifact inside the file. The registry is shared by the whole process, so each test has
// to leave it as it found it.
class ArtifactHandlerTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is constructed, and so before the get() in its member
    // initialiser. Switching the mode after an installation has no effect.
    static void SetUpTestSuite() { alm::HandlerServiceManager::setUnitTestingMode(); }

    // The steps build on each other: the storage needs the graph and the folder, the file artifact
    // needs the storage, and the element needs the file.
    void SetUp() override {
        folder.writeFile("notes/a.txt");
        service = register_("handler:svc", true);
        storage = alm::ArtifactStorage::create(graph->getModel(), folder.text());
        file = graph->try_createArtifact(u"notes/a.txt", storage).first;
        element = graph->try_createArtifact(u"section 1", file).first;
    }
    void TearDown() override {
        // The registry outlives the test. A leftover "handler:svc" would make the next SetUp fail,
        // since an ID can be registered only once.
        for (const auto& md : registry->getInstalledServicesMetaData()) registry->unregisterCustomService(md.getID());
    }

    // The counter gives each service of a test a file type of its own, txt_1 and then txt_2, so
    // that they don't claim the same one.
    std::shared_ptr<TestService> register_(const std::string& id, bool withFactory) {
        HandlerServiceMetaData md(id, {"txt_" + std::to_string(++count)}, {}, {}, {}, false);
        auto s = std::make_shared<TestService>(md, withFactory);
        registry->registerCustomService(s);
        return s;
    }
    std::shared_ptr<alm::ArtifactHandler> handlerFor(const Artifact& artifact) {
        return service->createArtifactHandler(artifact, graph);
    }

    std::shared_ptr<alm::HandlerServiceManager> registry = alm::HandlerServiceManager::get();
    testsupport::TempFolder folder;
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"", false);
    std::shared_ptr<TestService> service;
    alm::ArtifactStorage storage;
    Artifact file, element;
    int count = 0;
};

TEST_F(ArtifactHandlerTest, ResolvesFileElementStorageAndFactory) {
    auto forFile = handlerFor(file);
    EXPECT_EQ(forFile->getArtifact(), file);
    // A file is its own parent artifact, whereas the handler of the element gives the file.
    EXPECT_EQ(forFile->getParentArtifact(), file);
    EXPECT_EQ(forFile->getStorage(), storage);
    EXPECT_EQ(forFile->getGraph(), graph);
    ASSERT_TRUE(forFile->getFactory());
    EXPECT_EQ(forFile->getFactory()->getStorage(), storage);
    EXPECT_EQ(forFile->getFactory()->getGraph(), graph);
    EXPECT_TRUE(forFile->getStorageHandler()->isExistingFile(u"notes/a.txt"));

    auto forElement = handlerFor(element);
    EXPECT_EQ(forElement->getArtifact(), element);
    EXPECT_EQ(forElement->getParentArtifact(), file);
    EXPECT_STREQ(forElement->getFullyQualifiedPelkTypeName(), "alm.ArtifactHandler");
    EXPECT_EQ(forElement->getSharingType(), 0);
}

TEST_F(ArtifactHandlerTest, ArtifactsOfAnotherGraphAreResolvedInTheHandlersGraph) {
    auto other = std::make_shared<alm::gdb::Graph>(u"other", false);
    auto handler = service->createArtifactHandler(element, other);
    // The handler works on a counterpart in its own graph: another object with the same UUID,
    // whose parent and storage belong to that graph's model too.
    EXPECT_NE(handler->getArtifact(), element);
    EXPECT_EQ(handler->getArtifact()->getUUID(), element->getUUID());
    EXPECT_EQ(handler->getArtifact()->getModel(), other->getModel());
    EXPECT_EQ(handler->getParentArtifact()->getModel(), other->getModel());
    EXPECT_EQ(handler->getStorage()->getModel(), other->getModel());
}

TEST_F(ArtifactHandlerTest, ConstructorRefusals) {
    EXPECT_MESSAGE(handlerFor(Artifact()), "alm:gdbmsg", "InvalidElement", {std::string("Artifact")});
    EXPECT_THROW(service->createArtifactHandler(file, nullptr), std::invalid_argument);
    // The handler needs its own service from the registry.
    auto unregistered =
        std::make_shared<TestService>(HandlerServiceMetaData("not:registered", {}, {}, {}, {}, false), true);
    EXPECT_THROW(unregistered->createArtifactHandler(file, graph), std::runtime_error);
}

TEST_F(ArtifactHandlerTest, ServiceWithoutFactoryStillGivesAWorkingHandler) {
    auto noFactory = register_("no:factory", false);
    auto handler = noFactory->createArtifactHandler(file, graph);
    EXPECT_EQ(handler->getFactory(), nullptr);
    handler->analyze();
    // A handler writes to the log of the service that made it, so this reads noFactory's log and
    // not the fixture's.
    EXPECT_EQ(noFactory->log.calls, (std::vector<std::string>{"isFileLoaded", "loadFile", "analyze", "closeFile"}));
}

TEST_F(ArtifactHandlerTest, AnalyzeLoadsLabelsClosesAndRunsOnce) {
    auto handler = handlerFor(file);
    handler->analyze();
    // The file was not loaded, so it is loaded for the analysis and closed afterwards. No question
    // about unsaved changes appears, because it is put only for a loaded file.
    EXPECT_EQ(service->log.calls, (std::vector<std::string>{"isFileLoaded", "loadFile", "analyze", "closeFile"}));
    // The label is the file name without its folder. It is set around the hook, as the recording
    // hook sets none.
    EXPECT_EQ(file->getLabel(), u"a.txt");
    EXPECT_MESSAGE(handler->analyze(), kCatalog, "AlreadyAnalyzed");
}

TEST_F(ArtifactHandlerTest, AnalyzeOfAnElementChecksNothingOfTheFile) {
    auto handler = handlerFor(element);
    handler->analyze();
    // Just the hook runs: no loaded check, no load and no close.
    EXPECT_EQ(service->log.calls, (std::vector<std::string>{"analyze"}));
    EXPECT_TRUE(element->getLabel().empty());
}

TEST_F(ArtifactHandlerTest, FailedAnalysisClosesWhatItLoadedAndCountsAsDone) {
    service->log.analyzeThrows = true;
    auto handler = handlerFor(file);
    EXPECT_THROW(handler->analyze(), std::runtime_error);
    // The close has to happen although the hook threw, or the temporary load would stay behind.
    EXPECT_EQ(service->log.calls.back(), "closeFile");
    EXPECT_FALSE(service->log.loaded);
    // The failed run has used up the handler's one analysis.
    EXPECT_MESSAGE(handler->analyze(), kCatalog, "AlreadyAnalyzed");
}

TEST_F(ArtifactHandlerTest, LoadedFileWithUnknownChangesIsRefused) {
    // A loaded file whose handler does not say otherwise counts as having unsaved changes.
    service->log.loaded = true;
    auto handler = handlerFor(file);
    EXPECT_TRUE(handler->hasUnsavedChanges());
    const std::vector<alm::Slot> slots{alm::Slot::create(graph->getModel(), u"s")};
    // The refusal names the file's address and comes before any load or close, as the two counts
    // further down confirm. A file that was already loaded must stay open.
    EXPECT_MESSAGE(handler->analyze(), kCatalog, "UnsavedChanges", {std::u16string(u"notes/a.txt")});
    EXPECT_MESSAGE(handler->resolveElementAddresses(slots, false), kCatalog, "UnsavedChanges",
                   {std::u16string(u"notes/a.txt")});
    EXPECT_MESSAGE(handler->redirectElementAddresses({u"x"}, false), kCatalog, "UnsavedChanges",
                   {std::u16string(u"notes/a.txt")});
    EXPECT_EQ(std::count(service->log.calls.begin(), service->log.calls.end(), "loadFile"), 0);
    EXPECT_EQ(std::count(service->log.calls.begin(), service->log.calls.end(), "closeFile"), 0);
    // Refused analysis leaves the handler unanalyzed; skipLoad reaches the hook whatever the state.
    service->log.overridesUnsaved = true;
    // The unsaved flag is still false, so the hook now answers that nothing has changed and the
    // loaded file is accepted.
    EXPECT_NO_THROW(handler->analyze());
    EXPECT_EQ(handler->resolveElementAddresses(slots, true).size(), 1u);
}

TEST_F(ArtifactHandlerTest, AddressOperationsLoadOnlyForNonEmptyInput) {
    auto handler = handlerFor(file);
    EXPECT_TRUE(handler->resolveElementAddresses({}, false).empty());
    EXPECT_TRUE(handler->redirectElementAddresses({}, false).empty());
    // Empty input returns before any hook, so not even the loaded state is asked for.
    EXPECT_TRUE(service->log.calls.empty());

    const std::vector<alm::Slot> slots{alm::Slot::create(graph->getModel(), u"a"), alm::Slot(),
                                       alm::Slot::create(graph->getModel(), u"c")};
    // Three slots give three addresses. The empty slot in the middle keeps its place, so callers
    // can match results to slots by position.
    EXPECT_EQ(handler->resolveElementAddresses(slots, false), std::vector<std::u16string>(3));
    // The temporary load encloses the hook just as it does for an analysis.
    EXPECT_EQ(service->log.calls, (std::vector<std::string>{"isFileLoaded", "loadFile", "resolve", "closeFile"}));
    EXPECT_EQ(handler->redirectElementAddresses({u"a", u"b"}, true), std::vector<std::u16string>(2));
}

TEST_F(ArtifactHandlerTest, SimpleOperationsFollowTheLoadedState) {
    auto handler = handlerFor(file);
    handler->save();
    handler->closeFile();
    EXPECT_FALSE(handler->hasUnsavedChanges());
    // On a file that is not loaded, save stops after the loaded check, and hasUnsavedChanges
    // answers false without reaching its own hook. closeFile goes to its hook without asking
    // first.
    EXPECT_EQ(service->log.calls, (std::vector<std::string>{"isFileLoaded", "closeFile", "isFileLoaded"}));
    service->log.calls.clear();
    handler->loadFile();
    // A second load reaches the hook again; loadFile does not check whether the file is loaded.
    handler->loadFile();
    handler->save();
    handler->open();
    // open chooses the hook by artifact, openFile for the file and openElement for the element.
    // Both handlers write to the same log.
    handlerFor(element)->open();
    EXPECT_EQ(service->log.calls,
              (std::vector<std::string>{"loadFile", "loadFile", "isFileLoaded", "save", "openFile", "openElement"}));
}

}  // namespace
