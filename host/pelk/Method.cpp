/*
 * Implements the storage rules of method objects and the checked building of their signatures.
 * createSignature passes the output, self and input types through checkType before the caller's
 * signature changes, and callTypes later lays the self and input types out in call order.
 */
#include "pelk/Method.hpp"

#include "foundation/Memory.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/Strings.hpp"

namespace pelk::factory {

std::vector<std::string> Signature::callTypes() const {
    std::vector<std::string> types;
    // With self type "A" and inputs "B" and "C" the result is "A", "B", "C"; without a self type
    // it is "B", "C".
    if (hasSelfType) types.push_back(selfType);
    types.insert(types.end(), inputTypes.begin(), inputTypes.end());
    return types;
}

PelkMethod::PelkMethod(const char* name, MethodAttributes attributes, const char* description)
    : fName(name ? name : ""), fAttributes(attributes), fDescription(description ? description : "") {}

PelkMethod::~PelkMethod() = default;

// Deleting through a PelkMethod pointer runs the virtual destructor and then comes here, which
// lets ordinary owning pointers hold objects placed in calloc memory.
void PelkMethod::operator delete(void* memory) noexcept { utFree(memory); }

}  // namespace pelk::factory

namespace pelk::factory::impl {
namespace {

bool isStringDataType(const std::string& type) {
    return type == "PelkFactoryString scalar" || type == "PelkFactoryString vector";
}

void checkType(const std::string& type, bool isOutput) {
    if (type.empty()) throw ScriptError("pelk:badSignature", "A signature type must not be empty.");
    if (type == "void" && !isOutput) throw ScriptError("pelk:badSignature", "An input cannot be of type 'void'.");
    if (isStringDataType(type) && !detail::stringDataTypesReady())
        throw ScriptError("pelk:badSignature", "The type '" + type + "' is used before the string data types exist.");
}

}  // namespace

PelkConstructor::~PelkConstructor() = default;
MethodImpl::~MethodImpl() = default;

void Invoker::createSignature(const char* prefix, const char* outputType, const char* selfType,
                              const std::vector<std::string>& inputTypes, Signature& signature) {
    // Built aside and moved out at the end, so a type that raises an error leaves the caller's
    // signature as it was.
    Signature made;
    made.prefix = prefix ? prefix : "";
    // A null output type becomes an empty text, which checkType rejects; a method without a result
    // has to say "void".
    made.outputType = outputType ? outputType : "";
    checkType(made.outputType, true);
    if (selfType != nullptr) {
        made.hasSelfType = true;
        made.selfType = selfType;
        checkType(made.selfType, false);
    }
    for (const auto& type : inputTypes) checkType(type, false);
    made.inputTypes = inputTypes;
    signature = std::move(made);
}

}  // namespace pelk::factory::impl
