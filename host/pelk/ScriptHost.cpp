/*
 * Plays the part of a script against classes that a loaded module has registered. A call finds the
 * class object by name, picks a method by scoring its input types against the given values, and
 * runs the method's invoker with a single word slot that carries the result back. Construction
 * uses the same slot the other way round, to hand in the array that the constructor fills.
 * Property access skips the invoker and goes through the property's getter and setter objects.
 * Modules must be loaded before their classes can be found here.
 */
#include "pelk/ScriptHost.hpp"

#include <dlfcn.h>

#include <cmath>
#include <memory>

#include "pelk/COSClass.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/Method.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/Package.hpp"
#include "pelk/Property.hpp"
#include "pelk/ScriptError.hpp"

namespace pelk::script {
namespace {

using factory::PelkMethod;
using factory::Word;

// The module function's decorated name: a global function without parameters.
void runModuleFunction(const std::string& libraryPath, const std::string& function) {
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and RTLD_GLOBAL
    // offers the library's symbols to libraries loaded after it. Opening a library that is already
    // loaded gives the same instance, which is how the module exit reaches the state its entry set
    // up.
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_GLOBAL);  // kept loaded for the process
    if (library == nullptr) throw std::runtime_error("cannot load " + libraryPath + ": " + dlerror());
    // The Itanium C++ mangling: "VQInitialize_alm" has 16 characters and becomes
    // "_Z16VQInitialize_almv", where the final v stands for an empty parameter list. A function in
    // a namespace or with parameters would not be found.
    const std::string symbol = "_Z" + std::to_string(function.size()) + function + "v";
    void* entry = dlsym(library, symbol.c_str());
    if (entry == nullptr) throw std::runtime_error("no " + function + " in " + libraryPath);
    reinterpret_cast<void (*)()>(entry)();
}

// The reference stays valid when more classes are added, because the package holds each class
// object through its own pointer.
COSClass& classNamed(const std::string& className) {
    COSClass* classObject = findClass(className);
    if (classObject == nullptr) throw ScriptError("pelk:undefinedClass", "Unknown class '" + className + "'.");
    return *classObject;
}

// How well a value fits an input type: 2 exactly, 1 by conversion (which may still fail), 0 not at all.
int fit(const std::string& type, const qvArray* value) {
    // The fixed type names must be tested before the class case, which treats whatever name is
    // left as a class name.
    if (type == "any") return 1;
    if (type == "char") return qvIsChar(value) ? 2 : 0;
    if (type == "PelkFactoryString scalar") return qvIsChar(value) || qvIsString(value) ? 2 : 1;
    if (type == "PelkFactoryString vector") return qvIsCell(value) || qvIsString(value) ? 2 : 1;
    if (type == "logical scalar")
        return (qvIsLogical(value) || qvIsNumeric(value)) && qvGetNumberOfElements(value) == 1 ? 2 : 0;
    // A class: its objects fit; an empty array stands for no object; other objects are the binding's to judge.
    if (qvIsObject(value)) return type == qvGetClassName(value) ? 2 : 1;
    return value != nullptr && qvIsEmpty(value) ? 1 : 0;
}

// For instance calls the inputs include the object itself, so it counts in the size comparison and
// in the score. The two errors tell apart a name that does not exist in the wanted static or
// instance form and a name whose overloads all reject the inputs.
const PelkMethod& chooseMethod(const COSClass& classObject, const std::string& name, bool isStatic,
                               const std::vector<const qvArray*>& inputs) {
    const PelkMethod* best = nullptr;
    int bestScore = 0;
    bool named = false;
    for (const PelkMethod* method : classObject.getMethods()) {
        if (method->isConstructor() || method->getName() != name || method->isStatic() != isStatic) continue;
        named = true;
        const auto types = method->getSignature().callTypes();
        if (types.size() != inputs.size()) continue;
        // Starting at 1 lets a method without inputs beat the initial best of 0. Two inputs that
        // fit with 2 and 1 give 1 + 2 + 1 = 4, while a single 0 rules the method out and ends the
        // loop.
        int score = 1;
        for (std::size_t i = 0; i < types.size() && score > 0; ++i) {
            const int f = fit(types[i], inputs[i]);
            score = f == 0 ? 0 : score + f;
        }
        // The strict comparison keeps the earlier method on a tie, so the order of getMethods()
        // decides between equal overloads.
        if (score > bestScore) best = method, bestScore = score;
    }
    if (!named)
        throw ScriptError("pelk:undefinedMethod",
                          "Unrecognized method '" + name + "' for class '" + classObject.getName() + "'.");
    if (best == nullptr)
        throw ScriptError("pelk:noMatchingSignature",
                          "No method '" + name + "' of class '" + classObject.getName() + "' takes these inputs.");
    return *best;
}

// Runs the invoker; gives the output count it left and the word in slot 0.
int invoke(const PelkMethod& method, const std::vector<const qvArray*>& inputs, int outputCount, Word& slot) {
    if (outputCount > 1) throw ScriptError("pelk:tooManyOutputs", "Too many output arguments.");
    // There is room for one word only, hence the limit on the output count above. The slot works
    // both ways: a constructor finds its array in it, while other methods start from 0.
    Word slots[1] = {slot};
    int count = outputCount;
    method.getInvoker()(method, nullptr, count, slots, static_cast<int>(inputs.size()), inputs.data());
    slot = slots[0];
    return count;
}

Result callMethod(const PelkMethod& method, const std::vector<const qvArray*>& inputs, int outputCount) {
    Word slot = 0;
    Result result;
    result.outputCount = invoke(method, inputs, outputCount, slot);
    const std::string& type = method.getSignature().outputType;
    // Logical results must be handled first: their word is the value itself, so 0 means false and
    // still gives an output. For other types the word stands for an array, and 0 means that none
    // was given.
    if (type == "logical scalar")
        result.outputs.emplace_back(qvCreateLogicalScalar(slot != 0));
    else if (type != "void" && slot != 0)
        result.outputs.emplace_back(factory::toArray(slot));
    return result;
}

// The script object a property access works on; an empty array gives one bound to nothing.
COSInterfacePtr scriptObjectOf(const qvArray* object) {
    if (!qvIsObject(object)) throw ScriptError("pelk:notAnObject", "Properties belong to objects.");
    COSInterfacePtr element = omGetArrayElement(object, 0);
    return element ? element : std::make_shared<COSInterface>(internal::makeInterned(qvGetClassName(object)));
}

const factory::impl::PropertyImplBase& propertyOf(const qvArray* object, const std::string& name) {
    const COSClass& classObject = classNamed(qvGetClassName(object));
    const auto* property = classObject.findProperty(name);
    if (property == nullptr)
        throw ScriptError("pelk:undefinedProperty",
                          "Unrecognized property '" + name + "' for class '" + classObject.getName() + "'.");
    return *property;
}

// A logical scalar as the host's value word: zero gives 0, any other number (infinities and
// numbers beyond the word's range included) 1; no whole number is read from the value.
Word logicalWord(const qvArray* value) {
    if (!(qvIsLogical(value) || qvIsNumeric(value) || qvIsChar(value)) || qvGetNumberOfElements(value) != 1)
        throw ScriptError("pelk:mustBeLogicalScalar", "Value must be a logical scalar.");
    const double number = qvGetNumber(value, 0);
    // NaN must be caught before the comparison below, since NaN == 0 is false and it would pass as
    // 1.
    if (std::isnan(number)) throw ScriptError("pelk:mustBeLogicalScalar", "NaN cannot be converted to logical.");
    // Compares the double directly: 0.5 gives 1, where a cast to an integer first would give 0.
    return number == 0 ? 0 : 1;
}

}  // namespace

