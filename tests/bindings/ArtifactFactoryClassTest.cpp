// alm.ArtifactFactory through the script host: creation and its try_ forms, the dirty-file list
// and element references (the self check is in ScriptClassesTest.cpp).
#include <gtest/gtest.h>

#include "ServiceFixture.hpp"
#include "model/Graph.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;

// The member initializers run in the constructor, after the base's and before SetUp, so service,
// storage and graph must be set by then. The factory is declared before object because object is
// made from it, and object is destroyed first.
class ArtifactFactoryClass : public ServiceScriptTest {
protected:
    // Goes from the element to ElementImpl and from there down to ArtifactImpl. A null element
    // stays null through both casts, which the tests use to recognize an artifact bound to
    // nothing.
    static alm::ArtifactImpl* artifactOf(const qvArray* value) {
        return static_cast<alm::ArtifactImpl*>(static_cast<bx::zero::ElementImpl*>(elementOf(value, "alm.Artifact")));
    }
    qvArrayPtr createFile(const std::string& method, const std::string& type, const std::string& path) {
        // The arrays made by text() are temporaries that live until the end of this full
        // expression, so the raw pointers in the list stay valid for the whole call.
        return result(method, object.get(), {text(type).get(), text(path).get()});
    }

    std::shared_ptr<RecordingFactory> factory =
        std::make_shared<RecordingFactory>(service->getMetaData(), storage, graph);
    qvArrayPtr object = handToScript(factory);
};

// The same path is asked for three times: the first call creates, the second is refused, and the
// try_ form answers the artifact of the first. The create hook runs for the first call only, hence
// the count of 1.
TEST_F(ArtifactFactoryClass, CreateRefusesAnExistingFileWhereTryCreateFindsIt) {
    qvArrayPtr created = createFile("createFile", "TXT", "b.txt");  // the factory lower-cases the type
    alm::ArtifactImpl* artifact = artifactOf(created.get());
    ASSERT_NE(artifact, nullptr);
    EXPECT_EQ(artifact->getType(), "txt");
    EXPECT_EQ(factory->attributesAtHook, alm::AttributeMap{});
    EXPECT_EQ(errorOf([&] { createFile("createFile", "txt", "b.txt"); }),
              "alm:gdbmsg:UniquenessConstraintViolation: An element identified by 'b.txt' exists already.");
    EXPECT_EQ(artifactOf(createFile("try_createFile", "txt", "b.txt").get()), artifact);
    EXPECT_EQ(factory->fileHookCalls, 1);
    EXPECT_EQ(
        errorOf([&] { createFile("createFile", "csv", "a.txt"); }).rfind("alm:handler_services:UnsupportedType", 0),
        0u);
}

TEST_F(ArtifactFactoryClass, ElementsAreCreatedUnderAParentAndFoundAgain) {
    qvArrayPtr parent = elementToScript(file);
    // "Para" comes back as "para", so element types are lower-cased like file types. The later
    // calls pass the lower-case form and meet the same artifact.
    qvArrayPtr created = result("createElement", object.get(), {text("Para").get(), text("p 1").get(), parent.get()});
    alm::ArtifactImpl* artifact = artifactOf(created.get());
    ASSERT_NE(artifact, nullptr);
    EXPECT_EQ(artifact->getType(), "para");
    EXPECT_EQ(
        artifactOf(
            result("try_createElement", object.get(), {text("para").get(), text("p 1").get(), parent.get()}).get()),
        artifact);
    EXPECT_EQ(errorOf([&] {
                  call("createElement", object.get(), {text("para").get(), text("p 1").get(), parent.get()});
              }).rfind("alm:gdbmsg:UniquenessConstraintViolation", 0),
              0u);
    // An empty artifact array is not taken as a missing argument: creation fails with an error
    // about the parent. The new address "p 2" rules out a uniqueness error as the cause.
    qvArrayPtr noParent = noObject("alm.Artifact");
    EXPECT_EQ(errorOf([&] {
                  call("createElement", object.get(), {text("para").get(), text("p 2").get(), noParent.get()});
              }).rfind("alm:gdbmsg:InvalidExternalElement", 0),
              0u);
}

TEST_F(ArtifactFactoryClass, TypesAreAnsweredAsTheHookGaveThem) {
    // Unlike the type given to a create call, the hook's answer is not lower-cased, and the
    // capitals in "Mixed_Case" would show it. The address given as script text reaches the hook as
    // UTF-16.
    EXPECT_EQ(textOf(result("getFileType", object.get(), {text("a.txt").get()}).get()), "Mixed_Case");
    EXPECT_EQ(factory->addressAtHook, u"a.txt");
    qvArrayPtr parent = elementToScript(file);
    EXPECT_EQ(textOf(result("getElementType", object.get(), {text("line 9").get(), parent.get()}).get()), "Mixed_Case");
    EXPECT_EQ(factory->addressAtHook, u"line 9");
    EXPECT_EQ(errorOf([&] {
                  call("getFileType", object.get(), {text("missing.txt").get()});
              }).rfind("alm:artifacts:FileNotExisting", 0),
              0u);
}

