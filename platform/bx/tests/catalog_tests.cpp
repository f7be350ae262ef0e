/*
 * Checks how messages are looked up and filled in, and how identifiers are split and changed. The
 * templates live in a process-wide table, so the tests that register "T:cat:key" remove it again;
 * the default text test relies on that id having no template.
 */
#include "bx/BaseMsgID.hpp"
#include "bx/MessageCatalog.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using bx::i18n::MessageCatalog;
using bx::i18n::QzLocale;
using resource_core::BaseMsgID;
using resource_core::MutableBaseMsgID;

// Holds one argument of each kind, in the order UTF-16, narrow and integer, under a catalog name
// that itself contains a colon.
BaseMsgID sample() {
    return BaseMsgID("T:cat", "key", {std::u16string(u"/A/B"), std::string("a.arxml"), 12LL});
}

TEST(MessageCatalog, UnknownIdGivesIdTextAndArguments) {
    EXPECT_EQ(MessageCatalog::get_message(sample(), QzLocale::global()), u"T:cat:key(/A/B, a.arxml, 12)");
    // Without arguments the parentheses are left out as well.
    EXPECT_EQ(MessageCatalog::get_message(BaseMsgID("T:cat", "bare"), QzLocale::global()), u"T:cat:bare");
    EXPECT_EQ(QzLocale::global().name(), "en_US");
}

// With three arguments, "{4}" is above the range and "{0}" below it, while "{12" has no closing
// brace; each must come out unchanged.
TEST(MessageCatalog, TemplateFillsPlaceholdersOnce) {
    struct Case {
        const char16_t* textTemplate;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"Reference '{1}' cannot be resolved ({2}:{3})", u"Reference '/A/B' cannot be resolved (a.arxml:12)"},
        {u"{3}{3} {1}", u"1212 /A/B"},
        {u"{4} {0} {} {x} {12", u"{4} {0} {} {x} {12"},   // placeholders without an argument stay
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        // Each pass replaces the template of the same id, so no removal is needed between cases.
        MessageCatalog::registerText("T:cat:key", c.textTemplate);
        EXPECT_EQ(MessageCatalog::get_message(sample(), QzLocale::global()), c.text);
    }
    // An argument that looks like a placeholder is not expanded again.
    MessageCatalog::registerText("T:cat:key", u"<{1}>");
    // The inserted "{1}" goes straight to the output and is not scanned again. The second argument
    // has no placeholder and is dropped without an error.
    const BaseMsgID tricky("T:cat", "key", {std::string("{1}%s"), 1LL});
    EXPECT_EQ(MessageCatalog::get_message(tricky, QzLocale::global()), u"<{1}%s>");

    EXPECT_TRUE(MessageCatalog::hasText("T:cat:key"));
    // Gives the id its default text again, so that the other tests do not depend on the running
    // order.
    MessageCatalog::removeText("T:cat:key");
    EXPECT_FALSE(MessageCatalog::hasText("T:cat:key"));
}

TEST(MessageCatalog, NegativeAndLargeNumbersInDecimal) {
    MessageCatalog::registerTexts({{"T:cat:nums", u"{1}/{2}"}});
    // The second number is the largest 64-bit signed value, so a narrower conversion on the way
    // would show.
    const BaseMsgID id("T:cat", "nums", {-5LL, 9223372036854775807LL});
    EXPECT_EQ(MessageCatalog::get_message(id, QzLocale::global()), u"-5/9223372036854775807");
}

// The sample has two colons; a split at the first one would give "QDK" as the catalog.
TEST(MutableBaseMsgID, SplitsAtTheLastColon) {
    std::string catalog, key;
    MutableBaseMsgID::splitIdentifier("QDK:autosar:xmlReaderMissingRef", catalog, key);
    EXPECT_EQ(catalog, "QDK:autosar");
    EXPECT_EQ(key, "xmlReaderMissingRef");
    try {
        MutableBaseMsgID::splitIdentifier("nocolon", catalog, key);
        // Reached only if nothing was thrown. The explicit try block is there so that the
        // exception text can be compared.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Message ID does not contain catalog name.");
    }
}

TEST(MutableBaseMsgID, MessageFromCatalogKeepsArgumentKinds) {
    MessageCatalog::registerText("T:cat:key", u"{1}|{2}|{3}");
    EXPECT_EQ(MutableBaseMsgID::getMessageFromCatalog("T:cat:key", sample().getArguments(), true), u"/A/B|a.arxml|12");
    MessageCatalog::removeText("T:cat:key");
    // The id has no colon, so splitting throws before the catalog is consulted.
    EXPECT_THROW(MutableBaseMsgID::getMessageFromCatalog("key", {}, true), std::invalid_argument);
}

// Setting slot 1 must leave slot 0 at its initial integer 0. Slot 2 is one past the end and must
// throw, since setting never adds slots.
TEST(BaseMsgID, FixedSlotsAreSetInPlace) {
    BaseMsgID id = BaseMsgID::withArgumentCount("C", "k", 2);
    ASSERT_EQ(id.getArguments().size(), 2u);
    id.setArgument(1, std::string("x"));
    EXPECT_EQ(boost::get<long long>(id.getArguments()[0]), 0);
    EXPECT_EQ(boost::get<std::string>(id.getArguments()[1]), "x");
    EXPECT_THROW(id.setArgument(2, 1LL), std::out_of_range);
}

} // namespace
