// One installation of test bundles in this process, then the registry's answers about them. The
// installation bundle's components are services that activate, fail, call back into the registry
// or carry metadata that the registry refuses. On the stand-in, a copy of the services bundle's
// library is installed too, with a manifest it was not built with that holds the faults the real
// framework's code generator refuses (components that are no objects, a missing class, a repeated
// ID, lists given as objects).
#include <gtest/gtest.h>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "registry/NativeService.hpp"
#include "support/LogCapture.hpp"
#include "support/Messages.hpp"

namespace {

using alm::HandlerServiceManager;
using testsupport::registryEntries;
using Strings = std::vector<std::string>;

// Filled once by the environment before the first test and only read afterwards.
std::vector<alm::utils::LogEntry> installationEntries;

class InstallOnce : public ::testing::Environment {
public:
    void SetUp() override {
        testsupport::LogCapture capture;
        HandlerServiceManager::get();
        installationEntries = capture.entries();
    }
    InstallOnce() {
#if !ZQ_REAL_FRAMEWORK
        installation.folder().add(testsupport::kServiceFolder, OBJECT_LIST_BUNDLE);
        installation.folder().add(testsupport::kServiceFolder, SERVICES_BUNDLE, {}, FAULTS_MANIFEST);
#endif
    }
    testsupport::Installation installation{{INSTALLATION_BUNDLE}};
};
// Registered before main starts; the test framework takes ownership and deletes the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new InstallOnce);

class Installed : public ::testing::Test {
protected:
    // Each test starts from a rebuilt cache: every installed key known again, no service fetched.
    void SetUp() override {
        // Any registration makes the registry rebuild its cache, which brings dropped keys back.
        // Removing the helper at once leaves the set of services as it was.
        registry->registerCustomService(testsupport::NativeService::make("reset:cache", {"reset_type"}));
        registry->unregisterCustomService("reset:cache");
        // Entries written during the reset must not count in the test.
        capture.clear();
    }

    std::shared_ptr<HandlerServiceManager> registry = HandlerServiceManager::get();
    testsupport::LogCapture capture;

