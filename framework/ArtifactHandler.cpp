/*
 * Ties a handler to one graph's own instances of an artifact, its file and its storage, and runs
 * the service's hooks under a common load and close policy. The constructor does the lookups up
 * front, so later operations work on stored members. Analysis and the two address operations go
 * through loadForOperation(), call their hook, and afterwards close the file only if they loaded
 * it, also when the hook throws. A file that was loaded before stays loaded.
 */
#include "framework/ArtifactHandler.hpp"

#include <stdexcept>

#include "framework/ArtifactFactory.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/Messages.hpp"
#include "framework/internal/GraphAccess.hpp"

namespace alm {

ArtifactHandler::ArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                                 std::shared_ptr<gdb::Graph> graph)
    : graph(std::move(graph)), logger(metaData.getID(), false), metaData(metaData) {
    // The parameter hides the member and has been moved from, so the checks and lookups must use
    // this->graph.
    requireGraph(this->graph, "alm::ArtifactHandler");
    if (!artifact) raise<gdbmsg::InvalidElement>("Artifact");
    const Artifact file = artifact->getIsFile() ? artifact : artifact->getParentArtifact();
    if (!file) raise<artifacts::InvalidParentArtifact>(artifact->getAddress());
    const ArtifactStorage fileStorage = file->getStorage();
    if (!fileStorage) raise<gdbmsg::InvalidElement>("Storage");

    storage = graphInstanceOf(*this->graph, fileStorage);
    storageHandler = makeStorageHandler(storage);
    // The file is resolved before the element, so if the graph has neither, the file is added
    // first. For a file artifact both members end up as the same instance.
    parentArtifact = graphInstanceOf(*this->graph, file);
    this->artifact = artifact->getIsFile() ? parentArtifact : graphInstanceOf(*this->graph, artifact);

    // get() installs the services if that has not happened yet; getService() returns nothing for
    // an unknown id or a service that is not usable.
    const auto service = HandlerServiceManager::get()->getService(metaData.getID());
    // A handler works for its own service; without it there is no factory to give.
    if (!service)
        throw std::runtime_error("alm::ArtifactHandler: the handler service '" + metaData.getID() +
                                 "' is not available");
    factory = service->createArtifactFactory(storage, this->graph);
}

ArtifactHandler::~ArtifactHandler() = default;

int ArtifactHandler::getSharingType() const { return 0; }
const char* ArtifactHandler::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

bool ArtifactHandler::isFileLoaded() const { return isFileLoadedImpl(); }
void ArtifactHandler::loadFile() const { loadFileImpl(); }
void ArtifactHandler::closeFile() const { closeFileImpl(); }
// The loaded test comes first because the default hook answers true, which would report changes
// for a file that is not loaded.
bool ArtifactHandler::hasUnsavedChanges() const { return isFileLoaded() && hasUnsavedChangesImpl(); }

void ArtifactHandler::save() const {
    if (isFileLoaded()) saveImpl();
}

void ArtifactHandler::open() const {
    if (artifact->getIsFile())
        openFileImpl();
    else
        openElementImpl();
}

// Callers must close the file exactly when this returns true. A call through a member pointer
// still dispatches virtually, so a service's override of hasUnsavedChangesImpl() is the one that
// runs.
bool ArtifactHandler::loadForOperation(bool (ArtifactHandler::*hasUnsaved)() const) const {
    if (isFileLoaded()) {
        if ((this->*hasUnsaved)()) raise<handler_services::UnsavedChanges>(parentArtifact->getAddress());
        return false;
    }
    loadFile();
    return true;
}

void ArtifactHandler::analyze() {
    if (analyzed) raise<handler_services::AlreadyAnalyzed>();
    const bool isFile = artifact->getIsFile();
    // Done before the flag is set: a refusal for unsaved changes or a failed load leaves analyzed
    // false, so analyze() can be called again. For an element no file is loaded here.
    const bool loadedHere = isFile && loadForOperation(&ArtifactHandler::hasUnsavedChangesImpl);
    // Set before the work: a handler analyzes its artifact at most once, also when that fails.
    analyzed = true;
    try {
        if (isFile) artifact->setLabel(storageHandler->getLabel(artifact->getAddress()));
        analyzeImpl();
    } catch (...) {
        if (loadedHere) closeFile();
        throw;
    }
    if (loadedHere) closeFile();
}

template <class Input, class Hook>
std::vector<std::u16string> ArtifactHandler::onAddresses(const std::vector<Input>& input, bool skipLoad,
                                                         Hook hook) const {
    // Empty input returns before the file is touched, so it cannot fail on unsaved changes. With
    // skipLoad that check is left out as well.
    if (input.empty()) return {};
    const bool loadedHere = !skipLoad && loadForOperation(&ArtifactHandler::hasUnsavedChanges);
    std::vector<std::u16string> result;
    try {
        result = (this->*hook)(input);
    } catch (...) {
        if (loadedHere) closeFile();
        throw;
    }
    if (loadedHere) closeFile();
    return result;
}

std::vector<std::u16string> ArtifactHandler::resolveElementAddresses(const std::vector<Slot>& slots,
                                                                     bool skipLoad) const {
    return onAddresses(slots, skipLoad, &ArtifactHandler::resolveElementAddressesImpl);
}

std::vector<std::u16string> ArtifactHandler::redirectElementAddresses(const std::vector<std::u16string>& addresses,
                                                                      bool skipLoad) const {
    return onAddresses(addresses, skipLoad, &ArtifactHandler::redirectElementAddressesImpl);
}

Artifact ArtifactHandler::getArtifact() const { return artifact; }
Artifact ArtifactHandler::getParentArtifact() const { return parentArtifact; }
ArtifactStorage ArtifactHandler::getStorage() const { return storage; }
std::shared_ptr<IStorageHandler> ArtifactHandler::getStorageHandler() const { return storageHandler; }
std::shared_ptr<ArtifactFactory> ArtifactHandler::getFactory() const { return factory; }
std::shared_ptr<gdb::Graph> ArtifactHandler::getGraph() const { return graph; }

bool ArtifactHandler::isFileLoadedImpl() const { return false; }
void ArtifactHandler::loadFileImpl() const {}
// Unknown changes count as unsaved, so that a handler that can load files must say otherwise.
bool ArtifactHandler::hasUnsavedChangesImpl() const { return true; }
void ArtifactHandler::saveImpl() const {}
void ArtifactHandler::closeFileImpl() const {}
void ArtifactHandler::analyzeImpl() {}
void ArtifactHandler::openFileImpl() const {}
void ArtifactHandler::openElementImpl() const {}

// Gives one empty string per slot: three slots yield three results, so positions still match the
// input.
std::vector<std::u16string> ArtifactHandler::resolveElementAddressesImpl(const std::vector<Slot>& slots) const {
    return std::vector<std::u16string>(slots.size());
}

std::vector<std::u16string> ArtifactHandler::redirectElementAddressesImpl(
    const std::vector<std::u16string>& addresses) const {
    return std::vector<std::u16string>(addresses.size());
}

}  // namespace alm
