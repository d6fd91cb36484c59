// Installs the bundles of an installation root, finds the service for ".csv" files and creates
// the file artifact of a file: csv_host installation-root csv-file
#include <filesystem>
#include <iostream>
#include <memory>

#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "model/Graph.hpp"

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call, 1 that no service or no artifact was found, and 0 success.
    if (argc != 3) {
        std::cerr << "usage: csv_host installation-root csv-file\n";
        return 2;
    }
    namespace fs = std::filesystem;
    // Made absolute so that parent_path below has a folder to give; for a bare "x.csv" it would be
    // empty.
    const fs::path file = fs::absolute(argv[2]);
    // The root must be set before the manager is asked for services, since they come from the
    // bundles installed there.
    foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(fs::absolute(argv[1]).generic_string()));

    const auto services = alm::HandlerServiceManager::get()->getServicesByExtension("csv");
    if (services.empty()) {
        std::cerr << "csv_host: no service for the extension csv\n";
        return 1;
    }
    auto graph = std::make_shared<alm::gdb::Graph>(u"csv", false);
    // The path is split between storage and artifact: /data/x.csv gives a storage at /data and a
    // file artifact with the address x.csv.
    const auto storage =
        alm::ArtifactStorage::create(graph->getModel(), fl::i18n::to_ustring(file.parent_path().generic_string()));
    // Where several services take the extension, the first one is used.
    const auto factory = services.front()->createArtifactFactory(storage, graph);
    const auto path = file.filename().generic_u16string();
    const auto artifact = factory->createFile(factory->getFileType(path), path, {});
    if (!artifact) {
        std::cerr << "csv_host: no file artifact\n";
        return 1;
    }
    std::cout << services.front()->getMetaData().getID() << " created "
              << fl::i18n::ustring_to_utf8(artifact->getAddress()) << " (" << artifact->getType() << ")\n";
    return 0;
}
