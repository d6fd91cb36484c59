#pragma once
// The class-info object of the script class alm.HandlerServiceManager.
#include "foundation/Memory.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosHandlerServiceManager : public pelk::factory::StdShareableHandleClassInfo<alm::HandlerServiceManager> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosHandlerServiceManager() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerHandlerServiceManagerClass(pelk::Package& package);

}  // namespace alm::ki
