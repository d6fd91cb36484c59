// A bundle library deleted after the installation: the stand-in loaded it at installation and
// still serves it; the real framework loads it at the first request of one of its components,
// where the registry answers none with the FATAL entry of a failed activation and no exception
// leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

using alm::HandlerServiceManager;
using testsupport::fatalFilters;

TEST(LibraryLoss, ALibraryDeletedAfterTheInstallation) {
    testsupport::Installation installation({SERVICES_BUNDLE});
    auto registry = HandlerServiceManager::get();
    ASSERT_TRUE(registry->isService("TextService"));
    const auto library =
        installation.folder().root() / testsupport::kServiceFolder / std::filesystem::path(SERVICES_BUNDLE).filename();
    ASSERT_TRUE(std::filesystem::remove(library));

    testsupport::LogCapture capture;
    const auto text = registry->getService("TextService");
    if (ZQ_REAL_FRAMEWORK) {
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(fatalFilters(capture), std::vector<std::string>{"(component.name=TextService)"});
        EXPECT_TRUE(registry->getServicesByExtension("md").empty());
    } else {
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isActivated());
        EXPECT_TRUE(fatalFilters(capture).empty());
    }
}

}  // namespace
