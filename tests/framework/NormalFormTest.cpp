// The normal forms of keys, checked byte for byte against their definitions: type names as Boost's
// lower-case copy with the global locale gives them, validity as the C library's isalnum judges it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <locale>
#include <string>

#include <boost/algorithm/string/case_conv.hpp>

#include "framework/HandlerServiceMetaData.hpp"
#include "framework/Text.hpp"
#include "support/OddLocale.hpp"

namespace {

// Every byte value, twice, in texts short and long.
std::string everyByte() {
    std::string text;
    for (int round = 0; round < 2; ++round)
        for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

TEST(NormalFormTypes, LowerCasedAsBoostDoesWithTheGlobalLocaleOfTheCall) {
    const std::string texts[] = {"", "A", "Bench_Type_0", "ALMHandlerService.FileTypes", everyByte()};
    for (const auto& locale : {std::locale::classic(), testsupport::oddLocale(), std::locale("C.UTF-8")}) {
        testsupport::GlobalLocale global(locale);
        for (const auto& text : texts) EXPECT_EQ(alm::lowerCase(text), boost::algorithm::to_lower_copy(text, locale));
    }
    testsupport::GlobalLocale global(testsupport::oddLocale());
    EXPECT_EQ(alm::lowerCase("aXb"), "akb");
    std::string reused = "a longer text than the next one";
    alm::lowerCaseInto("ABC", reused);
    EXPECT_EQ(reused, "abc");
}

TEST(NormalFormValidators, EveryByteIsALetterOrDigitWhenIsalnumSaysSo) {
    for (int c = 0; c < 256; ++c) {
        const std::string text(3, static_cast<char>(c));
        const bool alnum = std::isalnum(c) != 0;
        EXPECT_EQ(alm::HandlerServiceMetaData::isValidID(text), alnum || c == '_' || c == ':') << c;
        EXPECT_EQ(alm::HandlerServiceMetaData::isValidType(text), alnum || c == '_') << c;
        EXPECT_EQ(alm::HandlerServiceMetaData::isValidExtension(text), alnum) << c;
    }
}

}  // namespace
