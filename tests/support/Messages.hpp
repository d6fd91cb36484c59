#pragma once
// Assertions on the host's message exceptions: catalog, key and typed arguments.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Exception.hpp"

namespace testsupport {

// Runs the call and gives the message it raised; fails the test when it raises none.
inline resource_core::BaseMsgID messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        return e.GetBaseMsgIDObj();
    }
    ADD_FAILURE() << "no message exception was raised";
    return {};
}

inline ::testing::AssertionResult isMessage(const resource_core::BaseMsgID& m, const std::string& catalog,
                                            const std::string& key,
                                            const std::vector<resource_core::MsgArg>& args = {}) {
    if (m.getCatalog() != catalog || m.getKey() != key)
        return ::testing::AssertionFailure() << "got " << m.getCatalog() << ":" << m.getKey();
    if (m.getArgs() != args) return ::testing::AssertionFailure() << "arguments differ for " << key;
    return ::testing::AssertionSuccess();
}

// EXPECT_MESSAGE(call, "catalog", "Key", {args...})
#define EXPECT_MESSAGE(call, catalog, key, ...) \
    EXPECT_TRUE(::testsupport::isMessage(::testsupport::messageOf([&] { call; }), catalog, key, ##__VA_ARGS__))

}  // namespace testsupport
