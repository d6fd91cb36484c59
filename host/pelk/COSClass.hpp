#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "pelk/InternedName.hpp"

namespace pelk::factory {
class PelkMethod;
}
namespace pelk::factory::impl {
class PropertyImplBase;
}

namespace pelk {

/// @brief The class object of one script class, as its class-info object defines it: superclasses,
/// the constructor and methods (overloads share a name), and properties.
///
/// It owns what is added to it.
class HOST_EXPORT COSClass {
public:
    /// @brief The full class name, "package.Class".
    explicit COSClass(std::string name);
    /// @brief Destroys the methods and properties added to it.
    ~COSClass();
    COSClass(const COSClass&) = delete;
    COSClass& operator=(const COSClass&) = delete;

    /// @brief The full class name.
    const std::string& getName() const { return fName; }

    /// @brief Adds a superclass by name, in order; access, flags and order are kept for the host's
    /// interface and not used.
    void addSuperclass(InternedName name, int access, int flags, int order);
    /// @brief Adds a method or constructor and takes it over, also when the call fails; null adds
    /// nothing.
    void addMethod(pelk::factory::PelkMethod* method);
    /// @brief Adds a property and takes it over, also when the call fails; null adds nothing.
    void addProperty(pelk::factory::impl::PropertyImplBase* property);

    /// @brief The superclasses, in the order added.
    const std::vector<InternedName>& getSuperclasses() const { return fSuperclasses; }
    /// @brief The constructor and the methods, in the order added.
    std::vector<const pelk::factory::PelkMethod*> getMethods() const;
    /// @brief The properties, in the order added.
    std::vector<const pelk::factory::impl::PropertyImplBase*> getProperties() const;
    /// @brief The first property of that name, or null.
    const pelk::factory::impl::PropertyImplBase* findProperty(const std::string& name) const;

private:
    std::string fName;
    std::vector<InternedName> fSuperclasses;
    std::vector<std::unique_ptr<pelk::factory::PelkMethod>> fMethods;  // their class frees them with utFree
    std::vector<std::unique_ptr<pelk::factory::impl::PropertyImplBase>> fProperties;
};

}  // namespace pelk
