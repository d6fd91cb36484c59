// A service folder without bundles, and a process without a service framework.
#include <gtest/gtest.h>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

TEST(InstallationWithoutBundles, InstallsNothingAndAnswersEmpty) {
    testsupport::Installation installation({});
    // The capture must exist before get(), which installs and writes both debug entries. The
    // second one carries the bundle count.
    testsupport::LogCapture capture;
    auto registry = alm::HandlerServiceManager::get();
    const auto debug = testsupport::registryEntries(capture.entries(), alm::utils::kDebug);
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(std::get<std::uint64_t>(debug[1].args.at(0)), 0u);
    EXPECT_TRUE(registry->getInstalledServicesMetaData().empty());
    EXPECT_FALSE(registry->isServiceByExtension("txt"));
    // An unknown type is answered with null and, as the last check shows, without a fatal entry.
    EXPECT_EQ(registry->getServiceByType("txt"), nullptr);
    EXPECT_TRUE(testsupport::registryEntries(capture.entries(), alm::utils::kFatal).empty());
}

}  // namespace
