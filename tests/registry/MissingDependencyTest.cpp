// A bundle library that needs a library existing nowhere. The stand-in loads a bundle's library at
// installation, which refuses it; the real framework loads it at the first request of one of its
// components, where the registry answers none with the FATAL entry of a failed activation and no
// exception leaves it.
#include <gtest/gtest.h>

#include <string>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

using alm::HandlerServiceManager;
using testsupport::fatalFilters;

TEST(LibraryLoss, ALibraryWithAMissingDependencyGivesNoServiceAndNoException) {
    testsupport::Installation installation({SERVICES_BUNDLE, MISSING_DEPENDENCY_BUNDLE});
    testsupport::LogCapture capture;
    auto registry = HandlerServiceManager::get();
    ASSERT_NE(registry->getService("TextService"), nullptr) << "the good bundle is unharmed";
    if (ZQ_REAL_FRAMEWORK) {
        EXPECT_TRUE(registry->isService("MissingDependencyService"));
        EXPECT_EQ(registry->getService("MissingDependencyService"), nullptr);
        EXPECT_EQ(registry->getServiceByType("missing_dependency"), nullptr);
        EXPECT_EQ(fatalFilters(capture),
                  (std::vector<std::string>{"(component.name=MissingDependencyService)",
                                            "(|\t\t\t\t(ALMHandlerService.FileTypes=missing_dependency)\t\t\t\t    "
                                            "(ALMHandlerService.ElementTypes=missing_dependency)            )"}));
        EXPECT_FALSE(registry->isService("MissingDependencyService"));
    } else {
        int refusals = 0;
        for (const auto& e : capture.entriesAt(alm::utils::kError))
            refusals += e.logger == "FrameworkAccess" &&
                        e.message().find("missing_dependency_bundle.so was not installed") != std::string::npos &&
                        e.message().find("libzq_absent_dependency_nowhere.so") != std::string::npos;
        EXPECT_EQ(refusals, 1);
        EXPECT_FALSE(registry->isService("MissingDependencyService"));
        EXPECT_TRUE(fatalFilters(capture).empty());
    }
}

}  // namespace
