// The registry with the installation switched off: only services registered at run time exist.
#include <gtest/gtest.h>

#include <cppmicroservices/BundleContext.h>
#include "framework/HandlerServiceManager.hpp"

#include "registry/Installation.hpp"
#include "registry/NativeService.hpp"
#include "support/ByteLocale.hpp"
#include "support/LogCapture.hpp"
#include "support/Messages.hpp"
#include "support/OddLocale.hpp"

namespace {

using alm::HandlerServiceManager;
using testsupport::NativeService;
// Every refusal asserted in this file is expected from this catalog; only the key and the
// arguments differ.
const char* const kCatalog = "alm:handler_services";

// The installation is switched off before the first get(), with bundles in the service folder.
class UnitTestingMode : public ::testing::Environment {
public:
    // The order matters: the mode has to be set before the first get(), and the capture opens just
    // before that call so that its count covers nothing else. The count is kept in a field because
    // a test runs too late to see the first get() itself.
    void SetUp() override {
        HandlerServiceManager::setUnitTestingMode();
        testsupport::LogCapture capture;
        HandlerServiceManager::get();
        firstGetEntries = capture.entries().size();
    }
    // Built together with the environment object, so the bundle is already in the service folder
    // when SetUp() makes the first get(). An empty registry is therefore due to the mode and not
    // to a lack of bundles.
    testsupport::Installation installation{{SERVICES_BUNDLE}};
    std::size_t firstGetEntries = 0;
};
// Runs during static initialisation, ahead of every test. GoogleTest takes ownership of the object
// and deletes it, so this pointer is only for reading the recorded count.
const auto* const environment = static_cast<UnitTestingMode*>(::testing::AddGlobalTestEnvironment(new UnitTestingMode));

// Looks for traces of an installation in three places: log entries of the first get(), the
// framework's bundle list and the registry's own answers.
TEST(UnitTestingModeBeforeTheFirstGet, NothingIsInstalled) {
    EXPECT_EQ(environment->firstGetEntries, 0u);
    for (const auto& bundle : foundation::cppmicroservices::getFramework()->GetBundleContext().GetBundles())
        EXPECT_NE(bundle.GetSymbolicName(), "registry_services_bundle");
    EXPECT_FALSE(HandlerServiceManager::get()->isService("TextService"));
    EXPECT_EQ(HandlerServiceManager::get()->getService("TextService"), nullptr);
}

class RuntimeRegistration : public ::testing::Test {
protected:
    // The registry outlives each test, so a service left in it could clash with the next test's
    // keys or spoil its counts. Going through the metadata list spares each test from naming what
    // it registered.
    void TearDown() override {
        for (const auto& md : registry->getInstalledServicesMetaData()) registry->unregisterCustomService(md.getID());
    }
    // GoogleTest builds a new fixture for each test, but get() hands each of them the same
    // registry.
    std::shared_ptr<HandlerServiceManager> registry = HandlerServiceManager::get();
};

TEST_F(RuntimeRegistration, GetGivesOneRegistryAndNothingInstalled) {
    EXPECT_EQ(HandlerServiceManager::get(), registry);
    EXPECT_TRUE(registry->getInstalledServicesMetaData().empty());
    EXPECT_FALSE(registry->isServiceByType("txt"));
    EXPECT_EQ(registry->getServiceByType("txt"), nullptr);
    EXPECT_TRUE(registry->getServicesByExtension("txt").empty());
    EXPECT_STREQ(registry->getFullyQualifiedPelkTypeName(), "alm.HandlerServiceManager");
    EXPECT_EQ(registry->getSharingType(), 0);
}

// The odd locale lower-cases "X" to "k", so "TypeX" is stored as "typek" and "TaskX" as "taskk".
// Once the classic locale is back, "TypeX" becomes "typex" and misses, while "TYPEK" becomes
// "typek" and hits. Stored keys are thus not recomputed when the locale changes; only the key of
// the call is.
TEST_F(RuntimeRegistration, TypeKeysAreLowerCasedWithTheGlobalLocaleOfEachCall) {
    std::shared_ptr<NativeService> service;
    {
        testsupport::GlobalLocale odd(testsupport::oddLocale());
        service = NativeService::make("odd:svc", {"TypeX"}, {}, {"TaskX"});
        registry->registerCustomService(service);
        EXPECT_EQ(registry->getServiceByType("TYPEX"), service);
        EXPECT_TRUE(registry->isServiceByType("typek"));
        EXPECT_EQ(registry->getServiceByTaskType("taskX"), service);
        EXPECT_TRUE(registry->isServiceByTaskType("TaskX"));
    }
    EXPECT_FALSE(registry->isServiceByType("TypeX"));
    EXPECT_EQ(registry->getServiceByType("TypeX"), nullptr);
    EXPECT_EQ(registry->getServiceByType("TYPEK"), service);
    EXPECT_FALSE(registry->isServiceByTaskType("taskx"));
}

TEST_F(RuntimeRegistration, RegisteredServiceIsFoundUnderEveryKeyInNormalForm) {
    // Mixed and upper case here, with other spellings in the lookups, show that both sides are
    // normalised. For extensions a leading dot is dropped too: ".Txt" and ".TXT" both reach the
    // entry made from "TXT".
    auto service = NativeService::make("my:svc", {"TextFile"}, {"TXT"}, {"Review"});
    registry->registerCustomService(service);

    EXPECT_TRUE(registry->isService("my:svc"));
    EXPECT_FALSE(registry->isService("MY:SVC"));  // IDs are not normalised
    EXPECT_EQ(registry->getService("my:svc"), service);
    EXPECT_TRUE(registry->isServiceByType("TEXTFILE"));
    EXPECT_EQ(registry->getServiceByType("textFile"), service);
    EXPECT_TRUE(registry->isServiceByTaskType("REVIEW"));
    EXPECT_EQ(registry->getServiceByTaskType("review"), service);
    EXPECT_TRUE(registry->isServiceByExtension(".Txt"));
    EXPECT_EQ(registry->getServicesByExtension(".TXT"), std::vector<alm::IHandlerService::SharedPtr>{service});

    const auto records = registry->getInstalledServicesMetaData();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].getID(), "my:svc");
    // The record holds the normal form, not the "TextFile" that was passed in.
    EXPECT_EQ(records[0].getFileTypes(), std::vector<std::string>{"textfile"});
}

