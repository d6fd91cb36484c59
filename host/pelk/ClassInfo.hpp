#pragma once
// Class-info objects: what a library registers in a package for each script class. The host asks
// one for the class's name and descriptions, for the class definition (defineClass, given the
// class object to fill) and to release a script object of the class.
#include <string>

#include "foundation/Export.hpp"

namespace pelk {
class COSClass;
}
namespace pelk::factory::full {
class StdShareable;
}

namespace pelk {

class HOST_EXPORT COSClassInfo {
public:
    virtual ~COSClassInfo();
    // The class name without its package.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getDetailedDescription() const = 0;
    virtual int getAccess() const;
    virtual void defineClass(COSClass& classObject) = 0;
    // Releases one script object of the class, given the native object bound to it, or none.
    virtual void release(pelk::factory::full::StdShareable* object) = 0;

protected:
    COSClassInfo() = default;
    COSClassInfo(const COSClassInfo&) = delete;
    COSClassInfo& operator=(const COSClassInfo&) = delete;
};

}  // namespace pelk

namespace pelk::factory {

// The kit's release of a script object bound to a shared object: the host's reference is dropped
// for sharing types 0 and 2, then the binding is removed (also for no object).
HOST_EXPORT void releaseSharedObject(full::StdShareable* object) noexcept;

// The kit's class-info base: the short name and the description, copied in.
class HOST_EXPORT PelkFactoryClassInfo : public COSClassInfo {
public:
    PelkFactoryClassInfo(const std::string& name, const std::string& description);
    ~PelkFactoryClassInfo() override;
    const char* getName() const override;
    const char* getDescription() const override;
    // The kit answers the description here as well.
    const char* getDetailedDescription() const override;

private:
    std::string fName;
    std::string fDescription;
};

// The class of script objects that stand for native objects of class T.
template <class T, bool IsValueClass>
class HandleClassInfo : public PelkFactoryClassInfo {
public:
    using PelkFactoryClassInfo::PelkFactoryClassInfo;
};

// ... whose native objects are shared (StdShareable).
template <class T>
class StdShareableHandleClassInfo : public HandleClassInfo<T, false> {
public:
    using HandleClassInfo<T, false>::HandleClassInfo;
    void release(full::StdShareable* object) override { releaseSharedObject(object); }
};

}  // namespace pelk::factory
