// Installed services whose framework goes away: lookups of keys not yet fetched answer empty.
#include <gtest/gtest.h>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

TEST(WithoutFramework, UnfetchedKeysAreDroppedOnceAndCachedServicesStay) {
    testsupport::Installation installation({SERVICES_BUNDLE});
    auto registry = alm::HandlerServiceManager::get();
    auto text = registry->getService("TextService");
    ASSERT_TRUE(text);

    foundation::cppmicroservices::setFrameworkEnabled(false);
    testsupport::LogCapture capture;
    EXPECT_EQ(registry->getService("TextService"), text);  // cached: no framework needed
    EXPECT_EQ(registry->getService("MarkdownService"), nullptr);
    EXPECT_EQ(registry->getServiceByType("markdown"), nullptr);
    EXPECT_EQ(registry->getService("MarkdownService"), nullptr);
    const auto fatal = testsupport::registryEntries(capture.entries(), alm::utils::kFatal);
    ASSERT_EQ(fatal.size(), 2u);  // once per key
    EXPECT_EQ(std::get<std::string>(fatal[0].args.at(0)), "(component.name=MarkdownService)");

    // The extension's unfetched entry is dropped without an entry; the cached service remains.
    EXPECT_EQ(registry->getServicesByExtension("txt"), std::vector<alm::IHandlerService::SharedPtr>{text});
    EXPECT_TRUE(registry->isServiceByExtension("txt"));
    EXPECT_EQ(testsupport::registryEntries(capture.entries(), alm::utils::kFatal).size(), 2u);
    foundation::cppmicroservices::setFrameworkEnabled(true);
}

}  // namespace