    std::vector<alm::utils::LogEntry> fatal() const { return registryEntries(capture.entries(), alm::utils::kFatal); }
    // The two FATAL entries of an activation that called the registry's operation: the service's
    // own, whose exception text names the refused operation, then the lookup's; gives the lookup's.
    alm::utils::LogEntry expectRefusedReentry(const std::string& operation) const {
        const auto activation = capture.entriesAt(alm::utils::kFatal);
        if (activation.size() != 2u) {
            ADD_FAILURE() << activation.size() << " FATAL entries";
            return {};
        }
        EXPECT_EQ(activation[0].line, 35);
        EXPECT_NE(std::get<std::string>(activation[0].args.at(1)).find("alm::HandlerServiceManager::" + operation),
                  std::string::npos);
        EXPECT_EQ(activation[1].logger, "HandlerServiceManager");
        return activation[1];
    }
    const alm::HandlerServiceMetaData* installed(const std::string& id) const {
        for (const auto& md : records)
            if (md.getID() == id) return &md;
        return nullptr;
    }
    std::vector<alm::HandlerServiceMetaData> records = registry->getInstalledServicesMetaData();
};

TEST_F(Installed, InstallationWroteItsDebugEntriesAndOneErrorPerUnreadableComponent) {
    const auto debug = registryEntries(installationEntries, alm::utils::kDebug);
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(debug[0].function, "alm::HandlerServiceManager::installServices()::<lambda()>");
    EXPECT_EQ(debug[0].line, 90);
    EXPECT_EQ(debug[0].format, "Installing bundles from {0}.");
    EXPECT_EQ(std::get<std::u16string>(debug[0].args.at(0)), u"bin/plurnix/alm_services");
    EXPECT_EQ(debug[1].line, 97);
    EXPECT_EQ(debug[1].format, "Parsing {0} handler service bundles.");
    EXPECT_EQ(std::get<std::uint64_t>(debug[1].args.at(0)), ZQ_REAL_FRAMEWORK ? 1u : 3u);

    // An invalid type, a flag that is no boolean; on the stand-in also no implementation-class, a
    // string and null.
    const auto errors = registryEntries(installationEntries, alm::utils::kError);
    EXPECT_EQ(errors.size(), ZQ_REAL_FRAMEWORK ? 2u : 5u);
    for (const auto& e : errors) {
        EXPECT_EQ(e.function, "");
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(e.format, "Error when loading meta data of handler.");
        EXPECT_TRUE(e.args.empty());
    }
}

TEST_F(Installed, ComponentsBecomeRecordsWithoutFetchingAnyService) {
    EXPECT_EQ(records.size(), ZQ_REAL_FRAMEWORK ? 9u : 13u);
    ASSERT_TRUE(installed("TextService"));
    EXPECT_EQ(installed("TextService")->getFileTypes(), Strings{"txt"});
    EXPECT_EQ(installed("TextService")->getTaskTypes(), Strings{"review"});
    ASSERT_TRUE(installed("NoProps"));
    EXPECT_TRUE(installed("NoProps")->getFileTypes().empty());
    EXPECT_FALSE(installed("BadTypes"));
    EXPECT_FALSE(installed("BadFlag"));
}

#if !ZQ_REAL_FRAMEWORK
TEST_F(Installed, RepeatedIdsAndObjectListsOfTheStandInsManifests) {
    ASSERT_TRUE(installed("ObjectLists"));
    EXPECT_EQ(installed("ObjectLists")->getFileTypes(), (Strings{"x1y", "zzz"}));
    // Of two components with one ID the last one read wins; an object list is read in key order.
    EXPECT_TRUE(registry->isServiceByType("dup_two"));
    EXPECT_FALSE(registry->isServiceByType("dup_one"));
    EXPECT_TRUE(registry->isServiceByType("order_b"));
    EXPECT_FALSE(registry->isServiceByType("order_a"));
}

TEST_F(Installed, ComponentWhoseClassIsMissingCannotBeObtained) {
    EXPECT_TRUE(registry->isService("GhostService"));
    EXPECT_EQ(registry->getService("GhostService"), nullptr);
    EXPECT_EQ(fatal().size(), 1u);
}
#endif

TEST_F(Installed, LookupsFetchOnceAndCacheUnderEveryKey) {
    // Case does not count in a type key: "TXT" finds the service declared for "txt".
    auto byType = registry->getServiceByType("TXT");
    ASSERT_TRUE(byType);
    EXPECT_TRUE(byType->isActivated());
    EXPECT_EQ(byType->getMetaData().getID(), "TextService");
    // The same object comes back under its ID, another type and its task type, so one fetch serves
    // all of them.
    EXPECT_EQ(registry->getService("TextService"), byType);
    EXPECT_EQ(registry->getServiceByType("txt_line"), byType);
    EXPECT_EQ(registry->getServiceByTaskType("REVIEW"), byType);
    EXPECT_TRUE(fatal().empty());
}

TEST_F(Installed, FailedActivationIsLoggedOnceAndTheKeyDropped) {
    alm::HandlerServiceActivator activator;
    // Predicates never fetch: the failing activation would log, but nothing does.
    EXPECT_TRUE(registry->isService("FailingService"));
    EXPECT_TRUE(registry->isServiceByType("Locked"));
    EXPECT_TRUE(registry->isServiceByTaskType("audit"));
    EXPECT_TRUE(registry->isServiceByExtension("fail"));
    EXPECT_TRUE(capture.entries().empty());
    // This is the first real fetch. It ends in getService, as the logged function name shows, and
    // the failure comes back as false.
    EXPECT_FALSE(activator.activate("FailingService"));
    const auto entries = fatal();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].function,
              "alm::IHandlerService::SharedPtr alm::HandlerServiceManager::getService(const string&)");
    EXPECT_EQ(entries[0].line, 150);
    EXPECT_EQ(entries[0].format, "Error loading service with filter '{0}'. Probably an error during activation.");
    // A lookup by ID filters on the component name; lookups by type or task type filter on the
    // service's properties instead.
    EXPECT_EQ(std::get<std::string>(entries[0].args.at(0)), "(component.name=FailingService)");
    EXPECT_FALSE(registry->isService("FailingService"));
    EXPECT_EQ(registry->getService("FailingService"), nullptr);
    // The second lookup adds no entry, because the dropped key is no longer known and the
    // framework is not asked again.
    EXPECT_EQ(fatal().size(), 1u);
    // Its other keys are still known until they are looked up themselves.
    EXPECT_TRUE(registry->isServiceByType("locked"));
    EXPECT_EQ(registry->getServiceByTaskType("audit"), nullptr);
    ASSERT_EQ(fatal().size(), 2u);
    // The tabs belong to the filter text and are compared exactly. Each failing key writes its own
    // entry and is dropped by itself.
    EXPECT_EQ(std::get<std::string>(fatal()[1].args.at(0)), "(|\t\t\t\t(ALMHandlerService.TaskTypes=audit))");
    EXPECT_FALSE(registry->isServiceByTaskType("audit"));
}

TEST_F(Installed, TypeLookupOfAFailingServiceUsesTheTypeFilter) {
    // The key is put into lower case before it enters the filter, which accepts it as a file type
    // or as an element type.
    EXPECT_EQ(registry->getServiceByType("Locked_Twin"), nullptr);
    const auto entries = fatal();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].line, 218);
    EXPECT_EQ(std::get<std::string>(entries[0].args.at(0)),
              "(|\t\t\t\t(ALMHandlerService.FileTypes=locked_twin)\t\t\t\t    "
              "(ALMHandlerService.ElementTypes=locked_twin)            )");
    EXPECT_FALSE(registry->isServiceByType("locked_twin"));
}

