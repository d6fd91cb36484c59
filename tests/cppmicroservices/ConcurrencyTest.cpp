#include <gtest/gtest.h>

#include <thread>

#include "bundles/BundleFolder.hpp"
#include "bundles/greeter/Greeter.hpp"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ServiceObjects.h"
#include "cppmicroservices/Framework.h"
#include "cppmicroservices/FrameworkFactory.h"

namespace {

TEST(ComponentConcurrency, SimultaneousFirstRequestsShareOneObject) {
    testsupport::BundleFolder folder;
    auto framework = cppmicroservices::FrameworkFactory().NewFramework();
    framework.Start();
    auto context = framework.GetBundleContext();
    for (auto& bundle : context.InstallBundles(folder.add("bundles", GREETER_BUNDLE))) bundle.Start();

    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<test::Greeter>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it; each thread writes
        // only its own slot, so the vector needs no lock.
        threads.emplace_back([&, i] {
            auto references = context.GetServiceReferences<test::Greeter>("(component.name=GreeterImpl)");
            results[i] = context.GetServiceObjects(references.at(0)).GetService();
        });
    }
    for (auto& thread : threads) thread.join();
    // Eight null pointers would also be equal to each other.
    ASSERT_NE(results[0], nullptr);
    for (const auto& result : results) EXPECT_EQ(result, results[0]);
    framework.Stop();
    EXPECT_FALSE(context);
}

}  // namespace
