#pragma once
// The class-info object of the script class alm.HandlerServiceMetaData.
#include "foundation/Memory.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosHandlerServiceMetaData : public pelk::factory::StdShareableHandleClassInfo<alm::HandlerServiceMetaData> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosHandlerServiceMetaData() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerHandlerServiceMetaDataClass(pelk::Package& package);

}  // namespace alm::ki