TEST_F(Installed, ExtensionLookupKeepsTheServicesThatActivate) {
    // "md": the markdown service activates, the failing one does not.
    auto md = registry->getServicesByExtension(".MD");
    // ".MD" and "md" are one key, as neither the leading dot nor the case counts. The extension
    // stays known because one of its services is left.
    ASSERT_EQ(md.size(), 1u);
    EXPECT_EQ(md[0]->getMetaData().getID(), "MarkdownService");
    EXPECT_TRUE(registry->isServiceByExtension("md"));
    EXPECT_EQ(registry->getServicesByExtension("md"), md);
    // "fail": both fail, so nothing remains.
    EXPECT_TRUE(registry->getServicesByExtension("fail").empty());
    EXPECT_FALSE(registry->isServiceByExtension("fail"));
    // "txt": two services share it.
    auto txt = registry->getServicesByExtension("txt");
    ASSERT_EQ(txt.size(), 2u);
    EXPECT_NE(txt[0], txt[1]);
    EXPECT_TRUE(fatal().empty());  // the extension lookup writes no entry
}

TEST_F(Installed, ServiceKnownUnderAnotherComponentNameIsReturnedButNotCached) {
    // Its component.name is not its implementation-class, so the ID filter finds nothing.
    auto byType = registry->getServiceByType("mismatch");
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->getMetaData().getID(), "other_name");
    EXPECT_TRUE(registry->getServicesByExtension("mis").empty());
    EXPECT_FALSE(registry->isServiceByExtension("mis"));
    EXPECT_EQ(registry->getService("MismatchService"), nullptr);
    EXPECT_EQ(fatal().size(), 1u);
}

TEST_F(Installed, ActivationThatCallsTheRegistryIsRefusedInsteadOfHanging) {
    EXPECT_EQ(registry->getService("ReentrantService"), nullptr);
    expectRefusedReentry("isService");
}

TEST_F(Installed, ReentryWithALongTypeKeyIsRefusedAndOnlyTheActivatingLookupsKeyIsDropped) {
    // Both keys are longer than std::string's small-string buffer, and both are lower-cased.
    EXPECT_EQ(registry->getServiceByType("Reentrant_Outer_Long_Type"), nullptr);
    const alm::utils::LogEntry lookup = expectRefusedReentry("getServiceByType");
    EXPECT_EQ(lookup.line, 218);
    EXPECT_EQ(std::get<std::string>(lookup.args.at(0)),
              "(|\t\t\t\t(ALMHandlerService.FileTypes=reentrant_outer_long_type)\t\t\t\t    "
              "(ALMHandlerService.ElementTypes=reentrant_outer_long_type)            )");
    EXPECT_FALSE(registry->isServiceByType("reentrant_outer_long_type"));
    EXPECT_TRUE(registry->isServiceByType("reentrant_inner_long_type"));
}

TEST_F(Installed, InvalidKeysAreAnsweredWithoutTheLockEvenDuringAnActivation) {
    auto service = registry->getServiceByType("invalid_keys");
    ASSERT_TRUE(service);
    // Activation succeeds and nothing fatal is logged, so calls with invalid keys are not refused
    // the way the nested call of ReentrantService is.
    EXPECT_TRUE(service->isActivated());
    EXPECT_TRUE(capture.entriesAt(alm::utils::kFatal).empty());
}

TEST_F(Installed, RegistrationRebuildsTheCacheSoInstalledServicesAreFetchedAgain) {
    // Drops the key first, so that its return after the registration can be seen.
    EXPECT_EQ(registry->getService("FailingService"), nullptr);
    EXPECT_FALSE(registry->isService("FailingService"));
    auto text = registry->getService("TextService");
    ASSERT_TRUE(text);
    // An installed service can neither be registered a second time under its ID nor be removed
    // like a custom one.
    EXPECT_MESSAGE(registry->registerCustomService(text), "alm:handler_services", "AlreadyExistingService",
                   {std::string("TextService")});
    EXPECT_FALSE(registry->unregisterCustomService("TextService"));

    registry->registerCustomService(testsupport::NativeService::make("Extra", {"extra_type"}));
    EXPECT_TRUE(registry->isService("FailingService"));  // the dropped key is back, not fetched
    // Counted relative to this point, because the first failed lookup has already written an
    // entry.
    const auto before = fatal().size();
    EXPECT_EQ(registry->getService("FailingService"), nullptr);
    EXPECT_EQ(fatal().size(), before + 1);
    EXPECT_EQ(registry->getService("TextService"), text);  // the framework's one singleton, fetched anew
    EXPECT_EQ(registry->getInstalledServicesMetaData().back().getID(), "Extra");
    // Removed again so that later tests find only the installed services, whose number one of them
    // checks.
    EXPECT_TRUE(registry->unregisterCustomService("Extra"));
}

TEST_F(Installed, UnitTestingModeAfterTheInstallationChangesNothing) {
    HandlerServiceManager::setUnitTestingMode();
    EXPECT_EQ(HandlerServiceManager::get(), registry);
    // A bundle's service can still be fetched, so the installed set was not replaced.
    EXPECT_TRUE(registry->getServiceByType("markdown"));
}

}  // namespace
