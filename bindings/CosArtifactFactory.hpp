#pragma once
// The class-info object of the script class alm.ArtifactFactory.
#include "foundation/Memory.hpp"
#include "framework/ArtifactFactory.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosArtifactFactory : public pelk::factory::StdShareableHandleClassInfo<alm::ArtifactFactory> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosArtifactFactory() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerArtifactFactoryClass(pelk::Package& package);

}  // namespace alm::ki
