// Two installed services that declare one file type: the installation fails every time.
#include <gtest/gtest.h>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"
#include "support/Messages.hpp"

namespace {

TEST(InstallationClash, EveryGetRaisesAndInstallsAnew) {
    testsupport::Installation installation({SERVICES_BUNDLE, CLASH_BUNDLE});
    for (int attempt = 0; attempt < 2; ++attempt) {
        testsupport::LogCapture capture;
        EXPECT_MESSAGE(alm::HandlerServiceManager::get(), "alm:handler_services", "AlreadyExistingService",
                       {std::string("txt")});
        // Each attempt runs the whole installation again, both entries included.
        const auto debug = testsupport::registryEntries(capture.entries(), alm::utils::kDebug);
        ASSERT_EQ(debug.size(), 2u);
        EXPECT_EQ(std::get<std::uint64_t>(debug[1].args.at(0)), 2u);
    }
}

}  // namespace
