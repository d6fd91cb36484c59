// Bad entries in the service folder, each case installed in a child process of its own: the host
// survives, the good bundle beside the bad entries is found by ID, type and extension, and each bad
// entry is reported by one entry that names it and the cause; a bundle of very many bad components
// is reported in a bounded number of the framework stand-in's entries.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#if !ZQ_REAL_FRAMEWORK
#include "cppmicroservices/internal/ManifestReader.hpp"
#endif
#include "installation_faults/ChildProcess.hpp"
#include "installation_faults/ElfImage.hpp"
#include "installation_faults/FaultScene.hpp"

namespace {

using alm::HandlerServiceManager;
using namespace installationfaults;

// What a bad entry's one entry must say: the file it names and the cause.
struct Expected {
    // Searched for as plain text within the message, so it may also be a component's name or a
    // phrase of the framework, as in the case of components that throw.
    std::string file;
    std::string cause;
};

// Returns the path of the copied library, which a case may spoil itself or pass to manifestOf to
// reach the manifest.
fs::path addBroken(Scene& scene, const std::string& name) { return scene.add(FAULTY_HANDLERS_BUNDLE, name); }
// A copy of a built bundle whose library's bytes are spoilt.
void addSpoilt(Scene& scene, const std::string& name, const std::function<void(testsupport::elf::Bytes&)>& spoil) {
    const auto library = addBroken(scene, name).string();
    auto bytes = testsupport::elf::readAll(library);
    // An edit that finds no matching record throws std::out_of_range here, before the write, so
    // the test ends instead of running on with an intact copy.
    spoil(bytes);
    testsupport::elf::writeAll(library, bytes);
}

// An aggregate filled by position: the order of the members is part of how the cases are written,
// and a case that sets a late member must give the ones before it, if only as {}.
struct FaultCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Runs in the parent, after the good bundle is in place and before the child starts. It is
    // null for the folder test further down, which spoils the folder itself and does not call it.
    std::function<void(Scene&)> spoil;
    std::vector<Expected> errors = {};  // one ERROR each at installation
    // The folder itself is spoilt: no bundle installs and one WARN gives this cause.
    std::optional<std::string> folderWarning = std::nullopt;
    // Installed services whose objects cannot be made: each lookup answers none and reports it.
    std::vector<std::string> failingServices = {};
    // Makes a child that runs as root give up its privileges first, since root reads files
    // whatever their permissions. The case is skipped if that fails.
    bool needsUnreadableFiles = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages in place
// of the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

// A case of one library, a copy of a built bundle spoilt in its bytes, and its one ERROR.
FaultCase spoiltLibrary(const char* name, std::string file, std::function<void(testsupport::elf::Bytes&)> spoil,
                        std::string cause) {
    // The file name serves twice, as the name of the copy and as the text its error must hold. The
    // lambda owns copies of its captures because the case outlives this call.
    return {name, [file, spoil](Scene& s) { addSpoilt(s, file, spoil); }, {{file, std::move(cause)}}};
}

// Root cannot be kept from reading a file, so a case that needs unreadable files runs as nobody.
std::optional<std::string> dropRoot(const fs::path& folder) {
    // Without such an account the lookup gives null, and 65534 is used as both user and group.
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The order matters: once setuid has given root up, the process may no longer change its
    // groups. Clearing the supplementary groups keeps root's own from still granting access. The
    // change cannot be undone, so it belongs in the child.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return std::string("root privileges cannot be dropped");
    // A folder above may shut the new user out. Every file would then fail for that reason and not
    // for the spoilt permissions, so the case is skipped. Both rights are needed, one to list the
    // folder and one to reach its entries.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return "an unprivileged user cannot reach " + folder.string();
    return std::nullopt;
}

// The child's work: install, look the good service up by its three keys, then the failing ones.
std::string installAndLookUp(const FaultCase& fault, const fs::path& folder) {
    Report report;
    if (fault.needsUnreadableFiles && ::geteuid() == 0) {
        if (auto why = dropRoot(folder)) {
            // The report ends here without a "get" fact, so the parent must look for "skip" before
            // anything else.
            report.fact("skip", *why);
            return report.text();
        }
    }
    // Set up before get(), so that the entries logged during the installation are captured.
    testsupport::LogCapture capture;
    std::shared_ptr<HandlerServiceManager> registry;
    try {
        registry = HandlerServiceManager::get();
    } catch (const std::exception& e) {
        // The exception is turned into a fact so that the child still exits normally and the
        // parent can tell a failed installation from a crash.
        report.fact("get", std::string("threw: ") + e.what());
        return report.text();
    }
    report.fact("get", "ok");
    report.entries("install", capture);
    // Starts the next phase empty. Otherwise the errors of the installation would be reported
    // again under "lookup", where the parent expects no warning or error.
    capture.clear();
    lookUpGood(*registry, report);
    report.entries("lookup", capture);
    for (const auto& id : fault.failingServices) {
        capture.clear();
        // The prefix keeps these keys apart from the facts "id", "type" and "extension" of the
        // good service.
        report.fact("failing " + id, idOf(registry->getService(id)));
        // The service's ID is the name of the phase, so the parent can ask for the entries of this
        // one lookup.
        report.entries(id, capture);
    }
    return report.text();
}

bool mentions(const Logged& entry, const std::string& a, const std::string& b) {
    return entry.message.find(a) != std::string::npos && entry.message.find(b) != std::string::npos;
}

const std::vector<FaultCase>& faultCases() {
    using namespace testsupport::elf;
    // The far cases add 1 GiB to an address, so 0x3d00 becomes 0x40003d00, far beyond what a small
    // library maps, whatever its layout. The case of the needed name works on an offset instead:
    // with a string table of 500 bytes the name is put at 516, 16 bytes past the end of the table.
    static const std::vector<FaultCase> cases = {
        {"TruncatedLibrary",
         [](Scene& s) { fs::resize_file(addBroken(s, "truncated.so"), 4096); },
         {{"truncated.so", "reaches past the end of the file"}}},
        {"GarbageLibrary",
         [](Scene& s) { s.write(addBroken(s, "garbage.so"), std::string(8192, '\x7f')); },
         {{"garbage.so", "it is not an ELF file"}}},
        {"EmptyLibrary",
         [](Scene& s) { fs::resize_file(addBroken(s, "empty.so"), 0); },
         {{"empty.so", "too short for an ELF header"}}},
        // Libraries whose headers are sound but whose dynamic section would fault the loader.
        spoiltLibrary("LibraryWithFarDynamicSegment", "far_dynamic.so",
                      [](Bytes& b) { editSegments(b, PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_vaddr += kGiB; }); },
                      "cannot be loaded: its segment"),
        spoiltLibrary("LibraryWithFarStringTable", "far_strings.so",
                      [](Bytes& b) { setDynamic(b, DT_STRTAB, dynamicValue(b, DT_STRTAB) + kGiB); },
                      "cannot be loaded: its string table DT_STRTAB"),
        spoiltLibrary("LibraryWithFarHashTable", "far_hash.so",
                      [](Bytes& b) { setDynamic(b, DT_GNU_HASH, dynamicValue(b, DT_GNU_HASH) + kGiB); },
                      "cannot be loaded: its GNU hash table DT_GNU_HASH"),
        spoiltLibrary("LibraryWithNeededNamePastItsStrings", "far_needed.so",
                      [](Bytes& b) { setDynamic(b, DT_NEEDED, dynamicValue(b, DT_STRSZ) + 16); },
                      "cannot be loaded: its DT_NEEDED entry names string offset"),
        spoiltLibrary("LibraryWithFarRelocationTarget", "far_relocation.so",
                      [](Bytes& b) { editRelocation(b, DT_RELA, 0, [](Elf64_Rela& r) { r.r_offset += kGiB; }); },
                      "cannot be loaded: its relocation 0 in DT_RELA"),
        {"UnreadableLibrary",
         [](Scene& s) { fs::permissions(addBroken(s, "unreadable.so"), fs::perms::none); },
         {{"unreadable.so", "Permission denied"}},
         {},
         {},
         true},
        {"EntryThatIsAFolder",
         [](Scene& s) { fs::create_directories(s.at("folder.so")); },
         {{"folder.so", "it is not a regular file"}}},
#if !ZQ_REAL_FRAMEWORK
        // The stand-in's layout: a manifest beside each library.
        {"MissingManifest",
         [](Scene& s) { fs::remove(s.manifestOf(addBroken(s, "no_manifest.so"))); },
         {{"no_manifest.manifest.json", "cannot be read"}}},
        {"ManifestThatIsNoJson",
         [](Scene& s) { s.write(s.manifestOf(addBroken(s, "bad_json.so")), "{\"scr\": "); },
         {{"bad_json.manifest.json", "is not valid JSON"}}},
        {"ManifestThatIsAnArray",
         [](Scene& s) { s.write(s.manifestOf(addBroken(s, "array.so")), R"([{"bundle.symbolic_name": "array"}])"); },
         {{"array.manifest.json", "is not an object"}}},
        {"ManifestWithoutSymbolicName",
         [](Scene& s) { s.write(s.manifestOf(addBroken(s, "unnamed.so")), R"({"scr": {"components": []}})"); },
         {{"unnamed.manifest.json", "bundle.symbolic_name"}}},
        {"UnreadableManifest",
         [](Scene& s) { fs::permissions(s.manifestOf(addBroken(s, "unreadable.so")), fs::perms::none); },
         {{"unreadable.manifest.json", "cannot be read"}},
         {},
         {},
         true},
#endif
        {"DanglingLink",
         [](Scene& s) { s.link("dangling.so", "gone.so"); },
         {{"dangling.so", "No such file or directory"}}},
        {"LinkToItself",
         [](Scene& s) { s.link("loop.so", "loop.so"); },
         {{"loop.so", "Too many levels of symbolic links"}}},
        {"LinksToEachOther",
         [](Scene& s) {
             // A link may be made before its target exists, so the pair can be built in either
             // order. Neither name ever resolves to a file, hence two errors.
             s.link("ping.so", "pong.so");
             s.link("pong.so", "ping.so");
         },
         {{"ping.so", "Too many levels of symbolic links"}, {"pong.so", "Too many levels of symbolic links"}}},
        {"ServiceFolderThatIsAFile",
         [](Scene& s) {
             // The folder goes first, with the good bundle in it, because a file cannot be opened
             // for writing under the name of a folder.
             fs::remove_all(s.folder());
             s.write(s.folder(), "not a folder");
         },
         {},
         std::string("is not a folder")},
        {"ServiceFolderThatIsALinkLoop",
         [](Scene& s) {
             // The name must be free, as create_symlink fails on an existing entry.
             fs::remove_all(s.folder());
             // A relative target is resolved from the folder that holds the link, so a link of
             // this same name leads back to itself.
             fs::create_symlink("alm_services", s.folder());
         },
         {},
         std::string("Too many levels of symbolic links")},
        {"ComponentsThatThrow",
         [](Scene& s) { s.add(FAULTY_HANDLERS_BUNDLE, "faulty.so"); },
#if ZQ_REAL_FRAMEWORK
         // Declarative Services report a constructor that throws in three entries of their own.
         {{"Exception while creating component instance", "ImmediateFaultService cannot be built"},
          {"Exception received from user code", "ImmediateFaultService cannot be built"},
          {"Component configuration activation failed", ""}},
#else
         {{"ImmediateFaultService", "cannot be built"}},
#endif
         {},
         {"ConstructorFaultService", "ImmediateFaultService", "ActivationFaultService"}},
    };
    return cases;
}

