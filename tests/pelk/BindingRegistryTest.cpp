/*
 * Follows the life of the bindings between host objects and the script objects that stand for
 * them. Announcing an object yields an array whose element leads back to it, and releasing the
 * last array that holds the element removes the binding. Two kinds of object go through the
 * registry: shareable objects, whose host references are counted and treated by sharing type, and
 * plain element pointers, for which a handle class may register a function to drop the reference.
 * The tests release arrays explicitly through their owning pointers, as the counts depend on that
 * order. The last test turns to the class name of object arrays.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pelk/BindingRegistry.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/References.hpp"
#include "pelk/StdShareable.hpp"

namespace {

using pelk::factory::basic::BindingRegistry;
using pelk::internal::makeInterned;

// A minimal shareable object whose sharing type is chosen per test, because that type decides
// whether releasing its script object also drops a host reference.
class Shared : public pelk::factory::full::StdShareable {
public:
    explicit Shared(int sharingType = 0) : fSharingType(sharingType) {}
    int getSharingType() const override { return fSharingType; }
    const char* getFullyQualifiedPelkTypeName() const override { return "test.Shared"; }

private:
    int fSharingType;
};

TEST(InternedName, EqualTextsShareOneName) {
    // Interned names compare by their text whichever way they were made, from a literal or from a
    // std::string.
    EXPECT_EQ(makeInterned("a.B"), makeInterned(std::string("a.B")));
    EXPECT_NE(makeInterned("a.B"), makeInterned("a.C"));
    // A null text is accepted and gives the empty name, the same as a default-constructed one.
    EXPECT_TRUE(makeInterned(static_cast<const char*>(nullptr)).empty());
    EXPECT_EQ(pelk::InternedName(), makeInterned(""));
}

TEST(BindingRegistry, AnnouncedObjectIsFoundOnlyUnderItsClassName) {
    auto object = std::make_shared<Shared>();
    qvArrayPtr value(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
    EXPECT_STREQ(qvGetClassName(value.get()), "test.Shared");
    auto element = pelk::omGetArrayElement(value.get(), 0);
    ASSERT_TRUE(element);
    // The caller must ask by the name the object was announced under. Another name gives null, so
    // an object is never handed out as a class it was not bound to.
    EXPECT_EQ(element->getSharedObject(makeInterned("test.Shared")), object.get());
    EXPECT_EQ(element->getSharedObject(makeInterned("test.Other")), nullptr);
    // Shareable objects and plain elements are kept apart: even the right name yields nothing
    // through the other accessor.
    EXPECT_EQ(element->getElement(makeInterned("test.Shared")), nullptr);
    EXPECT_EQ(BindingRegistry::bindingCount(object.get()), 1u);
}

TEST(BindingRegistry, ReleasingTheScriptObjectRemovesItsBinding) {
    auto object = std::make_shared<Shared>();
    qvArrayPtr first(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
    // A second announcement of the same object makes another script object with its own binding,
    // so the count goes to 2 and each release takes off one.
    qvArrayPtr second(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
    EXPECT_EQ(BindingRegistry::bindingCount(object.get()), 2u);
    first.reset();
    EXPECT_EQ(BindingRegistry::bindingCount(object.get()), 1u);
    second.reset();
    EXPECT_FALSE(BindingRegistry::isBound(object.get()));
}

TEST(BindingRegistry, AScriptObjectHeldByTwoArraysIsReleasedWithTheLast) {
    auto object = std::make_shared<Shared>();
    qvArrayPtr value(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
    qvArrayPtr row(pelk::omCreatePELKMatrix(1, 1, makeInterned("test.Shared")));
    // The row receives the very element of the first array, not a new announcement. Both arrays
    // now hold one script object, and its binding lasts until the second array lets go.
    pelk::omSetArrayElement(row.get(), 0, pelk::omGetArrayElement(value.get(), 0));
    value.reset();
    EXPECT_TRUE(BindingRegistry::isBound(object.get()));
    row.reset();
    EXPECT_FALSE(BindingRegistry::isBound(object.get()));
}

TEST(BindingRegistry, ADestroyedObjectLeavesItsScriptObjectBoundToNothing) {
    auto object = std::make_shared<Shared>(1);
    // Kept because object.get() is null after the reset. The address serves only as a key for the
    // lookup and is not dereferenced.
    const Shared* address = object.get();
    qvArrayPtr value(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
    object.reset();  // sharing type 1: the host holds no reference
    EXPECT_FALSE(BindingRegistry::isBound(address));
    // The script object outlives the host object here, so its element must answer null instead of
    // a dangling pointer.
    EXPECT_EQ(pelk::omGetArrayElement(value.get(), 0)->getSharedObject(makeInterned("test.Shared")), nullptr);
}

TEST(BindingRegistry, ReleaseDropsTheHostReferenceOfSharingTypesZeroAndTwo) {
    for (int sharingType : {0, 1, 2}) {
        auto object = std::make_shared<Shared>(sharingType);
        qvArrayPtr value(BindingRegistry::announce(object.get(), makeInterned("test.Shared")));
        // The host's reference is taken after the announcement and counts 1. Releasing the array
        // brings it to 0 for the types 0 and 2, while for type 1 it stays 1.
        pelk::factory::full::acquireReference(object);
        EXPECT_EQ(pelk::factory::full::referenceCount(object.get()), 1u);
        value.reset();  // no class-info for test.Shared: the kit's release
        EXPECT_EQ(pelk::factory::full::referenceCount(object.get()), sharingType == 1 ? 1u : 0u) << sharingType;
        // Takes back the reference that is left for type 1. For the other types there is none, so
        // the call does nothing and the use count is 1 in all three rounds.
        pelk::factory::full::releaseReference(object.get());
        EXPECT_EQ(object.use_count(), 1);
    }
}

TEST(BindingRegistry, AnElementIsNewUntilItsLastScriptObjectGoes) {
    // Only the address matters to the registry, so an int on the stack can stand in for an
    // element.
    int element = 0;
    bool isNew = false;
    qvArrayPtr first(BindingRegistry::announce(&element, makeInterned("test.Element"), isNew));
    EXPECT_TRUE(isNew);
    qvArrayPtr second(BindingRegistry::announce(&element, makeInterned("test.Element"), isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(pelk::omGetArrayElement(first.get(), 0)->getElement(makeInterned("test.Element")), &element);
    first.reset();
    second.reset();
    // With both earlier arrays gone nothing is remembered about the address, so the same element
    // counts as new again.
    qvArrayPtr third(BindingRegistry::announce(&element, makeInterned("test.Element"), isNew));
    EXPECT_TRUE(isNew);
}

int gDropped = 0;
void dropReference(void* element) {
    ++gDropped;
    // The binding must already be removed when this function runs, since a real one may destroy
    // the element.
    EXPECT_EQ(BindingRegistry::elementBindingCount(element), 0u);
}

TEST(BindingRegistry, TheHandleClassDropsTheHostReferenceWhenTheLastScriptObjectGoes) {
    // The function is tied to a class name that only this test announces, so releases of
    // test.Element elsewhere do not reach the counter.
    pelk::registerHandleClass("test.Counted", &dropReference);
    int element = 0;
    bool isNew = false;
    qvArrayPtr first(BindingRegistry::announce(&element, makeInterned("test.Counted"), isNew));
    qvArrayPtr second(BindingRegistry::announce(&element, makeInterned("test.Counted"), isNew));
    // One script object still stands for the element after this, so the reference must be kept;
    // dropping it here would leave the second array with a dead element.
    first.reset();
    EXPECT_EQ(gDropped, 0);
    second.reset();
    EXPECT_EQ(gDropped, 1);
}

TEST(BindingRegistry, NullObjectsAreAnnouncedBoundToNothing) {
    // Starts as true so that the check below proves the call sets it to false for a null element.
    bool isNew = true;
    // The cast picks the overload, as a bare null would not say which kind of object is meant. The
    // array still gets its class name, though there is nothing behind it.
    qvArrayPtr shared(BindingRegistry::announce(static_cast<pelk::factory::full::StdShareable*>(nullptr),
                                                makeInterned("test.Shared")));
    qvArrayPtr element(BindingRegistry::announce(static_cast<void*>(nullptr), makeInterned("test.Element"), isNew));
    EXPECT_FALSE(isNew);
    EXPECT_STREQ(qvGetClassName(shared.get()), "test.Shared");
    EXPECT_EQ(pelk::omGetArrayElement(shared.get(), 0)->getSharedObject(makeInterned("test.Shared")), nullptr);
}

TEST(BindingRegistry, TheConstructorBindsTheObjectUnderConstruction) {
    auto object = std::make_shared<Shared>();
    qvArrayPtr array(qvCreateObjectMatrix(1, 1, "test.Shared"));
    // In a constructor the script side already has its array, so the binding goes into that one
    // and no new array is returned.
    BindingRegistry::announceForConstructor(object.get(), makeInterned("test.Shared"), array.get(), true);
    EXPECT_EQ(pelk::cosiGetArrayElement(array.get(), 0)->getSharedObject(makeInterned("test.Shared")), object.get());
    array.reset();
    EXPECT_FALSE(BindingRegistry::isBound(object.get()));
}

TEST(References, EachAcquisitionIsOneReference) {
    auto object = std::make_shared<Shared>();
    pelk::factory::full::acquireReference(object);
    pelk::factory::full::acquireReference(object);
    // One for the local pointer and one for each of the two acquisitions, so acquiring twice needs
    // two releases.
    EXPECT_EQ(object.use_count(), 3);
    pelk::factory::full::releaseReference(object.get());
    pelk::factory::full::releaseReference(object.get());
    pelk::factory::full::releaseReference(object.get());  // none left: nothing happens
    EXPECT_EQ(object.use_count(), 1);
}

TEST(ObjectArrays, AnArrayOfOneClassTakesThatClass) {
    auto a = std::make_shared<pelk::COSInterface>(makeInterned("test.A"));
    auto b = std::make_shared<pelk::COSInterface>(makeInterned("test.B"));
    qvArrayPtr same(pelk::omCreatePELKMatrix(1, 2, makeInterned("korvel.mixin.Heterogeneous")));
    pelk::omSetArrayElement(same.get(), 0, a);
    pelk::omSetArrayElement(same.get(), 1, a);
    // Looks at the classes of the elements: two of test.A turn the array into test.A, while test.A
    // beside test.B below leaves it heterogeneous.
    pelk::omSetClassOfHeterogeneousArray(same.get());
    EXPECT_STREQ(qvGetClassName(same.get()), "test.A");
    qvArrayPtr mixed(pelk::omCreatePELKMatrix(1, 2, makeInterned("korvel.mixin.Heterogeneous")));
    pelk::omSetArrayElement(mixed.get(), 0, a);
    pelk::omSetArrayElement(mixed.get(), 1, b);
    pelk::omSetClassOfHeterogeneousArray(mixed.get());
    EXPECT_STREQ(qvGetClassName(mixed.get()), "korvel.mixin.Heterogeneous");
    qvArrayPtr empty(pelk::omCreatePELKEmpty(makeInterned("test.A")));
    EXPECT_EQ(qvGetNumberOfElements(empty.get()), 0u);
    // Index 0 is already past the end of an empty array, and the answer is null.
    EXPECT_EQ(pelk::omGetArrayElement(empty.get(), 0), nullptr);
}

}  // namespace
