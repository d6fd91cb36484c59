/*
 * Tests what an artifact factory does to its graph: which argument check comes first, what is
 * stored, what the caller gets back and what remains after a failure. Where hooks must be steered
 * or watched, the tests use the fixture's RecordingFactory, elsewhere the plain ArtifactFactory. A
 * creation checks the type, then the path or parent, enters the artifact with its type set, and
 * then calls the hook. Refusals are therefore recognised by an unchanged element count and by hook
 * counters that stay where they were.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "FactoryFixture.hpp"
#include "support/Messages.hpp"

namespace {

using alm::Artifact;
using alm::ArtifactFactory;
using alm::ArtifactStorage;
using testsupport::RecordingFactory;
using Args = std::vector<resource_core::MsgArg>;
using S = std::string;
using U = std::u16string;

const char* const kGdb = "alm:gdbmsg";
const char* const kServices = "alm:handler_services";

class ArtifactFactoryTest : public testsupport::FactoryFixture {};

TEST_F(ArtifactFactoryTest, AnEmptyGraphIsRefusedFirst) {
    // With a null graph, the valid and the empty storage must both end in the complaint about the
    // graph. The empty storage alone would raise InvalidElement, so the second round proves that
    // the graph is checked before the storage.
    for (const ArtifactStorage& given : {storage, ArtifactStorage()}) {
        try {
            ArtifactFactory(metaData, given, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("alm::ArtifactFactory"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("graph"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ArtifactFactoryTest, AnInvalidStorageIsRefusedWithoutTouchingTheGraph) {
    EXPECT_MESSAGE(ArtifactFactory(metaData, ArtifactStorage(), graph), kGdb, "InvalidElement", {S("Storage")});
    // The fixture has already created its storage in this graph's model, yet the index is still
    // empty: a storage is indexed when a factory is built on it, and the refused constructor must
    // not get that far.
    EXPECT_EQ(graph->getStorageIndex().size(), 0u);
}

TEST_F(ArtifactFactoryTest, TheStorageIsTheGraphsInstance) {
    // A storage of the graph's model is entered as it is.
    auto factory = makeFactory<ArtifactFactory>();
    EXPECT_EQ(factory->getStorage(), storage);
    EXPECT_EQ(graph->getStorageIndex().findById(storage->getUUID()), storage);

    // A storage of another graph becomes this graph's copy of it.
    alm::gdb::Graph other(u"", false);
    // Both storages name the same folder but live in different models, so what decides whether a
    // copy is needed is the model, not the address.
    auto foreign = ArtifactStorage::create(other.getModel(), folder.text("store"));
    ArtifactFactory second(metaData, foreign, graph);
    ArtifactStorage instance = second.getStorage();
    EXPECT_NE(instance, foreign);
    EXPECT_EQ(instance->getUUID(), foreign->getUUID());
    EXPECT_EQ(instance->getModel(), graph->getModel());
    // A further factory on the same foreign storage must reuse the copy made before. A second copy
    // would give one storage two identities in this graph.
    EXPECT_EQ(ArtifactFactory(metaData, foreign, graph).getStorage(), instance);
    EXPECT_TRUE(second.try_createFile("txt", u"a.txt", noAttributes).second);
}

TEST_F(ArtifactFactoryTest, IdentityAndAccessors) {
    auto factory = makeFactory<ArtifactFactory>();
    EXPECT_EQ(factory->getSharingType(), 0);
    EXPECT_STREQ(factory->getFullyQualifiedPelkTypeName(), "alm.ArtifactFactory");
    EXPECT_EQ(factory->getGraph(), graph);
    ASSERT_TRUE(factory->getStorageHandler());
    EXPECT_EQ(factory->getStorageHandler(), factory->getStorageHandler());
    // The factory's own hold on the storage is already part of this baseline. The returned handle
    // adds exactly one reference, which goes away when the inner scope ends.
    const int before = storage->getRefCount();
    {
        ArtifactStorage held = factory->getStorage();
        EXPECT_EQ(storage->getRefCount(), before + 1);
    }
    EXPECT_EQ(storage->getRefCount(), before);
}

TEST_F(ArtifactFactoryTest, CreateFileChecksTypeThenPathBeforeCreating) {
    auto factory = makeFactory();
    // This file exists on disk, so a refusal can only come from its place outside the store
    // folder. The relative form gets there too: "sub/.." cancels out and the next ".." leaves the
    // store.
    const U outside = folder.text("outside.txt");
    const U escaping = u"sub/../../outside.txt";
    const std::size_t before = elementsInGraph();

    // Type and path are both wrong here, and the type is reported, in lower case. The next call
    // has the served type "Txt", so its path error comes through; the empty type skips the type
    // check and reaches the path check as well.
    EXPECT_MESSAGE(factory->try_createFile("DOC", outside, noAttributes), kServices, "UnsupportedType", {S("doc")});
    EXPECT_MESSAGE(factory->createFile("Txt", outside, noAttributes), kGdb, "InvalidAddressForStorage",
                   {outside, storage->getAddress()});
    EXPECT_MESSAGE(factory->try_createFile("", escaping, noAttributes), kGdb, "InvalidAddressForStorage",
                   {escaping, folder.text("store")});
    // A type of another kind (an element type) is no file type.
    EXPECT_MESSAGE(factory->createFile("para", u"a.txt", noAttributes), kServices, "UnsupportedType", {S("para")});
    EXPECT_EQ(elementsInGraph(), before);
    EXPECT_EQ(factory->fileHookCalls, 0);
}

TEST_F(ArtifactFactoryTest, TypesAreStoredLowerCasedAndEmptySkipsTheCheck) {
    auto factory = makeFactory();
    const alm::AttributeMap attributes{{u"Encoding", u"utf-8"}};
    Artifact file = factory->createFile("TxT", u"a.txt", attributes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getType(), "txt");
    EXPECT_EQ(factory->typeAtHook, "txt");  // set before the hook runs
    EXPECT_EQ(factory->attributesAtHook, attributes);
    EXPECT_EQ(file->getAddress(), u"a.txt");

    // An absolute path inside the storage is reduced to the part below it: "store/sub/b.txt" under
    // the temporary folder is kept as "sub/b.txt".
    Artifact untyped = factory->createFile("", folder.text("store/sub/b.txt"), noAttributes);
    EXPECT_EQ(untyped->getType(), "");
    EXPECT_EQ(untyped->getAddress(), u"sub/b.txt");
}

TEST_F(ArtifactFactoryTest, AnExistingFileIsFoundByTryAndRefusedByCreate) {
    auto factory = makeFactory();
    Artifact file = factory->createFile("txt", u"a.txt", noAttributes);
    // Another spelling of the same path names the same file.
    const U spelled = folder.text("store/sub/../a.txt");
    // CSV is a served type, so the call passes the type check and reaches the lookup. An unserved
    // type would be refused before showing that the stored "txt" survives.
    auto [found, created] = factory->try_createFile("CSV", spelled, noAttributes);
    EXPECT_FALSE(created);
    EXPECT_EQ(found, file);
    EXPECT_EQ(found->getType(), "txt");  // an existing artifact keeps its type
    // The message repeats the path as the caller spelled it, not the normalised "a.txt" under
    // which the file was found.
    EXPECT_MESSAGE(factory->createFile("txt", spelled, noAttributes), kGdb, "UniquenessConstraintViolation", {spelled});
    EXPECT_EQ(factory->fileHookCalls, 1);
}

TEST_F(ArtifactFactoryTest, DefaultHookAnswersEmptyWhileTheGraphKeepsTheFile) {
    auto factory = makeFactory<ArtifactFactory>();
    // The two halves of the result are independent: the flag tells that the graph gained a file,
    // while the artifact is whatever the hook returned, here an empty one. Callers must not take
    // an empty artifact for a failed creation.
    auto [answer, created] = factory->try_createFile("TXT", u"a.txt", noAttributes);
    EXPECT_TRUE(created);
    EXPECT_FALSE(answer);
    auto [kept, again] = graph->try_createArtifact(u"a.txt", factory->getStorage());
    EXPECT_FALSE(again);
    EXPECT_EQ(kept->getType(), "txt");
    // An artifact that already exists bypasses the hook, so the same request that was answered
    // with an empty artifact now yields the stored one.
    EXPECT_EQ(factory->try_createFile("txt", u"a.txt", noAttributes).first, kept);
}

TEST_F(ArtifactFactoryTest, TheHooksResultReplacesTheNewArtifact) {
    auto factory = makeFactory();
    factory->replacement = graph->try_createArtifact(u"other", storage).first;
    EXPECT_EQ(factory->createFile("txt", u"a.txt", noAttributes), factory->replacement);
    // The file entered by the previous call is fetched from the graph directly, because the
    // factory handed out the replacement instead of it.
    Artifact file = graph->try_createArtifact(u"a.txt", storage).first;
    EXPECT_EQ(factory->createElement("para", u"p", file, noAttributes), factory->replacement);
}

TEST_F(ArtifactFactoryTest, AFailingHookLeavesTheTypedArtifactInTheGraph) {
    auto factory = makeFactory();
    factory->fileHookThrows = true;
    EXPECT_THROW(factory->createFile("TXT", u"a.txt", noAttributes), std::runtime_error);
    // Nothing is rolled back when the hook throws: the file was entered and typed before the call.
    // Repeating createFile would then meet an existing file and be refused as a duplicate.
    auto [kept, created] = graph->try_createArtifact(u"a.txt", storage);
    EXPECT_FALSE(created);
    EXPECT_EQ(kept->getType(), "txt");
}

TEST_F(ArtifactFactoryTest, CreateElementChecksTypeThenParent) {
    auto factory = makeFactory();
    alm::gdb::Graph other(u"", false);
    auto otherStorage = ArtifactStorage::create(other.getModel(), folder.text("store"));
    // This parent has the same address and storage folder as the file below, so only its
    // membership in another graph can make it unacceptable.
    Artifact foreignParent = other.try_createArtifact(u"a.txt", otherStorage).first;
    Artifact file = graph->try_createArtifact(u"a.txt", storage).first;
    const std::size_t before = elementsInGraph();

    EXPECT_MESSAGE(factory->try_createElement("Row", u"p", Artifact(), noAttributes), kServices, "UnsupportedType",
                   {S("row")});
    EXPECT_MESSAGE(factory->try_createElement("txt", u"p", file, noAttributes), kServices, "UnsupportedType",
                   {S("txt")});
    EXPECT_MESSAGE(factory->try_createElement("PARA", u"p", Artifact(), noAttributes), kGdb, "InvalidExternalElement",
                   {S("Parent Artifact")});
    // The empty type passes the type check, which leaves the parent as the reason for the refusal.
    EXPECT_MESSAGE(factory->createElement("", u"p", foreignParent, noAttributes), kGdb, "InvalidExternalElement",
                   {S("Parent Artifact")});
    EXPECT_EQ(elementsInGraph(), before);

    auto [element, created] = factory->try_createElement("PARA", u"p", file, noAttributes);
    EXPECT_TRUE(created);
    EXPECT_EQ(element->getType(), "para");
    EXPECT_EQ(element->getParentArtifact(), file);
    EXPECT_EQ(factory->try_createElement("para", u"p", file, noAttributes), std::make_pair(element, false));
    EXPECT_MESSAGE(factory->createElement("para", u"p", file, noAttributes), kGdb, "UniquenessConstraintViolation",
                   {U(u"p")});
    EXPECT_EQ(factory->elementHookCalls, 1);
}

TEST_F(ArtifactFactoryTest, FileTypeNeedsAnExistingFileOfTheStorage) {
    auto factory = makeFactory();
    // Four ways to miss: a file that does not exist, one that exists outside the storage, a folder
    // instead of a file, and an empty path. The message carries the path exactly as given.
    for (const U& path : {U(u"missing.txt"), folder.text("outside.txt"), U(u"sub"), U(u"")})
        EXPECT_MESSAGE(factory->getFileType(path), "alm:artifacts", "FileNotExisting", {path, S("")});
    // The hook receives the normalised address relative to the storage, and its answer is passed
    // on unchanged. This differs from createFile, which lower-cases the type it stores.
    EXPECT_EQ(factory->getFileType(folder.text("store/sub/./b.txt")), "Mixed_Case");  // not lower-cased
    EXPECT_EQ(factory->addressAtHook, u"sub/b.txt");
}

TEST_F(ArtifactFactoryTest, ElementTypeNeedsAParentOfTheGraph) {
    auto factory = makeFactory();
    alm::gdb::Graph other(u"", false);
    Artifact foreignParent =
        other.try_createArtifact(u"a.txt", ArtifactStorage::create(other.getModel(), folder.text("store"))).first;
    EXPECT_MESSAGE(factory->getElementType(u"p", foreignParent), kGdb, "InvalidExternalElement",
                   {S("Parent Artifact")});
    EXPECT_MESSAGE(factory->getElementType(u"p", Artifact()), kGdb, "InvalidExternalElement", {S("Parent Artifact")});
    Artifact file = graph->try_createArtifact(u"a.txt", storage).first;
    // An element address is no file path, so it reaches the hook untouched.
    EXPECT_EQ(factory->getElementType(u"p/1", file), "Mixed_Case");
    EXPECT_EQ(factory->addressAtHook, u"p/1");
}

}  // namespace