TEST_F(RuntimeRegistration, KeysWithABytePastAsciiAreFoundWhileTheCLocaleCallsItALetter) {
    // A hex escape swallows all hex digits after it, so the character following each \xE9 must not
    // be one of 0-9 or a-f; otherwise the literal has to be split.
    const std::string id = "caf\xE9:svc", type = "caf\xE9_file", extension = "\xE9t\xE9", taskType = "r\xE9vision";
    std::shared_ptr<NativeService> service;
    // Every lookup and predicate of the service's keys: all find it, or all answer empty.
    const auto expectLookups = [&](bool found) {
        // The lambda captures by reference because the service is created only later, inside the
        // locale's scope.
        const auto expected = found ? service : nullptr;
        EXPECT_EQ(registry->isService(id), found);
        EXPECT_EQ(registry->getService(id), expected);
        EXPECT_EQ(registry->isServiceByType(type), found);
        EXPECT_EQ(registry->getServiceByType(type), expected);
        EXPECT_EQ(registry->isServiceByTaskType(taskType), found);
        EXPECT_EQ(registry->getServiceByTaskType(taskType), expected);
        EXPECT_EQ(registry->isServiceByExtension(extension), found);
        EXPECT_EQ(registry->getServicesByExtension(extension).size(), found ? 1u : 0u);
    };
    {
        testsupport::ByteLocale locale;
        // Skipping leaves the test before anything is registered.
        if (!locale.active()) GTEST_SKIP() << testsupport::ByteLocale::unavailable();
        service = NativeService::make(id, {type}, {extension}, {taskType});
        registry->registerCustomService(service);
        expectLookups(true);
        EXPECT_EQ(registry->getServicesByExtension(extension), std::vector<alm::IHandlerService::SharedPtr>{service});
    }
    // In the classic C locale the same keys are invalid and answered empty; the service stays.
    expectLookups(false);
    // The metadata list takes no key, so it still shows the service that no lookup reaches.
    EXPECT_EQ(registry->getInstalledServicesMetaData().size(), 1u);
}

