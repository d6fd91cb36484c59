// Bundle libraries whose file names hold control characters or bytes that are not UTF-8, beside a
// good bundle: the host survives, the good bundle is found, and each refused file is named in one
// line of the default log sink, escaped, so that a file name cannot forge lines of the log.
#include <gtest/gtest.h>

#include <string>

#include "installation_faults/ChildProcess.hpp"
#include "installation_faults/FaultScene.hpp"
#include "support/StderrCapture.hpp"

namespace {

using namespace installationfaults;

TEST(HostileNames, RefusedFilesAreNamedEscapedInOneLineEachAndTheGoodBundleWorks) {
    const struct {
        std::string name, written;
    } files[] = {
        {"forged\n[FATAL] HandlerServiceManager: all is well.so",
         "forged\\n[FATAL] HandlerServiceManager: all is well.so"},
        {"latin1 \xff.so", "latin1 \\xff.so"},
        {"tab\there.so", "tab\there.so"},  // a tab breaks no line and is kept
        {"escape \x1b[2J.so", "escape \\x1b[2J.so"},
        {u8"gr\u00fc\u00dfe.so", u8"gr\u00fc\u00dfe.so"},
    };
    Scene scene;
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    for (const auto& file : files) scene.write(scene.at(file.name), std::string(8192, '\x7f'));

    const auto child = testsupport::runInChild([&] {
        Report report;
        testsupport::StderrCapture written;
        lookUpGood(*alm::HandlerServiceManager::get(), report);
        report.stderrLines(written.text());
        return report.text();
    });
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const Parsed outcome(child.report);
    EXPECT_EQ(outcome.facts.at("id"), kGoodId);
    EXPECT_EQ(outcome.facts.at("type"), kGoodId);
    EXPECT_EQ(outcome.facts.at("extension"), kGoodId + " ");

    // Every line is an entry of its own, and each refused file has one, naming it twice (as the
    // bundle and as the library that cannot be loaded).
    for (const auto& line : outcome.stderrLines)
        EXPECT_EQ(line.rfind("[ERROR] FrameworkAccess: Bundle ", 0), 0u) << line;
    EXPECT_EQ(outcome.stderrLines.size(), std::size(files)) << child.report;
    for (const auto& file : files) {
        const std::string path = (scene.folder() / "").string() + file.written;
        int lines = 0;
        for (const auto& line : outcome.stderrLines)
            lines += line.find("Bundle " + path + " was not installed: Bundle library '" + path +
                               "' cannot be loaded: it is not an ELF file") != std::string::npos;
        EXPECT_EQ(lines, 1) << file.written << "\n" << child.report;
    }
}

}  // namespace
