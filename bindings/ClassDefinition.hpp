#pragma once
// Builds a script class on the host's class object, member by member in the order called: the
// superclasses, the constructor, the methods (an overload is the same name again) and the
// properties. Each object passes to the class object once it is complete; an exception leaves
// what was added before with the class object.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings/CallocObject.hpp"
#include "bindings/Invokers.hpp"
#include "bindings/Properties.hpp"
#include "bindings/ScriptName.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/Method.hpp"
#include "pelk/Property.hpp"
#include "pelk/Strings.hpp"

namespace alm::ki {

template <class Class>
class ClassDefinition {
public:
    explicit ClassDefinition(pelk::COSClass& classObject) : fClass(classObject) {
        pelk::factory::detail::initStringDataTypes();
    }

    ClassDefinition& superclass(const char* name) {
        fClass.addSuperclass(pelk::internal::makeInterned(name), 0, 0, 1);
        return *this;
    }

    // The constructor, named as the class object reports, with a body that gives the native object.
    ClassDefinition& constructor(pelk::factory::MethodAttributes word, std::shared_ptr<Class> (*body)()) {
        std::unique_ptr<pelk::factory::PelkMethod> method(
            makeInCalloc<pelk::factory::impl::PelkConstructor>(fClass.getName().c_str(), word, ""));
        pelk::factory::Signature signature;
        pelk::factory::impl::Invoker::createSignature("", ScriptName<Class>::value, nullptr, {}, signature);
        method->setSignature(std::move(signature));
        method->setTarget(body);
        method->setInvoker(&invokeConstructor<Class>);
        fClass.addMethod(method.release());
        return *this;
    }

    // A method whose target is a member function of Class, a free function taking the object first
    // (the word carries kObjectFirst) or a free function without object (made static).
    template <class Out, class... In, class F>
    ClassDefinition& method(const char* name, pelk::factory::MethodAttributes word, F target) {
        namespace attr = pelk::factory::attributes;
        using Traits = TargetTraits<F>;
        std::vector<std::string> inputs{In::name()...};
        const char* selfType = nullptr;
        bool objectFirst = false;
        if constexpr (Traits::isMember) {
            word &= ~attr::kObjectFirst;
            selfType = ScriptName<Class>::value;
        } else if constexpr (Traits::arity == sizeof...(In) + 1) {
            requireWord((word & attr::kObjectFirst) != 0, name);
            inputs.insert(inputs.begin(), ScriptName<Class>::value);
            objectFirst = true;
        } else {
            static_assert(Traits::arity == sizeof...(In), "a static target takes exactly the inputs");
            requireWord((word & attr::kObjectFirst) == 0, name);
            word |= attr::kStatic;
        }
        std::unique_ptr<pelk::factory::PelkMethod> method(
            makeInCalloc<pelk::factory::impl::MethodImpl>(name, word, ""));
        pelk::factory::Signature signature;
        pelk::factory::impl::Invoker::createSignature("", Out::name().c_str(), selfType, inputs, signature);
        method->setSignature(std::move(signature));
        method->setTarget(target);
        method->setInvoker(&invokeMethod<Class, F, Out, In...>);
        method->setTakesObjectFirst(objectFirst);
        fClass.addMethod(method.release());
        return *this;
    }

    // A read-only property ...
    template <class Type, class Getter>
    ClassDefinition& property(const char* name, std::uint32_t flags, Getter getter) {
        return addProperty<Type>(name, flags, getter, nullptr);
    }

    // ... and one with a setter over a member function taking the value by const reference.
    template <class Type, class Getter>
    ClassDefinition& property(const char* name, std::uint32_t flags, Getter getter,
                              void (Class::*setter)(const typename Type::Native&)) {
        using Setter = pelk::factory::impl::ClassSetter<Class, typename Type::Native>;
        return addProperty<Type>(name, flags, getter, std::make_unique<Setter>(setter, &setPropertyValue<Class, Type>));
    }

private:
    static void requireWord(bool consistent, const char* name) {
        if (!consistent) throw std::logic_error(std::string("attribute word does not fit the target of ") + name);
    }

    template <class Type, class Getter>
    ClassDefinition& addProperty(const char* name, std::uint32_t flags, Getter getter,
                                 std::unique_ptr<pelk::factory::impl::PropertySetter> setter) {
        auto get = std::make_unique<pelk::factory::impl::AccessorGetter<Getter>>(
            getter, &getPropertyValue<Class, Type, Getter>, &visitPropertyValue<Class, Getter>, Type::valueClass());
        // The allocation comes before the releases, and the property takes both over first.
        fClass.addProperty(new pelk::factory::impl::PropertyImpl(name, "", flags, get.release(), setter.release()));
        return *this;
    }

    pelk::COSClass& fClass;
};

}  // namespace alm::ki
