/*
 * Collects the definition of one script class as it is filled in, keeping superclasses, methods
 * and properties in the order added. The getters build lists of borrowed pointers, which stay
 * valid as long as the class object lives.
 */
#include "pelk/COSClass.hpp"

#include "pelk/Method.hpp"
#include "pelk/Property.hpp"

namespace pelk {

COSClass::COSClass(std::string name) : fName(std::move(name)) {}

// Defined here, where the method and property types are complete, as the owning pointers need that
// to delete them.
COSClass::~COSClass() = default;

void COSClass::addSuperclass(InternedName name, int /*access*/, int /*flags*/, int /*order*/) {
    fSuperclasses.push_back(name);
}

void COSClass::addMethod(pelk::factory::PelkMethod* method) {
    // Owned before the list grows, so the method is freed if push_back throws; a null pointer is
    // ignored.
    std::unique_ptr<pelk::factory::PelkMethod> owned(method);
    if (owned) fMethods.push_back(std::move(owned));
}

void COSClass::addProperty(pelk::factory::impl::PropertyImplBase* property) {
    std::unique_ptr<pelk::factory::impl::PropertyImplBase> owned(property);
    if (owned) fProperties.push_back(std::move(owned));
}

std::vector<const pelk::factory::PelkMethod*> COSClass::getMethods() const {
    std::vector<const pelk::factory::PelkMethod*> out;
    for (const auto& m : fMethods) out.push_back(m.get());
    return out;
}

std::vector<const pelk::factory::impl::PropertyImplBase*> COSClass::getProperties() const {
    std::vector<const pelk::factory::impl::PropertyImplBase*> out;
    for (const auto& p : fProperties) out.push_back(p.get());
    return out;
}

const pelk::factory::impl::PropertyImplBase* COSClass::findProperty(const std::string& name) const {
    for (const auto& p : fProperties)
        if (p->getName() == name) return p.get();
    return nullptr;
}

}  // namespace pelk
