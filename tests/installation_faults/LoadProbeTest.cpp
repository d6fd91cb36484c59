// The load probe on its own: what it answers for libraries that load, that its loader refuses and
// that throw, in one helper after another, and for a helper program that is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bundles/BundleFolder.hpp"
#include "foundation/cppmicroservices/LoadProbe.hpp"

namespace {

using foundation::cppmicroservices::LoadProbe;
using foundation::cppmicroservices::loadProbeProgram;

const std::chrono::milliseconds kTimeLimit(10000);

TEST(LoadProbeTest, AnswersEachLibraryInTurnAndStartsAgainAfterOneThatThrew) {
    testsupport::BundleFolder folder;
    const std::string text = folder.write("not_a_library.so", "text");
    struct Step {
        std::string path;
        std::optional<std::string> problem;
    };
    const std::vector<Step> steps = {
        {HANDLER_SERVICE_BUNDLE, std::nullopt},
        {text, std::nullopt},  // refused by the loader, which reports it again in the host
        {LOADER_FAULT_THROW, "a global constructor threw: loader fault: the constructor throws"},
        {LOADER_FAULT_THROW, "a global constructor threw: loader fault: the constructor throws"},
        {HANDLER_SERVICE_BUNDLE, std::nullopt},
        {std::string("a\0b", 3), "its path cannot be handed to a separate process"},
    };
    LoadProbe probe(loadProbeProgram(), kTimeLimit);
    for (const auto& step : steps) EXPECT_EQ(probe.problem(step.path), step.problem) << step.path;
}

TEST(LoadProbeTest, WithoutItsProgramRefusesEveryLibraryNamingTheProgram) {
    const std::string program = loadProbeProgram() + ".missing";
    LoadProbe probe(program, kTimeLimit);
    const std::string expected = "it cannot be tried in a separate process: the program '" + program +
                                 "' cannot be started: No such file or directory";
    EXPECT_EQ(probe.problem(HANDLER_SERVICE_BUNDLE), expected);
    EXPECT_EQ(probe.problem(HANDLER_SERVICE_BUNDLE), expected);
}

}  // namespace
