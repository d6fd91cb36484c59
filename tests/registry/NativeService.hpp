#pragma once
// A handler service written in C++ and registered at run time, for registry tests.
#include <memory>

#include "framework/HandlerServiceMetaData.hpp"
#include "framework/IHandlerService.hpp"

namespace testsupport {

class NativeService : public alm::IHandlerService {
public:
    explicit NativeService(const alm::HandlerServiceMetaData& metaData) { setMetaData(metaData); }

    static std::shared_ptr<NativeService> make(const std::string& id, const std::vector<std::string>& fileTypes,
                                               const std::vector<std::string>& extensions = {},
                                               const std::vector<std::string>& taskTypes = {}) {
        return std::make_shared<NativeService>(alm::HandlerServiceMetaData(id, fileTypes, {}, extensions, taskTypes, false));
    }

protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData&,
                                                                    const alm::ArtifactStorage&,
                                                                    std::shared_ptr<alm::gdb::Graph>) override {
        return {};
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData&,
                                                                    const alm::Artifact&,
                                                                    std::shared_ptr<alm::gdb::Graph>) override {
        return {};
    }
};

}  // namespace testsupport
