#pragma once
// A handler service written in C++ and registered at run time, for registry tests.
#include <memory>

#include "bundles/handler_service/PlainHandlerService.hpp"
#include "framework/HandlerServiceMetaData.hpp"

namespace testsupport {

class NativeService : public PlainHandlerService {
public:
    explicit NativeService(const alm::HandlerServiceMetaData& metaData) { setMetaData(metaData); }

    static std::shared_ptr<NativeService> make(const std::string& id, const std::vector<std::string>& fileTypes,
                                               const std::vector<std::string>& extensions = {},
                                               const std::vector<std::string>& taskTypes = {}) {
        return std::make_shared<NativeService>(
            alm::HandlerServiceMetaData(id, fileTypes, {}, extensions, taskTypes, false));
    }
};

}  // namespace testsupport
