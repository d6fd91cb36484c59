#pragma once
// The script side of the binding tests: the library loaded through the script host as the host
// loads it, the model's element classes known to the host, and helpers to make and read values.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Exception.hpp"
#include "model/ElementImpl.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/COSInterface.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/References.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/ScriptHost.hpp"
#include "qv/Matrix.hpp"
#include "qv/Text.hpp"

namespace testsupport {

// Loads the module once per process.
inline void loadBrimvale() {
    static const bool loaded = [] {
        pelk::script::loadModule(ZQ_LIBRARY_PATH, "brimvale");
        return true;
    }();
    (void)loaded;
}

class ScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadBrimvale(); }
};

// What a script sees of a failed call: the host error's identifier and text, or the message's key
// and text; "none" when the call succeeds.
inline std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const pelk::ScriptError& e) {
        return e.identifier() + ": " + e.what();
    } catch (const foundation::core::except::IMsgIDException& e) {
        return e.GetID() + ": " + e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "none";
}

inline qvArrayPtr text(const std::string& utf8) { return qvArrayPtr(qvCreateString_UTF8(utf8.c_str())); }

// A 1-by-n cell of char arrays.
inline qvArrayPtr cell(std::initializer_list<std::string> entries) {
    qvArrayPtr c(qvCreateCellMatrix(1, entries.size()));
    std::size_t i = 0;
    for (const auto& entry : entries) qvSetCell(c.get(), i++, qvCreateString_UTF8(entry.c_str()));
    return c;
}

inline std::string textOf(const qvArray* value) { return matrix::get_string(value); }

// The texts of a cell column, checking that it is one.
inline std::vector<std::string> columnOf(const qvArray* value) {
    EXPECT_TRUE(qvIsCell(value));
    EXPECT_EQ(qvGetN(value), 1u);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) out.push_back(textOf(qvGetCell(value, i)));
    return out;
}

inline bool logicalOf(const qvArray* value) {
    EXPECT_TRUE(qvIsLogical(value));
    return qvGetNumber(value, 0) != 0;
}

// The native object behind a script value, as the host finds it under a class name.
inline pelk::factory::full::StdShareable* nativeOf(const qvArray* value, const char* className) {
    auto element = pelk::omGetArrayElement(value, 0);
    return element ? element->getSharedObject(pelk::internal::makeInterned(className)) : nullptr;
}

inline void* elementOf(const qvArray* value, const char* className) {
    auto element = pelk::omGetArrayElement(value, 0);
    return element ? element->getElement(pelk::internal::makeInterned(className)) : nullptr;
}

// A shared object handed to the script as the library hands it (announced, the host's reference taken).
inline qvArrayPtr handToScript(const std::shared_ptr<pelk::factory::full::StdShareable>& object) {
    qvArrayPtr value(pelk::factory::basic::BindingRegistry::announce(
        object.get(), pelk::internal::makeInterned(object->getFullyQualifiedPelkTypeName())));
    pelk::factory::full::acquireReference(object);
    return value;
}

// An element handed to the script as the library hands it (announced, the host's reference taken
// when the host first sees it).
template <class H>
qvArrayPtr elementToScript(const H& handle) {
    bool isNew = false;
    qvArrayPtr value(pelk::factory::basic::BindingRegistry::announce(
        static_cast<void*>(handle.get()), pelk::internal::makeInterned(H::metaClass().getName()), isNew));
    if (isNew && handle) handle->addRef();
    return value;
}

// An object made by a class's constructor called with an output count of 0, which the constructor
// raises to 1; the object must be bound to nothing.
inline qvArrayPtr unboundObject(const char* className) {
    pelk::script::Result made = pelk::script::construct(className, 0);
    EXPECT_EQ(made.outputCount, 1);
    EXPECT_EQ(nativeOf(made.outputs.at(0).get(), className), nullptr);
    return std::move(made.outputs.at(0));
}

// The first output of a call.
inline qvArrayPtr outputOf(pelk::script::Result result) { return std::move(result.outputs.at(0)); }

}  // namespace testsupport
