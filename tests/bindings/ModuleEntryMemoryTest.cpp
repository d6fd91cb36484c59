// Replaces calloc for the whole executable so that a chosen allocation finds no memory. The
// sanitizer runtime owns calloc in its build, so there the tests skip.
#include <gtest/gtest.h>

#include <cstddef>

#include "bindings/CosTaskFactory.hpp"
#include "bindings/ModuleEntry.hpp"
#include "foundation/Exception.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Method.hpp"
#include "pelk/Package.hpp"

// GCC names an AddressSanitizer build by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
std::size_t gFailingSize = 0;
int gCallsBeforeFailure = -1;  // of that size; -1: none fails
}  // namespace

#if !defined(ZQ_ADDRESS_SANITIZER)
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (gCallsBeforeFailure >= 0 && count * size == gFailingSize && gCallsBeforeFailure-- == 0) return nullptr;
    return __libc_calloc(count, size);
}
#endif

namespace {

void failNthCallocOf(std::size_t size, int n) {
    gFailingSize = size;
    gCallsBeforeFailure = n - 1;
}

class ModuleEntryMemory : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(ZQ_ADDRESS_SANITIZER)
        GTEST_SKIP() << "calloc belongs to the address sanitizer in this build";
#endif
    }
    void TearDown() override { gCallsBeforeFailure = -1; }
};

TEST_F(ModuleEntryMemory, ARegistrationWithoutMemoryLeavesTheEarlierClassesRegistered) {
    failNthCallocOf(sizeof(alm::ki::CosTaskFactory), 3);  // the six class-info objects have one size
    EXPECT_THROW(VQInitialize_brimvale(), foundation::core::except::OutOfMemory);
    const pelk::Package* package = pelk::omGetGlobalPackage("alm");
    ASSERT_EQ(package->getClassCount(), 2u);
    EXPECT_STREQ(package->getClassInfo(0)->getName(), "ArtifactFactory");
    EXPECT_STREQ(package->getClassInfo(1)->getName(), "ArtifactHandler");
}

TEST_F(ModuleEntryMemory, ADefinitionWithoutMemoryForAMethodRaisesAndCanBeRetried) {
    VQInitialize_brimvale();  // a second entry: six more class-info objects, found first
    failNthCallocOf(sizeof(pelk::factory::impl::MethodImpl), 2);
    EXPECT_THROW(pelk::findClass("alm.TaskFactory"), foundation::core::except::OutOfMemory);
    gCallsBeforeFailure = -1;
    const pelk::COSClass* classObject = pelk::findClass("alm.TaskFactory");
    ASSERT_NE(classObject, nullptr);
    EXPECT_EQ(classObject->getMethods().size(), 7u);
}

}  // namespace
