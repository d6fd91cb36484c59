#pragma once
// The invokers that carry a script call to native code. The host calls them with the method
// object, whose target they read, the output count and slots and the inputs: for an instance
// method input 0 is the object, the arguments follow in signature order.
#include <any>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bindings/Conversions.hpp"
#include "bindings/ScriptName.hpp"
#include "bindings/ScriptTypes.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/Method.hpp"
#include "pelk/References.hpp"
#include "pelk/SelfCheck.hpp"

namespace alm::ki {

using pelk::factory::PelkMethod;
using pelk::factory::Word;

// What a target is: a member function, or a free function (taking the object first, or static).
template <class F>
struct TargetTraits;
template <class C, class R, class... A>
struct TargetTraits<R (C::*)(A...)> {
    static constexpr bool isMember = true;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct TargetTraits<R (C::*)(A...) const> : TargetTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct TargetTraits<R (*)(A...)> {
    static constexpr bool isMember = false;
    static constexpr std::size_t arity = sizeof...(A);
    using First = std::decay_t<std::tuple_element_t<0, std::tuple<A..., void>>>;
};

// The object of a call as the target takes it: a pointer, or a shared pointer from its weak self.
template <class Class, class Param>
Param objectInput(const qvArray* value) {
    if constexpr (std::is_same_v<Param, std::shared_ptr<Class>>)
        return toSharedObject<Class>(value, ScriptName<Class>::value);
    else
        return toNativeObject<Class>(value, ScriptName<Class>::value);
}

// The arguments, converted in signature order (a braced list is evaluated left to right).
template <class... In, std::size_t... I>
std::tuple<typename In::Native...> convertInputs(const qvArray* const* inputs, std::index_sequence<I...>) {
    return std::tuple<typename In::Native...>{In::in(inputs[I])...};
}

// Runs the call and stores its result in slot 0; an output raises a count of 0 to 1, "void" leaves it.
template <class Out, class Call>
void callAndStore(Call&& call, int& outputCount, Word* outputs) {
    if constexpr (std::is_same_v<Out, type::Void>) {
        call();
    } else {
        outputs[0] = Out::out(call());
        if (outputCount == 0) outputCount = 1;
    }
}

template <class Class, class F, class Out, class... In>
void invokeMethod(const PelkMethod& method, void* /*client*/, int& outputCount, Word* outputs, int /*inputCount*/,
                  const qvArray* const* inputs) {
    using Traits = TargetTraits<F>;
    const F target = std::any_cast<F>(method.getTarget());
    const auto seq = std::index_sequence_for<In...>();
    if constexpr (Traits::isMember) {
        Class* self = objectInput<Class, Class*>(inputs[0]);
        auto args = convertInputs<In...>(inputs + 1, seq);
        pelk::factory::impl::validateSelfPointer(self);
        callAndStore<Out>([&] { return std::apply([&](auto&... a) { return (self->*target)(a...); }, args); },
                          outputCount, outputs);
    } else if constexpr (Traits::arity == sizeof...(In) + 1) {
        auto self = objectInput<Class, typename Traits::First>(inputs[0]);
        auto args = convertInputs<In...>(inputs + 1, seq);
        pelk::factory::impl::validateSelfPointer(self, method);
        callAndStore<Out>([&] { return std::apply([&](auto&... a) { return target(self, a...); }, args); }, outputCount,
                          outputs);
    } else {
        auto args = convertInputs<In...>(inputs, seq);
        callAndStore<Out>([&] { return std::apply([&](auto&... a) { return target(a...); }, args); }, outputCount,
                          outputs);
    }
}

// The constructor: output slot 0 holds the object array under construction, which the object
// that the body gives is bound to (an empty pointer leaves it bound to nothing).
template <class Class>
void invokeConstructor(const PelkMethod& method, void* /*client*/, int& outputCount, Word* outputs, int /*inputCount*/,
                       const qvArray* const* /*inputs*/) {
    using Body = std::shared_ptr<Class> (*)();
    const std::shared_ptr<Class> object = std::any_cast<Body>(method.getTarget())();
    pelk::factory::full::StdShareable* native = object.get();
    const auto name = pelk::internal::makeInterned(scriptNameOf(native, ScriptName<Class>::value));
    pelk::factory::basic::BindingRegistry::announceForConstructor(native, name, pelk::factory::toArray(outputs[0]),
                                                                  true);
    if (native != nullptr && hostHoldsReference(*native)) pelk::factory::full::acquireReference(object);
    if (outputCount == 0) outputCount = 1;
}

// The constructor body of the classes whose objects come only from the registry and the services.
template <class Class>
std::shared_ptr<Class> constructEmptyHandle() {
    return nullptr;
}

}  // namespace alm::ki