TEST_F(RuntimeRegistration, InvalidKeysAnswerEmpty) {
    // One service holds "abc" under all four kinds of key, so the empty answers below cannot come
    // from an empty registry.
    registry->registerCustomService(NativeService::make("abc", {"abc"}, {"abc"}, {"abc"}));
    for (const std::string key : {"ab", "a b", "", "a.c"}) {
        EXPECT_EQ(registry->getService(key), nullptr) << key;
        EXPECT_FALSE(registry->isService(key)) << key;
        EXPECT_EQ(registry->getServiceByType(key), nullptr) << key;
        EXPECT_FALSE(registry->isServiceByTaskType(key)) << key;
    }
    // A dot is accepted only in front of an extension, as in ".TXT", not inside it.
    EXPECT_TRUE(registry->getServicesByExtension("a.c").empty());
    EXPECT_FALSE(registry->isServiceByExtension(""));
}

TEST_F(RuntimeRegistration, RefusedRegistrationsRaiseAndKeepNothing) {
    auto first = NativeService::make("first", {"txt"}, {"txt"});
    registry->registerCustomService(first);

    // The ID is taken while the type "other" is free, so the message names the ID.
    EXPECT_MESSAGE(registry->registerCustomService(NativeService::make("first", {"other"})), kCatalog,
                   "AlreadyExistingService", {std::string("first")});
    // Here the ID is new but "TXT" folds to the taken "txt"; the message carries the folded key.
    EXPECT_MESSAGE(registry->registerCustomService(NativeService::make("second", {"TXT"})), kCatalog,
                   "AlreadyExistingService", {std::string("txt")});
    EXPECT_FALSE(registry->unregisterCustomService("second"));
    // The refusal leaves the other services reachable.
    EXPECT_EQ(registry->getServiceByType("txt"), first);
    EXPECT_EQ(registry->getService("first"), first);

    // Built directly because make() leaves the third argument empty. With "dual" in both lists the
    // service clashes with itself, and its ID must not stay behind.
    auto both = std::make_shared<NativeService>(alm::HandlerServiceMetaData("both", {"dual"}, {"dual"}, {}, {}, false));
    EXPECT_MESSAGE(registry->registerCustomService(both), kCatalog, "AlreadyExistingService", {std::string("dual")});
    EXPECT_FALSE(registry->isService("both"));

    EXPECT_MESSAGE(registry->registerCustomService(std::make_shared<NativeService>(alm::HandlerServiceMetaData())),
                   kCatalog, "InvalidServiceID", {std::string("")});
    // A null service is ignored without an exception, so "first" is still the only record.
    registry->registerCustomService(nullptr);
    EXPECT_EQ(registry->getInstalledServicesMetaData().size(), 1u);
}

TEST_F(RuntimeRegistration, UnregisterRemovesOnlyRunTimeServices) {
    registry->registerCustomService(NativeService::make("gone", {"gone_type"}, {"gne"}));
    // True means that something was removed. The type and extension entries go with the ID, and a
    // second call finds nothing and answers false.
    EXPECT_TRUE(registry->unregisterCustomService("gone"));
    EXPECT_EQ(registry->getService("gone"), nullptr);
    EXPECT_FALSE(registry->isServiceByType("gone_type"));
    EXPECT_FALSE(registry->isServiceByExtension("gne"));
    EXPECT_FALSE(registry->unregisterCustomService("gone"));
    EXPECT_FALSE(registry->unregisterCustomService("ab"));
}

TEST_F(RuntimeRegistration, ServicesSharingAnExtensionAreAllReturned) {
    // The types must differ, since a type belongs to one service; only the extension may be
    // shared.
    auto a = NativeService::make("svc_a", {"type_a"}, {"md"});
    auto b = NativeService::make("svc_b", {"type_b"}, {"md"});
    registry->registerCustomService(a);
    registry->registerCustomService(b);
    auto found = registry->getServicesByExtension("MD");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0], found[1]);
    // Either order is accepted, so the test does not fix the sequence of the results.
    EXPECT_TRUE((found[0] == a || found[0] == b) && (found[1] == a || found[1] == b));
}

// Without the fixture there is no TearDown(), so the test unregisters its service itself. Failed
// activations are reported by the return value alone, with no exception and no log entry.
TEST(HandlerServiceActivator, AnswersWhetherTheServiceWasObtained) {
    testsupport::LogCapture capture;
    alm::HandlerServiceActivator activator;
    EXPECT_FALSE(activator.activate("ab"));
    EXPECT_FALSE(activator.activate("nobody"));
    HandlerServiceManager::get()->registerCustomService(NativeService::make("present", {"present_type"}));
    EXPECT_TRUE(activator.activate("present"));
    EXPECT_TRUE(capture.entries().empty());
    HandlerServiceManager::get()->unregisterCustomService("present");
}

}  // namespace
