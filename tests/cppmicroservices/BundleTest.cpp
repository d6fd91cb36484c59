#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "bundles/BundleFolder.hpp"
#include "bundles/greeter/Greeter.hpp"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ServiceObjects.h"
#include "cppmicroservices/Framework.h"
#include "cppmicroservices/FrameworkFactory.h"
#include "cppmicroservices/internal/ManifestReader.hpp"
#include "support/LogCapture.hpp"
#include "support/NestedJSON.hpp"

namespace {

using cppmicroservices::any_cast;

// One framework with the greeter bundle installed from a temporary folder and started.
class GreeterBundleTest : public ::testing::Test {
protected:
    // The order matters: the object count is taken between installing and starting, to show that
    // installing creates no component, and the log capture begins just before Start, so
    // startEntries holds only errors from that point on.
    static void SetUpTestSuite() {
        folder = new testsupport::BundleFolder();
        library = folder->add("bundles", GREETER_BUNDLE);
        framework = new cppmicroservices::Framework(cppmicroservices::FrameworkFactory().NewFramework());
        framework->Start();
        auto bundles = framework->GetBundleContext().InstallBundles(library);
        ASSERT_EQ(bundles.size(), 1u);
        bundle = new cppmicroservices::Bundle(bundles.front());
        constructedBeforeStart = constructed();
        testsupport::LogCapture log;
        bundle->Start();
        startEntries = log.entriesAt(alm::utils::kError);
    }
    static void TearDownTestSuite() {
        // Stops the framework while its handle still exists. The folder goes last, since the
        // installed library and its manifest lie in it.
        framework->Stop();
        delete bundle;
        delete framework;
        delete folder;
    }

    // The bundle's own count of component objects, read from the loaded library (a copy of the
    // library is loaded as a library of its own).
    static int constructed(const std::string& loaded = library) {
        void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return -1;
        auto function = reinterpret_cast<GreeterConstructedFunction*>(dlsym(handle, GREETER_CONSTRUCTED_SYMBOL));
        const int count = function ? function() : -1;
        dlclose(handle);
        return count;
    }

    // Requests the service object for the first match. Null means either that no service matched
    // or that the component could not be created or activated; tests that expect null also check
    // the log to tell these apart.
    static std::shared_ptr<test::Greeter> greeter(const std::string& filter) {
        auto context = framework->GetBundleContext();
        auto references = context.GetServiceReferences<test::Greeter>(filter);
        if (references.empty()) return nullptr;
        return context.GetServiceObjects(references.front()).GetService();
    }

    static inline testsupport::BundleFolder* folder = nullptr;
    static inline std::string library;
    static inline cppmicroservices::Framework* framework = nullptr;
    static inline cppmicroservices::Bundle* bundle = nullptr;
    static inline int constructedBeforeStart = -1;
    static inline std::vector<alm::utils::LogEntry> startEntries;
};

TEST_F(GreeterBundleTest, TheBundleCarriesItsManifest) {
    EXPECT_EQ(bundle->GetSymbolicName(), "greeter_bundle");
    EXPECT_EQ(bundle->GetLocation(), library);
    EXPECT_EQ(bundle->GetState(), cppmicroservices::Bundle::STATE_ACTIVE);
    const auto components = nlohmann::json::parse(bundle->GetHeaders().AtCompoundKey("scr.components").ToJSON());
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0]["properties"]["languages"], nlohmann::json::array({"en", "de"}));
}

TEST_F(GreeterBundleTest, InstallingTheSameLibraryAgainGivesTheSameBundle) {
    auto again = framework->GetBundleContext().InstallBundles(library);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front(), *bundle);
    // The system bundle and the greeter bundle: the second installation added none.
    EXPECT_EQ(framework->GetBundleContext().GetBundles().size(), 2u);
}

TEST_F(GreeterBundleTest, StartingLogsNothingForSoundComponents) { EXPECT_TRUE(startEntries.empty()); }

// The library installed again under another name, with a manifest it was not built with: as with
// the real runtime, a class the library lacks is registered and fails only when requested, and a
// component without a service is created when its bundle starts.
TEST_F(GreeterBundleTest, ALackingClassFailsWhenRequestedAndAComponentWithoutServiceStartsAtOnce) {
    const auto copy = folder->add("other", library, "ghosts.so");
    folder->write("other/ghosts.manifest.json", R"({"bundle.symbolic_name": "greeter_ghosts", "scr": {"version": 1,
        "components": [{"implementation-class": "MissingClass", "service": {"interfaces": ["test::Greeter"]}},
                       {"implementation-class": "GreeterImpl", "properties": {"greeting": "hi"}}]}})");
    auto context = framework->GetBundleContext();
    auto ghosts = context.InstallBundles(copy).at(0);
    ASSERT_EQ(constructed(copy), 0);
    testsupport::LogCapture log;
    ghosts.Start();
    EXPECT_EQ(constructed(copy), 1) << "the immediate component was created at the start";
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(context.GetServiceReferences<test::Greeter>("(greeting=hi)").empty()) << "it publishes no service";

    ASSERT_EQ(context.GetServiceReferences<test::Greeter>("(component.name=MissingClass)").size(), 1u);
    EXPECT_EQ(greeter("(component.name=MissingClass)"), nullptr);
    ASSERT_EQ(log.entriesAt(alm::utils::kError).size(), 1u);
    EXPECT_EQ(log.entriesAt(alm::utils::kError)[0].message(),
              "Activation of component MissingClass failed: the bundle library has no factory for it");
    ghosts.Stop();
}

