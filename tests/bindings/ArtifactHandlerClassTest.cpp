// alm.ArtifactHandler through the script host: the file operations, the slot and address lists,
// user notifications and the objects the handler is bound to.
#include <gtest/gtest.h>

#include "ServiceFixture.hpp"
#include "alm_utils/UserMessage.hpp"
#include "framework/ArtifactFactory.hpp"
#include "model/Graph.hpp"
#include "pelk/ObjectArray.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;
using Calls = std::vector<std::string>;

// The error text, as errorOf gives it, for a method called on a script object with no native
// handler behind it.
const std::string kInvalidObject = "pelk:invalidObject: Invalid or deleted object.";

class ArtifactHandlerClass : public ServiceScriptTest {
protected:
    // The base must be set up first, since the handler is made from its service, file and graph.
    // The handler is bound to the file artifact; tests that need one bound to an element make
    // their own.
    void SetUp() override {
        ServiceScriptTest::SetUp();
        handler = service->createArtifactHandler(file, graph);
        object = handToScript(handler);
    }
    // The log belongs to the service, so handlers made by the same service write to one list.
    // Tests clear it before the calls they want to look at.
    HandlerLog& log() { return service->handlerLog; }
    // A message ID as a script gives it: a struct of catalog, key and arguments.
    static qvArrayPtr messageId(const std::string& catalog, const std::string& key, qvArray* arguments = nullptr) {
        const char* fields[] = {"Catalog", "Key", "Arguments"};
        // Without arguments only the first two names are used, so the struct has no Arguments
        // field at all, rather than one without a value.
        qvArrayPtr value(qvCreateStructMatrix(1, 1, arguments ? 3 : 2, fields));
        qvSetField(value.get(), 0, "Catalog", text(catalog).release());
        qvSetField(value.get(), 0, "Key", text(key).release());
        if (arguments) qvSetField(value.get(), 0, "Arguments", arguments);
        return value;
    }
    std::vector<std::string> resolve(const qvArray* slots) {
        return columnOf(result("resolveElementAddresses", object.get(), {slots}).get());
    }

    // Both members keep the same handler alive: this one directly, object through the script side.
    // The release test at the end relies on being able to drop them separately.
    std::shared_ptr<alm::ArtifactHandler> handler;
    qvArrayPtr object;
};

TEST_F(ArtifactHandlerClass, FileOperationsReachTheHandlersPolicyAndHooks) {
    // A file that is not loaded cannot have unsaved changes, so the answer is false after the load
    // check alone.
    EXPECT_FALSE(logicalOf(result("hasUnsavedChanges", object.get()).get()));
    EXPECT_EQ(log().calls, (Calls{"isFileLoaded"}));  // not loaded: the hook is not asked
    EXPECT_EQ(call("loadFile", object.get(), {}, 0).outputCount, 0);
    EXPECT_TRUE(logicalOf(result("isFileLoaded", object.get()).get()));
    log().calls.clear();
    call("save", object.get(), {}, 0);
    call("closeFile", object.get(), {}, 0);
    call("open", object.get(), {}, 0);
    // Saving asks first whether the file is loaded, which it is after loadFile, and then runs the
    // hook. Closing and opening go straight to their hooks, so the load check appears once.
    EXPECT_EQ(log().calls, (Calls{"isFileLoaded", "save", "closeFile", "openFile"}));

    // The same script method takes another path for a handler bound to an element: openElement
    // runs in place of openFile.
    auto forElement = service->createArtifactHandler(element, graph);
    qvArrayPtr elementObject = handToScript(forElement);
    log().calls.clear();
    call("open", elementObject.get(), {}, 0);
    EXPECT_EQ(log().calls, (Calls{"openElement"}));
}

TEST_F(ArtifactHandlerClass, AnalyzeRunsOnceAroundItsOwnLoad) {
    call("analyze", object.get(), {}, 0);
    // The file was not loaded, so analyze loads it and closes it again afterwards. The second call
    // fails because the handler remembers that it has already run.
    EXPECT_EQ(log().calls, (Calls{"isFileLoaded", "loadFile", "analyze", "closeFile"}));
    EXPECT_EQ(errorOf([&] { call("analyze", object.get(), {}, 0); }),
              "alm:handler_services:AlreadyAnalyzed: The artifact has already been analyzed.");
}

