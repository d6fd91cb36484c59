#include <gtest/gtest.h>

#include "bundles/BundleFolder.hpp"
#include "bundles/greeter/Greeter.hpp"
#include "cppmicroservices/BundleContext.h"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace access = foundation::cppmicroservices;

class FrameworkAccessTest : public ::testing::Test {
protected:
    void SetUp() override { access::setInstallationRoot(fl::i18n::to_ustring(folder.root().string())); }
    // The switch outlives a test, so it is turned on again here even when a test stops halfway
    // with it off.
    void TearDown() override { access::setFrameworkEnabled(true); }

    testsupport::BundleFolder folder;
};

TEST_F(FrameworkAccessTest, TheProcessHasOneFrameworkUnlessSwitchedOff) {
    auto framework = access::getFramework();
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(framework->GetState(), cppmicroservices::Bundle::STATE_ACTIVE);
    EXPECT_EQ(access::getFramework(), framework);

    access::setFrameworkEnabled(false);
    EXPECT_EQ(access::getFramework(), nullptr);
    folder.add("services", GREETER_BUNDLE);
    EXPECT_TRUE(access::installAndStart(u"services").empty());
    access::setFrameworkEnabled(true);
    // Switching off only hides the framework; switching on again gives the same object, not a new
    // one.
    EXPECT_EQ(access::getFramework(), framework);
}

TEST_F(FrameworkAccessTest, InstallsTheFolderBelowTheRootOnceAndSkipsBrokenBundles) {
    const std::string library = folder.add("bin/plurnix/alm_services", GREETER_BUNDLE);
    folder.write("bin/plurnix/alm_services/a_broken.so", "not a library");
    folder.write("bin/plurnix/alm_services/a_broken.manifest.json", R"({"bundle.symbolic_name": "broken"})");
    // The real framework reads the manifest embedded in the library, never one beside it.
    if (!ZQ_REAL_FRAMEWORK) {
        folder.add("bin/plurnix/alm_services", GREETER_BUNDLE, "b_bad_json.so");
        folder.write("bin/plurnix/alm_services/b_bad_json.manifest.json", "{");
    }
    const fl::filesystem::upath path = fl::filesystem::upath() / u"bin" / u"plurnix" / u"alm_services";

    testsupport::LogCapture log;
    auto bundles = access::installAndStart(path);
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].GetLocation(), library);
    EXPECT_EQ(bundles[0].GetState(), cppmicroservices::Bundle::STATE_ACTIVE);
    std::vector<std::string> failed;
    for (const auto& entry : log.entriesAt(alm::utils::kError))
        if (entry.logger == "FrameworkAccess") failed.push_back(entry.message());
    ASSERT_EQ(failed.size(), ZQ_REAL_FRAMEWORK ? 1u : 2u);
    EXPECT_NE(failed[0].find("a_broken.so' cannot be loaded"), std::string::npos) << failed[0];
    if (!ZQ_REAL_FRAMEWORK) {
        EXPECT_NE(failed[1].find("b_bad_json.manifest.json' is not valid JSON"), std::string::npos) << failed[1];
    }

    auto context = access::getFramework()->GetBundleContext();
    const auto installed = context.GetBundles().size();
    auto again = access::installAndStart(path);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], bundles[0]) << "installed bundles are given again";
    EXPECT_EQ(context.GetBundles().size(), installed);
    EXPECT_EQ(context.GetServiceReferences<test::Greeter>("(component.name=GreeterImpl)").size(), 1u);
}

TEST_F(FrameworkAccessTest, ASecondBundleWithAnInstalledSymbolicNameIsRefused) {
    // Not the greeter: the framework is the process's, and another test installs that one.
    const std::string first = folder.add("services", HANDLER_SERVICE_BUNDLE, "a_copy.so");
    const std::string second = folder.add("services", HANDLER_SERVICE_BUNDLE, "b_copy.so");

    testsupport::LogCapture log;
    auto bundles = access::installAndStart(u"services");
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0].GetLocation(), first);
    const auto errors = log.entriesAt(alm::utils::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message().find("Bundle " + second + " was not installed: "), std::string::npos)
        << errors[0].message();
    EXPECT_NE(errors[0].message().find("symbolic name"), std::string::npos) << errors[0].message();
}

TEST_F(FrameworkAccessTest, AMissingFolderGivesNoBundlesAndAWarning) {
    testsupport::LogCapture log;
    EXPECT_TRUE(access::installAndStart(u"no/such/folder").empty());
    // The path in the warning is what lets a reader tell a missing folder from one without
    // bundles.
    ASSERT_EQ(log.entriesAt(alm::utils::kWarn).size(), 1u);
    EXPECT_NE(log.entriesAt(alm::utils::kWarn)[0].message().find("no/such/folder"), std::string::npos);
}

}  // namespace
