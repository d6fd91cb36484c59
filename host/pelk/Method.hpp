#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace pelk::factory {

/// @brief A method's attribute word: the bits of namespace attributes.
using MethodAttributes = std::uint32_t;

/// @brief The bits of a method's attribute word.
namespace attributes {
inline constexpr MethodAttributes kNotLocked = 0x1;      ///< isLocked answers false
inline constexpr MethodAttributes kHidden = 0x2;         ///< isVisible answers false
inline constexpr MethodAttributes kSealed = 0x4;         ///< isSealed
inline constexpr MethodAttributes kStatic = 0x8;         ///< isStatic: called on the class, without an object
inline constexpr MethodAttributes kAbstract = 0x10;      ///< isAbstract
inline constexpr MethodAttributes kDestructible = 0x20;  ///< isDestructible
inline constexpr MethodAttributes kAccess5 = 0x40;       ///< access code 5
inline constexpr MethodAttributes kAccess1 = 0x80;       ///< access code 1
inline constexpr MethodAttributes kAccess2 = 0x100;      ///< access code 2
inline constexpr MethodAttributes kOverridesAllSignatures = 0x200;  ///< doesMethodOverrideAllSignatures
inline constexpr MethodAttributes kObjectFirst = 0x1000;  ///< the target is a free function taking the object first
}  // namespace attributes

/// @brief The access code of a word: 1 for the first bit, else 2 for the second, else 5 for the third,
/// else 0.
inline int accessCode(std::uint32_t word, std::uint32_t bit1, std::uint32_t bit2, std::uint32_t bit5) {
    return (word & bit1) ? 1 : (word & bit2) ? 2 : (word & bit5) ? 5 : 0;
}

/// @brief One value of a call or property access: a host array (qvArray*), or for the type "logical
/// scalar" the value itself as a word (any non-zero word is true).
using Word = std::uintptr_t;
/// @brief The word that carries an array.
inline Word toWord(qvArray* array) { return reinterpret_cast<Word>(array); }
/// @brief The array a word carries.
// NOLINTNEXTLINE(performance-no-int-to-ptr): the word was made from the pointer
inline qvArray* toArray(Word word) { return reinterpret_cast<qvArray*>(word); }

/// @brief A signature: output type, self type (none for constructors, static methods and targets
/// that take the object first) and input types, each a type string.
struct Signature {
    /// @brief The text before the types, as given.
    std::string prefix;
    /// @brief The output type; "void" for none.
    std::string outputType;
    /// @brief Whether selfType is used.
    bool hasSelfType = false;
    /// @brief The type of the object the method is called on.
    std::string selfType;
    /// @brief The types of the inputs after the self, in order.
    std::vector<std::string> inputTypes;

    /// @brief The types of every input of a call, the self type first where there is one.
    std::vector<std::string> callTypes() const;
};

class PelkMethod;

/// @brief Carries a call: the method (whose target the invoker reads), the client, the output count
/// (read and written), the output slots, the input count and the inputs.
using InvokeFunction = void (*)(const PelkMethod& method, void* client, int& outputCount, Word* outputs, int inputCount,
                                const qvArray* const* inputs);

/// @brief A method object of the class-binding kit: a name, an attribute word, a description, a
/// signature, the invoker that carries a script call to native code, and the target the invoker
/// calls.
///
/// The kit's method objects live in zero-filled memory from calloc and are freed with utFree.
class HOST_EXPORT PelkMethod {
public:
    /// @brief A method without signature, invoker or target; a null name or description is taken as
    /// empty.
    PelkMethod(const char* name, MethodAttributes attributes, const char* description);
    /// @brief Releases the target and the texts; the memory goes back with utFree.
    virtual ~PelkMethod();
    PelkMethod(const PelkMethod&) = delete;
    PelkMethod& operator=(const PelkMethod&) = delete;

    /// @brief Method objects are made in calloc memory with placement new, never with new.
    static void* operator new(std::size_t) = delete;
    /// @brief Frees the memory with utFree.
    static void operator delete(void* memory) noexcept;

    /// @brief Whether the method is its class's constructor.
    virtual bool isConstructor() const = 0;

    /// @brief The method's name; overloads share it.
    const std::string& getName() const { return fName; }
    /// @brief The description shown to users.
    const std::string& getDescription() const { return fDescription; }
    /// @brief The attribute word as given.
    MethodAttributes getAttributes() const { return fAttributes; }

    /// @brief Whether kNotLocked is unset.
    bool isLocked() const { return !(fAttributes & attributes::kNotLocked); }
    /// @brief Whether kHidden is unset.
    bool isVisible() const { return !(fAttributes & attributes::kHidden); }
    /// @brief kSealed.
    bool isSealed() const { return fAttributes & attributes::kSealed; }
    /// @brief kStatic.
    bool isStatic() const { return fAttributes & attributes::kStatic; }
    /// @brief kAbstract.
    bool isAbstract() const { return fAttributes & attributes::kAbstract; }
    /// @brief kDestructible.
    bool isDestructible() const { return fAttributes & attributes::kDestructible; }
    /// @brief The access code of the word: 1, 2, 5, or 0 when none of the access bits is set.
    int getMemberAccess() const {
        return accessCode(fAttributes, attributes::kAccess1, attributes::kAccess2, attributes::kAccess5);
    }
    /// @brief kOverridesAllSignatures.
    bool doesMethodOverrideAllSignatures() const { return fAttributes & attributes::kOverridesAllSignatures; }

    /// @brief Replaces the signature.
    void setSignature(Signature signature) { fSignature = std::move(signature); }
    /// @brief The signature; empty until set.
    const Signature& getSignature() const { return fSignature; }
    /// @brief Replaces the native target the invoker calls.
    void setTarget(std::any target) { fTarget = std::move(target); }
    /// @brief The native target; empty until set.
    const std::any& getTarget() const { return fTarget; }
    /// @brief Replaces the invoker.
    void setInvoker(InvokeFunction invoker) { fInvoker = invoker; }
    /// @brief The invoker; null until set.
    InvokeFunction getInvoker() const { return fInvoker; }
    /// @brief Says whether the target is a free function taking the object first.
    void setTakesObjectFirst(bool flag) { fTakesObjectFirst = flag; }
    /// @brief Whether the target takes the object first; false until set.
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

/// @brief The method object of a class's constructor.
class HOST_EXPORT PelkConstructor : public PelkMethod {
public:
    using PelkMethod::PelkMethod;
    /// @brief As ~PelkMethod.
    ~PelkConstructor() override;
    /// @brief True.
    bool isConstructor() const override { return true; }
};

/// @brief The method object of an ordinary or static method.
class HOST_EXPORT MethodImpl : public PelkMethod {
public:
    using PelkMethod::PelkMethod;
    /// @brief As ~PelkMethod.
    ~MethodImpl() override;
    /// @brief False.
    bool isConstructor() const override { return false; }
};

/// @brief The making of signatures.
class HOST_EXPORT Invoker {
public:
    /// @brief Builds a signature into the last argument; a null self type means none, a null prefix
    /// or output type is taken as empty.
    /// @throws ScriptError "pelk:badSignature" for an empty type, an input (or self) of type "void",
    ///         or a string data type before detail::initStringDataTypes; the signature is then
    ///         unchanged.
    static void createSignature(const char* prefix, const char* outputType, const char* selfType,
                                const std::vector<std::string>& inputTypes, Signature& signature);
};

}  // namespace pelk::factory::impl
