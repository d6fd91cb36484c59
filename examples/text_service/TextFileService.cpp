/*
 * Supplies the text service's factory and handler and, on activation, the message text for its
 * analysis. The create hooks keep nothing: each call makes a new object.
 */
#include "text_service/TextFileService.hpp"

#include "foundation/MessageCatalog.hpp"
#include "text_service/TextFileFactory.hpp"
#include "text_service/TextFileHandler.hpp"

const char* const TextFileService::kCatalog = "examples:text_service";

// The placeholders are positional: the arguments notes.txt, 3 and 12 give "notes.txt has 3 lines
// and 12 words.", so senders must keep the order name, lines, words.
void TextFileService::activateImpl(const ComponentContextPtr&) {
    // The texts belong to the host's catalogs, so a message shows readably wherever it is formatted.
    foundation::catalog::addText(kCatalog, "Analyzed", "{0} has {1} lines and {2} words.");
}

std::shared_ptr<alm::ArtifactFactory> TextFileService::createArtifactFactoryImpl(
    const alm::HandlerServiceMetaData& metaData, const alm::ArtifactStorage& storage,
    std::shared_ptr<alm::gdb::Graph> graph) {
    return std::make_shared<examples::TextFileFactory>(metaData, storage, std::move(graph));
}

std::shared_ptr<alm::ArtifactHandler> TextFileService::createArtifactHandlerImpl(
    const alm::HandlerServiceMetaData& metaData, const alm::Artifact& artifact,
    std::shared_ptr<alm::gdb::Graph> graph) {
    return std::make_shared<examples::TextFileHandler>(metaData, artifact, std::move(graph));
}
