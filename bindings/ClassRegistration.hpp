#pragma once
// Registration of one class-info object in a package: made in calloc memory, then handed over
// with the constant 2. From the call on the package owns it, also when the call throws.
#include "bindings/CallocObject.hpp"
#include "pelk/Package.hpp"

namespace alm::ki {

template <class Info>
void registerClassInfo(pelk::Package& package, const char* shortName, const char* description) {
    package.addClass(makeInCalloc<Info>(shortName, description), 2);
}

}  // namespace alm::ki
