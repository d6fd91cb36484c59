#pragma once
// The class-info object of the script class alm.ArtifactHandler.
#include "foundation/Memory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosArtifactHandler : public pelk::factory::StdShareableHandleClassInfo<alm::ArtifactHandler> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosArtifactHandler() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerArtifactHandlerClass(pelk::Package& package);

}  // namespace alm::ki
