// Lookups of installed services, first lookups that activate them included, racing run-time
// registrations, refused registrations and removals: every answer is one the registry can give
// between two of its operations, never one from the middle of a registration or a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "registry/NativeService.hpp"
#include "registry/RunTogether.hpp"
#include "support/LogCapture.hpp"

namespace {

using alm::HandlerServiceManager;
using alm::IHandlerService;

constexpr int kThreads = 8;
constexpr int kRegistrars = 2;  // threads 0 and 1; the others look up
constexpr int kRounds = 400;
constexpr std::size_t kInstalled = 9;

// Counts wrong answers and keeps the first few, so that a failure says what was seen.
class Faults {
public:
    void check(bool ok, const std::string& what) {
        if (ok) return;
        std::lock_guard<std::mutex> lock(fMutex);
        if (fSeen.size() < 5) fSeen.push_back(what);
        ++fCount;
    }
    int count() const { return fCount; }
    std::string first() const { return fSeen.empty() ? "" : fSeen.front(); }

private:
    std::mutex fMutex;
    std::vector<std::string> fSeen;
    std::atomic<int> fCount{0};
};

std::string runtimeID(int t) { return "runtime_" + std::to_string(t); }
std::string runtimeType(int t) { return "rt_type_" + std::to_string(t); }

bool isID(const IHandlerService::SharedPtr& service, const std::string& id) {
    return service && service->getMetaData().getID() == id;
}

// An installed service, activated.
bool is(const IHandlerService::SharedPtr& service, const std::string& id) {
    return isID(service, id) && service->isActivated();
}

// A whole run-time service of registrar k (the framework never activates one), or none.
bool noneOrRuntime(const IHandlerService::SharedPtr& service, int k) {
    return !service ||
           (isID(service, runtimeID(k)) && service->getMetaData().getFileTypes() == std::vector{runtimeType(k)});
}

// A registrar registers its own service, finds it under every key, has a clashing registration
// refused, and removes its service again.
void registerAndRemove(HandlerServiceManager& registry, int t, Faults& faults) {
    const std::string id = runtimeID(t), task = "rt_task_" + std::to_string(t);
    for (int round = 0; round < kRounds; ++round) {
        auto service = testsupport::NativeService::make(id, {runtimeType(t)}, {"race", "txt"}, {task});
        registry.registerCustomService(service);
        faults.check(registry.getService(id) == service && registry.getServiceByType(runtimeType(t)) == service &&
                         registry.getServiceByTaskType(task) == service,
                     id + " not found under its keys");
        const auto race = registry.getServicesByExtension("race");
        faults.check(std::count(race.begin(), race.end(), service) == 1, id + " not found by extension");
        try {
            registry.registerCustomService(testsupport::NativeService::make("clash_" + std::to_string(t), {"txt"}));
            faults.check(false, "a clashing registration was kept");
        } catch (const std::exception&) {
        }
        faults.check(registry.unregisterCustomService(id), id + " not removed");
        faults.check(!registry.getService(id) && !registry.isServiceByType(runtimeType(t)), id + " still found");
    }
}

// The extension "txt" gives the two installed services once each, and whole run-time services.
void checkTxtExtension(const std::vector<IHandlerService::SharedPtr>& services, Faults& faults) {
    std::multiset<std::string> ids;
    for (const auto& s : services) ids.insert(s ? s->getMetaData().getID() : "(empty)");
    faults.check(
        ids.count("TextService") == 1 && ids.count("MarkdownService") == 1 && services.size() <= 2 + kRegistrars,
        "txt gave " + std::to_string(services.size()) + " services");
    for (const auto& s : services)
        if (!is(s, "TextService") && !is(s, "MarkdownService"))
            faults.check(noneOrRuntime(s, 0) || noneOrRuntime(s, 1), "txt gave a broken service");
}

void lookUp(HandlerServiceManager& registry, Faults& faults, IHandlerService::SharedPtr& text) {
    for (int round = 0; round < kRounds; ++round) {
        const auto byID = registry.getService("TextService");
        faults.check(is(byID, "TextService"), "TextService by ID");
        if (!text) text = byID;
        faults.check(byID == text, "a second TextService object");  // components are singletons
        faults.check(registry.getServiceByType("txt_line") == text && registry.getServiceByTaskType("review") == text,
                     "TextService by element type or task type");
        faults.check(is(registry.getServiceByType("MARKDOWN"), "MarkdownService"), "MarkdownService by type");
        const auto md = registry.getServicesByExtension(".md");  // the failing service that shares it is left out
        faults.check(md.size() == 1 && is(md[0], "MarkdownService"), "md gave another list");
        checkTxtExtension(registry.getServicesByExtension("txt"), faults);
        faults.check(!registry.getService("FailingService") && !registry.getServiceByTaskType("audit"),
                     "a service whose activation failed");
        faults.check(registry.isService("TextService") && registry.isServiceByType("txt") &&
                         registry.isServiceByTaskType("review") && registry.isServiceByExtension("txt"),
                     "an installed service's key is missing");
        for (int k = 0; k < kRegistrars; ++k) {
            faults.check(noneOrRuntime(registry.getService(runtimeID(k)), k) &&
                             noneOrRuntime(registry.getServiceByType(runtimeType(k)), k),
                         "a broken run-time service");
            faults.check(!registry.isService("clash_" + std::to_string(k)), "a refused registration is visible");
        }
        for (const auto& s : registry.getServicesByExtension("race"))
            faults.check(noneOrRuntime(s, 0) || noneOrRuntime(s, 1), "race gave a broken service");
        const auto records = registry.getInstalledServicesMetaData();
        faults.check(records.size() >= kInstalled && records.size() <= kInstalled + kRegistrars,
                     std::to_string(records.size()) + " records");
    }
}

TEST(LookupRace, AnswersAreAlwaysWholeStates) {
    testsupport::Installation installation({SERVICES_BUNDLE});
    testsupport::LogCapture capture;
    Faults faults;
    std::vector<IHandlerService::SharedPtr> texts(kThreads);
    testsupport::runTogether(kThreads, [&](int t) {
        auto registry = HandlerServiceManager::get();  // the first one installs; the others wait for it
        if (t < kRegistrars)
            registerAndRemove(*registry, t, faults);
        else
            lookUp(*registry, faults, texts[t]);
    });
    EXPECT_EQ(faults.count(), 0) << faults.first();
    for (int t = kRegistrars; t < kThreads; ++t) EXPECT_EQ(texts[t], texts[kRegistrars]);

    auto registry = HandlerServiceManager::get();
    EXPECT_EQ(registry->getInstalledServicesMetaData().size(), kInstalled);
    EXPECT_FALSE(registry->isServiceByExtension("race"));
    // The only failed fetches are those of the service whose activation fails.
    for (const auto& entry : capture.entriesAt(5))
        EXPECT_TRUE(entry.message().find("FailingService") != std::string::npos ||
                    entry.message().find("audit") != std::string::npos)
            << entry.message();
}

}  // namespace
