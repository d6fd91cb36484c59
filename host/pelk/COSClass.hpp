#pragma once
// The class object of one script class, as its class-info object defines it: superclasses, the
// constructor and methods (overloads share a name), and properties. It owns what is added to it.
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

class HOST_EXPORT COSClass {
public:
    // The full class name, "package.Class".
    explicit COSClass(std::string name);
    ~COSClass();
    COSClass(const COSClass&) = delete;
    COSClass& operator=(const COSClass&) = delete;

    const std::string& getName() const { return fName; }

    void addSuperclass(InternedName name, int access, int flags, int order);
    // Both take the object over, also when they fail.
    void addMethod(pelk::factory::PelkMethod* method);
    void addProperty(pelk::factory::impl::PropertyImplBase* property);

    const std::vector<InternedName>& getSuperclasses() const { return fSuperclasses; }
    // The constructor and the methods, in the order added.
    std::vector<const pelk::factory::PelkMethod*> getMethods() const;
    std::vector<const pelk::factory::impl::PropertyImplBase*> getProperties() const;
    const pelk::factory::impl::PropertyImplBase* findProperty(const std::string& name) const;

private:
    std::string fName;
    std::vector<InternedName> fSuperclasses;
    std::vector<std::unique_ptr<pelk::factory::PelkMethod>> fMethods;  // their class frees them with utFree
    std::vector<std::unique_ptr<pelk::factory::impl::PropertyImplBase>> fProperties;
};

}  // namespace pelk
