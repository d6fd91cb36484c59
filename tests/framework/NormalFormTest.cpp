// The normal forms of keys, checked byte for byte against their definitions: type names as Boost's
// lower-case copy with the global locale gives them, validity as the C library's isalnum judges it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

#include <boost/algorithm/string/case_conv.hpp>

#include "framework/HandlerServiceMetaData.hpp"
#include "framework/internal/Text.hpp"
#include "support/ByteLocale.hpp"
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

// Each byte value alone, and at the edges of the eight-byte pieces of a longer key, judged as the
// current C locale's isalnum judges it.
void expectEveryByteAnywhereJudgedAsIsalnumJudgesIt() {
    for (int c = 0; c < 256; ++c) {
        const bool alnum = std::isalnum(c) != 0;
        std::vector<std::string> texts{std::string(3, static_cast<char>(c))};
        for (std::size_t position : {0, 6, 7, 8, 15, 16}) {
            std::string text = "Zz09azAZ9_xyQRst7";
            text[position] = static_cast<char>(c);
            texts.push_back(text);
        }
        for (const auto& text : texts) {
            EXPECT_EQ(alm::HandlerServiceMetaData::isValidID(text), alnum || c == '_' || c == ':') << c;
            EXPECT_EQ(alm::HandlerServiceMetaData::isValidType(text), alnum || c == '_') << c;
            EXPECT_EQ(alm::HandlerServiceMetaData::isValidExtension(text), alnum && text.find('_') == std::string::npos)
                << c;
        }
    }
}

TEST(NormalFormValidators, EveryByteAnywhereIsALetterOrDigitWhenIsalnumSaysSo) {
    expectEveryByteAnywhereJudgedAsIsalnumJudgesIt();
}

TEST(NormalFormValidators, ABytePastAsciiIsALetterInACLocaleWhoseIsalnumSaysSo) {
    EXPECT_FALSE(alm::HandlerServiceMetaData::isValidType("caf\xE9"));  // the classic C locale
    testsupport::ByteLocale locale;
    if (!locale.active()) GTEST_SKIP() << testsupport::ByteLocale::unavailable();
    ASSERT_NE(std::isalnum(testsupport::ByteLocale::kLower), 0);
    ASSERT_NE(std::isalnum(testsupport::ByteLocale::kUpper), 0);
    expectEveryByteAnywhereJudgedAsIsalnumJudgesIt();
    EXPECT_TRUE(alm::HandlerServiceMetaData::isValidID("caf\xE9:svc"));
    EXPECT_TRUE(alm::HandlerServiceMetaData::isValidType("caf\xE9"));
    EXPECT_TRUE(alm::HandlerServiceMetaData::isValidExtension("\xC9t\xE9"));
}

}  // namespace
