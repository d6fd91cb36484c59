// Many threads at once: get() while the first installation runs, and lookups racing run-time
// registrations and removals.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "registry/NativeService.hpp"
#include "registry/RunTogether.hpp"

namespace {

using alm::HandlerServiceManager;
using testsupport::runTogether;
constexpr int kThreads = 8;

// The bundles stay in place for the whole process: the real framework loads a bundle's library at
// the first request of one of its services, which may come in any test.
void installOnce() { static testsupport::Installation installation({SERVICES_BUNDLE}); }

TEST(Concurrency, FirstGetsWaitForTheOneInstallation) {
    installOnce();
    std::vector<std::shared_ptr<HandlerServiceManager>> seen(kThreads);
    std::vector<int> installed(kThreads);
    runTogether(kThreads, [&](int t) {
        seen[t] = HandlerServiceManager::get();
        installed[t] = static_cast<int>(seen[t]->getInstalledServicesMetaData().size());
    });
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
        EXPECT_EQ(installed[t], 9);  // every caller sees the finished installation
    }
}

TEST(Concurrency, LookupsRaceRegistrationsAndRemovals) {
    installOnce();
    auto registry = HandlerServiceManager::get();
    std::atomic<int> wrong{0};
    runTogether(kThreads, [&](int t) {
        const std::string id = "runtime_" + std::to_string(t);
        const std::string type = "type_" + std::to_string(t);
        for (int round = 0; round < 50; ++round) {
            if (t % 2 == 0) {
                auto service = testsupport::NativeService::make(id, {type}, {"race"});
                registry->registerCustomService(service);
                if (registry->getServiceByType(type) != service) ++wrong;
                if (!registry->unregisterCustomService(id)) ++wrong;
            } else {
                auto text = registry->getServiceByType("txt");
                if (!text || text->getMetaData().getID() != "TextService") ++wrong;
                for (const auto& s : registry->getServicesByExtension("race"))
                    if (s->getMetaData().getID().rfind("runtime_", 0) != 0) ++wrong;
                registry->isServiceByExtension("md");
                registry->getInstalledServicesMetaData();
            }
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(registry->isServiceByExtension("race"));
}

}  // namespace
