/*
 * Checks what the loaded module provides to the host: six classes in package alm, entry points
 * exported under C++ names, and script objects that hold their native object by one reference. The
 * tests share one global package, so the class count has to be six before and after the module
 * exit that one of them runs. Lifetimes are watched through reference counts and a weak pointer.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"
#include "pelk/References.hpp"

namespace {

using namespace testsupport;

class ModuleEntry : public ScriptTest {};

TEST_F(ModuleEntry, RegistersSixClassesInOrderWithTheirDescriptions) {
    const pelk::Package* package = pelk::omGetGlobalPackage("alm");
    ASSERT_NE(package, nullptr);
    struct Row {
        const char* name;
        const char* description;
    };
    const Row rows[] = {{"ArtifactFactory", "Creates artifacts using services."},
                        {"ArtifactHandler", "Analyzers artifacts using services."},
                        {"TaskFactory", "Creates tasks using services."},
                        {"HandlerService", "Handler service"},
                        {"HandlerServiceManager", "Retrieves a service"},
                        {"HandlerServiceMetaData", ""}};
    // Asserted, because the loop below asks for class infos by index.
    ASSERT_EQ(package->getClassCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const pelk::COSClassInfo* info = package->getClassInfo(i);
        EXPECT_STREQ(info->getName(), rows[i].name);
        EXPECT_STREQ(info->getDescription(), rows[i].description);
        EXPECT_STREQ(info->getDetailedDescription(), rows[i].description);
        EXPECT_EQ(package->getClassFlags(i), 2);
    }
}

TEST_F(ModuleEntry, IsFoundOnlyUnderItsDecoratedNames) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the symbols are
    // looked up in the copy under test. The handle still counts as a reference, which dlclose
    // returns.
    void* library = dlopen(ZQ_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // The decorated name holds the length of the plain one, 21 characters here, and a final v for
    // an empty parameter list. Declaring the function extern "C" or giving it a parameter would
    // change the symbol.
    EXPECT_NE(dlsym(library, "_Z21VQInitialize_brimvalev"), nullptr);
    EXPECT_NE(dlsym(library, "_Z20VQTerminate_brimvalev"), nullptr);
    EXPECT_EQ(dlsym(library, "VQInitialize_brimvale"), nullptr);
    dlclose(library);
}

TEST_F(ModuleEntry, ClassesStayUsableAfterTheModuleExit) {
    pelk::script::terminateModule(ZQ_LIBRARY_PATH, "brimvale");
    EXPECT_EQ(pelk::omGetGlobalPackage("alm")->getClassCount(), 6u);
    qvArrayPtr record = pelk::script::newObject("alm.HandlerServiceMetaData");
    EXPECT_NE(nativeOf(record.get(), "alm.HandlerServiceMetaData"), nullptr);
}

TEST_F(ModuleEntry, ReleasingAScriptObjectDropsExactlyOneHostReference) {
    qvArrayPtr record = pelk::script::newObject("alm.HandlerServiceMetaData");
    auto* native = nativeOf(record.get(), "alm.HandlerServiceMetaData");
    // A weak pointer does not own the record, so it can tell afterwards whether the release
    // destroyed it.
    std::weak_ptr<pelk::factory::full::StdShareable> watch = native->weak_from_this();
    EXPECT_EQ(pelk::factory::full::referenceCount(native), 1u);
    EXPECT_EQ(watch.use_count(), 1);  // the host's reference is the only owner
    record.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ModuleEntry, ReleasingAnObjectBoundToNothingDropsNoReference) {
    auto someone = std::make_shared<alm::HandlerServiceMetaData>();
    // The record now has two owners, the local pointer and the host. The count of 1 checked below
    // is the host's share alone.
    qvArrayPtr held = handToScript(someone);
    pelk::omGetGlobalPackage("alm")->findClassInfo("HandlerServiceMetaData")->release(nullptr);
    EXPECT_EQ(pelk::factory::full::referenceCount(someone.get()), 1u);
    qvArrayPtr empty = pelk::script::newObject("alm.TaskFactory");
    // A new TaskFactory starts without a native object, so its destruction takes the path of a
    // release with nothing bound.
    EXPECT_EQ(nativeOf(empty.get(), "alm.TaskFactory"), nullptr);
    empty.reset();
    EXPECT_EQ(pelk::factory::full::referenceCount(someone.get()), 1u);
}

}  // namespace
