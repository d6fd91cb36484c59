// alm.HandlerServiceManager in a process whose first script call installs a bundle of services:
// one installation however the registry is reached, installed records before run-time ones, and
// installed services that scripts can neither replace nor remove.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptFixture.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "registry/NativeService.hpp"
#include "support/LogCapture.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;

class InstalledManagerClass : public ScriptTest {
protected:
    // Returns the Ids in the order of the row, and an empty list for an empty row. The property
    // read takes an array, so each element is first put into a 1-by-1 array of the record class.
    static std::vector<std::string> recordIds(const qvArray* row) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < qvGetNumberOfElements(row); ++i) {
            qvArrayPtr record(
                pelk::omCreatePELKMatrix(1, 1, pelk::internal::makeInterned("alm.HandlerServiceMetaData")));
            pelk::omSetArrayElement(record.get(), 0, pelk::omGetArrayElement(row, i));
            ids.push_back(textOf(script::get(record.get(), "Id").get()));
        }
        return ids;
    }
    // The manager becomes the first input, ahead of the method's own arguments. The pointers are
    // borrowed: callers pass temporaries such as text(".TXT").get(), which live until the end of
    // the calling expression and so outlast the call.
    static qvArrayPtr call(const std::string& method, const qvArray* manager, std::vector<const qvArray*> arguments) {
        arguments.insert(arguments.begin(), manager);
        return outputOf(script::call(method, arguments));
    }

    // Static, so one installation serves all tests of the class instead of being set up again for
    // each fixture object.
    static Installation installation;
};

Installation InstalledManagerClass::installation{{HANDLER_SERVICE_BUNDLE}};

// First in this file, so that its get is the process's first.
TEST_F(InstalledManagerClass, TheFirstScriptCallInstallsTheBundlesOnceForEveryWayToTheRegistry) {
    // Has to exist before the first get, because the installation is logged during that call and a
    // later capture would miss it.
    LogCapture capture;
    qvArrayPtr first = outputOf(script::callStatic("alm.HandlerServiceManager", "get", {}));
    qvArrayPtr second = outputOf(script::callStatic("alm.HandlerServiceManager", "get", {}));
    qvArrayPtr constructed = script::newObject("alm.HandlerServiceManager");
    // The script objects are distinct arrays, so identity is compared on the native objects behind
    // them. The null check comes first because three unbound objects would also compare equal.
    auto* registry = nativeOf(first.get(), "alm.HandlerServiceManager");
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(nativeOf(second.get(), "alm.HandlerServiceManager"), registry);
    EXPECT_EQ(nativeOf(constructed.get(), "alm.HandlerServiceManager"), registry);
    const auto entries = capture.entries();
    // Matches the unformatted text, so the path put in for {0} does not matter. Three accesses
    // must give a count of 1; an installation per access would give 3.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const alm::utils::LogEntry& e) { return e.format == "Installing bundles from {0}."; }),
              1);
}

TEST_F(InstalledManagerClass, InstalledRecordsComeBeforeRunTimeOnes) {
    qvArrayPtr manager = script::newObject("alm.HandlerServiceManager");
    // Goes straight to the native registry, which the script-side manager shares, so the next call
    // already sees three records.
    alm::HandlerServiceManager::get()->registerCustomService(NativeService::make("runtime:svc", {"runtime_type"}));
    std::vector<std::string> ids = recordIds(call("getInstalledServicesMetaData", manager.get(), {}).get());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.back(), "runtime:svc");
    // With the run-time record taken off the end, the two installed ones are sorted, which leaves
    // their order among themselves open.
    ids.pop_back();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"FailingHandlerService", "TextHandlerService"}));
    // Of the two services of the extension, the one whose activation fails is left out.
    EXPECT_EQ(qvGetNumberOfElements(call("getServicesByExtension", manager.get(), {text(".TXT").get()}).get()), 1u);
    // The registry outlives the test. Without this the next test would count three records where
    // it expects two.
    alm::HandlerServiceManager::get()->unregisterCustomService("runtime:svc");
}

TEST_F(InstalledManagerClass, InstalledServicesAreFoundAndCannotBeReplacedOrRemoved) {
    qvArrayPtr manager = script::newObject("alm.HandlerServiceManager");
    qvArrayPtr service = call("getServiceByType", manager.get(), {text("TXT_Line").get()});
    EXPECT_EQ(textOf(script::get(service.get(), "ID").get()), "TextHandlerService");
    // A service whose activation fails is answered empty, without an error.
    qvArrayPtr failing = call("getService", manager.get(), {text("FailingHandlerService").get()});
    EXPECT_STREQ(qvGetClassName(failing.get()), "alm.HandlerService");
    // The answer keeps its class but has no native object bound to it, which is how a caller can
    // tell it from a usable service.
    EXPECT_EQ(nativeOf(failing.get(), "alm.HandlerService"), nullptr);

    qvArrayPtr record = script::newObject("alm.HandlerServiceMetaData");
    // The Id alone is filled in, since the clash with the installed ID is what the call must
    // report.
    script::set(record.get(), "Id", text("TextHandlerService").get());
    EXPECT_EQ(
        errorOf([&] {
            script::call("registerCustomKORVELService", {manager.get(), record.get(), text("F").get(), text("H").get()},
                         0);
        }),
        "alm:handler_services:AlreadyExistingService: A handler service for 'TextHandlerService' already exists.");
    // Still the two installed records, so the refused registration added nothing.
    EXPECT_EQ(qvGetNumberOfElements(call("getInstalledServicesMetaData", manager.get(), {}).get()), 2u);
    // Removing an installed service is answered with false, not with an error; the isService call
    // then shows that the service is still registered.
    EXPECT_FALSE(logicalOf(call("unregisterCustomService", manager.get(), {text("TextHandlerService").get()}).get()));
    EXPECT_TRUE(logicalOf(call("isService", manager.get(), {text("TextHandlerService").get()}).get()));
}

}  // namespace
