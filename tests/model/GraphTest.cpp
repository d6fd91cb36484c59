/*
 * Exercises the graph as the keeper of unique artifacts, storages and task evidence within one
 * model. The try_create calls return the object and a flag that is true only when it was made by
 * that call, so a second identical request shows the first object with false. The later tests look
 * objects up by UUID through the graph's indexes, and then import objects of one graph into
 * another, where the UUID is kept but the instance and the model differ.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/Graph.hpp"
#include "model/Slot.hpp"

namespace {

using alm::Artifact;
using alm::ArtifactStorage;
using alm::gdb::Graph;

class GraphTest : public ::testing::Test {
protected:
    // The graph has to stay above the storage: members are initialised in declaration order, and
    // the storage is created in the graph's model.
    Graph graph{u"main", false};
    ArtifactStorage storage = ArtifactStorage::create(graph.getModel(), u"/data");
};

TEST_F(GraphTest, OneFileArtifactPerStorageAndPath) {
    auto [file, created] = graph.try_createArtifact(u"a.txt", storage);
    ASSERT_TRUE(file);
    EXPECT_TRUE(created);
    EXPECT_TRUE(file->getIsFile());
    EXPECT_EQ(file->getAddress(), u"a.txt");
    EXPECT_EQ(file->getStorage(), storage);
    EXPECT_FALSE(file->getParentArtifact());
    EXPECT_EQ(file->getModel(), graph.getModel());

    auto again = graph.try_createArtifact(u"a.txt", storage);
    EXPECT_EQ(again.first, file);
    EXPECT_FALSE(again.second);

    // The path alone is not the key. The same a.txt under a second storage is a new artifact.
    auto otherStorage = ArtifactStorage::create(graph.getModel(), u"/elsewhere");
    auto elsewhere = graph.try_createArtifact(u"a.txt", otherStorage);
    EXPECT_TRUE(elsewhere.second);
    EXPECT_NE(elsewhere.first, file);
}

TEST_F(GraphTest, OneElementPerParentAndAddress) {
    auto file = graph.try_createArtifact(u"a.txt", storage).first;
    // Passing an artifact instead of a storage as the second argument makes an element below it,
    // not a file.
    auto [element, created] = graph.try_createArtifact(u"block/1", file);
    EXPECT_TRUE(created);
    EXPECT_FALSE(element->getIsFile());
    EXPECT_EQ(element->getParentArtifact(), file);
    EXPECT_EQ(element->getStorage(), storage);  // the storage of its file

    EXPECT_EQ(graph.try_createArtifact(u"block/1", file), std::make_pair(element, false));
    // The same text under the storage is a file, not the element.
    EXPECT_TRUE(graph.try_createArtifact(u"block/1", storage).second);
    // The key is the direct parent, not the file at the top: block/1 below the element block/1 is
    // a third artifact with the same address text.
    auto nested = graph.try_createArtifact(u"block/1", element);
    EXPECT_TRUE(nested.second);
}

TEST_F(GraphTest, RefusesInvalidForeignAndEmptyInput) {
    // A second graph has its own model, so its storage and file are valid objects that still do
    // not belong here.
    Graph other(u"other", false);
    auto foreignStorage = ArtifactStorage::create(other.getModel(), u"/data");
    auto foreignFile = other.try_createArtifact(u"a.txt", foreignStorage).first;
    // A default-constructed handle refers to no object, which is refused just as a foreign one is.
    EXPECT_THROW(graph.try_createArtifact(u"a.txt", ArtifactStorage()), std::invalid_argument);
    EXPECT_THROW(graph.try_createArtifact(u"a.txt", foreignStorage), std::invalid_argument);
    EXPECT_THROW(graph.try_createArtifact(u"x", Artifact()), std::invalid_argument);
    EXPECT_THROW(graph.try_createArtifact(u"x", foreignFile), std::invalid_argument);
    EXPECT_THROW(graph.try_createArtifact(u"", storage), std::invalid_argument);
    // Only the id is required. An empty type is accepted, as the task evidence test shows.
    EXPECT_THROW(graph.try_createTaskEvidence("review", ""), std::invalid_argument);
    // Refusal has to come before anything is created; an object left behind by one of the six
    // calls would raise this count.
    EXPECT_EQ(graph.getModel()->size(), 1u);  // only the fixture's storage
}

TEST_F(GraphTest, TaskEvidenceIsKeyedByTheTypeAsGivenAndTheId) {
    auto [evidence, created] = graph.try_createTaskEvidence("Review", "42");
    EXPECT_TRUE(created);
    EXPECT_EQ(evidence->getType(), "Review");
    EXPECT_EQ(evidence->getTaskID(), "42");
    EXPECT_EQ(graph.try_createTaskEvidence("Review", "42"), std::make_pair(evidence, false));
    // The type is compared with its case, so "review" with the id 42 is a different key from
    // "Review" with 42.
    EXPECT_TRUE(graph.try_createTaskEvidence("review", "42").second);
    EXPECT_TRUE(graph.try_createTaskEvidence("", "42").second);
    EXPECT_FALSE(graph.try_createTaskEvidence("", "42").second);
}

TEST(GraphIndexes, FindStoragesMadeInTheModelAndEnterThem) {
    Graph graph(u"", false);
    auto storage = ArtifactStorage::create(graph.getModel(), u"/data");
    auto& index = graph.getStorageIndex();
    // Creating a storage directly in the model does not enter it in the index. The lookup by id
    // below finds it in the model and enters it, which takes the size from 0 to 1.
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.findById(storage->getUUID()), storage);
    EXPECT_EQ(index.size(), 1u);
    // Once entered, the storage is the graph's instance: adding it again keeps the one entry.
    EXPECT_EQ(graph.addStorage(storage), storage);
    EXPECT_EQ(index.size(), 1u);
}

TEST(GraphIndexes, AnIdOfAnotherClassOrModelIsNone) {
    Graph graph(u"", true);
    // The slot is in the graph's own model, so its id does resolve to an object there. The indexes
    // must also check the class, or they would hand out a slot as a storage or an artifact.
    auto slot = alm::Slot::create(graph.getModel(), u"ref");
    EXPECT_FALSE(graph.getStorageIndex().findById(slot->getUUID()));
    EXPECT_FALSE(graph.getArtifactIndex().findById(slot->getUUID()));

    Graph other(u"", true);
    auto foreign = ArtifactStorage::create(other.getModel(), u"/data");
    EXPECT_FALSE(graph.getStorageIndex().findById(foreign->getUUID()));
    // A failed lookup leaves no entry behind, neither for the wrong class nor for the foreign id.
    EXPECT_EQ(graph.getStorageIndex().size(), 0u);
}

TEST(GraphIndexes, NewArtifactsAreIndexed) {
    Graph graph(u"", false);
    auto storage = ArtifactStorage::create(graph.getModel(), u"/data");
    auto file = graph.try_createArtifact(u"a.txt", storage).first;
    EXPECT_EQ(graph.getArtifactIndex().findById(file->getUUID()), file);
    // Adding an artifact that the graph already has gives back the same one, not a copy.
    EXPECT_EQ(graph.addArtifact(file), file);
}

TEST(GraphImport, AForeignElementIsCopiedWithItsFileAndStorage) {
    Graph source(u"", false);
    auto storage = ArtifactStorage::create(source.getModel(), u"/data");
    storage->setLabel(u"Data");
    auto file = source.try_createArtifact(u"a.txt", storage).first;
    file->setType("txt");
    auto element = source.try_createArtifact(u"part", file).first;
    element->setType("para");
    element->setLabel(u"Part");

    Graph target(u"", false);
    // Only the element is passed. Its file and storage have to come along, because an element
    // cannot stand in the target without its parent and storage there.
    Artifact copy = target.addArtifact(element);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, element);
    EXPECT_EQ(copy->getUUID(), element->getUUID());
    EXPECT_EQ(copy->getModel(), target.getModel());
    EXPECT_EQ(copy->getAddress(), u"part");
    EXPECT_EQ(copy->getType(), "para");
    EXPECT_EQ(copy->getLabel(), u"Part");

    Artifact copiedFile = copy->getParentArtifact();
    EXPECT_EQ(copiedFile->getUUID(), file->getUUID());
    EXPECT_EQ(copiedFile->getModel(), target.getModel());
    EXPECT_EQ(copiedFile->getType(), "txt");
    EXPECT_EQ(target.getArtifactIndex().findById(file->getUUID()), copiedFile);

    ArtifactStorage copiedStorage = copy->getStorage();
    EXPECT_EQ(copiedStorage->getUUID(), storage->getUUID());
    EXPECT_EQ(copiedStorage->getModel(), target.getModel());
    EXPECT_EQ(copiedStorage->getAddress(), u"/data");
    EXPECT_EQ(copiedStorage->getLabel(), u"Data");
    // The storage was already copied along with the element, so adding it now finds that copy by
    // its UUID and makes no second one.
    EXPECT_EQ(target.addStorage(storage), copiedStorage);

    // The copies are the target's own artifacts at their places.
    EXPECT_EQ(target.try_createArtifact(u"part", copiedFile), std::make_pair(copy, false));
    // Importing the element again is harmless to the caller: the earlier copy is returned.
    EXPECT_EQ(target.addArtifact(element), copy);
}

TEST(GraphImport, AnArtifactAtAnOccupiedPlaceIsTheOneThere) {
    Graph source(u"", false);
    auto storage = ArtifactStorage::create(source.getModel(), u"/data");
    auto foreignFile = source.try_createArtifact(u"a.txt", storage).first;

    Graph target(u"", false);
    // The imported storage keeps its identity, so a.txt below it is the same place as a.txt below
    // the source storage.
    auto ownStorage = target.addStorage(storage);
    auto ownFile = target.try_createArtifact(u"a.txt", ownStorage).first;
    // The two files were created separately, one in each graph. The place, storage plus path,
    // decides here: the target's own file is returned and the foreign one is not copied beside it.
    EXPECT_EQ(target.addArtifact(foreignFile), ownFile);
}

TEST(GraphIdentity, ScriptNamesAndSharing) {
    Graph graph(u"named", false);
    EXPECT_EQ(graph.getName(), u"named");
    EXPECT_EQ(graph.getSharingType(), 0);
    EXPECT_STREQ(graph.getFullyQualifiedPelkTypeName(), "alm.Graph");
}

}  // namespace
