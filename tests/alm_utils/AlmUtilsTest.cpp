// User code often defines these macros; the logger's header must compile beside them.
#define DEBUG 1
#define ERROR 1
#include "alm_utils/Logger.hpp"
#undef DEBUG
#undef ERROR

#include <gtest/gtest.h>

#include "alm_utils/Extension.hpp"
#include "alm_utils/UserMessage.hpp"
#include "support/LogCapture.hpp"

namespace {

TEST(Logger, EntryCarriesEverythingAndFillsPlaceholders) {
    testsupport::LogCapture capture;
    alm::utils::Logger logger("Sample", false);
    // The arguments mix a narrow string, a UTF-16 literal and an unsigned number to cover three
    // forms of captured argument.
    logger.log(alm::utils::kFatal, "void f()", 35, "Error {0}, {1} of {2}", std::string("id"), u"text", 3u);
    const auto entries = capture.entries();
    // An assertion rather than an expectation, because entries[0] below would read out of bounds
    // if nothing was captured.
    ASSERT_EQ(entries.size(), 1u);
    const auto& e = entries[0];
    EXPECT_EQ(e.logger, "Sample");
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.function, "void f()");
    EXPECT_EQ(e.line, 35);
    // The format is kept with its placeholders; only message() fills them in.
    EXPECT_EQ(e.format, "Error {0}, {1} of {2}");
    ASSERT_EQ(e.args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(e.args[0]), "id");
    EXPECT_EQ(std::get<std::u16string>(e.args[1]), u"text");
    // The unsigned int is held as std::uint64_t; std::get throws if the variant holds another
    // type.
    EXPECT_EQ(std::get<std::uint64_t>(e.args[2]), 3u);
    EXPECT_EQ(e.message(), "Error id, text of 3");
}

// Nested captures: the inner one takes the entry while it lives, and the outer one resumes once it
// is gone.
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
        // Exactly one entry shows that "inner" did not reach the outer capture as well.
        ASSERT_EQ(outer.entries().size(), 1u);
        EXPECT_EQ(outer.entries()[0].format, "outer");
    }
}

TEST(Extension, GenericFormOfValidExtensionsIsValid) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The cases cover lower-casing, the empty extension and dots: one leading dot is dropped, so
    // "..x" becomes ".x", while the inner dot of "tar.gz" stays.
    for (const Case& c : {Case{"txt", "txt"}, Case{"TXT", "txt"}, Case{".Md", "md"}, Case{"C", "c"}, Case{"", ""},
                          Case{"..x", ".x"}, Case{"tar.gz", "tar.gz"}}) {
        EXPECT_EQ(alm::utils::makeGenericExtension(c.in), c.out) << c.in;
    }
}

TEST(UserMessageProvider, PassesMessagesToReceiversInConnectionOrderUntilDisconnected) {
    alm::UserMessageProvider provider;
    std::vector<std::string> seen;
    auto first = provider.connectUserMessage([&](const alm::UserMessage& m) { seen.push_back("1:" + m.getType()); });
    // The returned connection is discarded, yet this receiver must still get both messages:
    // dropping the handle does not disconnect it.
    provider.connectUserMessage([&](const alm::UserMessage& m) { seen.push_back("2:" + m.getMessage().getKey()); });
    const resource_core::BaseMsgID id("cat", "Key");
    provider.notifyUser(alm::UserMessage::fromStringType("info", id, 0));
    // Disconnects between the two notifications, so the warning may reach the second receiver
    // only.
    first.disconnect();
    provider.notifyUser(alm::UserMessage::fromStringType("warning", id, 0));
    // The prefixes tell the receivers apart: "1:info" before "2:Key" proves the order for the
    // first message, and the lone "2:Key" after them comes from the second.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:info", "2:Key", "2:Key"}));
}

}  // namespace
