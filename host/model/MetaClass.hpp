#pragma once
#include <string>

#include "foundation/Export.hpp"

namespace bx::zero {

/// @brief The description of a model class; the host's class-object system knows elements by its
/// name.
class HOST_EXPORT MetaClass {
public:
    /// @brief A class of the given name, such as "alm.Artifact".
    explicit MetaClass(std::string name) : fName(std::move(name)) {}
    MetaClass(const MetaClass&) = delete;
    MetaClass& operator=(const MetaClass&) = delete;

    /// @brief The class's name.
    const std::string& getName() const { return fName; }

private:
    std::string fName;
};

}  // namespace bx::zero