class InstallationFault : public ::testing::TestWithParam<FaultCase> {};

// The parent builds and spoils the folder, the child installs and looks up, and the parent judges
// the child's text report. A crash of the loader thus ends the child and not the test program.
TEST_P(InstallationFault, HostSurvivesKeepsTheGoodBundleAndReportsEachBadEntryOnce) {
    const FaultCase& fault = GetParam();
    Scene scene;
    // Added before the spoiling, since some cases replace the whole folder with a file or a link,
    // below which nothing could be copied.
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    fault.spoil(scene);

    const auto child = testsupport::runInChild([&] { return installAndLookUp(fault, scene.folder()); });
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const Parsed outcome(child.report);
    // Comes before the check of "get", a fact that a skipped report does not have; at() would
    // throw.
    if (outcome.facts.count("skip")) GTEST_SKIP() << outcome.facts.at("skip");
    // Must stop the test, because a report of a failed get() ends there and lacks the facts read
    // next.
    ASSERT_EQ(outcome.facts.at("get"), "ok") << child.report;

    // A spoilt folder takes the good bundle with it, so there the lookups must find nothing.
    const std::string good = fault.folderWarning ? "none" : kGoodId;
    EXPECT_EQ(outcome.facts.at("id"), good);
    EXPECT_EQ(outcome.facts.at("type"), good);
    // The lookup writes a space after each ID it finds. One match gives "TextHandlerService ",
    // none gives an empty text, and a service found twice would repeat the ID and fail here.
    EXPECT_EQ(outcome.facts.at("extension"), fault.folderWarning ? "" : kGoodId + " ");
    EXPECT_TRUE(outcome.at("lookup", alm::utils::kWarn).empty()) << child.report;

    // Equal bounds select warnings alone; errors are judged separately below.
    const auto warnings = outcome.at("install", alm::utils::kWarn, alm::utils::kWarn);
    if (fault.folderWarning) {
        // Has to stop the test on a wrong count, as the next line reads the first element.
        ASSERT_EQ(warnings.size(), 1u) << child.report;
        EXPECT_TRUE(mentions(warnings[0], "alm_services", *fault.folderWarning)) << warnings[0].message;
    } else {
        EXPECT_TRUE(warnings.empty()) << child.report;
    }
    const auto errors = outcome.at("install", alm::utils::kError);
    // The total catches entries that no expectation covers, while the loop below catches a missing
    // entry or one reported twice.
    EXPECT_EQ(errors.size(), fault.errors.size()) << child.report;
    for (const auto& expected : fault.errors) {
        int matches = 0;
        for (const auto& e : errors) matches += mentions(e, expected.file, expected.cause) ? 1 : 0;
        EXPECT_EQ(matches, 1) << "one entry naming " << expected.file << " with '" << expected.cause << "'\n"
                              << child.report;
    }
    for (const auto& id : fault.failingServices) {
        EXPECT_EQ(outcome.facts.at("failing " + id), "none");
        bool reported = false;
        // The phase bears the service's ID, and the message must name it too. One such error is
        // enough; further ones are allowed, unlike at installation.
        for (const auto& e : outcome.at(id, alm::utils::kError)) reported |= e.message.find(id) != std::string::npos;
        EXPECT_TRUE(reported) << id << "\n" << child.report;
    }
}

