#pragma once
// The host's script side, for tests and the demo: it loads a module library and runs its entry,
// and lets callers do what a Korvel script does with the classes the module registered: construct
// objects, call methods by name (the overload is chosen by the number and classes of the inputs),
// call static methods on the class, and read and write properties. Objects are released by
// destroying the values that hold them. Errors reach the caller as a script would see them:
// pelk::ScriptError for the host's own, the library's exceptions unchanged.
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace pelk::script {

// Loads the library and runs its module entry VQInitialize_<module>, found by its decorated name.
HOST_EXPORT void loadModule(const std::string& libraryPath, const std::string& module);
// Runs the module exit VQTerminate_<module> of a loaded library.
HOST_EXPORT void terminateModule(const std::string& libraryPath, const std::string& module);

struct Result {
    int outputCount = 0;              // as the invoker left it
    std::vector<qvArrayPtr> outputs;  // one per output the method gave ("void" gives none)
};

// Constructs an object of a class ("alm.HandlerServiceMetaData") with the constructor's output count.
HOST_EXPORT Result construct(const std::string& className, int outputCount = 1);
// The new object itself.
HOST_EXPORT qvArrayPtr newObject(const std::string& className);

// Calls an instance method; the class is that of the first input, an object array.
HOST_EXPORT Result call(const std::string& method, const std::vector<const qvArray*>& inputs, int outputCount = 1);
HOST_EXPORT Result callStatic(const std::string& className, const std::string& method,
                              const std::vector<const qvArray*>& inputs, int outputCount = 1);

HOST_EXPORT qvArrayPtr get(const qvArray* object, const std::string& property);
// A null value stands for no value.
HOST_EXPORT void set(const qvArray* object, const std::string& property, const qvArray* value);

}  // namespace pelk::script
