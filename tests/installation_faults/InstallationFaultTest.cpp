// Bad entries in the service folder, each case installed in a child process of its own: the host
// survives, the good bundle beside the bad entries is found by ID, type and extension, and each bad
// entry is reported by one entry that names it and the cause.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/HandlerServiceManager.hpp"
#include "installation_faults/ChildProcess.hpp"
#include "installation_faults/ElfImage.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using alm::HandlerServiceManager;

// The good bundle's service and the keys it is found by.
const std::string kGoodId = "TextHandlerService";
const std::string kGoodType = "txt";
const std::string kGoodExtension = "text";

// What a bad entry's one entry must say: the file it names and the cause.
struct Expected {
    std::string file;
    std::string cause;
};

// The service folder of one case, below a new installation root.
class Scene {
public:
    const fs::path& folder() const { return fFolder; }
    fs::path at(const std::string& name) const { return fFolder / name; }

    // A copy of a built bundle under the given name, whose library or manifest the case may spoil.
    fs::path add(const std::string& library, const std::string& name) {
        return fInstallation.folder().add(testsupport::kServiceFolder, library, name);
    }
    fs::path addBroken(const std::string& name) { return add(FAULTY_HANDLERS_BUNDLE, name); }
    // A copy of a built bundle whose library's bytes are spoilt.
    void addSpoilt(const std::string& name, const std::function<void(testsupport::elf::Bytes&)>& spoil) {
        const auto library = addBroken(name).string();
        auto bytes = testsupport::elf::readAll(library);
        spoil(bytes);
        testsupport::elf::writeAll(library, bytes);
    }
    static fs::path manifestOf(const fs::path& library) { return testsupport::BundleFolder::manifestOf(library); }
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void link(const std::string& name, const std::string& target) const { fs::create_symlink(target, at(name)); }

private:
    testsupport::Installation fInstallation{std::vector<std::string>{}};
    fs::path fFolder = fInstallation.folder().root() / testsupport::kServiceFolder;
};

struct FaultCase {
    const char* name;
    std::function<void(Scene&)> spoil;
    std::vector<Expected> errors = {};  // one ERROR each at installation
    // The folder itself is spoilt: no bundle installs and one WARN gives this cause.
    std::optional<std::string> folderWarning = std::nullopt;
    // Installed services whose objects cannot be made: each lookup answers none and reports it.
    std::vector<std::string> failingServices = {};
    bool needsUnreadableFiles = false;
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

// The child's report: one fact or log entry a line, fields split by tabs.
class Report {
public:
    void fact(const std::string& key, const std::string& value) { fText << "fact\t" << key << '\t' << value << '\n'; }
    void entries(const std::string& phase, const testsupport::LogCapture& capture) {
        for (const auto& e : capture.entries()) {
            std::string message = e.message();
            for (char& c : message)
                if (c == '\n' || c == '\t') c = ' ';
            fText << "log\t" << phase << '\t' << e.level << '\t' << e.logger << '\t' << message << '\n';
        }
    }
    std::string text() const { return fText.str(); }

private:
    std::ostringstream fText;
};

struct Logged {
    std::string phase;
    int level;
    std::string logger;
    std::string message;
};

struct Parsed {
    std::map<std::string, std::string> facts;
    std::vector<Logged> logs;

