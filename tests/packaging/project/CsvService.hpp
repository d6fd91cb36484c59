/*
 * Overrides the two protected creation hooks of the handler service interface, one returning the
 * factory and the other the handler, both as shared pointers. The graph is taken by value, so an
 * implementation can move its reference on into the object it makes.
 */
#pragma once
// A handler service for ".csv" files; the manifest names it by this class.
#include <memory>

#include "framework/IHandlerService.hpp"

class CsvService : public alm::IHandlerService {
protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData& metaData,
                                                                    const alm::ArtifactStorage& storage,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override;
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData& metaData,
                                                                    const alm::Artifact& artifact,
                                                                    std::shared_ptr<alm::gdb::Graph> graph) override;
};
