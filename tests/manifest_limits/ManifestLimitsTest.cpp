// One service folder holding manifests beyond the reader's limits, each beside a copy of a good
// bundle library, and the good bundle itself: the installation survives them, refuses each with one
// entry naming its manifest and the limit, and installs the good bundle.
#include <gtest/gtest.h>

#include <filesystem>

#include "cppmicroservices/internal/ManifestReader.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"
#include "support/NestedJSON.hpp"

namespace {

using namespace testsupport;

// The ten refused bundles reach the service folder before the registry is first asked for, so a
// single installation run meets the good one among them. The depths run from 4000 to 100000, far
// past the 256 allowed, and put the nesting at the top level, in a header, in the components and
// in a component's properties.
TEST(ManifestLimits, ManifestsBeyondTheLimitsAreRefusedAndTheGoodBundleInstalls) {
    Installation installation({SERVICES_BUNDLE});
    const std::string folder = kServiceFolder;
    const std::string tooDeep = "nests arrays and objects deeper than the limit of 256 levels";
    const struct {
        std::string name, manifest;
    } deep[] = {
        {"arrays_32000", nestedArrays(32000)},
        {"arrays_4000", manifestWithHeader("arrays_4000", nestedArrays(4000))},
        {"arrays_16000", manifestWithHeader("arrays_16000", nestedArrays(16000))},
        {"header_arrays", manifestWithHeader("header_arrays", nestedArrays(100000))},
        {"header_objects", manifestWithHeader("header_objects", nestedObjects(100000))},
        {"components_arrays", manifestWithComponents("components_arrays", nestedArrays(100000))},
        {"components_objects", manifestWithComponents("components_objects", nestedObjects(100000))},
        {"properties_arrays", manifestWithProperties("properties_arrays", "TextService", nestedArrays(100000))},
        {"properties_objects", manifestWithProperties("properties_objects", "TextService", nestedObjects(100000))},
    };
    // Adding a library also leaves a manifest beside it under the same stem, so the deep manifest
    // must be written afterwards to take its place.
    for (const auto& bad : deep) {
        installation.folder().add(folder, SERVICES_BUNDLE, bad.name + ".so");
        installation.folder().write(folder + "/" + bad.name + ".manifest.json", bad.manifest);
    }
    // A good manifest made one byte too large, without writing its bytes.
    installation.folder().add(folder, SERVICES_BUNDLE, "too_large.so");
    // The size is extended to 4194305 bytes, one past the limit. The added bytes read as zeros,
    // yet the entry expected below is about size, not syntax.
    std::filesystem::resize_file(installation.folder().root() / folder / "too_large.manifest.json",
                                 cppmicroservices::zq::kMaxManifestSize + 1);

    // The capture has to exist before the registry is fetched, because the installation logs its
    // refusals during that call.
    LogCapture capture;
    auto registry = alm::HandlerServiceManager::get();
    std::vector<alm::utils::LogEntry> errors;
    for (const auto& e : capture.entriesAt(alm::utils::kError))
        if (e.function == "foundation::cppmicroservices::installAndStart") errors.push_back(e);
    // Counts the entries for one manifest. The slash before the name and the suffix after it make
    // the whole file name match, so a name that ends another one is not counted for it.
    const auto errorsNaming = [&](const std::string& name, const std::string& cause) {
        int count = 0;
        for (const auto& e : errors) {
            EXPECT_EQ(e.format, "Bundle {0} was not installed: {1}");
            if (e.message().find("/" + name + ".manifest.json' " + cause) != std::string::npos) ++count;
        }
        return count;
    };
    // Nine deep manifests and the large one give 10 entries. With each found once below, none is
    // left over for the good bundle.
    EXPECT_EQ(errors.size(), std::size(deep) + 1);
    for (const auto& bad : deep) EXPECT_EQ(errorsNaming(bad.name, tooDeep), 1) << bad.name;
    EXPECT_EQ(errorsNaming("too_large", "is larger than the limit of 4194304 bytes"), 1);

    EXPECT_TRUE(registry->isService("TextService"));
    EXPECT_TRUE(registry->isServiceByExtension("txt"));
    auto service = registry->getServiceByType("txt");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->getMetaData().getID(), "TextService");
}

}  // namespace
