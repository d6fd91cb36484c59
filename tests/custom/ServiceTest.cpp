// A host-language service end to end: registered with its metadata and two class names, looked up
// in the registry, and used through its factory and handler, whose operations call the Korvel
// functions of the two classes on the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "custom/CallFixture.hpp"
#include "engine/RuntimeException.hpp"
#include "foundation/I18n.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "pelk/BindingRegistry.hpp"
#include "support/Messages.hpp"

namespace {

using namespace testsupport;
using cmddistributor::Outputs;

Outputs one(qvArray* value) {
    Outputs out;
    out.emplace_back(value);
    return out;
}
// Answers a copy of argument i, because the arguments are const and belong to the call while the
// output list needs an array of its own. The index is not checked, so the function must be called
// with more than i arguments.
KorvelBody answerArgument(std::size_t i) {
    return [i](const cmddistributor::Arguments& args) { return one(qvDuplicateArray(args[i].get())); };
}
// Gives the full names, such as "KF.createFile", in call order. KorvelClass records a call before
// it runs the body, so a call whose body throws is listed too.
std::vector<std::string> functionsCalled(const KorvelClass& korvel) {
    std::vector<std::string> names;
    for (const auto& call : korvel.calls) names.push_back(call.function);
    return names;
}

class KorvelService : public CallFixture {
protected:
    // The members declared below are initialized before this body runs, so the record is ready to
    // register. The lookup uses "KDOC" for the recorded "KDoc", and the file written here is the
    // one the artifacts address as "doc.ktx".
    KorvelService() {
        registry->registerCustomKORVELService(e2eMetaData, "KF", "KH");
        service = registry->getServiceByType("KDOC");
        folder.writeFile("store/doc.ktx");
    }
    // Runs before the members are destroyed, so the service leaves the registry while the
    // functions of KF and KH can still be defined.
    ~KorvelService() override { registry->unregisterCustomService("k:e2e"); }

