// Bundle libraries that fail while the dynamic loader loads them, each case installed in a child
// process of its own beside a good bundle: the host survives, the good bundle is found by ID, type
// and extension, one ERROR names the bad library and what happened, and the loader still loads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "installation_faults/ChildProcess.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Short, so that the hanging library costs little; long enough for a good library on a busy machine.
const milliseconds kTimeLimit(2000);
const std::string kBadFile = "a_fault.so";  // before the good one, which then meets a fresh helper

struct LoaderFault {
    const char* name;
    const char* library;
    std::string cause;
};

void PrintTo(const LoaderFault& fault, std::ostream* out) { *out << fault.name; }

// Whether a dlopen on another thread comes back: a loader whose lock was left taken never does.
bool loaderStillLoads() {
    auto done = std::make_shared<std::promise<bool>>();
    auto answer = done->get_future();
    std::thread([done] { done->set_value(::dlopen("libm.so.6", RTLD_NOW) != nullptr); }).detach();
    return answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready && answer.get();
}

std::string idOf(const alm::IHandlerService::SharedPtr& service) {
    return service ? service->getMetaData().getID() : "none";
}

// The child's work, reported as "key<TAB>value" lines; every ERROR of the installation is an "error" line.
std::string installAndProbe() {
    testsupport::LogCapture capture;
    foundation::cppmicroservices::setBundleLoadTimeLimit(kTimeLimit);
    const auto registry = alm::HandlerServiceManager::get();
    std::ostringstream report;
    for (const auto& entry : capture.entries())
        if (entry.level >= alm::utils::kError) report << "error\t" << entry.logger << ": " << entry.message() << '\n';
    report << "id\t" << idOf(registry->getService("TextHandlerService")) << '\n';
    report << "type\t" << idOf(registry->getServiceByType("txt")) << '\n';
    for (const auto& service : registry->getServicesByExtension("text")) report << "extension\t" << idOf(service) << '\n';
    report << "fault service\t" << (registry->isService("LoaderFaultService") ? "installed" : "none") << '\n';
    report << "dlopen\t" << (loaderStillLoads() ? "works" : "blocked") << '\n';
    return report.str();
}

std::multimap<std::string, std::string> linesOf(const std::string& report) {
    std::multimap<std::string, std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) lines.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return lines;
}

std::vector<std::string> valuesOf(const std::multimap<std::string, std::string>& lines, const std::string& key) {
    std::vector<std::string> values;
    for (auto [at, end] = lines.equal_range(key); at != end; ++at) values.push_back(at->second);
    return values;
}

class LoaderFaultTest : public ::testing::TestWithParam<LoaderFault> {};

TEST_P(LoaderFaultTest, HostSurvivesKeepsTheGoodBundleAndReportsTheBadLibraryOnce) {
    const LoaderFault& fault = GetParam();
    testsupport::Installation installation({});
    auto& folder = installation.folder();
    const std::string bad = folder.add(testsupport::kServiceFolder, fault.library, kBadFile);
    folder.add(testsupport::kServiceFolder, HANDLER_SERVICE_BUNDLE, "good.so");

    const auto child = testsupport::runInChild(installAndProbe);
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const auto lines = linesOf(child.report);
    EXPECT_EQ(valuesOf(lines, "id"), std::vector<std::string>{"TextHandlerService"}) << child.report;
    EXPECT_EQ(valuesOf(lines, "type"), std::vector<std::string>{"TextHandlerService"}) << child.report;
    EXPECT_EQ(valuesOf(lines, "extension"), std::vector<std::string>{"TextHandlerService"}) << child.report;
    EXPECT_EQ(valuesOf(lines, "fault service"), std::vector<std::string>{"none"}) << child.report;
    EXPECT_EQ(valuesOf(lines, "dlopen"), std::vector<std::string>{"works"}) << child.report;
    const std::string expected = "FrameworkAccess: Bundle " + bad + " was not installed: Bundle library '" + bad +
                                 "' cannot be loaded: " + fault.cause;
    const auto errors = valuesOf(lines, "error");
    ASSERT_EQ(errors.size(), 1u) << child.report;
    EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
}

const LoaderFault kFaults[] = {
    {"ThrowingConstructor", LOADER_FAULT_THROW, "a global constructor threw: loader fault: the constructor throws"},
    {"AbortingConstructor", LOADER_FAULT_ABORT, "loading it ended a separate process with signal 6"},
    // With AddressSanitizer the helper reports the fault and exits instead of dying of the signal.
    {"SegfaultingConstructor", LOADER_FAULT_SEGFAULT, "loading it ended a separate process with "},
    {"HangingConstructor", LOADER_FAULT_HANG,
     "it did not load within " + std::to_string(kTimeLimit.count()) + " ms in a separate process"},
    // Cut to its first 4 KiB after its check, while it is tried: the host's loader would fault on the rest.
    {"LibraryCutAfterItsCheck", LOADER_FAULT_CUT, "it changed while it was being checked"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoaderFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<LoaderFault>& info) { return std::string(info.param.name); });

}  // namespace
