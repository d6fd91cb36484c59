// User code often defines these macros; the logger's header must compile beside them.
#define DEBUG 1
// The logger's header is read while DEBUG and ERROR both stand for 1, so a name in it spelled
// exactly like either would turn into a number and stop the compile. The defines must therefore
// stay above that include. They are undefined straight after it, so the headers below are read
// without them.
#define ERROR 1
#include "alm_utils/Logger.hpp"
#undef DEBUG
#undef ERROR

#include <gtest/gtest.h>

#include "alm_utils/Extension.hpp"
#include "alm_utils/UserMessage.hpp"
#include "support/LogCapture.hpp"
#include "support/StderrCapture.hpp"

namespace {

TEST(Logger, EntryCarriesEverythingAndFillsPlaceholders) {
    testsupport::LogCapture capture;
    alm::utils::Logger logger("Sample", false);
    // The three arguments have different types. The entry keeps each as a typed value: the u"text"
    // literal as a std::u16string and the unsigned 3 widened to std::uint64_t. The format stays
    // unfilled in the entry, and message() puts the arguments in.
    logger.log(alm::utils::kFatal, "void f()", 35, "Error {0}, {1} of {2}", std::string("id"), u"text", 3u);
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    const auto& e = entries[0];
    EXPECT_EQ(e.logger, "Sample");
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.function, "void f()");
    EXPECT_EQ(e.line, 35);
    EXPECT_EQ(e.format, "Error {0}, {1} of {2}");
    ASSERT_EQ(e.args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(e.args[0]), "id");
    EXPECT_EQ(std::get<std::u16string>(e.args[1]), u"text");
    EXPECT_EQ(std::get<std::uint64_t>(e.args[2]), 3u);
    EXPECT_EQ(e.message(), "Error id, text of 3");
}

// Captures nest: while the inner one lives it alone receives entries, and its end gives the outer
// one its place back. The count of 1 in the outer capture shows that "inner" never reached it.
TEST(Logger, CaptureEndsWithItsScope) {
    alm::utils::Logger logger("Sample", false);
    {
        testsupport::LogCapture outer;
        {
            testsupport::LogCapture inner;
            logger.log(alm::utils::kDebug, "", 0, "inner");
            EXPECT_EQ(inner.entries().size(), 1u);
        }
        logger.log(alm::utils::kDebug, "", 0, "outer");
        ASSERT_EQ(outer.entries().size(), 1u);
        EXPECT_EQ(outer.entries()[0].format, "outer");
    }
}

TEST(Logger, LineTextEscapesControlsAndMalformedUtf8AndKeepsTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"Bundle /opt/a b/x-1.so (f:2)", "Bundle /opt/a b/x-1.so (f:2)"},
        {"gr\xc3\xbc\xc3\x9f e \xe2\x82\xac \xf0\x9d\x84\x9e nbsp\xc2\xa0",
         "gr\xc3\xbc\xc3\x9f e \xe2\x82\xac \xf0\x9d\x84\x9e nbsp\xc2\xa0"},
        {"back\\slash \\n", "back\\slash \\n"},
        {"a\nb\rc\td", "a\\nb\\rc\td"},
        {"(|\t\t\t\t(ALMHandlerService.FileTypes=txt))", "(|\t\t\t\t(ALMHandlerService.FileTypes=txt))"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"next line \xc2\x85 csi \xc2\x9b", "next line \\u0085 csi \\u009b"},
        {"latin1 \xff\xe9.so", "latin1 \\xff\\xe9.so"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"cut \xe2\x82x", "cut \\xe2\\x82x"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"too high \xf4\x90\x80\x80", "too high \\xf4\\x90\\x80\\x80"},
        {"lone continuation \x80", "lone continuation \\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(alm::utils::escapeForLogLine(c.in), c.out) << c.out;
}

// The default sink writes one line an entry, from WARN up, however the texts it fills in look.
TEST(Logger, DefaultSinkWritesOneEscapedLineAnEntry) {
    alm::utils::Logger logger("Sample", false);
    // A null sink selects the default one, and the call returns the sink that was set before. It
    // is put back at the end, which a failed EXPECT does not prevent because it lets the test run
    // on.
    const auto previous = alm::utils::setLogSink(nullptr);
    testsupport::StderrCapture capture;
    logger.log(alm::utils::kInfo, "f()", 1, "not shown");
    logger.log(alm::utils::kWarn, "f()", 2, "plain {0}", std::string("text"));
    // Unescaped, the line break in the argument would start a second line that reads like an entry
    // of its own.
    logger.log(alm::utils::kError, "f()", 3, "Bundle {0} was not installed", std::string("a\n[FATAL] forged\xff.so"));
    logger.log(alm::utils::kFatal, "f()", 4, "{0}", u"tab\there");
    EXPECT_EQ(capture.text(),
              "[WARN] Sample: plain text (f():2)\n"
              "[ERROR] Sample: Bundle a\\n[FATAL] forged\\xff.so was not installed (f():3)\n"
              "[FATAL] Sample: tab\there (f():4)\n");
    alm::utils::setLogSink(previous);
}

// One leading dot is dropped and letters are lower-cased. So "..x" keeps its second dot and the
// inner dot of "tar.gz" stays.
TEST(Extension, GenericFormOfValidExtensionsIsValid) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"txt", "txt"}, Case{"TXT", "txt"}, Case{".Md", "md"}, Case{"C", "c"}, Case{"", ""},
                          Case{"..x", ".x"}, Case{"tar.gz", "tar.gz"}}) {
        EXPECT_EQ(alm::utils::makeGenericExtension(c.in), c.out) << c.in;
    }
}

TEST(UserMessageProvider, PassesMessagesToReceiversInConnectionOrderUntilDisconnected) {
    alm::UserMessageProvider provider;
    std::vector<std::string> seen;
    // The first connection is kept so that it can be ended later. The second one's result is
    // dropped, yet its receiver still gets both messages: letting go of the result does not
    // disconnect.
    auto first = provider.connectUserMessage([&](const alm::UserMessage& m) { seen.push_back("1:" + m.getType()); });
    provider.connectUserMessage([&](const alm::UserMessage& m) { seen.push_back("2:" + m.getMessage().getKey()); });
    const resource_core::BaseMsgID id("cat", "Key");
    provider.notifyUser(alm::UserMessage::fromStringType("info", id, 0));
    first.disconnect();
    provider.notifyUser(alm::UserMessage::fromStringType("warning", id, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"1:info", "2:Key", "2:Key"}));
}

}  // namespace