TEST_F(ArtifactFactoryClass, TheDefaultCreateHookGivesTheArtifactClassBoundToNothing) {
    // Uses the plain factory class in place of the recording one, so the default hooks answer.
    // Creation then still returns a value of class alm.Artifact, but with no element behind it,
    // and the type query answers an empty text.
    auto plain = std::make_shared<alm::ArtifactFactory>(service->getMetaData(), storage, graph);
    qvArrayPtr plainObject = handToScript(plain);
    qvArrayPtr created = result("createFile", plainObject.get(), {text("txt").get(), text("b.txt").get()});
    EXPECT_STREQ(qvGetClassName(created.get()), "alm.Artifact");
    EXPECT_EQ(artifactOf(created.get()), nullptr);
    EXPECT_EQ(textOf(result("getFileType", plainObject.get(), {text("b.txt").get()}).get()), "");
}

TEST_F(ArtifactFactoryClass, DirtyFilesComeAsOneRowInRecordOrderOrAsTheEmptyArtifactArray) {
    qvArrayPtr none = result("createOrGetDirtyFiles", object.get());
    EXPECT_STREQ(qvGetClassName(none.get()), "alm.Artifact");
    EXPECT_EQ(qvGetNumberOfElements(none.get()), 0u);

    // The third record, of type "bad", adds no element and raises no error, so three records give
    // two elements. The b.txt record comes before a.txt and stays first in the result, although
    // a.txt is the artifact the fixture already holds.
    factory->records = {{"txt", u"b.txt", "", u""}, {"txt", u"a.txt", "", u""}, {"bad", u"x.txt", "", u""}};
    qvArrayPtr two = result("createOrGetDirtyFiles", object.get());
    EXPECT_STREQ(qvGetClassName(two.get()), "alm.Artifact");
    ASSERT_EQ(qvGetM(two.get()), 1u);
    ASSERT_EQ(qvGetN(two.get()), 2u);
    // Reads one element of a row. artifactOf cannot be used for this, as it takes no index.
    auto at = [&](const qvArray* row, std::size_t i) {
        return static_cast<alm::ArtifactImpl*>(static_cast<bx::zero::ElementImpl*>(
            pelk::omGetArrayElement(row, i)->getElement(pelk::internal::makeInterned("alm.Artifact"))));
    };
    EXPECT_EQ(at(two.get(), 0)->getAddress(), u"b.txt");
    EXPECT_EQ(at(two.get(), 1), file.get());

    // An empty artifact in the list stands as a generic model element.
    factory->fileHookGivesEmpty = true;
    // Only new.txt is affected by the empty hook result: a.txt already has its artifact and is
    // found without the hook. The two elements then differ in class, so the array as a whole
    // reports the heterogeneous class instead of alm.Artifact.
    factory->records = {{"txt", u"a.txt", "", u""}, {"txt", u"new.txt", "", u""}};
    folder.writeFile("store/new.txt");
    qvArrayPtr mixed = result("createOrGetDirtyFiles", object.get());
    ASSERT_EQ(qvGetNumberOfElements(mixed.get()), 2u);
    EXPECT_EQ(pelk::omGetArrayElement(mixed.get(), 0)->getClassName(), pelk::internal::makeInterned("alm.Artifact"));
    EXPECT_EQ(pelk::omGetArrayElement(mixed.get(), 1)->getClassName(),
              pelk::internal::makeInterned("bx.zero.ModelElement"));
    EXPECT_STREQ(qvGetClassName(mixed.get()), "korvel.mixin.Heterogeneous");
}

TEST_F(ArtifactFactoryClass, PropertiesHandOutTheFactorysObjectsWithBalancedReferences) {
    // The count is taken before the first read because the fixture and the factory hold references
    // of their own. Two reads add one reference together, and it goes only when both script values
    // are released.
    const int held = storage->getRefCount();
    qvArrayPtr first = script::get(object.get(), "Storage");
    qvArrayPtr second = script::get(object.get(), "Storage");
    EXPECT_EQ(elementOf(first.get(), "alm.ArtifactStorage"), storage.get());
    EXPECT_EQ(storage->getRefCount(), held + 1);  // one for the host, however often it is read
    first.reset();
    second.reset();
    EXPECT_EQ(storage->getRefCount(), held);

    qvArrayPtr graphValue = script::get(object.get(), "Graph");
    qvArrayPtr handler = script::get(object.get(), "StorageHandler");
    EXPECT_EQ(nativeOf(graphValue.get(), "alm.Graph"), graph.get());
    EXPECT_EQ(nativeOf(handler.get(), "alm.StorageHandler"), factory->getStorageHandler().get());
    // Handing out the handler leaves exactly one script-side reference; the shared pointers on the
    // C++ side are not part of this count.
    EXPECT_EQ(pelk::factory::full::referenceCount(factory->getStorageHandler().get()), 1u);
    // The graph's own value is assigned to each property in turn. Even Graph, where the value
    // would fit, refuses it with the read-only error.
    for (const char* property : {"Graph", "Storage", "StorageHandler"})
        EXPECT_EQ(errorOf([&] { script::set(object.get(), property, graphValue.get()); }),
                  std::string("pelk:readOnlyProperty: Property '") + property + "' is read-only.");
}

}  // namespace
