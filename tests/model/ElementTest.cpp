/*
 * Tests the handles to model elements and the rules by which a model takes elements in. A handle
 * holds one counted reference to its element and the model holds another, so most checks read the
 * count after a handle is copied, moved or dropped, or after the model is gone. Further tests
 * cover the conversion from a base pointer back to a typed handle, the class names, the refusal of
 * foreign or repeated elements and the normalised address of a storage.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "model/ModelElement.hpp"
#include "model/Slot.hpp"
#include "model/TaskEvidence.hpp"

namespace {

using bx::zero::Model;

// Every model made here gets the same nil UUID, so a test with two of them relies on the models
// being separate objects.
std::shared_ptr<Model> newModel() {
    return Model::create(boost::uuids::nil_uuid(), bx::zero::ModelConstellation(), bx::zero::DefaultWorkQueueFactory());
}

TEST(ModelHandles, DefaultIsInvalidAndCopiesCountReferences) {
    EXPECT_FALSE(alm::Artifact());
    EXPECT_FALSE(alm::ArtifactStorage());
    EXPECT_FALSE(alm::Slot());
    EXPECT_FALSE(alm::TaskEvidence());
    EXPECT_EQ(alm::Slot().get(), nullptr);

    auto model = newModel();
    alm::Slot slot = alm::Slot::create(model, u"ref");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->getRefCount(), 2);  // the model's and this handle's
    {
        alm::Slot copy = slot;
        EXPECT_EQ(slot->getRefCount(), 3);
        EXPECT_EQ(copy, slot);
        // Moving hands the reference over, so the count stays at three and the source is left
        // empty.
        alm::Slot moved = std::move(copy);
        EXPECT_EQ(slot->getRefCount(), 3);
        EXPECT_FALSE(copy);  // NOLINT: a moved-from handle is empty
        // Assigning an empty handle gives up the reference that moved held, which leaves the
        // model's and slot's.
        moved = alm::Slot();
        EXPECT_EQ(slot->getRefCount(), 2);
    }
    alm::Slot raw(slot.get());  // from the element pointer: one more reference
    EXPECT_EQ(slot->getRefCount(), 3);
}

TEST(ModelHandles, ElementOutlivesItsModelThroughHandlesOnly) {
    auto model = newModel();
    alm::Slot slot = alm::Slot::create(model, u"ref");
    EXPECT_EQ(slot->getModel(), model);
    // This was the last shared pointer the test held, since the one returned by getModel() above
    // was a temporary.
    model.reset();
    // The model gave up its reference; the element stays with this handle and knows no model.
    EXPECT_EQ(slot->getRefCount(), 1);
    EXPECT_EQ(slot->getModel(), nullptr);
    EXPECT_EQ(slot->getReference(), u"ref");
}

TEST(ModelHandles, FromElementChecksTheClass) {
    alm::gdb::Graph graph(u"", false);
    auto storage = alm::ArtifactStorage::create(graph.getModel(), u"/data");
    bx::zero::ElementImpl* element = storage.get();
    EXPECT_EQ(alm::ArtifactStorage::fromElement(element), storage);
    // The handle made for the comparison above is gone by now, so the count is back to the model's
    // reference and this one.
    EXPECT_EQ(storage->getRefCount(), 2);
    // An element of another class gives an empty handle and no exception, as does the null pointer
    // on the next line.
    EXPECT_FALSE(alm::Artifact::fromElement(element));
    EXPECT_FALSE(alm::Slot::fromElement(nullptr));
    EXPECT_EQ(bx::zero::ModelElement::fromElement(element).get(), element);
}

TEST(ModelHandles, ClassNamesOfHandlesAndElements) {
    EXPECT_EQ(alm::Artifact::metaClass().getName(), "alm.Artifact");
    EXPECT_EQ(alm::ArtifactStorage::metaClass().getName(), "alm.ArtifactStorage");
    EXPECT_EQ(alm::Slot::metaClass().getName(), "alm.Slot");
    EXPECT_EQ(alm::TaskEvidence::metaClass().getName(), "alm.TaskEvidence");
    EXPECT_EQ(bx::zero::ModelElement::metaClass().getName(), "bx.zero.ModelElement");

    alm::gdb::Graph graph(u"", false);
    auto storage = alm::ArtifactStorage::create(graph.getModel(), u"/data");
    auto file = graph.try_createArtifact(u"a.txt", storage).first;
    auto evidence = graph.try_createTaskEvidence("review", "1").first;
    auto slot = alm::Slot::create(graph.getModel(), u"x");
    // Each element reports its own class through the base pointer, as the bindings ask for it.
    const bx::zero::ElementImpl* elements[] = {file.get(), storage.get(), evidence.get(), slot.get()};
    const char* names[] = {"alm.Artifact", "alm.ArtifactStorage", "alm.TaskEvidence", "alm.Slot"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(elements[i]->metaClass().getName(), names[i]);
}

TEST(ModelMembership, AModelTakesOnlyItsOwnElementsOnce) {
    auto model = newModel();
    auto other = newModel();
    auto storage = alm::ArtifactStorage::create(model, u"/data");
    EXPECT_EQ(model->findElement(storage->getUUID()), storage.get());
    EXPECT_EQ(other->findElement(storage->getUUID()), nullptr);
    // The storage belongs to the first model, so the second refuses it; the first refuses it too,
    // because it already has it.
    EXPECT_THROW(other->add(storage.get()), std::invalid_argument);
    EXPECT_THROW(model->add(storage.get()), std::invalid_argument);
    // A second element under a UUID the model has is refused and not kept.
    EXPECT_THROW(alm::ArtifactStorage::create(model, u"/other", storage->getUUID()), std::invalid_argument);
    // After three refusals the model still has its one element, and the unchanged count on the
    // next line shows that no failed add left a reference behind.
    EXPECT_EQ(model->size(), 1u);
    EXPECT_EQ(storage->getRefCount(), 2);
}

TEST(ModelStorage, AddressTextIsTheNormalisedAbsoluteRoot) {
    auto model = newModel();
    // The single dot and the trailing slash are dropped; in the next case the two dots cancel x,
    // which leaves /data/y.
    EXPECT_EQ(alm::ArtifactStorage::create(model, u"/data/./sub/")->getAddress(), u"/data/sub");
    EXPECT_EQ(alm::ArtifactStorage::create(model, u"/data/x/../y")->getAddress(), u"/data/y");
    EXPECT_THROW(alm::ArtifactStorage::create(model, u"relative/root"), std::invalid_argument);
    EXPECT_THROW(alm::ArtifactStorage::create(model, u""), std::invalid_argument);
}

}  // namespace
