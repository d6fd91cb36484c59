#pragma once
// The class-info object of the script class alm.TaskFactory.
#include "foundation/Memory.hpp"
#include "framework/TaskFactory.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

class CosTaskFactory : public pelk::factory::StdShareableHandleClassInfo<alm::TaskFactory> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    ~CosTaskFactory() override;
    static void operator delete(void* memory) noexcept { utFree(memory); }  // made in calloc memory
    void defineClass(pelk::COSClass& classObject) override;
};

void registerTaskFactoryClass(pelk::Package& package);

}  // namespace alm::ki
