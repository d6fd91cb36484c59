// A failed installation is tried again by the next get(), which then installs everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"

namespace {

TEST(InstallationRetry, SecondGetSucceedsOnceTheCauseIsGone) {
    testsupport::Installation installation({SERVICES_BUNDLE});
    // A bundle without a component list makes the installation fail.
    const auto broken = installation.folder().add(testsupport::kServiceFolder, NO_COMPONENTS_BUNDLE);
    EXPECT_THROW(alm::HandlerServiceManager::get(), std::out_of_range);

    std::filesystem::remove(broken);
    auto registry = alm::HandlerServiceManager::get();
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->isService("TextService"));
    EXPECT_TRUE(registry->getServiceByType("markdown"));
    EXPECT_EQ(alm::HandlerServiceManager::get(), registry);
}

}  // namespace
