#pragma once
// The class-info object of the script class alm.HandlerService.
#include "foundation/Memory.hpp"
#include "framework/IHandlerService.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosHandlerService : public pelk::factory::StdShareableHandleClassInfo<alm::IHandlerService> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosHandlerService() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerHandlerServiceClass(pelk::Package& package);

}  // namespace alm::ki
