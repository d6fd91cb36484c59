/*
 * Checks how a storage handler rooted at a real folder sorts paths into inside and outside, and
 * which folder-relative address it gives the inside ones. The fixture writes a small tree with
 * neighbours and symlinks around the folder, then gets the handler from the factory. The three
 * questions put to the handler have to agree: a path counted as outside is no existing file and
 * has no address. The last test works without the fixture, because its folder must not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "model/Graph.hpp"
#include "model/StorageFactory.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

class FolderStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        top.writeFile("store/a.txt");
        top.writeFile("store/sub/b.txt");
        top.writeFile("outside.txt");
        // The name begins with the text "store", so comparing paths as plain strings would wrongly
        // count this file as inside the folder.
        top.writeFile("store2/c.txt");
        // Lexically the three links all lie in the folder; only their targets tell them apart.
        // Through up-link a path can leave the folder and come back, as up-link/store/a.txt does,
        // which ends at a.txt.
        fs::create_symlink(top.path() / "outside.txt", top.path() / "store/out-link");
        fs::create_symlink(top.path() / "store/sub/b.txt", top.path() / "store/in-link");
        fs::create_directory_symlink(top.path(), top.path() / "store/up-link");
        handler = alm::StorageFactory(graph.getModel())
                      .createHandler(alm::ArtifactStorage::create(graph.getModel(), top.text("store")));
    }

    // Declared first, so it is destroyed after the graph and the handler that refer to its paths.
    TempFolder top;
    alm::gdb::Graph graph{u"", false};
    std::unique_ptr<alm::IStorageHandler> handler;
};

TEST_F(FolderStorageTest, PathsInsideAndOutsideTheFolder) {
    // The address is compared only for inside paths. For the others getFileAddress has to throw,
    // so their empty address is never looked at.
    struct Case {
        std::u16string path;
        bool inside, existing;
        std::u16string address;
    };
    // Relative paths start at the folder: sub/../../outside.txt enters sub, returns to store,
    // climbs to the top and ends outside. The same climb through the absent folder "missing" is
    // refused too, so ".." must count even where nothing exists on disk. The folder itself, in
    // each spelling, is not inside.
    const Case cases[] = {
        {u"a.txt", true, true, u"a.txt"},
        {top.text("store/a.txt"), true, true, u"a.txt"},
        {top.text("store/sub/./b.txt"), true, true, u"sub/b.txt"},
        {u"sub//b.txt", true, true, u"sub/b.txt"},
        {top.text("store/sub/../a.txt"), true, true, u"a.txt"},
        {u"missing/new.txt", true, false, u"missing/new.txt"},
        {u"sub", true, false, u"sub"},  // a folder is no file
        {u"in-link", true, true, u"sub/b.txt"},
        {top.text("store/../outside.txt"), false, false, u""},
        {u"sub/../../outside.txt", false, false, u""},
        {u"missing/../../outside.txt", false, false, u""},
        {u"out-link", false, false, u""},
        {u"up-link/outside.txt", false, false, u""},
        {u"up-link/store/a.txt", true, true, u"a.txt"},
        {top.text("store2/c.txt"), false, false, u""},
        {top.text("store"), false, false, u""},
        {top.text("store/"), false, false, u""},
        {u".", false, false, u""},
        {u"", false, false, u""},
        {u"/", false, false, u""},
    };
    for (const auto& c : cases) {
        const std::string shown = fs::path(c.path).string();
        EXPECT_EQ(handler->isAddressForStorage(c.path), c.inside) << shown;
        EXPECT_EQ(handler->isExistingFile(c.path), c.existing) << shown;
        if (c.inside)
            EXPECT_EQ(handler->getFileAddress(c.path), c.address) << shown;
        else
            EXPECT_THROW(handler->getFileAddress(c.path), std::invalid_argument) << shown;
    }
}

TEST_F(FolderStorageTest, LabelIsTheFileName) {
    EXPECT_EQ(handler->getLabel(u"sub/b.txt"), u"b.txt");
    EXPECT_EQ(handler->getLabel(u"a.txt"), u"a.txt");
}

TEST_F(FolderStorageTest, ARootReachedThroughALinkKeepsItsAddresses) {
    // The root is now the link, yet files named through the real folder and through the link must
    // give one address. That works only if both root and path are resolved before they are
    // compared.
    fs::create_directory_symlink(top.path() / "store", top.path() / "store-link");
    auto linked = alm::StorageFactory(graph.getModel())
                      .createHandler(alm::ArtifactStorage::create(graph.getModel(), top.text("store-link")));
    EXPECT_EQ(linked->getFileAddress(top.text("store/sub/b.txt")), u"sub/b.txt");
    EXPECT_EQ(linked->getFileAddress(top.text("store-link/sub/b.txt")), u"sub/b.txt");
    EXPECT_TRUE(linked->isExistingFile(u"a.txt"));
}

TEST(StorageHandlerIdentity, ScriptNamesAndRefusals) {
    alm::gdb::Graph graph(u"", false);
    alm::StorageFactory factory(graph.getModel());
    auto handler = factory.createHandler(alm::ArtifactStorage::create(graph.getModel(), u"/nowhere"));
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->getSharingType(), 0);
    EXPECT_STREQ(handler->getFullyQualifiedPelkTypeName(), "alm.StorageHandler");
    EXPECT_FALSE(handler->isExistingFile(u"a.txt"));  // a missing folder has no files
    EXPECT_THROW(factory.createHandler(alm::ArtifactStorage()), std::invalid_argument);
    EXPECT_THROW(alm::StorageFactory(nullptr), std::invalid_argument);
}

}  // namespace
