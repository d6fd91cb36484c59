// The dependency's one function, which the bundle's service calls.
#include "bundles/missing_dependency/MissingDependencyService.hpp"

int absentDependencyAnswer() { return 42; }
