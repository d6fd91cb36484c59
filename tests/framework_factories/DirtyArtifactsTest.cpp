#include <gtest/gtest.h>

#include <stdexcept>

#include "FactoryFixture.hpp"

namespace {

using alm::AddressAndType;
using alm::Artifact;

alm::AddressAndType fileRecord(const std::string& type, const std::u16string& address) {
    return {type, address, "", u""};
}
alm::AddressAndType elementRecord(const std::string& type, const std::u16string& address, const std::string& parentType,
                                  const std::u16string& parentAddress) {
    return {type, address, parentType, parentAddress};
}

class DirtyArtifactsTest : public testsupport::FactoryFixture {};

TEST_F(DirtyArtifactsTest, NoRecordsGiveNoArtifacts) {
    EXPECT_TRUE(makeFactory<alm::ArtifactFactory>()->createOrGetDirtyArtifacts().empty());
}

TEST_F(DirtyArtifactsTest, FailingRecordsAreSkippedAndTheRestKeepTheirOrder) {
    auto factory = makeFactory();
    Artifact existing = graph->try_createArtifact(u"a.txt", storage).first;
    factory->records = {
        elementRecord("Para", u"p1", "TXT", u"sub/b.txt"),       // new file, then its element
        fileRecord("txt", folder.text("outside.txt")),           // outside the storage
        fileRecord("TXT", u"a.txt"),                             // existed before
        elementRecord("unknown", u"p2", "txt", u"a.txt"),        // unserved element type
        elementRecord("para", u"p3", "txt", u"../outside.txt"),  // its file is outside
        fileRecord("doc", u"sub/b.txt"),                         // unserved file type
        elementRecord("para", u"p1", "txt", u"sub/b.txt"),       // existed by now
    };
    std::vector<Artifact> artifacts = factory->createOrGetDirtyArtifacts();
    ASSERT_EQ(artifacts.size(), 3u);
    EXPECT_EQ(artifacts[0]->getAddress(), u"p1");
    EXPECT_EQ(artifacts[0]->getType(), "para");
    EXPECT_EQ(artifacts[0]->getParentArtifact()->getAddress(), u"sub/b.txt");
    EXPECT_EQ(artifacts[0]->getParentArtifact()->getType(), "txt");
    EXPECT_EQ(artifacts[1], existing);
    EXPECT_EQ(artifacts[2], artifacts[0]);
    // Each record met its hook only when its artifact was new, with an empty attribute map.
    EXPECT_EQ(factory->fileHookCalls, 1);
    EXPECT_EQ(factory->elementHookCalls, 1);
    EXPECT_TRUE(factory->attributesAtHook.empty());
}

TEST_F(DirtyArtifactsTest, EmptyArtifactsFromTheFileHook) {
    auto factory = makeFactory();
    factory->fileHookGivesEmpty = true;
    factory->records = {
        fileRecord("txt", u"a.txt"),                        // new: the hook's empty answer is kept
        elementRecord("para", u"p1", "txt", u"sub/b.txt"),  // new file, empty: the record adds nothing
        elementRecord("para", u"p2", "txt", u"a.txt"),      // the file exists by now
    };
    std::vector<Artifact> artifacts = factory->createOrGetDirtyArtifacts();
    ASSERT_EQ(artifacts.size(), 2u);
    EXPECT_FALSE(artifacts[0]);
    ASSERT_TRUE(artifacts[1]);
    EXPECT_EQ(artifacts[1]->getAddress(), u"p2");
    EXPECT_EQ(factory->elementHookCalls, 1);
    // The file of the skipped element record stays in the graph.
    EXPECT_FALSE(graph->try_createArtifact(u"sub/b.txt", storage).second);
}

TEST_F(DirtyArtifactsTest, AFailingRecordHookFailsTheWholeOperation) {
    auto factory = makeFactory();
    factory->recordsThrow = true;
    EXPECT_THROW(factory->createOrGetDirtyArtifacts(), std::runtime_error);
}

}  // namespace
