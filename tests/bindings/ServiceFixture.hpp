#pragma once
// The script side of a handler service registered at run time: a storage folder with a file and
// an element in a graph, a service whose factories and handlers record what they are asked, and
// the registry in unit-testing mode (nothing is installed in this process).
#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.hpp"
#include "framework/ArtifactHandler.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/IHandlerService.hpp"
#include "framework_factories/FactoryFixture.hpp"
#include "model/Slot.hpp"
#include "support/TempFolder.hpp"

namespace testsupport {

// What a handler's hooks saw; the file's loaded state lives here, as in a real handler.
struct HandlerLog {
    std::vector<std::string> calls;
    std::vector<std::u16string> slotReferences;  // "(none)" for an empty slot
    bool loaded = false;
};

class ScriptHandler : public alm::ArtifactHandler {
public:
    ScriptHandler(const alm::HandlerServiceMetaData& md, const alm::Artifact& artifact,
                  std::shared_ptr<alm::gdb::Graph> graph, HandlerLog& log)
        : ArtifactHandler(md, artifact, std::move(graph)), fLog(log) {}

protected:
    bool isFileLoadedImpl() const override { return note("isFileLoaded"), fLog.loaded; }
    void loadFileImpl() const override { note("loadFile"), fLog.loaded = true; }
    bool hasUnsavedChangesImpl() const override { return note("hasUnsavedChanges"), false; }
    void saveImpl() const override { note("save"); }
    void closeFileImpl() const override { note("closeFile"), fLog.loaded = false; }
    void analyzeImpl() override { note("analyze"); }
    void openFileImpl() const override { note("openFile"); }
    void openElementImpl() const override { note("openElement"); }
    // Each slot resolves to its reference text behind "at:".
    std::vector<std::u16string> resolveElementAddressesImpl(const std::vector<alm::Slot>& slots) const override {
        note("resolve");
        std::vector<std::u16string> out;
        for (const alm::Slot& slot : slots) {
            fLog.slotReferences.push_back(slot ? slot->getReference() : u"(none)");
            out.push_back(u"at:" + fLog.slotReferences.back());
        }
        return out;
    }
    std::vector<std::u16string> redirectElementAddressesImpl(
        const std::vector<std::u16string>& addresses) const override {
        note("redirect");
        std::vector<std::u16string> out;
        for (const auto& address : addresses) out.push_back(u"moved/" + address);
        return out;
    }

private:
    void note(const char* call) const { fLog.calls.push_back(call); }
    HandlerLog& fLog;
};

// A service whose hooks make recording factories and handlers, or nothing when told so; it keeps
// the storages it was given and (weakly) the graphs.
class ScriptService : public alm::IHandlerService {
public:
    explicit ScriptService(const alm::HandlerServiceMetaData& md) { setMetaData(md); }

    bool factoriesGiveNothing = false;
    bool handlersGiveNothing = false;
    int factoryHookCalls = 0;
    int handlerHookCalls = 0;
    std::vector<alm::ArtifactStorage> storagesSeen;
    std::vector<alm::Artifact> artifactsSeen;
    std::vector<std::weak_ptr<alm::gdb::Graph>> graphsSeen;
    HandlerLog handlerLog;

protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        ++factoryHookCalls;
        storagesSeen.push_back(storage);
        graphsSeen.push_back(graph);
        if (factoriesGiveNothing) return nullptr;
        return std::make_shared<RecordingFactory>(md, storage, graph);
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData& md,
                                                                    const alm::Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override {
        ++handlerHookCalls;
        artifactsSeen.push_back(artifact);
        graphsSeen.push_back(graph);
        if (handlersGiveNothing) return nullptr;
        return std::make_shared<ScriptHandler>(md, artifact, graph, handlerLog);
    }
};

class ServiceScriptTest : public ScriptTest {
protected:
    static void SetUpTestSuite() {
        alm::HandlerServiceManager::setUnitTestingMode();
        ScriptTest::SetUpTestSuite();
    }

    ServiceScriptTest() {
        folder.writeFile("store/a.txt");
        folder.writeFile("store/b.txt");
    }
    void SetUp() override { registry->registerCustomService(service); }
    void TearDown() override {
        for (const auto& md : registry->getInstalledServicesMetaData()) registry->unregisterCustomService(md.getID());
    }

    // Calls a method on an object with the arguments after it.
    static pelk::script::Result call(const std::string& method, const qvArray* object,
                                     std::vector<const qvArray*> arguments = {}, int outputs = 1) {
        arguments.insert(arguments.begin(), object);
        return pelk::script::call(method, arguments, outputs);
    }
    static qvArrayPtr result(const std::string& method, const qvArray* object,
                             std::vector<const qvArray*> arguments = {}) {
        return outputOf(call(method, object, std::move(arguments)));
    }
    static qvArrayPtr noObject(const char* className) { return qvArrayPtr(qvCreateObjectMatrix(0, 0, className)); }

    std::shared_ptr<alm::HandlerServiceManager> registry = alm::HandlerServiceManager::get();
    TempFolder folder;
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"own", false);
    alm::ArtifactStorage storage = alm::ArtifactStorage::create(graph->getModel(), folder.text("store"));
    alm::Artifact file = graph->try_createArtifact(u"a.txt", storage).first;
    alm::Artifact element = graph->try_createArtifact(u"line 1", file).first;
    std::shared_ptr<ScriptService> service = std::make_shared<ScriptService>(
        alm::HandlerServiceMetaData("script:svc", {"txt"}, {"para"}, {"txt"}, {"review"}, false));
};

}  // namespace testsupport