    explicit Parsed(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            for (std::size_t start = 0;;) {
                const auto tab = line.find('\t', start);
                fields.push_back(line.substr(start, tab - start));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            if (fields.size() == 3 && fields[0] == "fact") facts[fields[1]] = fields[2];
            if (fields.size() == 5 && fields[0] == "log")
                logs.push_back({fields[1], std::stoi(fields[2]), fields[3], fields[4]});
        }
    }
    // The entries of a phase from the lowest level to the highest given.
    std::vector<Logged> at(const std::string& phase, int lowest, int highest = alm::utils::kFatal) const {
        std::vector<Logged> out;
        for (const auto& l : logs)
            if (l.phase == phase && l.level >= lowest && l.level <= highest) out.push_back(l);
        return out;
    }
};

std::string idOf(const alm::IHandlerService::SharedPtr& service) {
    return service ? service->getMetaData().getID() : "none";
}

// Root cannot be kept from reading a file, so a case that needs unreadable files runs as nobody.
std::optional<std::string> dropRoot(const fs::path& folder) {
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return std::string("root privileges cannot be dropped");
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return "an unprivileged user cannot reach " + folder.string();
    return std::nullopt;
}

// The child's work: install, look the good service up by its three keys, then the failing ones.
std::string installAndLookUp(const FaultCase& fault, const fs::path& folder) {
    Report report;
    if (fault.needsUnreadableFiles && ::geteuid() == 0) {
        if (auto why = dropRoot(folder)) {
            report.fact("skip", *why);
            return report.text();
        }
    }
    testsupport::LogCapture capture;
    std::shared_ptr<HandlerServiceManager> registry;
    try {
        registry = HandlerServiceManager::get();
    } catch (const std::exception& e) {
        report.fact("get", std::string("threw: ") + e.what());
        return report.text();
    }
    report.fact("get", "ok");
    report.entries("install", capture);
    capture.clear();
    report.fact("id", idOf(registry->getService(kGoodId)));
    report.fact("type", idOf(registry->getServiceByType(kGoodType)));
    std::string byExtension;
    for (const auto& service : registry->getServicesByExtension(kGoodExtension)) byExtension += idOf(service) + " ";
    report.fact("extension", byExtension);
    report.entries("lookup", capture);
    for (const auto& id : fault.failingServices) {
        capture.clear();
        report.fact("failing " + id, idOf(registry->getService(id)));
        report.entries(id, capture);
    }
    return report.text();
}

bool mentions(const Logged& entry, const std::string& a, const std::string& b) {
    return entry.message.find(a) != std::string::npos && entry.message.find(b) != std::string::npos;
}

const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        {"TruncatedLibrary",
         [](Scene& s) { fs::resize_file(s.addBroken("truncated.so"), 4096); },
         {{"truncated.so", "reaches past the end of the file"}}},
        {"GarbageLibrary",
         [](Scene& s) { s.write(s.addBroken("garbage.so"), std::string(8192, '\x7f')); },
         {{"garbage.so", "it is not an ELF file"}}},
        {"EmptyLibrary",
         [](Scene& s) { fs::resize_file(s.addBroken("empty.so"), 0); },
         {{"empty.so", "too short for an ELF header"}}},
        // Libraries whose headers are sound but whose dynamic section would fault the loader.
        {"LibraryWithFarStringTable",
         [](Scene& s) {
             s.addSpoilt("far_strings.so", [](testsupport::elf::Bytes& b) {
                 using namespace testsupport::elf;
                 setDynamic(b, DT_STRTAB, dynamicValue(b, DT_STRTAB) + kGiB);
             });
         },
         {{"far_strings.so", "cannot be loaded: its string table DT_STRTAB"}}},
        {"LibraryWithFarRelocationTarget",
         [](Scene& s) {
             s.addSpoilt("far_relocation.so", [](testsupport::elf::Bytes& b) {
                 using namespace testsupport::elf;
                 editRelocation(b, DT_RELA, 0, [](Elf64_Rela& r) { r.r_offset += kGiB; });
             });
         },
         {{"far_relocation.so", "cannot be loaded: its relocation 0 in DT_RELA"}}},
        {"UnreadableLibrary",
         [](Scene& s) { fs::permissions(s.addBroken("unreadable.so"), fs::perms::none); },
         {{"unreadable.so", "Permission denied"}},
         {},
         {},
         true},
        {"EntryThatIsAFolder",
         [](Scene& s) { fs::create_directories(s.at("folder.so")); },
         {{"folder.so", "it is not a regular file"}}},
        {"MissingManifest",
         [](Scene& s) { fs::remove(s.manifestOf(s.addBroken("no_manifest.so"))); },
         {{"no_manifest.manifest.json", "cannot be read"}}},
        {"ManifestThatIsNoJson",
         [](Scene& s) { s.write(s.manifestOf(s.addBroken("bad_json.so")), "{\"scr\": "); },
         {{"bad_json.manifest.json", "is not valid JSON"}}},
        {"ManifestThatIsAnArray",
         [](Scene& s) { s.write(s.manifestOf(s.addBroken("array.so")), R"([{"bundle.symbolic_name": "array"}])"); },
         {{"array.manifest.json", "is not an object"}}},
        {"ManifestWithoutSymbolicName",
         [](Scene& s) { s.write(s.manifestOf(s.addBroken("unnamed.so")), R"({"scr": {"components": []}})"); },
         {{"unnamed.manifest.json", "bundle.symbolic_name"}}},
        {"UnreadableManifest",
         [](Scene& s) { fs::permissions(s.manifestOf(s.addBroken("unreadable.so")), fs::perms::none); },
         {{"unreadable.manifest.json", "cannot be read"}},
         {},
         {},
         true},
        {"DanglingLink",
         [](Scene& s) { s.link("dangling.so", "gone.so"); },
         {{"dangling.so", "No such file or directory"}}},
        {"LinkToItself",
         [](Scene& s) { s.link("loop.so", "loop.so"); },
         {{"loop.so", "Too many levels of symbolic links"}}},
        {"LinksToEachOther",
         [](Scene& s) {
             s.link("ping.so", "pong.so");
             s.link("pong.so", "ping.so");
         },
         {{"ping.so", "Too many levels of symbolic links"}, {"pong.so", "Too many levels of symbolic links"}}},
        {"ServiceFolderThatIsAFile",
         [](Scene& s) {
             fs::remove_all(s.folder());
             s.write(s.folder(), "not a folder");
         },
         {},
         std::string("is not a folder")},
        {"ServiceFolderThatIsALinkLoop",
         [](Scene& s) {
             fs::remove_all(s.folder());
             fs::create_symlink("alm_services", s.folder());
         },
         {},
         std::string("Too many levels of symbolic links")},
        {"ComponentsThatThrow",
         [](Scene& s) { s.add(FAULTY_HANDLERS_BUNDLE, "faulty.so"); },
         {{"ImmediateFaultService", "cannot be built"}},
         {},
         {"ConstructorFaultService", "ImmediateFaultService", "ActivationFaultService"}},
    };
    return cases;
}

class InstallationFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InstallationFault, HostSurvivesKeepsTheGoodBundleAndReportsEachBadEntryOnce) {
    const FaultCase& fault = GetParam();
    Scene scene;
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    fault.spoil(scene);

    const auto child = testsupport::runInChild([&] { return installAndLookUp(fault, scene.folder()); });
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const Parsed outcome(child.report);
    if (outcome.facts.count("skip")) GTEST_SKIP() << outcome.facts.at("skip");
    ASSERT_EQ(outcome.facts.at("get"), "ok") << child.report;

    const std::string good = fault.folderWarning ? "none" : kGoodId;
    EXPECT_EQ(outcome.facts.at("id"), good);
    EXPECT_EQ(outcome.facts.at("type"), good);
    EXPECT_EQ(outcome.facts.at("extension"), fault.folderWarning ? "" : kGoodId + " ");
    EXPECT_TRUE(outcome.at("lookup", alm::utils::kWarn).empty()) << child.report;

    const auto warnings = outcome.at("install", alm::utils::kWarn, alm::utils::kWarn);
    if (fault.folderWarning) {
        ASSERT_EQ(warnings.size(), 1u) << child.report;
        EXPECT_TRUE(mentions(warnings[0], "alm_services", *fault.folderWarning)) << warnings[0].message;
    } else {
        EXPECT_TRUE(warnings.empty()) << child.report;
    }
    const auto errors = outcome.at("install", alm::utils::kError);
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
        for (const auto& e : outcome.at(id, alm::utils::kError)) reported |= e.message.find(id) != std::string::npos;
        EXPECT_TRUE(reported) << id << "\n" << child.report;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallationFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Unlike a bad entry, a folder that cannot be listed leaves the installation, so get() fails.
TEST(InstallationFaultFolder, FolderThatCannotBeListedFailsTheInstallation) {
    const FaultCase fault{"UnlistableFolder", nullptr, {}, std::nullopt, {}, true};
    Scene scene;
    scene.add(HANDLER_SERVICE_BUNDLE, "good.so");
    fs::permissions(scene.folder(), fs::perms::owner_write);
    const auto child = testsupport::runInChild([&] { return installAndLookUp(fault, scene.folder().parent_path()); });
    fs::permissions(scene.folder(), fs::perms::owner_all);
    ASSERT_TRUE(child.exited()) << child.death() << "\n" << child.report;
    const Parsed outcome(child.report);
    if (outcome.facts.count("skip")) GTEST_SKIP() << outcome.facts.at("skip");
    EXPECT_EQ(outcome.facts.at("get").rfind("threw: ", 0), 0u) << child.report;
    EXPECT_NE(outcome.facts.at("get").find("Permission denied"), std::string::npos) << child.report;
}
}  // namespace
