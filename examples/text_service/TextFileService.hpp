#pragma once
// The sample handler service for plain-text files: its factory types files by their extension
// and its handler counts the lines and words of a file when it analyzes it. The service class is
// named as the manifest's "implementation-class" names it, which is also its service ID.
#include <memory>

#include "framework/IHandlerService.hpp"

class TextFileService : public alm::IHandlerService {
public:
    // The catalog of the messages that the service's handlers send to the user.
    static const char* const kCatalog;

protected:
    void activateImpl(const ComponentContextPtr& context) override;
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData& metaData,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override;
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData& metaData,
                                                                    const alm::Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override;
};
