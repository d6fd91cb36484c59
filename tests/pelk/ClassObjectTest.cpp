/*
 * Covers the class side of the library: packages that own class-info objects and define their
 * classes on first use, the attribute words of methods and properties, and the check made on an
 * object before a method runs on it. The class-info and method objects are built in calloc memory,
 * as a library would hand them over, so their deletion has to match that. The globals below let
 * the tests count definitions and destructions and make a definition fail on demand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include "foundation/Memory.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Method.hpp"
#include "pelk/Package.hpp"
#include "pelk/Property.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/SelfCheck.hpp"
#include "pelk/StdShareable.hpp"

namespace {

// Shared by the tests in this file, so a test that reads a counter first sets it to zero.
int gDestroyed = 0;
int gDefinitions = 0;
bool gDefinitionFails = false;

class Native : public pelk::factory::full::StdShareable {};

// A class-info object as a library makes one: in calloc memory, given back with utFree.
class Info : public pelk::factory::StdShareableHandleClassInfo<Native> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~Info() override { ++gDestroyed; }
    // Deleting an Info through a base pointer still ends up here, because the destructor is
    // virtual. The global delete would be wrong for memory that came from calloc.
    static void operator delete(void* memory) noexcept { utFree(memory); }
    void defineClass(pelk::COSClass& classObject) override {
        ++gDefinitions;
        classObject.addSuperclass(pelk::internal::makeInterned("korvel.mixin.Heterogeneous"), 0, 0, 1);
        // Thrown after the superclass was added, so a failed definition leaves a half-filled class
        // behind. A retry that went on with it would end with two superclasses.
        if (gDefinitionFails) throw std::runtime_error("definition failed");
    }
};

Info* makeInfo(const char* name, const char* description) {
    // The leading colons choose the global placement new, which constructs in the given memory and
    // allocates nothing.
    return ::new (std::calloc(1, sizeof(Info))) Info(name, description);
}

TEST(Package, KeepsClassesInOrderAndDestroysThemWithItself) {
    gDestroyed = 0;
    {
        // The inner block ends the package's life before the destruction count is read.
        pelk::Package package("test");
        package.addClass(makeInfo("A", "first"), 2);
        package.addClass(makeInfo("B", ""), 3);
        package.addClass(makeInfo("A", "again"), 2);
        // A name may be added twice. Both entries of A stay and keep their position, so the count
        // is 3, not 2.
        ASSERT_EQ(package.getClassCount(), 3u);
        EXPECT_STREQ(package.getClassInfo(1)->getName(), "B");
        EXPECT_EQ(package.getClassFlags(1), 3);
        // Looking up by name finds the latest entry of A, while index 0 still gives the earlier
        // one.
        EXPECT_STREQ(package.findClassInfo("A")->getDescription(), "again");
        EXPECT_STREQ(package.getClassInfo(0)->getDetailedDescription(), "first");
        EXPECT_EQ(package.findClassInfo("C"), nullptr);
    }
    EXPECT_EQ(gDestroyed, 3);
}

TEST(Package, DefinesAClassOnceAndRetriesADefinitionThatFailed) {
    pelk::Package package("test");
    package.addClass(makeInfo("A", ""), 2);
    gDefinitions = 0;
    gDefinitionFails = true;
    // The exception from defineClass reaches the caller, and the class must not be marked as
    // defined.
    EXPECT_THROW(package.getClass("A"), std::runtime_error);
    gDefinitionFails = false;
    pelk::COSClass* classObject = package.getClass("A");
    ASSERT_NE(classObject, nullptr);
    EXPECT_EQ(classObject->getName(), "test.A");
    // Exactly one superclass shows that the retry did not build on what the failed attempt had
    // added.
    EXPECT_EQ(classObject->getSuperclasses().size(), 1u);
    EXPECT_EQ(package.getClass("A"), classObject);
    // One failed and one successful definition. The second successful getClass returned the stored
    // class and did not define it again.
    EXPECT_EQ(gDefinitions, 2);
    EXPECT_EQ(package.getClass("Z"), nullptr);
}

TEST(Package, GlobalPackagesAreOnePerName) {
    EXPECT_EQ(pelk::omGetGlobalPackage("test_global"), pelk::omGetGlobalPackage("test_global"));
    EXPECT_EQ(pelk::omGetGlobalPackage(""), nullptr);
    EXPECT_EQ(pelk::findClassInfo("test_global.None"), nullptr);
    // A name without a dot names no package, so the search ends with null instead of an error.
    EXPECT_EQ(pelk::findClassInfo("NoPackage"), nullptr);
}

// One row of the table: an attribute word and the answers a method built from it must give.
struct Word {
    pelk::factory::MethodAttributes word;
    bool locked, visible, sealed, isStatic, abstract, destructible, overridesAll;
    int access;
};

class MethodAttributeWords : public ::testing::TestWithParam<Word> {};

TEST_P(MethodAttributeWords, AnswerTheKitsQueries) {
    const Word w = GetParam();
    auto* method = ::new (std::calloc(1, sizeof(pelk::factory::impl::MethodImpl)))
        pelk::factory::impl::MethodImpl("m", w.word, "");
    std::unique_ptr<pelk::factory::PelkMethod> owned(method);
    EXPECT_EQ(method->isLocked(), w.locked);
    EXPECT_EQ(method->isVisible(), w.visible);
    EXPECT_EQ(method->isSealed(), w.sealed);
    EXPECT_EQ(method->isStatic(), w.isStatic);
    EXPECT_EQ(method->isAbstract(), w.abstract);
    EXPECT_EQ(method->isDestructible(), w.destructible);
    EXPECT_EQ(method->doesMethodOverrideAllSignatures(), w.overridesAll);
    EXPECT_EQ(method->getMemberAccess(), w.access);
}

// Locked and visible are true for the word 0, so their bits switch them off. For access, 0x100
// alone gives 2, adding 0x80 makes it 1, and adding 0x40 changes nothing, although 0x40 alone
// gives 5.
INSTANTIATE_TEST_SUITE_P(Table, MethodAttributeWords,
                         ::testing::Values(Word{0, true, true, false, false, false, false, false, 0},
                                           Word{0x1, false, true, false, false, false, false, false, 0},
                                           Word{0x2 | 0x4, true, false, true, false, false, false, false, 0},
                                           Word{0x8 | 0x10 | 0x20, true, true, false, true, true, true, false, 0},
                                           Word{0x100, true, true, false, false, false, false, false, 2},
                                           Word{0x80 | 0x100, true, true, false, false, false, false, false, 1},
                                           Word{0x40 | 0x100, true, true, false, false, false, false, false, 2},
                                           Word{0x40, true, true, false, false, false, false, false, 5},
                                           Word{0x200 | 0x1000, true, true, false, false, false, false, true, 0}));

TEST(PropertyImpl, FlagWordsGiveGetAndSetAccessCodes) {
    struct Case {
        std::uint32_t flags;
        int get, set;
    };
    // Get and set access are read from separate bits. For get, 0x400000 alone gives 2 and together
    // with 0x200000 gives 1; for set, 0x2000000 and 0x1000000 behave the same way. No bits at all
    // give 0 for both.
    for (const Case c : {Case{0, 0, 0}, Case{0x2000000, 0, 2}, Case{0x200000 | 0x400000, 1, 0},
                         Case{0x100000 | 0x800000, 5, 5}, Case{0x400000 | 0x1000000 | 0x2000000, 2, 1}}) {
        pelk::factory::impl::PropertyImpl property("P", "", c.flags, nullptr, nullptr);
        EXPECT_EQ(property.getGetAccess(), c.get) << c.flags;
        EXPECT_EQ(property.getSetAccess(), c.set) << c.flags;
    }
}

// Joins identifier and message so that one comparison checks both, with "none" for a call that
// passed. Exceptions of other types are not caught and fail the test.
std::string invalidObjectError(const std::function<void()>& call) {
    try {
        call();
    } catch (const pelk::ScriptError& e) {
        return e.identifier() + ": " + e.what();
    }
    return "none";
}

TEST(SelfCheck, AcceptsOnlyObjectsBoundToAScriptObject) {
    auto object = std::make_shared<Native>();
    EXPECT_EQ(invalidObjectError([] { pelk::factory::impl::validateSelfPointer(nullptr); }),
              "pelk:invalidObject: Invalid or deleted object.");
    // The object is alive, but no script object stands for it yet, and that is refused with the
    // same error as null.
    EXPECT_EQ(invalidObjectError([&] { pelk::factory::impl::validateSelfPointer(object.get()); }),
              "pelk:invalidObject: Invalid or deleted object.");
    // The array has to live to the end of the test: releasing it would remove the binding, and the
    // remaining checks would fail for the wrong reason.
    qvArrayPtr value(
        pelk::factory::basic::BindingRegistry::announce(object.get(), pelk::internal::makeInterned("x.N")));
    EXPECT_EQ(invalidObjectError([&] { pelk::factory::impl::validateSelfPointer(object.get()); }), "none");

    auto* method = ::new (std::calloc(1, sizeof(pelk::factory::impl::MethodImpl)))
        pelk::factory::impl::MethodImpl("m", 0x1000, "");
    std::unique_ptr<pelk::factory::PelkMethod> owned(method);
    // The object is bound by now, so the refusal comes from the method alone. Once the method is
    // set to take an object first, the same call passes.
    EXPECT_EQ(invalidObjectError([&] { pelk::factory::impl::validateSelfPointer(object.get(), *method); }),
              "pelk:invalidInvoker: Method 'm' does not take an object first.");
    method->setTakesObjectFirst(true);
    EXPECT_EQ(invalidObjectError([&] { pelk::factory::impl::validateSelfPointer(object.get(), *method); }), "none");
}

}  // namespace
