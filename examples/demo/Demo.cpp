// The library's main job in a few steps, as a host does it: install the handler-service bundles
// of an installation root, list what was installed, find a service by extension, create the file
// artifacts of a folder, analyze one file through its handler and create a task evidence.
//
//   zq_demo [installation-root [sample-folder]]
//
// Both default to the folders laid out next to the program: demo_root and samples.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/I18n.hpp"
#include "foundation/MessageCatalog.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/TaskFactory.hpp"
#include "model/Graph.hpp"

namespace fs = std::filesystem;

namespace {

using fl::i18n::ustring_to_utf8;

// Reads the Linux link to the running executable, which works even when the program was found
// through PATH. If the link can't be read, argv[0] is resolved against the current directory
// instead. For /opt/demo/zq_demo the result is /opt/demo.
fs::path programFolder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::absolute(argv0) : self).parent_path();
}

// The folder as an absolute path; a missing one is refused with its name.
fs::path existingFolder(const fs::path& folder, const char* what) {
    // The error_code overload answers false instead of throwing, so a path that is missing,
    // unreadable or a plain file ends in the one message below.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw std::runtime_error(std::string(what) + " '" + folder.string() + "' is not a folder");
    // canonical needs an existing path, so it comes after the check; it also resolves symbolic
    // links.
    return fs::canonical(folder);
}

// The separator is added only once there is text before it: "a" and "b" give "a, b", and an empty
// list gives "none".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "none" : out;
}

std::string describe(const alm::HandlerServiceMetaData& md) {
    return md.getID() + ": file types " + joined(md.getFileTypes()) + "; element types " +
           joined(md.getElementTypes()) + "; extensions " + joined(md.getExtensions()) + "; task types " +
           joined(md.getTaskTypes());
}

// Gives bare file names, without the folder and without descending into subfolders. Directory
// iteration has no fixed order, so the names are sorted to make the first file, which run
// analyzes, the same each time.
std::vector<fs::path> filesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// Each step needs the result of the one before, so the first that fails throws and main reports
// it. Zero is returned only when all have succeeded.
int run(const fs::path& rootArgument, const fs::path& samplesArgument) {
    const fs::path root = existingFolder(rootArgument, "The installation root");
    const fs::path samples = existingFolder(samplesArgument, "The sample folder");

    // The root is set before the manager is first asked for, so that the services listed below are
    // looked up with it in place.
    foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(root.generic_string()));
    auto registry = alm::HandlerServiceManager::get();
    const auto installed = registry->getInstalledServicesMetaData();
    if (installed.empty()) throw std::runtime_error("no handler service is installed under '" + root.string() + "'");
    std::cout << "Installed " << installed.size() << " handler service(s) from " << root.string() << ":\n";
    for (const auto& md : installed) std::cout << "  " << describe(md) << "\n";

    const std::string extension = "txt";
    const auto found = registry->getServicesByExtension(extension);
    if (found.empty()) throw std::runtime_error("no service handles the extension '" + extension + "'");
    std::vector<std::string> ids;
    for (const auto& service : found) ids.push_back(service->getMetaData().getID());
    std::cout << "Services for extension '" << extension << "': " << joined(ids) << "\n";
    // The check for an empty list above makes front() valid. When several services declare the
    // extension, the first one listed does the rest of the work.
    const auto service = found.front();

    auto graph = std::make_shared<alm::gdb::Graph>(u"demo", false);
    const auto storage =
        alm::ArtifactStorage::create(graph->getModel(), fl::i18n::to_ustring(samples.generic_string()));
    auto factory = service->createArtifactFactory(storage, graph);
    // The pointer is checked before use, so a service without a factory ends the run with its ID
    // in the message.
    if (!factory) throw std::runtime_error(service->getMetaData().getID() + " gives no artifact factory");

    std::vector<alm::Artifact> files;
    std::vector<std::string> created;
    for (const auto& name : filesOf(samples)) {
        const std::u16string path = name.generic_u16string();
        const std::string type = factory->getFileType(path);
        // Without this skip the file would still be created: createFile accepts an empty type and
        // leaves the artifact untyped.
        if (type.empty()) continue;  // not a file of this service
        // createFile raises an error for an address already in the graph. The graph is new and
        // names within one folder are distinct, so each file is created once.
        files.push_back(factory->createFile(type, path, {}));
        created.push_back(name.string() + " (" + type + ")");
    }
    // The first entry can be null although createFile succeeded, because a factory's
    // createFileImpl may answer an empty artifact. Both cases are refused before the artifact is
    // dereferenced.
    if (files.empty() || !files.front()) throw std::runtime_error("no file of '" + samples.string() + "' was created");
    std::cout << "File artifacts in " << samples.string() << ": " << joined(created) << "\n";

    const alm::Artifact file = files.front();
    auto handler = service->createArtifactHandler(file, graph);
    if (!handler) throw std::runtime_error(service->getMetaData().getID() + " gives no artifact handler");
    std::vector<std::string> told;
    // The callback writes to told by reference, so told is declared first and the connection is
    // cut as soon as the analysis is over. The handler must be connected before analyze, or its
    // messages would be missed.
    auto connection = handler->connectUserMessage([&told](const alm::UserMessage& message) {
        told.push_back(ustring_to_utf8(foundation::catalog::format(message.getMessage())));
    });
    handler->analyze();
    connection.disconnect();
    std::cout << "Analyzed " << ustring_to_utf8(file->getAddress()) << " (label '" << ustring_to_utf8(file->getLabel())
              << "'): " << joined(told) << "\n";

    const std::string taskType = "review";
    auto evidence = service->createTaskFactory(graph)->createTask(taskType, {});
    std::cout << "Task evidence '" << evidence->getType() << "' with ID " << evidence->getTaskID() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name too, so 3 means both optional folders were given. The exit
    // status is 2 for wrong usage, 1 for a failed run and 0 for success.
    if (argc > 3) {
        std::cerr << "usage: " << argv[0] << " [installation-root [sample-folder]]\n";
        return 2;
    }
    const fs::path here = programFolder(argv[0]);
    try {
        return run(argc > 1 ? fs::path(argv[1]) : here / "demo_root", argc > 2 ? fs::path(argv[2]) : here / "samples");
    } catch (const std::exception& e) {
        std::cerr << "zq_demo: " << e.what() << "\n";
        return 1;
    }
}