TEST_F(GreeterBundleTest, ASecondBundleOfAnInstalledSymbolicNameIsRefusedNamingBothFiles) {
    const auto copy = folder->add("twin", library);
    try {
        framework->GetBundleContext().InstallBundles(copy);
        ADD_FAILURE() << "installed a second greeter_bundle";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Bundle greeter_bundle (location=" + copy +
                                             "), a bundle with the same symbolic name is already installed (location=" +
                                             library + ")");
    }
}

TEST_F(GreeterBundleTest, ComponentsAreCreatedOnTheirFirstRequestOnly) {
    // Zero rather than -1 also shows that the library was loaded by the installation. The exact
    // counts below hold because no other test of this fixture requests GreeterImpl, the one class
    // whose constructor counts.
    EXPECT_EQ(constructedBeforeStart, 0);
    auto reference = framework->GetBundleContext().GetServiceReferences<test::Greeter>("(greeting=hello)").at(0);
    EXPECT_EQ(any_cast<std::string>(reference.GetProperty("component.name")), "GreeterImpl");
    EXPECT_EQ(reference.GetProperty("component.id").Type(), typeid(long));
    EXPECT_EQ(constructed(), 0) << "finding the service creates nothing";

    // The languages property is the list ["en","de"], and one equal element is enough for a match.
    auto first = greeter("(&(languages=de)(level>=3))");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->greet(), "hello") << "Activate received the component properties";
    EXPECT_EQ(constructed(), 1);
    auto second = greeter("(component.name=GreeterImpl)");
    EXPECT_EQ(second, first) << "a singleton component has one object";
    EXPECT_EQ(constructed(), 1);
}

TEST_F(GreeterBundleTest, AFailedCreationGivesNoObjectAndAnEntry) {
    testsupport::LogCapture log;
    EXPECT_EQ(greeter("(component.name=BrokenGreeter)"), nullptr);
    EXPECT_EQ(greeter("(component.name=BrokenGreeter)"), nullptr);
    const auto entries = log.entriesAt(alm::utils::kError);
    // A failed creation is not remembered: two requests run the constructor twice and log two
    // entries.
    ASSERT_EQ(entries.size(), 2u) << "each request tries again";
    EXPECT_EQ(entries[0].message(), "Activation of component BrokenGreeter failed: BrokenGreeter cannot be built");
}

// FlakyGreeter counts its attempts in a static variable: attempt 0 throws, attempt 1 goes through.
// The outcome thus depends on this being the first test to request the component, which is named
// "flaky" in the manifest and not after its class.
TEST_F(GreeterBundleTest, AFailedActivationIsTriedAgainByTheNextRequest) {
    testsupport::LogCapture log;
    EXPECT_EQ(greeter("(component.name=flaky)"), nullptr);
    ASSERT_EQ(log.entriesAt(alm::utils::kError).size(), 1u);
    EXPECT_EQ(log.entriesAt(alm::utils::kError)[0].message(),
              "Activation of component flaky failed: first activation fails");
    auto retried = greeter("(component.name=flaky)");
    ASSERT_NE(retried, nullptr);
    EXPECT_EQ(retried->greet(), "flaky");
}

TEST(BundleInstall, UnusableBundlesRaiseNamingTheFile) {
    testsupport::BundleFolder folder;
    const std::string notALibrary = folder.write("b/fake.so", "not a shared library");
    folder.write("b/fake.manifest.json", R"({"bundle.symbolic_name": "fake"})");
    const std::string badManifest = folder.add("b", GREETER_BUNDLE, "bad_manifest.so");
    // Takes the place of the good manifest that add() copied next to the library, so the library
    // stays loadable and the manifest is the only fault.
    folder.write("b/bad_manifest.manifest.json", R"({"bundle.symbolic_name": )");
    const std::string noName = folder.add("b", GREETER_BUNDLE, "no_name.so");
    folder.write("b/no_name.manifest.json", R"({"scr": {}})");
    // Has no manifest beside it, so the error must name the manifest's path, not the library's.
    const std::string noManifest = folder.write("b/lonely.so", "");

    auto framework = cppmicroservices::FrameworkFactory().NewFramework();
    framework.Start();
    auto context = framework.GetBundleContext();
    const struct {
        std::string library, file, reason;
    } cases[] = {
        {notALibrary, notALibrary, "cannot be loaded"},
        {badManifest, folder.root().string() + "/b/bad_manifest.manifest.json", "is not valid JSON"},
        {noName, folder.root().string() + "/b/no_name.manifest.json", "has no text \"bundle.symbolic_name\""},
        {noManifest, folder.root().string() + "/b/lonely.manifest.json", "cannot be read"},
    };
    for (const auto& c : cases) {
        try {
            context.InstallBundles(c.library);
            ADD_FAILURE() << "installed " << c.library;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The quoted path has to stand directly before the reason, which ties the reason to
            // the right file.
            EXPECT_NE(what.find("'" + c.file + "' " + c.reason), std::string::npos) << what;
        }
    }
    EXPECT_EQ(context.GetBundles().size(), 1u) << "only the system bundle";
}

