/*
 * Ties an object's registration to its lifetime: destroying its Wrappable part withdraws it from
 * the binding registry.
 */
#include "pelk/StdShareable.hpp"

#include "pelk/BindingRegistry.hpp"

namespace pelk::factory::full {

Wrappable::~Wrappable() { pelk::factory::basic::BindingRegistry::retract(this); }

StdShareable::~StdShareable() = default;

}  // namespace pelk::factory::full