// The lambda names each test after its case, as in
// Cases/InstallationFault.[test]/TruncatedLibrary, where a bare index would stand otherwise.
INSTANTIATE_TEST_SUITE_P(Cases, InstallationFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Unlike a bad entry, a folder that cannot be listed leaves the installation, so get() fails.
TEST(InstallationFaultFolder, FolderThatCannotBeListedFailsTheInstallation) {
    // The last member makes a root child drop its privileges, as root could list the folder
    // regardless of its permissions.
    const FaultCase fault{"UnlistableFolder", nullptr, {}, std::nullopt, {}, true};
    Scene scene;
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    // Takes away the rights to read and search, and so comes after the good bundle is copied in.
    fs::permissions(scene.folder(), fs::perms::owner_write);
    // Passes the parent folder for the reachability check of dropRoot. The closed service folder
    // itself would fail that check and turn the test into a skip.
    const auto child = testsupport::runInChild([&] { return installAndLookUp(fault, scene.folder().parent_path()); });
    // Restored before the first ASSERT, which would leave the test at once with the folder still
    // closed.
    fs::permissions(scene.folder(), fs::perms::owner_all);
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const Parsed outcome(child.report);
    if (outcome.facts.count("skip")) GTEST_SKIP() << outcome.facts.at("skip");
    EXPECT_EQ(outcome.facts.at("get").rfind("threw: ", 0), 0u) << child.report;
    EXPECT_NE(outcome.facts.at("get").find("Permission denied"), std::string::npos) << child.report;
}

#if !ZQ_REAL_FRAMEWORK
// Counts the framework stand-in's entries by their text and the others by their format.
class CountingSink : public alm::utils::LogSink {
public:
    // Locked because entries may come from several threads. Counting by text keeps differing
    // messages apart, while counting by format joins entries that differ only in their arguments.
    void write(const alm::utils::LogEntry& entry) override {
        std::lock_guard<std::mutex> lock(fMutex);
        if (entry.logger == "cppmicroservices")
            ++fStandIn[entry.message()];
        else
            ++fOthers[entry.format];
    }
    // Returns a copy made under the lock, so the caller can walk it while entries still arrive.
    std::map<std::string, std::size_t> standIn() const {
        std::lock_guard<std::mutex> lock(fMutex);
        return fStandIn;
    }
    std::size_t others(const std::string& format) const {
        std::lock_guard<std::mutex> lock(fMutex);
        // Uses find because operator[] would insert the format, which a const method cannot do. A
        // format not seen counts as 0.
        auto it = fOthers.find(format);
        return it == fOthers.end() ? 0 : it->second;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex fMutex;
    std::map<std::string, std::size_t> fStandIn;
    std::map<std::string, std::size_t> fOthers;
};

// A manifest whose components are count copies of one description.
std::string manifestOfComponents(const std::string& name, const std::string& component, std::size_t count) {
    // Both texts go in unescaped: the name must need no JSON escapes, and the component must be
    // valid JSON.
    std::string text = R"({"bundle.symbolic_name": ")" + name + R"(", "scr": {"components": [)";
    // Room for each component with a comma, plus the three closing brackets, so that a manifest
    // near the size limit is built without repeated copying.
    text.reserve(text.size() + count * (component.size() + 1) + 3);
    for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + component;
    return text + "]}}";
}

// Bundles of many bad components beside the good one: the stand-in's own entries for each bundle
// stop at a hundred of a kind, followed by one that counts the rest, while the library still
// reports each component it cannot read.
TEST(InstallationFaultFlood, TheStandInsEntriesForABundleAreBoundedAndTheGoodBundleWorks) {
    // The size of a manifest with no components, brackets included. From there n nulls take 4n
    // bytes and n - 1 commas, 5n - 1 in all. With a head of 60 and a limit of 1000, (1000 - 60 +
    // 1) / 5 = 188 nulls give 999 bytes, and one more would give 1004.
    const std::string nullsHead = manifestOfComponents("nulls", "null", 0);
    // The most null components that a manifest within the size limit holds.
    const std::size_t nulls = (cppmicroservices::zq::kMaxManifestSize - nullsHead.size() + 1) / 5;
    // Well above the hundred that are logged, so that the closing entry must count the other 900.
    const std::size_t immediates = 1000;
    // Compared with the format of an entry and not its final text, so it must match the library's
    // format string exactly.
    const std::string metaDataError = "Error when loading meta data of handler.";
    const struct {
        std::string message;
        std::size_t count;
    } expected[] = {
        {"Component ? of bundle nulls skipped: a component description is not an object", 100},
        {std::to_string(nulls - 100) + " more components of bundle nulls skipped (only the first 100 are logged)", 1},
        {"Activation of component NoFactory failed: the bundle library has no factory for it", 100},
        {"Activation of " + std::to_string(immediates - 100) +
             " more components of bundle immediates failed (only the first 100 are logged)",
         1},
    };

    Scene scene;
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    const std::string nullsManifest = manifestOfComponents("nulls", "null", nulls);
    // Checks the arithmetic above: a manifest over the limit could be refused as a whole, and its
    // components would not be reached.
    ASSERT_LE(nullsManifest.size(), cppmicroservices::zq::kMaxManifestSize);
    scene.write(scene.manifestOf(scene.add(HANDLER_SERVICE_BUNDLE, "nulls.so")), nullsManifest);
    scene.write(
        scene.manifestOf(scene.add(HANDLER_SERVICE_BUNDLE, "immediates.so")),
        manifestOfComponents("immediates", R"({"implementation-class": "NoFactory", "properties": {}})", immediates));

    const auto child = testsupport::runInChild([&] {
        Report report;
        const auto sink = std::make_shared<CountingSink>();
        // Must precede get(), whose installation logs the entries to be counted. The sink lives in
        // the child's memory, so its counts reach the parent only through the report.
        const auto previous = alm::utils::setLogSink(sink);
        const auto registry = HandlerServiceManager::get();
        lookUpGood(*registry, report);
        // The earlier sink is put back before the counts are read, so that they are not added to
        // while being reported.
        alm::utils::setLogSink(previous);
        std::size_t standInEntries = 0;
        for (const auto& [message, count] : sink->standIn()) {
            report.fact("standin " + message, std::to_string(count));
            standInEntries += count;
        }
        report.fact("standin entries", std::to_string(standInEntries));
        report.fact("metadata errors", std::to_string(sink->others(metaDataError)));
        return report.text();
    });
    ASSERT_TRUE(child.exited()) << child.death();
    const Parsed outcome(child.report);
    EXPECT_EQ(outcome.facts.at("id"), kGoodId);
    EXPECT_EQ(outcome.facts.at("type"), kGoodId);
    EXPECT_EQ(outcome.facts.at("extension"), kGoodId + " ");

    std::size_t bounded = 0;
    for (const auto& e : expected) {
        const auto found = outcome.facts.find("standin " + e.message);
        // Compared as text, so that a message that did not appear shows as "none" in the failure.
        EXPECT_EQ(found == outcome.facts.end() ? "none" : found->second, std::to_string(e.count)) << e.message;
        bounded += e.count;
    }
    EXPECT_EQ(outcome.facts.at("standin entries"), std::to_string(bounded)) << child.report;
    // One error for each null component, with no limit, and none from the components without a
    // factory.
    EXPECT_EQ(outcome.facts.at("metadata errors"), std::to_string(nulls));
}

#endif

}  // namespace