    alm::HandlerServiceMetaData e2eMetaData{"k:e2e", {"KDoc"}, {"KSection"}, {"ktx"}, {}, false};
    alm::IHandlerService::SharedPtr service;
    // The name must equal the factory class name given at registration, because define() joins it
    // to the operation: "createFile" becomes "KF.createFile".
    KorvelClass factoryClass{"KF"};
    KorvelClass handlerClass{"KH"};
};

TEST_F(KorvelService, FactoryOperationsCallTheFactoryClass) {
    ASSERT_NE(service, nullptr);
    // Argument 0 is the factory itself, as the loop over the calls checks, so argument 1 is the
    // first value after it. Answering it unchanged hands back the artifact that the factory passed
    // in.
    factoryClass.define("createFile", answerArgument(1));
    factoryClass.define("createElement", answerArgument(1));
    factoryClass.answer("getFileType", [] { return charRow("KDoc"); });
    const auto factory = service->createArtifactFactory(storage, graph);
    ASSERT_NE(factory, nullptr);

    const auto file = factory->createFile("KDOC", folder.text("store/doc.ktx"), {{u"ignored", u"x"}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getType(), "kdoc");
    EXPECT_EQ(file->getAddress(), u"doc.ktx");
    EXPECT_EQ(factory->getFileType(folder.text("store/doc.ktx")), "kdoc");
    // The parent already exists, so this leads to one createElement call and no second createFile.
    const auto section = factory->createElement("KSection", u"s1", file, {});
    ASSERT_TRUE(section);
    EXPECT_EQ(section->getParentArtifact(), file);
    EXPECT_EQ(functionsCalled(factoryClass),
              (std::vector<std::string>{"KF.createFile", "KF.getFileType", "KF.createElement"}));
    for (const auto& call : factoryClass.calls) {
        EXPECT_EQ(call.self, factory.get());  // the factory itself, never an attribute map
        EXPECT_EQ(call.selfClass, "alm.ArtifactFactory");
        EXPECT_EQ(call.hostReferences, 1u);
    }
    // The host held one reference during each call and holds none now, so a call leaves nothing
    // behind that would keep the factory alive or bound.
    EXPECT_EQ(pelk::factory::full::referenceCount(factory.get()), 0u);
    EXPECT_FALSE(pelk::factory::basic::BindingRegistry::isBound(factory.get()));
}

TEST_F(KorvelService, EmptyCreateAnswerStillLeavesTheArtifactInTheGraph) {
    // A 0-by-0 double stands for "no artifact". createFile then returns null, although the graph
    // has its entry by the time the answer is read.
    factoryClass.answer("createFile", [] { return qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS); });
    const auto factory = service->createArtifactFactory(storage, graph);
    EXPECT_FALSE(factory->createFile("kdoc", folder.text("store/doc.ktx"), {}));
    // The second part of the pair tells whether the artifact is new. It is false here because the
    // earlier createFile, despite its null result, had already added it.
    const auto again = factory->try_createFile("kdoc", folder.text("store/doc.ktx"), {});
    EXPECT_FALSE(again.second);
    ASSERT_TRUE(again.first);
    EXPECT_EQ(again.first->getType(), "kdoc");
    EXPECT_EQ(factoryClass.calls.size(), 1u);  // only a new artifact goes through the hook
}

TEST_F(KorvelService, DirtyRecordsBecomeArtifactsAndABadRecordListFailsTheWholeOperation) {
    factoryClass.define("createFile", answerArgument(1));
    factoryClass.define("createElement", answerArgument(1));
    factoryClass.answer("getDirtyArtifacts", [] {
        // The element record comes first and names its parent by type and address; the file record
        // follows with no parent. The order tests that a parent may be mentioned before its own
        // record is reached.
        const char* fields[] = {"Type", "Address", "ParentType", "ParentAddress"};
        qvArray* records = qvCreateStructMatrix(1, 2, 4, fields);
        const char* values[2][4] = {{"KSection", "s1", "KDoc", "doc.ktx"}, {"KDoc", "doc.ktx", "", ""}};
        for (std::size_t i = 0; i < 2; ++i)
            for (std::size_t f = 0; f < 4; ++f) qvSetField(records, i, fields[f], charRow(values[i][f]));
        return records;
    });
    const auto factory = service->createArtifactFactory(storage, graph);
    const auto artifacts = factory->createOrGetDirtyArtifacts();
    ASSERT_EQ(artifacts.size(), 2u);
    EXPECT_EQ(artifacts[0]->getAddress(), u"s1");
    EXPECT_EQ(artifacts[0]->getType(), "ksection");
    // The parent made for record 0 and the artifact of record 1 are the same object, so the file
    // is not created twice.
    EXPECT_EQ(artifacts[1], artifacts[0]->getParentArtifact());

    // Defining the operation again replaces the earlier answer. A cell is not a struct array, so
    // the whole call throws and no partial list comes back.
    factoryClass.answer("getDirtyArtifacts", [] { return cellOf({charRow("x")}); });
    EXPECT_EQ(outcomeOf([&] { return std::to_string(factory->createOrGetDirtyArtifacts().size()); }),
              "!qvArray is not a struct");
}

TEST_F(KorvelService, HandlerOperationsCallTheHandlerClassAndItsFactoryTheFactoryClass) {
    // Shared by reference among the three functions below, so that loadFile and closeFile change
    // what isFileLoaded answers next, as a real handler class would.
    bool loaded = false;
    handlerClass.define("isFileLoaded", [&](auto&) { return one(qvCreateLogicalScalar(loaded)); });
    handlerClass.define("loadFile", [&](auto&) {
        loaded = true;
        return Outputs{};
    });
    handlerClass.define("closeFile", [&](auto&) {
        loaded = false;
        return Outputs{};
    });
    handlerClass.silent("analyze");
    // Answers a double 0 instead of a logical false, so the handler also has to accept a numeric
    // answer here.
    handlerClass.answer("hasUnsavedChanges", [] { return qvCreateDoubleScalar(0); });
    handlerClass.answer("resolveElementAddresses", [] { return charRow("resolved"); });
    factoryClass.answer("getFileType", [] { return charRow("KDoc"); });

    // Made through the graph and not through a factory, so no createFile hook runs; that is why
    // getFileType is the only factory call expected below.
    const auto file = graph->try_createArtifact(u"doc.ktx", storage).first;
    const auto handler = service->createArtifactHandler(file, graph);
    ASSERT_NE(handler, nullptr);
    // Building the handler made the service's own factory, a host-language one.
    ASSERT_NE(handler->getFactory(), nullptr);
    EXPECT_EQ(handler->getFactory()->getFileType(folder.text("store/doc.ktx")), "kdoc");
    EXPECT_EQ(functionsCalled(factoryClass), std::vector<std::string>{"KF.getFileType"});

    // The file is not loaded at first, so the handler loads it, analyzes, and closes what it had
    // opened itself. This leaves the flag false again.
    handler->analyze();
    EXPECT_EQ(functionsCalled(handlerClass),
              (std::vector<std::string>{"KH.isFileLoaded", "KH.loadFile", "KH.analyze", "KH.closeFile"}));
    handlerClass.calls.clear();
    // With the file already loaded, the expected calls contain neither loadFile nor closeFile: a
    // file the handler did not open stays open.
    loaded = true;
    EXPECT_EQ(handler->resolveElementAddresses({alm::Slot()}, false), std::vector<std::u16string>{u"resolved"});
    EXPECT_EQ(functionsCalled(handlerClass),
              (std::vector<std::string>{"KH.isFileLoaded", "KH.isFileLoaded", "KH.hasUnsavedChanges",
                                        "KH.resolveElementAddresses"}));
    for (const auto& call : handlerClass.calls) EXPECT_EQ(call.self, handler.get());

    // The class defines no save function: the host's error reaches the caller.
    EXPECT_EQ(outcomeOf([&] {
                  // "saved" would come back only if save() did not throw; the expected text starts
                  // with "!", which outcomeOf puts before an error.
                  handler->save();
                  return std::string("saved");
              }),
              "!Korvel:UndefinedFunction");
    // The count is zero even after the failed save, so the reference is given back on the error
    // path too.
    EXPECT_EQ(pelk::factory::full::referenceCount(handler.get()), 0u);
}

TEST_F(KorvelService, WithoutCommandDistributorOperationsFail) {
    const auto factory = service->createArtifactFactory(storage, graph);
    // Switched off only after the factory exists, so the failure belongs to the operation and not
    // to building the factory.
    drev::Factory::getCurrentLocalDREV()->setCmdDistributorEnabled(false);
    const auto text = outcomeOf([&] { return factory->getFileType(folder.text("store/doc.ktx")); });
    // outcomeOf turns the exception into text, so this line is reached and the distributor is back
    // before the expectation is checked. The other tests use the same engine.
    drev::Factory::getCurrentLocalDREV()->setCmdDistributorEnabled(true);
    EXPECT_EQ(text, "!No CmdDistributor available");
}

TEST_F(KorvelService, EmptyFactoryClassNameFailsOnlyAtTheFirstOperation) {
    registry->registerCustomKORVELService(alm::HandlerServiceMetaData("k:noname", {"knone"}, {}, {}, {}, false), "",
                                          "");
    const auto unnamed = registry->getService("k:noname");
    const auto factory = unnamed->createArtifactFactory(storage, graph);
    ASSERT_NE(factory, nullptr);
    // Neither registering the service nor building its factory looks up a function. The missing
    // one is noticed only when an operation asks the engine to run it.
    EXPECT_EQ(outcomeOf([&] { return factory->getFileType(folder.text("store/doc.ktx")); }),
              "!Korvel:UndefinedFunction");
    // The fixture's destructor removes only "k:e2e", so the extra service has to go here.
    registry->unregisterCustomService("k:noname");
}

TEST_F(KorvelService, InvalidStorageIsRefusedByTheFactoryBase) {
    EXPECT_MESSAGE(service->createArtifactFactory(alm::ArtifactStorage(), graph), "alm:gdbmsg", "InvalidElement",
                   {std::string("Storage")});
}

}  // namespace
