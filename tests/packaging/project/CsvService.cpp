// A handler service for ".csv" files: its factory gives such files the service's file type and
// keeps the file artifacts the graph makes; its handler is the base class as it is.
#include "CsvService.hpp"

#include <filesystem>
#include <string>

#include "alm_utils/Extension.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"

namespace {

class CsvFactory : public alm::ArtifactFactory {
public:
    using ArtifactFactory::ArtifactFactory;

protected:
    // Left to the base class, a new file would come back as an invalid artifact.
    alm::Artifact createFileImpl(const alm::Artifact& file, const alm::AttributeMap&) override { return file; }
    std::string getFileTypeImpl(const std::u16string& address) const override {
        const auto extension = std::filesystem::path(address).extension().string();
        return getMetaData().isExtension(alm::utils::makeGenericExtension(extension)) ? "csv_file" : "";
    }
};

}  // namespace

std::shared_ptr<alm::ArtifactFactory> CsvService::createArtifactFactoryImpl(const alm::HandlerServiceMetaData& metaData,
                                                                            const alm::ArtifactStorage& storage,
                                                                            std::shared_ptr<alm::gdb::Graph> graph) {
    return std::make_shared<CsvFactory>(metaData, storage, std::move(graph));
}

std::shared_ptr<alm::ArtifactHandler> CsvService::createArtifactHandlerImpl(const alm::HandlerServiceMetaData& metaData,
                                                                            const alm::Artifact& artifact,
                                                                            std::shared_ptr<alm::gdb::Graph> graph) {
    return std::make_shared<alm::ArtifactHandler>(metaData, artifact, std::move(graph));
}