TEST_F(ArtifactHandlerClass, SlotsArePassedInLinearIndexOrderAndTheResultIsAColumn) {
    // A 2-by-2 array shows that the shape is not carried over: linear indices 0 to 3 run down the
    // first column and then the second, and the result is a single column in that order.
    qvArrayPtr slots(pelk::omCreatePELKMatrix(2, 2, pelk::internal::makeInterned("alm.Slot")));
    std::vector<qvArrayPtr> held;
    for (std::size_t i = 0; i < 4; ++i) {
        // The reference is "s" plus the digit of the index, so i = 2 gives u"s2". This holds for
        // single digits only, which the four slots keep to.
        const alm::Slot slot = alm::Slot::create(graph->getModel(), u"s" + std::u16string(1, u'0' + i));
        held.push_back(elementToScript(slot));
        pelk::omSetArrayElement(slots.get(), i, pelk::omGetArrayElement(held.back().get(), 0));
    }
    held.push_back(elementToScript(file));  // an element of another class stands as an empty slot
    // Replaces the slot s3 set by the loop, which is why s3 is missing from the expected lists.
    // The position is kept with "(none)", so results still line up with the slots passed in.
    pelk::omSetArrayElement(slots.get(), 3, pelk::omGetArrayElement(held.back().get(), 0));

    EXPECT_EQ(resolve(slots.get()), (std::vector<std::string>{"at:s0", "at:s1", "at:s2", "at:(none)"}));
    EXPECT_EQ(log().slotReferences, (std::vector<std::u16string>{u"s0", u"s1", u"s2", u"(none)"}));
    // The file is loaded and closed once around the whole list, not once for each slot.
    EXPECT_EQ(log().calls, (Calls{"isFileLoaded", "loadFile", "resolve", "closeFile"}));
}

TEST_F(ArtifactHandlerClass, EmptyListsGiveAnEmptyColumnWithoutLoadingTheFile) {
    qvArrayPtr noSlots = noObject("alm.Slot");
    qvArrayPtr emptyCell(qvCreateCellMatrix(0, 0));
    // Covers an empty slot array, an empty cell and a null argument. Each must give a 0-by-1 cell,
    // and the empty log shows that not even the load check was made.
    const std::vector<std::pair<const char*, const qvArray*>> calls = {{"resolveElementAddresses", noSlots.get()},
                                                                       {"redirectElementAddresses", emptyCell.get()},
                                                                       {"redirectElementAddresses", nullptr}};
    for (const auto& [method, argument] : calls) {
        qvArrayPtr column = result(method, object.get(), {argument});
        EXPECT_TRUE(qvIsCell(column.get())) << method;
        EXPECT_EQ(qvGetM(column.get()), 0u) << method;
        EXPECT_EQ(qvGetN(column.get()), 1u) << method;
    }
    EXPECT_TRUE(log().calls.empty());
}

TEST_F(ArtifactHandlerClass, AddressesAreRedirectedAsAColumn) {
    EXPECT_EQ(columnOf(result("redirectElementAddresses", object.get(), {cell({"x", "y"}).get()}).get()),
              (std::vector<std::string>{"moved/x", "moved/y"}));
    // A string array is accepted like a cell of char rows, and its 1-by-2 shape also comes back as
    // a column.
    qvArrayPtr strings(qvCreateStringMatrix(1, 2));
    qvSetString(strings.get(), 0, u"p");
    qvSetString(strings.get(), 1, u"q");
    EXPECT_EQ(columnOf(result("redirectElementAddresses", object.get(), {strings.get()}).get()),
              (std::vector<std::string>{"moved/p", "moved/q"}));
}

TEST_F(ArtifactHandlerClass, BadAddressListsFailBeforeTheObjectCheckAndCallNothing) {
    qvArrayPtr withNumber = cell({"a", "b", "c"});
    // Puts a number in place of the text "c"; qvSetCell destroys the old text and takes the scalar
    // over. The index 2 in the expected error is zero-based, so it means this third cell.
    qvSetCell(withNumber.get(), 2, qvCreateDoubleScalar(7));
    qvArrayPtr matrix(qvCreateNumericMatrix(2, 2, qvDOUBLE_CLASS));
    // This object has no handler, yet it must give the same errors as the bound one. That fixes
    // the order: the address list is converted first, and checking the object first would give
    // kInvalidObject here.
    qvArrayPtr unbound = script::newObject("alm.ArtifactHandler");
    for (const qvArray* target :
         {static_cast<const qvArray*>(object.get()), static_cast<const qvArray*>(unbound.get())}) {
        EXPECT_EQ(errorOf([&] { call("redirectElementAddresses", target, {withNumber.get()}); }),
                  "pelk:mustBeString: Cell element at index 2 must be a character vector.");
        EXPECT_EQ(
            errorOf([&] { call("redirectElementAddresses", target, {matrix.get()}); }).rfind("pelk:mustBeCellArray", 0),
            0u);
    }
    EXPECT_TRUE(log().calls.empty());
}

