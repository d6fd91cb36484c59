/*
 * Gives ComponentContext its destructor out of line, in one place.
 */
#include "cppmicroservices/servicecomponent/ComponentContext.hpp"

namespace cppmicroservices::service::component {

ComponentContext::~ComponentContext() noexcept = default;

}  // namespace cppmicroservices::service::component
