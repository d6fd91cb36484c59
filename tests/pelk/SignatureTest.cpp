/*
 * Builds call signatures through a static function that fills an object owned by the caller, then
 * checks the output type, the order of the call types and the inputs that are refused.
 */
#include <gtest/gtest.h>

#include "pelk/Method.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/Strings.hpp"

namespace {

using pelk::factory::Signature;
using pelk::factory::impl::Invoker;

TEST(Signature, StringDataTypesNeedInitialisingFirst) {
    Signature signature;
    // The string type name is unknown until initStringDataTypes has run, so this refusal must be
    // checked before that call.
    EXPECT_THROW(Invoker::createSignature("", "void", "a.B", {"PelkFactoryString vector"}, signature),
                 pelk::ScriptError);
    pelk::factory::detail::initStringDataTypes();
    Invoker::createSignature("", "PelkFactoryString vector", "a.B", {"char", "PelkFactoryString scalar"}, signature);
    EXPECT_EQ(signature.outputType, "PelkFactoryString vector");
    // The self type leads the call types, ahead of the arguments in their given order.
    EXPECT_EQ(signature.callTypes(), (std::vector<std::string>{"a.B", "char", "PelkFactoryString scalar"}));
}

TEST(Signature, SelfTypeIsOptionalAndVoidIsOnlyAnOutput) {
    Signature signature;
    // A null self type means there is none.
    Invoker::createSignature("", "void", nullptr, {"a.B", "any"}, signature);
    EXPECT_FALSE(signature.hasSelfType);
    EXPECT_EQ(signature.callTypes(), (std::vector<std::string>{"a.B", "any"}));
    EXPECT_THROW(Invoker::createSignature("", "char", nullptr, {"void"}, signature), pelk::ScriptError);
    EXPECT_THROW(Invoker::createSignature("", "", nullptr, {}, signature), pelk::ScriptError);
    EXPECT_THROW(Invoker::createSignature("", "char", "", {}, signature), pelk::ScriptError);
}

}  // namespace
