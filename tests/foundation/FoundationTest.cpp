/*
 * Checks the basic pieces that the rest builds on: exceptions that carry a message id, the catalog
 * text made from such a message, conversion between UTF-8 and UTF-16, and path joining. The
 * exception tests wrap a small sample message and follow it through construction, cloning and
 * rethrowing. The others feed literal input to one function or class and compare the exact result,
 * with most of the weight on malformed or unusual input. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/Exception.hpp"
#include "foundation/I18n.hpp"
#include "foundation/MessageCatalog.hpp"
#include "foundation/Path.hpp"

namespace {

using foundation::core::except::Exception;
using foundation::core::except::IMsgIDException;

// Uses a key that the catalog has a text for, so what() can be checked for a real sentence with
// the argument filled in.
struct Sample : resource_core::BaseMsgID {
    explicit Sample(const std::string& id) : BaseMsgID("alm:handler_services", "InvalidServiceID", {id}) {}
};

TEST(Exception, KeepsMessageIdAndReadableText) {
    Exception<Sample> e(Sample("ab"));
    EXPECT_EQ(e.GetID(), IMsgIDException::get_error_id(Sample("ab")));
    EXPECT_EQ(e.GetID(), "alm:handler_services:InvalidServiceID");
    // Finding the text at position 0 means "starts with", so the wording after the quoted id is
    // free to change.
    EXPECT_EQ(std::string(e.what()).rfind("Invalid service ID 'ab'", 0), 0u) << e.what();
    EXPECT_EQ(e.GetUnicodeMessageTxt(), fl::i18n::utf8_to_ustring(e.what()));
    EXPECT_EQ(e.GetBaseMsgIDObj().getArgs(), (std::vector<resource_core::MsgArg>{std::string("ab")}));
}

TEST(Exception, CloneAndRethrowKeepTheMessage) {
    Exception<Sample> e(Sample("xy"));
    // The clone belongs to the caller, and the unique_ptr frees it.
    std::unique_ptr<foundation::core::except::IException> copy(e.clone());
    try {
        // Called through the interface, yet it has to throw the concrete template type, or the
        // handler below would not catch it.
        copy->rethrow();
        FAIL();
    } catch (const Exception<Sample>& again) {
        EXPECT_EQ(again.GetID(), e.GetID());
        EXPECT_STREQ(again.what(), e.what());
    }
}

TEST(Exception, UnknownKeyStillReadable) {
    // With no text for the key, the result falls back to the id followed by the arguments joined
    // with a comma.
    resource_core::BaseMsgID m("some:catalog", "Key", {std::u16string(u"x"), 7L});
    EXPECT_EQ(fl::i18n::ustring_to_utf8(foundation::catalog::format(m)), "some:catalog:Key x, 7");
}

TEST(Exception, BadAllocIsStdBadAlloc) {
    try {
        throw foundation::core::except::bad_alloc();
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "Out of memory.");
    }
}

TEST(Catalog, FillsPlaceholdersAndLeavesOthers) {
    using foundation::catalog::fillPlaceholders;
    EXPECT_EQ(fillPlaceholders("{1}-{0}", {"a", "b"}), "b-a");
    // With one argument, index 2 is out of range. The other braces hold no number or never close,
    // so the text stays as it is.
    EXPECT_EQ(fillPlaceholders("{2} {x} {} {", {"a"}), "{2} {x} {} {");
    // Twenty nines exceed 64 bits, so the index must not wrap round to a valid one.
    EXPECT_EQ(fillPlaceholders("{99999999999999999999}", {"a"}), "{99999999999999999999}");
}

struct Utf8Case {
    std::string utf8;
    std::u16string utf16;
};

TEST(I18n, ConvertsBothWaysAndReplacesMalformedInput) {
    // Well-formed: ASCII, two-, three- and four-byte sequences round-trip.
    for (const Utf8Case& c : {Utf8Case{"abc", u"abc"}, Utf8Case{"\xC3\xA9", u"\u00E9"},
                              Utf8Case{"\xE2\x82\xAC", u"\u20AC"}, Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"}}) {
        EXPECT_EQ(fl::i18n::utf8_to_ustring(c.utf8), c.utf16);
        EXPECT_EQ(fl::i18n::ustring_to_utf8(c.utf16), c.utf8);
    }
    // Malformed UTF-8: each bad sequence becomes U+FFFD, never reading past the end.
    const std::u16string r = u"\uFFFD";
    EXPECT_EQ(fl::i18n::utf8_to_ustring("a\xE2\x82"), u"a" + r);      // truncated at the end
    EXPECT_EQ(fl::i18n::utf8_to_ustring("\xC0\xAF"), r + r);          // overlong lead, stray continuation
    // The three bytes would decode to U+D800, and together they give one replacement character,
    // not three.
    EXPECT_EQ(fl::i18n::utf8_to_ustring("\xED\xA0\x80x"), r + u"x");  // encoded surrogate
    EXPECT_EQ(fl::i18n::utf8_to_ustring("\xF4\x90\x80\x80"), r);      // beyond U+10FFFF
    // The bracket is not a continuation byte, so it is kept as text and not swallowed with the
    // broken sequence.
    EXPECT_EQ(fl::i18n::utf8_to_ustring("\xE2(x"), r + u"(x");        // continuation missing
    // Malformed UTF-16: unpaired surrogates.
    EXPECT_EQ(fl::i18n::ustring_to_utf8(std::u16string(1, char16_t(0xD800)) + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(fl::i18n::ustring_to_utf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(fl::i18n::to_string(u"x"), "x");
}

TEST(Path, JoinsPiecesAndGivesGenericForm) {
    fl::filesystem::upath p;
    p /= u"bin";
    p /= u"plurnix";
    p = p / u"alm_services";
    EXPECT_EQ(p.generic_string(), u"bin/plurnix/alm_services");
    EXPECT_EQ((fl::filesystem::upath(u"a\\b") / u"c").generic_string(), u"a/b/c");
    // Joining an empty piece adds no second separator.
    EXPECT_EQ((fl::filesystem::upath(u"a/") / u"").native(), u"a/");
    // An absolute right-hand side replaces what came before it.
    EXPECT_EQ((fl::filesystem::upath(u"a") / u"/root").native(), u"/root");
}

}  // namespace