void loadModule(const std::string& libraryPath, const std::string& module) {
    runModuleFunction(libraryPath, "VQInitialize_" + module);
}

void terminateModule(const std::string& libraryPath, const std::string& module) {
    runModuleFunction(libraryPath, "VQTerminate_" + module);
}

Result construct(const std::string& className, int outputCount) {
    const COSClass& classObject = classNamed(className);
    // The first constructor in the list is used, and it is run without inputs.
    for (const PelkMethod* method : classObject.getMethods()) {
        if (!method->isConstructor()) continue;
        // The array under construction holds a placeholder until the constructor binds its object.
        qvArrayPtr array(qvCreateObjectMatrix(1, 1, className.c_str()));
        omSetArrayElement(array.get(), 0, std::make_shared<COSInterface>(internal::makeInterned(className)));
        // The word only refers to the array; ownership stays with the local pointer, so the array
        // is freed if the constructor throws.
        Word slot = factory::toWord(array.get());
        Result result;
        result.outputCount = invoke(*method, {}, outputCount, slot);
        // The constructor works on the array in place, so the array itself is the output and the
        // word left in the slot is not read.
        result.outputs.push_back(std::move(array));
        return result;
    }
    throw ScriptError("pelk:noConstructor", "Class '" + className + "' has no constructor.");
}

// Element 0 exists whenever construct returns, since it either adds the array or throws.
qvArrayPtr newObject(const std::string& className) { return std::move(construct(className).outputs.at(0)); }

Result call(const std::string& method, const std::vector<const qvArray*>& inputs, int outputCount) {
    // The emptiness test must come first, because the class is taken from inputs[0].
    if (inputs.empty() || !qvIsObject(inputs[0]))
        throw ScriptError("pelk:undefinedFunction", "Undefined function '" + method + "' for these inputs.");
    const COSClass& classObject = classNamed(qvGetClassName(inputs[0]));
    return callMethod(chooseMethod(classObject, method, false, inputs), inputs, outputCount);
}

Result callStatic(const std::string& className, const std::string& method, const std::vector<const qvArray*>& inputs,
                  int outputCount) {
    return callMethod(chooseMethod(classNamed(className), method, true, inputs), inputs, outputCount);
}

qvArrayPtr get(const qvArray* object, const std::string& property) {
    const auto& getter = *propertyOf(object, property).getGetter();
    const Word value = getter.getValue(*scriptObjectOf(object));
    // A logical getter returns the truth value itself rather than an array, so it must not reach
    // toArray below.
    if (getter.getValueClassName() == "logical") return qvArrayPtr(qvCreateLogicalScalar(value != 0));
    return qvArrayPtr(factory::toArray(value));
}

void set(const qvArray* object, const std::string& property, const qvArray* value) {
    const auto& described = propertyOf(object, property);
    // Tested before the value is converted, so a read-only property reports this error even when
    // the value is unsuitable too.
    if (described.getSetter() == nullptr)
        throw ScriptError("pelk:readOnlyProperty", "Property '" + property + "' is read-only.");
    // The setter has no value class of its own, so the getter's class decides how the word is
    // made.
    const Word word = described.getGetter()->getValueClassName() == "logical"
                          ? logicalWord(value)
                          : factory::toWord(const_cast<qvArray*>(value));  // the setter only reads it
    described.getSetter()->setValue(*scriptObjectOf(object), word);
}

}  // namespace pelk::script