TEST_F(ArtifactHandlerClass, NotifyUserSendsTheConvertedMessageOrNothing) {
    std::vector<alm::UserMessage> received;
    auto connection = handler->connectUserMessage([&](const alm::UserMessage& m) { received.push_back(m); });
    qvArrayPtr arguments = cell({"a.txt"});
    // The cell is released into messageId, whose struct then owns it. Without the release, both
    // the struct and the arguments pointer would destroy it.
    qvArrayPtr id = messageId("alm:handler_services", "UnsavedChanges", arguments.release());
    EXPECT_EQ(call("notifyUser", object.get(), {text("warning").get(), id.get()}, 0).outputCount, 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].getType(), "warning");
    EXPECT_EQ(received[0].getFlags(), 0);
    EXPECT_EQ(received[0].getMessage().getKey(), "UnsavedChanges");
    EXPECT_EQ(received[0].getMessage().getArgs(), (std::vector<resource_core::MsgArg>{std::u16string(u"a.txt")}));

    // An empty matrix stands for no message: the call succeeds, which errorOf reports as "none",
    // and the receiver's count stays at 1.
    qvArrayPtr nothing(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS));
    EXPECT_EQ(errorOf([&] { call("notifyUser", object.get(), {text("").get(), nothing.get()}, 0); }), "none");
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(errorOf([&] {
                  // Other values that are not a 1-by-1 struct are an error, and again nothing is
                  // sent.
                  call("notifyUser", object.get(), {text("info").get(), text("not a message").get()});
              }),
              "other: Invalid message ID: a 1-by-1 struct is expected.");
    EXPECT_EQ(received.size(), 1u);
    qvArrayPtr unbound = script::newObject("alm.ArtifactHandler");
    // The message is the valid one from above, so the only thing left to fail is the missing
    // handler.
    EXPECT_EQ(errorOf([&] { call("notifyUser", unbound.get(), {text("info").get(), id.get()}); }), kInvalidObject);
}

TEST_F(ArtifactHandlerClass, PropertiesHandOutWhatTheHandlerIsBoundTo) {
    EXPECT_EQ(nativeOf(script::get(object.get(), "Graph").get(), "alm.Graph"), graph.get());
    EXPECT_EQ(nativeOf(script::get(object.get(), "StorageHandler").get(), "alm.StorageHandler"),
              handler->getStorageHandler().get());
    EXPECT_EQ(nativeOf(script::get(object.get(), "Factory").get(), "alm.ArtifactFactory"), handler->getFactory().get());
    EXPECT_EQ(elementOf(script::get(object.get(), "Storage").get(), "alm.ArtifactStorage"), storage.get());
    EXPECT_EQ(elementOf(script::get(object.get(), "Artifact").get(), "alm.Artifact"), file.get());
    // For a handler bound to a file, the parent artifact is the file itself. For one bound to an
    // element, checked below, Artifact is the element and ParentArtifact the file that holds it.
    EXPECT_EQ(elementOf(script::get(object.get(), "ParentArtifact").get(), "alm.Artifact"), file.get());

    auto forElement = service->createArtifactHandler(element, graph);
    qvArrayPtr elementObject = handToScript(forElement);
    EXPECT_EQ(elementOf(script::get(elementObject.get(), "Artifact").get(), "alm.Artifact"), element.get());
    EXPECT_EQ(elementOf(script::get(elementObject.get(), "ParentArtifact").get(), "alm.Artifact"), file.get());

    for (const char* property : {"Graph", "Storage", "StorageHandler", "Factory", "Artifact", "ParentArtifact"})
        EXPECT_EQ(errorOf([&] { script::set(object.get(), property, nullptr); }),
                  std::string("pelk:readOnlyProperty: Property '") + property + "' is read-only.");
}

TEST_F(ArtifactHandlerClass, AFactoryThatTheServiceDoesNotGiveReadsAsAnEmptyObject) {
    // With no factory to hand out, the property still reads without an error and gives a value of
    // class alm.ArtifactFactory with a null native object.
    service->factoriesGiveNothing = true;
    qvArrayPtr withoutFactory = handToScript(service->createArtifactHandler(file, graph));
    qvArrayPtr factory = script::get(withoutFactory.get(), "Factory");
    EXPECT_STREQ(qvGetClassName(factory.get()), "alm.ArtifactFactory");
    EXPECT_EQ(nativeOf(factory.get(), "alm.ArtifactFactory"), nullptr);
}

TEST_F(ArtifactHandlerClass, ReleasingTheScriptObjectsLetsGoOfTheHandler) {
    // A weak pointer watches the handler without keeping it alive, so expired() turns true exactly
    // when the last owner is gone.
    std::weak_ptr<alm::ArtifactHandler> watch = handler;
    qvArrayPtr second = handToScript(handler);
    // The count is of script objects, here object and second; the fixture's own pointer is not in
    // it. The owners are then dropped one by one, and the handler must outlive all but the last.
    EXPECT_EQ(pelk::factory::full::referenceCount(handler.get()), 2u);
    handler.reset();
    object.reset();
    EXPECT_FALSE(watch.expired());
    second.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
