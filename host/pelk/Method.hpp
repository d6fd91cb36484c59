#pragma once
// Method objects of the class-binding kit: a name, an attribute word, a description, a signature,
// the invoker that carries a script call to native code, and the target the invoker calls. The
// kit's method objects live in zero-filled memory from calloc and are freed with utFree.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace pelk::factory {

using MethodAttributes = std::uint32_t;

namespace attributes {
inline constexpr MethodAttributes kNotLocked = 0x1;
inline constexpr MethodAttributes kHidden = 0x2;
inline constexpr MethodAttributes kSealed = 0x4;
inline constexpr MethodAttributes kStatic = 0x8;
inline constexpr MethodAttributes kAbstract = 0x10;
inline constexpr MethodAttributes kDestructible = 0x20;
inline constexpr MethodAttributes kAccess5 = 0x40;
inline constexpr MethodAttributes kAccess1 = 0x80;
inline constexpr MethodAttributes kAccess2 = 0x100;
inline constexpr MethodAttributes kOverridesAllSignatures = 0x200;
inline constexpr MethodAttributes kObjectFirst = 0x1000;  // the target is a free function taking the object first
}  // namespace attributes

// The access code of a word: 1 for the first bit, else 2 for the second, else 5 for the third, else 0.
inline int accessCode(std::uint32_t word, std::uint32_t bit1, std::uint32_t bit2, std::uint32_t bit5) {
    return (word & bit1) ? 1 : (word & bit2) ? 2 : (word & bit5) ? 5 : 0;
}

// One value of a call or property access: a host array (qvArray*), or for the type "logical
// scalar" the value itself as a word (any non-zero word is true).
using Word = std::uintptr_t;
inline Word toWord(qvArray* array) { return reinterpret_cast<Word>(array); }
inline qvArray* toArray(Word word) { return reinterpret_cast<qvArray*>(word); }

// A signature: output type, self type (none for constructors, static methods and targets that
// take the object first) and input types, each a type string.
struct Signature {
    std::string prefix;
    std::string outputType;
    bool hasSelfType = false;
    std::string selfType;
    std::vector<std::string> inputTypes;

    // The types of every input of a call, the self type first where there is one.
    std::vector<std::string> callTypes() const;
};

class PelkMethod;

// Carries a call: the method (whose target the invoker reads), the client, the output count (read
// and written), the output slots, the input count and the inputs.
using InvokeFunction = void (*)(const PelkMethod& method, void* client, int& outputCount, Word* outputs, int inputCount,
                                const qvArray* const* inputs);

class HOST_EXPORT PelkMethod {
public:
    PelkMethod(const char* name, MethodAttributes attributes, const char* description);
    virtual ~PelkMethod();
    PelkMethod(const PelkMethod&) = delete;
    PelkMethod& operator=(const PelkMethod&) = delete;

    // Method objects are made in calloc memory with placement new, never with new.
    static void* operator new(std::size_t) = delete;
    static void operator delete(void* memory) noexcept;

    virtual bool isConstructor() const = 0;

    const std::string& getName() const { return fName; }
    const std::string& getDescription() const { return fDescription; }
    MethodAttributes getAttributes() const { return fAttributes; }

    bool isLocked() const { return !(fAttributes & attributes::kNotLocked); }
    bool isVisible() const { return !(fAttributes & attributes::kHidden); }
    bool isSealed() const { return fAttributes & attributes::kSealed; }
    bool isStatic() const { return fAttributes & attributes::kStatic; }
    bool isAbstract() const { return fAttributes & attributes::kAbstract; }
    bool isDestructible() const { return fAttributes & attributes::kDestructible; }
    int getMemberAccess() const {
        return accessCode(fAttributes, attributes::kAccess1, attributes::kAccess2, attributes::kAccess5);
    }
    bool doesMethodOverrideAllSignatures() const { return fAttributes & attributes::kOverridesAllSignatures; }

    void setSignature(Signature signature) { fSignature = std::move(signature); }
    const Signature& getSignature() const { return fSignature; }
    void setTarget(std::any target) { fTarget = std::move(target); }
    const std::any& getTarget() const { return fTarget; }
    void setInvoker(InvokeFunction invoker) { fInvoker = invoker; }
    InvokeFunction getInvoker() const { return fInvoker; }
    void setTakesObjectFirst(bool flag) { fTakesObjectFirst = flag; }
    bool takesObjectFirst() const { return fTakesObjectFirst; }

private:
    std::string fName;
    MethodAttributes fAttributes;
    std::string fDescription;
    Signature fSignature;
    InvokeFunction fInvoker = nullptr;
    std::any fTarget;
    bool fTakesObjectFirst = false;
};

}  // namespace pelk::factory

namespace pelk::factory::impl {

class HOST_EXPORT PelkConstructor : public PelkMethod {
public:
    using PelkMethod::PelkMethod;
    ~PelkConstructor() override;
    bool isConstructor() const override { return true; }
};

class HOST_EXPORT MethodImpl : public PelkMethod {
public:
    using PelkMethod::PelkMethod;
    ~MethodImpl() override;
    bool isConstructor() const override { return false; }
};

class HOST_EXPORT Invoker {
public:
    // Builds a signature; a null self type means none. Raises the host's error for an empty or
    // unknown type, and for the string data types before they are initialized.
    static void createSignature(const char* prefix, const char* outputType, const char* selfType,
                                const std::vector<std::string>& inputTypes, Signature& signature);
};

}  // namespace pelk::factory::impl
