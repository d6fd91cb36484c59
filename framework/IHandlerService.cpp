/*
 * Implements the common part of a handler service: activation, its metadata and the entry points
 * for factories and handlers. Activate reads the metadata from the context, stores it, then runs
 * the service's own hook and records the outcome in a flag. The artifact entry points forward to
 * virtual hooks and add the stored metadata, while task factories are built here directly.
 */
#include "framework/IHandlerService.hpp"

#include <exception>
#include <utility>

#include "framework/TaskFactory.hpp"
#include "framework/internal/LogLines.hpp"

namespace alm {
namespace {

const char* const kActivateFunction =
    "void alm::IHandlerService::Activate(const "
    "std::shared_ptr<cppmicroservices::service::component::ComponentContext>&)";

}  // namespace

IHandlerService::IHandlerService() : logger("IHandlerService", false) {}

IHandlerService::~IHandlerService() = default;

int IHandlerService::getSharingType() const { return 0; }

const char* IHandlerService::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

void IHandlerService::Activate(const ComponentContextPtr& context) {
    // Read into a local outside the try block: a bad context or property throws to the caller
    // before any member has changed.
    HandlerServiceMetaData read(context);
    // Stored before the hook runs, so activateImpl can use it and the log lines below name the new
    // ID. It stays in place if the hook fails.
    setMetaData(std::move(read));
    try {
        activateImpl(context);
        activated = true;
    } catch (const std::exception& e) {
        logger.log(utils::kFatal, kActivateFunction, logLines::kActivationError,
                   "Error during service activation: {0}, {1}", metaData.getID(), std::string(e.what()));
        // Needed on a repeated activation: the flag may still be true from an earlier success.
        activated = false;
    } catch (...) {
        // Exceptions not derived from std::exception have no what() text, so only the ID is
        // logged.
        logger.log(utils::kFatal, kActivateFunction, logLines::kActivationUnknownError,
                   "Error during service activation: {0}", metaData.getID());
        activated = false;
    }
}

// Taken by value, so a caller can move a record in, as Activate does, or pass a copy.
void IHandlerService::setMetaData(HandlerServiceMetaData newMetaData) { metaData = std::move(newMetaData); }

bool IHandlerService::isActivated() const { return activated; }

// The reference follows the member: a later setMetaData or Activate changes what its holder sees.
const HandlerServiceMetaData& IHandlerService::getMetaData() const { return metaData; }

// Returning normally counts as success, so a service without its own hook becomes activated.
void IHandlerService::activateImpl(const ComponentContextPtr&) {}

// The defaults of virtual hooks take the graph as the overrides do, which keep it.
// NOLINTBEGIN(performance-unnecessary-value-param)
std::shared_ptr<ArtifactFactory> IHandlerService::createArtifactFactoryImpl(const HandlerServiceMetaData&,
                                                                            const ArtifactStorage&,
                                                                            std::shared_ptr<gdb::Graph>) {
    return nullptr;
}

std::shared_ptr<ArtifactHandler> IHandlerService::createArtifactHandlerImpl(const HandlerServiceMetaData&,
                                                                            const Artifact&,
                                                                            std::shared_ptr<gdb::Graph>) {
    return nullptr;
}
// NOLINTEND(performance-unnecessary-value-param)

std::shared_ptr<ArtifactFactory> IHandlerService::createArtifactFactory(const ArtifactStorage& storage,
                                                                        std::shared_ptr<gdb::Graph> graph) {
    // The hook receives a reference to this service's metadata, not a copy. The activation flag is
    // not consulted.
    return createArtifactFactoryImpl(metaData, storage, std::move(graph));
}

std::shared_ptr<ArtifactHandler> IHandlerService::createArtifactHandler(const Artifact& artifact,
                                                                        std::shared_ptr<gdb::Graph> graph) {
    return createArtifactHandlerImpl(metaData, artifact, std::move(graph));
}

std::shared_ptr<TaskFactory> IHandlerService::createTaskFactory(std::shared_ptr<gdb::Graph> graph) {
    // The explicit copy separates the factory from this service: a later setMetaData does not
    // reach factories already made.
    return std::make_shared<TaskFactory>(HandlerServiceMetaData(metaData), std::move(graph));
}

}  // namespace alm
