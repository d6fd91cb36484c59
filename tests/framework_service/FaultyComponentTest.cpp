// Components whose own code fails, installed and looked up as a host does: the failure reaches the
// host's log under the framework's logger on either framework, and the lookup answers none with
// the registry's FATAL entry.
#include <gtest/gtest.h>

#include <string>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

using alm::HandlerServiceManager;

bool logged(const std::vector<alm::utils::LogEntry>& entries, const std::string& logger, int level,
            const std::string& text) {
    for (const auto& e : entries)
        if (e.logger == logger && e.level == level && e.message().find(text) != std::string::npos) return true;
    return false;
}

TEST(FaultyComponents, AThrowingConstructorIsLoggedAndItsLookupAnswersNone) {
    testsupport::Installation installation({FAULTY_HANDLERS_BUNDLE, HANDLER_SERVICE_BUNDLE});
    testsupport::LogCapture capture;
    auto registry = HandlerServiceManager::get();
    // The immediate component is built when its bundle starts, during the installation.
    EXPECT_TRUE(
        logged(capture.entries(), "cppmicroservices", alm::utils::kError, "ImmediateFaultService cannot be built"));
    capture.clear();

    EXPECT_EQ(registry->getService("ConstructorFaultService"), nullptr);
    const auto entries = capture.entries();
    EXPECT_TRUE(logged(entries, "cppmicroservices", alm::utils::kError, "ConstructorFaultService cannot be built"));
    EXPECT_TRUE(logged(entries, "HandlerServiceManager", alm::utils::kFatal,
                       "Error loading service with filter '(component.name=ConstructorFaultService)'."));
    EXPECT_NE(registry->getService("TextHandlerService"), nullptr) << "the good bundle is unharmed";
}

}  // namespace