TEST(ManifestReader, JSONBecomesAnyValuesOfTheirKinds) {
    using cppmicroservices::AnyMap;
    // Whole numbers take the first type that holds them: -5 is an int, -9000000000 needs long
    // long, and 18446744073709551615, the largest 64-bit unsigned value, fits only unsigned long
    // long. A JSON null becomes an empty Any, whose type is void.
    const auto value = cppmicroservices::detail::ParseJSON(
        R"({"Text": "a", "int": -5, "long": -9000000000, "large": 18446744073709551615, "real": 0.5,
            "flag": true, "none": null, "list": [1, [2]], "map": {"K": {}}})");
    const auto& map = cppmicroservices::ref_any_cast<AnyMap>(value);
    EXPECT_EQ(map.GetType(), AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    const struct {
        const char* key;
        const std::type_info& type;
    } cases[] = {{"text", typeid(std::string)}, {"int", typeid(int)},
                 {"long", typeid(long long)},   {"large", typeid(unsigned long long)},
                 {"real", typeid(double)},      {"flag", typeid(bool)},
                 {"none", typeid(void)},        {"list", typeid(std::vector<cppmicroservices::Any>)},
                 {"map.k", typeid(AnyMap)}};
    for (const auto& c : cases) EXPECT_EQ(map.AtCompoundKey(c.key).Type(), c.type) << c.key;
    // Members come out sorted without regard to case, so "Text" follows "real", but each key keeps
    // the spelling it was read with.
    EXPECT_EQ(value.ToJSON(), R"({"flag":true,"int":-5,"large":18446744073709551615,"list":[1,[2]],"long":-9000000000,)"
                              R"("map":{"K":{}},"none":null,"real":0.5,"Text":"a"})");
}

TEST(ManifestReader, NestingDeeperThanTheLimitIsRefused) {
    using testsupport::manifestWithHeader;
    using testsupport::nestedArrays;
    // The texts below are built around this number, so a changed limit should stop the test here.
    // One object around 255 arrays makes exactly 256 levels and passes; 256 arrays inside it make
    // 257 and are refused.
    ASSERT_EQ(cppmicroservices::zq::kMaxManifestDepth, 256u);
    // The manifest's own object is the first level.
    const auto deepest = cppmicroservices::zq::ReadManifestText(manifestWithHeader("x", nestedArrays(255)), "m.json");
    EXPECT_EQ(deepest.at("nested").ToJSON(), nestedArrays(255));
    const std::string refused = "nests arrays and objects deeper than the limit of 256 levels";
    for (const auto& text : {manifestWithHeader("x", nestedArrays(256)), nestedArrays(32000),
                             manifestWithHeader("x", testsupport::nestedObjects(100000))}) {
        try {
            cppmicroservices::zq::ReadManifestText(text, "m.json");
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Bundle manifest 'm.json' " + refused);
        }
    }
    try {
        // No object surrounds the arrays here, so it takes 257 of them to pass the limit.
        cppmicroservices::detail::ParseJSON(nestedArrays(257));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), "JSON text " + refused);
    }
}

TEST(ManifestReader, FilesLargerThanTheLimitOrNotRegularAreRefused) {
    constexpr std::size_t limit = cppmicroservices::zq::kMaxManifestSize;
    ASSERT_EQ(limit, 4u * 1024 * 1024);
    testsupport::BundleFolder folder;
    const std::string manifest = R"({"bundle.symbolic_name": "x"})";
    // Trailing spaces mean nothing in JSON, so padding brings the file to exactly 4194304 bytes
    // while it stays a valid manifest with one entry. The next file is one byte longer.
    const std::string atLimit = folder.write("at_limit.json", manifest + std::string(limit - manifest.size(), ' '));
    EXPECT_EQ(cppmicroservices::zq::ReadManifest(atLimit).size(), 1u);
    const std::string above = folder.write("above.json", manifest + std::string(limit + 1 - manifest.size(), ' '));
    // Writing a file inside it makes folder.json a directory.
    folder.write("folder.json/inside", "");
    const std::string pipe = (folder.root() / "pipe.json").string();
    // Opening a named pipe for reading normally waits for a writer, and there is none here. The
    // reader must therefore notice the file type without getting stuck, or the test would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path, reason;
    } cases[] = {
        {above, "is larger than the limit of 4194304 bytes"},
        {(folder.root() / "folder.json").string(), "is not a regular file"},
        {pipe, "is not a regular file"},
    };
    for (const auto& c : cases) {
        try {
            cppmicroservices::zq::ReadManifest(c.path);
            ADD_FAILURE() << "accepted " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Bundle manifest '" + c.path + "' " + c.reason);
        }
    }
}

}  // namespace
