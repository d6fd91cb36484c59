#pragma once
#include <string>

#include "foundation/Export.hpp"

namespace pelk {
class COSClass;
}
namespace pelk::factory::full {
class StdShareable;
}

namespace pelk {

/// @brief Class-info objects: what a library registers in a package for each script class.
///
/// The host asks one for the class's name and descriptions, for the class definition (defineClass,
/// given the class object to fill) and to release a script object of the class.
class HOST_EXPORT COSClassInfo {
public:
    /// @brief Destroyed by the package that owns it.
    virtual ~COSClassInfo();
    /// @brief The class name without its package.
    virtual const char* getName() const = 0;
    /// @brief A one-line description of the class.
    virtual const char* getDescription() const = 0;
    /// @brief The long description of the class.
    virtual const char* getDetailedDescription() const = 0;
    /// @brief The class's access code; the base answers 0.
    virtual int getAccess() const;
    /// @brief Fills the class object with the superclasses, constructor, methods and properties;
    /// called on the class's first use, and again after a failed definition.
    virtual void defineClass(COSClass& classObject) = 0;
    /// @brief Releases one script object of the class, given the native object bound to it, or
    /// none.
    virtual void release(pelk::factory::full::StdShareable* object) = 0;

protected:
    /// @brief For the implementations.
    COSClassInfo() = default;
    COSClassInfo(const COSClassInfo&) = delete;
    COSClassInfo& operator=(const COSClassInfo&) = delete;
};

}  // namespace pelk

namespace pelk::factory {

/// @brief The kit's release of a script object bound to a shared object: the host's reference is
/// dropped for sharing types 0 and 2, then the binding is removed (also for no object).
HOST_EXPORT void releaseSharedObject(full::StdShareable* object) noexcept;

/// @brief The kit's class-info base: the short name and the description, copied in.
class HOST_EXPORT PelkFactoryClassInfo : public COSClassInfo {
public:
    /// @brief Copies the short name and the description.
    PelkFactoryClassInfo(const std::string& name, const std::string& description);
    /// @brief Releases the copies.
    ~PelkFactoryClassInfo() override;
    /// @brief The short name as given.
    const char* getName() const override;
    /// @brief The description as given.
    const char* getDescription() const override;
    /// @brief The kit answers the description here as well.
    const char* getDetailedDescription() const override;

private:
    std::string fName;
    std::string fDescription;
};

/// @brief The class of script objects that stand for native objects of class T.
template <class T, bool IsValueClass>
class HandleClassInfo : public PelkFactoryClassInfo {
public:
    using PelkFactoryClassInfo::PelkFactoryClassInfo;
};

/// @brief The class of script objects that stand for shared native objects of class T
/// (StdShareable).
template <class T>
class StdShareableHandleClassInfo : public HandleClassInfo<T, false> {
public:
    using HandleClassInfo<T, false>::HandleClassInfo;
    /// @brief The kit's release, releaseSharedObject.
    void release(full::StdShareable* object) override { releaseSharedObject(object); }
};

}  // namespace pelk::factory
