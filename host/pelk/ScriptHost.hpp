#pragma once
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief The host's script side, for tests and the demo.
///
/// It loads a module library and runs its entry, and lets callers do what a Korvel script does with
/// the classes the module registered: construct objects, call methods by name (the overload is
/// chosen by the number and classes of the inputs), call static methods on the class, and read and
/// write properties. Objects are released by destroying the values that hold them. Errors reach the
/// caller as a script would see them: pelk::ScriptError for the host's own, the library's
/// exceptions unchanged.
namespace pelk::script {

/// @brief Loads the library (kept loaded for the process) and runs its module entry
/// VQInitialize_<module>, found by its decorated name.
/// @throws std::runtime_error when the library cannot be loaded or has no such entry.
HOST_EXPORT void loadModule(const std::string& libraryPath, const std::string& module);
/// @brief Runs the module exit VQTerminate_<module> of a library.
/// @throws std::runtime_error as loadModule.
HOST_EXPORT void terminateModule(const std::string& libraryPath, const std::string& module);

/// @brief What a call gives back.
struct Result {
    int outputCount = 0;              ///< as the invoker left it
    std::vector<qvArrayPtr> outputs;  ///< one per output the method gave ("void" gives none)
};

/// @brief Constructs an object of a class ("alm.HandlerServiceMetaData") with the constructor's
/// output count; the one output is the new object's array.
/// @throws ScriptError "pelk:undefinedClass", "pelk:noConstructor", or "pelk:tooManyOutputs" for
///         more than one output.
HOST_EXPORT Result construct(const std::string& className, int outputCount = 1);
/// @brief The new object itself.
HOST_EXPORT qvArrayPtr newObject(const std::string& className);

/// @brief Calls an instance method; the class is that of the first input, an object array.
/// @throws ScriptError "pelk:undefinedFunction" when the first input is no object, and as
///         callStatic.
HOST_EXPORT Result call(const std::string& method, const std::vector<const qvArray*>& inputs, int outputCount = 1);
/// @brief Calls a static method of a class.
/// @throws ScriptError "pelk:undefinedClass", "pelk:undefinedMethod" (no method of the name),
///         "pelk:noMatchingSignature" (none takes these inputs) or "pelk:tooManyOutputs"; the
///         method's own errors pass unchanged.
HOST_EXPORT Result callStatic(const std::string& className, const std::string& method,
                              const std::vector<const qvArray*>& inputs, int outputCount = 1);

/// @brief Reads a property of an object array (an empty one reads through an object bound to
/// nothing).
/// @throws ScriptError "pelk:notAnObject", "pelk:undefinedClass" or "pelk:undefinedProperty"; the
///         getter's errors pass unchanged.
HOST_EXPORT qvArrayPtr get(const qvArray* object, const std::string& property);
/// @brief Writes a property; a null value stands for no value.
/// @throws ScriptError as get, "pelk:readOnlyProperty", or "pelk:mustBeLogicalScalar" for a
///         logical property given anything but one number (NaN included).
HOST_EXPORT void set(const qvArray* object, const std::string& property, const qvArray* value);

}  // namespace pelk::script
