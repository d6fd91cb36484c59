#pragma once
// The description of a model class; the host's class-object system knows elements by its name.
#include <string>

#include "foundation/Export.hpp"

namespace bx::zero {

class HOST_EXPORT MetaClass {
public:
    explicit MetaClass(std::string name) : fName(std::move(name)) {}
    MetaClass(const MetaClass&) = delete;
    MetaClass& operator=(const MetaClass&) = delete;

    const std::string& getName() const { return fName; }

private:
    std::string fName;
};

}  // namespace bx::zero
