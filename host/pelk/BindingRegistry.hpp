#pragma once
// The registry of native objects that Korvel has seen: each announced object is bound to the
// script value that stands for it. A destroyed object withdraws itself (retract).
#include <cstddef>

#include "foundation/Export.hpp"

namespace pelk::factory::full {
class Wrappable;
}

namespace pelk::factory::basic {

class HOST_EXPORT BindingRegistry {
public:
    // Withdraws every binding of a native object that is being destroyed.
    static void retract(const pelk::factory::full::Wrappable* object) noexcept;
    // Whether the object has a binding.
    static bool isBound(const pelk::factory::full::Wrappable* object);
    // The number of bound objects.
    static std::size_t size();

    // Records a binding (the script side of announcing an object).
    static void bind(const pelk::factory::full::Wrappable* object);
};

}  // namespace pelk::factory::basic
