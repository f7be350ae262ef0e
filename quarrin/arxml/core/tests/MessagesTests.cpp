/*
 * Checks the path of a user message from a builder call to the record that arrives at the message
 * stream. A builder packs its key and arguments into a BaseMsgID; pushMsg turns that into a record
 * with classifier, catalog, text, file and line, and the catalog supplies the text. The tests
 * install a collecting stream for the duration of a push and then inspect what it gathered. Two
 * table tests compare the builders with the text table, so a new or changed key needs its builder,
 * its table row and the expectations here to agree.
 */
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/core/MessageTexts.hpp"
#include "quarrin/arxml/Utils.hpp"

#include "Krel/UserMessage.hpp"
#include "bx/MessageCatalog.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>

namespace {

using mmArplatform::Utils;
using resource_core::BaseMsgID;
namespace qa = qdk::autosar;

using Arg = BaseMsgID::Argument;
// The sample arguments have distinct values and cover the three argument kinds, UTF-16 text,
// narrow text and number, so a swapped or wrongly typed slot shows up in the comparisons.
const std::u16string A = u"/P/A";
const std::u16string B = u"/P/B";
const std::u16string C = u"/P/C";
const std::string F = "in.arxml";
const long long L = 42;

// The collected messages are returned by value, because both the stream and the scope that
// installs it end with this function. The scope is declared last, so it is destroyed first.
std::vector<Krel::UserMessage> push(Krel::UserMessage::Type type, const BaseMsgID& id) {
    Krel::testing::CollectingMessageStream stream;
    Krel::testing::ScopedMessageStream scope(&stream);
    Utils::pushMsg(type, id);
    return stream.messages;
}

TEST(Messages, PushFillsTheRecordFromTheId) {
    // Only the first two of the four arguments show up in the text. The file name and the number
    // go into the record's own fields.
    const auto messages = push(Krel::UserMessage::Warning, qa::xmlReaderMissingRef(A, "PORT-PROTOTYPE", F, L));
    ASSERT_EQ(messages.size(), 1u);
    const Krel::UserMessage& m = messages[0];
    EXPECT_EQ(m.type, Krel::UserMessage::Warning);
    // The classifier is the catalog and the key joined with blanks in place of the colons, while
    // the catalog field keeps its colon.
    EXPECT_EQ(m.classifier, "QDK autosar xmlReaderMissingRef");
    EXPECT_EQ(m.component, "QDK");
    EXPECT_EQ(m.catalog, "QDK:autosar");
    EXPECT_EQ(m.text, u"Missing reference: '/P/A' has no PORT-PROTOTYPE");
    EXPECT_EQ(m.file, F);
    EXPECT_EQ(m.line, 42);
}

TEST(Messages, PositionComesFromTheKeysPositionArguments) {
    struct Case {
        BaseMsgID id;
        std::string file;
        int line;
    };
    const Case cases[] = {
        {qa::xmlReaderCannotResolve(A, F, 7), F, 7},
        {qa::xmlReaderSameUuidForDifferentElements(A, B, F, 9, u"uuid-1"), F, 9}, // third and fourth
        {qa::nonLinearComputationDenominatorCoefficient(3, 2, F, 11), F, 11},
        {qa::xmlReaderTooManyUuids(A, B, C), "", 0},
        {qa::xmlReaderDestroyIntBhvFailed(A, 3), "", 0},
        {qa::signalInvalidationUnsupportedInvalidationPolicy(A), "", 0},
        {qa::xmlReaderNotValueObject2("o", "p", "boom"), "", 0},
        {BaseMsgID("Other:catalog", "xmlReaderCannotResolve", {A, F, L}), "", 0}, // only our catalog's keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.getKey());
        const auto messages = push(Krel::UserMessage::Error, c.id);
        // ASSERT stops before messages[0] is read from a list that may be empty.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].file, c.file);
        EXPECT_EQ(messages[0].line, c.line);
    }
}

TEST(Messages, ClassifierAndCatalogOfIdTexts) {
    struct Case {
        const char* id;
        const char* classifier;
        const char* catalog;
    };
    // The catalog is the part before the last colon, so "a:b:c:d" gives "a:b:c", and ":lead" gives
    // an empty catalog because its only colon comes first. An id with no colon has no such part
    // and gets the fixed text "Bad:msg:id". The classifier replaces each colon with a blank and
    // otherwise keeps the id as it is.
    const Case cases[] = {
        {"QDK:autosar:xmlReaderMissingRef", "QDK autosar xmlReaderMissingRef", "QDK:autosar"},
        {"plain", "plain", "Bad:msg:id"},
        {"a:b:c:d", "a b c d", "a:b:c"},
        {":lead", " lead", ""},
        {"", "", "Bad:msg:id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Utils::getMsgClassifier(c.id), c.classifier);
        EXPECT_EQ(Utils::getMsgCatalog(c.id), c.catalog);
        Krel::testing::CollectingMessageStream stream;
        Krel::testing::ScopedMessageStream scope(&stream);
        // This overload takes the id as text together with a finished message, so it must reach
        // the same classifier and catalog as the two helpers above without looking up a text.
        Utils::pushMsg(Krel::UserMessage::Error, c.id, u"text");
        ASSERT_EQ(stream.messages.size(), 1u);
        EXPECT_EQ(stream.messages[0].classifier, c.classifier);
        EXPECT_EQ(stream.messages[0].catalog, c.catalog);
        EXPECT_EQ(stream.messages[0].text, u"text");
        // Neither the id nor the text carries a position, so the line stays 0.
        EXPECT_EQ(stream.messages[0].line, 0);
    }
}

// For this one catalog the second part is dropped from both fields: "TARVO:legacy_two_part" with
// someKey gives "TARVO someKey" and "TARVO". Compare "QDK:autosar", which keeps both of its parts.
TEST(Messages, LegacyTwoPartCatalogCountsAsTarvo) {
    const auto messages = push(Krel::UserMessage::Error, BaseMsgID("TARVO:legacy_two_part", "someKey", {}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].classifier, "TARVO someKey");
    EXPECT_EQ(messages[0].catalog, "TARVO");
}

TEST(Messages, WithoutStreamNothingHappens) {
    // Installs a null stream for this scope, so neither overload of pushMsg has a receiver. Both
    // must return quietly and not throw.
    Krel::testing::ScopedMessageStream none(nullptr);
    EXPECT_NO_THROW(Utils::pushMsg(Krel::UserMessage::Error, qa::xmlReaderCannotResolve(A, F, L)));
    EXPECT_NO_THROW(Utils::pushMsg(Krel::UserMessage::Warning, "x:y", u"t"));
}

TEST(Messages, GetMessageFillsTheCatalogText) {
    // The file and line are passed along but do not appear in the result, since the text has no
    // placeholder for them. Surplus arguments are therefore no error.
    EXPECT_EQ(Utils::getMessage("QDK:autosar:xmlReaderCannotResolve", {A, F, L}), u"Reference '/P/A' cannot be resolved");
    // For a key without a text, the result is the full id followed by the arguments in
    // parentheses, separated by a comma and a blank, so no information is lost.
    EXPECT_EQ(Utils::getMessage("QDK:autosar:noSuchKey", {A, L}), u"QDK:autosar:noSuchKey(/P/A, 42)");
    try {
        // An id without a colon names no catalog to look in. Here that is an exception, unlike
        // getMsgCatalog, which answers the same situation with a fixed text.
        Utils::getMessage("noCatalog", {});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Message ID does not contain catalog name.");
    }
}

TEST(Messages, UnknownKeyIsPushedWithItsIdAndArguments) {
    // An unknown key must not suppress the message: it is still pushed once, with the id and
    // arguments as its text.
    const auto messages = push(Krel::UserMessage::Error, BaseMsgID("QDK:autosar", "writerKeyWithoutText", {A, 3LL}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"QDK:autosar:writerKeyWithoutText(/P/A, 3)");
}

// Cuts each UTF-16 unit down to a char, which preserves ASCII only. It serves to make failure
// output printable and is not used in a comparison.
std::string narrowText(const std::u16string& t) { return std::string(t.begin(), t.end()); }

// Kinds of an argument list: 'u' UTF-16, 's' narrow, 'n' number.
std::string kinds(const BaseMsgID& id) {
    std::string out;
    // Relies on the order of the alternatives in the argument variant: index 0 is the number, 1
    // the narrow text, and anything else counts as UTF-16. Reordering the variant would silently
    // change the letters.
    for (const Arg& a : id.getArguments()) out += a.which() == 0 ? 'n' : a.which() == 1 ? 's' : 'u';
    return out;
}

// "u:/P/A|s:in.arxml|n:42": kind and value of each argument, printable.
std::string describe(const std::vector<Arg>& args) {
    std::string out;
    for (const Arg& a : args) {
        // Each argument adds at least its kind prefix, so out is empty only before the first one
        // and the separator never leads, even when an argument is an empty text.
        if (!out.empty()) out += '|';
        // The pointer form of boost::get returns null when the variant holds another type, so just
        // one of these three lines adds text for an argument.
        if (const long long* n = boost::get<long long>(&a)) out += "n:" + std::to_string(*n);
        if (const std::string* s = boost::get<std::string>(&a)) out += "s:" + *s;
        if (const std::u16string* u = boost::get<std::u16string>(&a)) out += "u:" + std::string(u->begin(), u->end());
    }
    return out;
}

// One expected builder result. The id is built by the call under test, while key, kinds and args
// are written out by hand so that they do not depend on the builder.
struct BuilderCase {
    BaseMsgID id;
    const char* key;
    const char* kinds;
    // Texts and numbers expected in each slot, as written.
    std::vector<Arg> args;
};

TEST(Messages, BuildersFillKeyKindsAndOrder) {
    const std::u16string U = u"uuid";
    // Builders with overloads appear once per combination of argument types. xmlReaderMissingRef,
    // for example, is called with UTF-16 and narrow texts and must keep each as it was passed,
    // giving "ussn", "sssn" and "uusn" under the same key.
    const BuilderCase cases[] = {
        {qa::xmlReaderCreatePortFailedIntf(A, B, F, L), "xmlReaderCreatePortFailedIntf", "uusn", {A, B, F, L}},
        {qa::xmlReaderCreatePortFailed(A, F, L), "xmlReaderCreatePortFailed", "usn", {A, F, L}},
        {qa::xmlReaderNoSuchProperty(A, B, F, L), "xmlReaderNoSuchProperty", "uusn", {A, B, F, L}},
        {qa::xmlReaderNotValueObject(A, B, F, L), "xmlReaderNotValueObject", "uusn", {A, B, F, L}},
        {qa::xmlReaderCannotResolve(A, F, L), "xmlReaderCannotResolve", "usn", {A, F, L}},
        {qa::signalInvalidationUnsupportedInvalidationPolicy(A), "signalInvalidationUnsupportedInvalidationPolicy",
         "u", {A}},
        {qa::xmlReaderIncompleteTypeDefinition(A, "<empty>", F, L), "xmlReaderIncompleteTypeDefinition", "ussn",
         {A, std::string("<empty>"), F, L}},
        {qa::xmlReaderIncompleteTypeDefinition(A, B, F, L), "xmlReaderIncompleteTypeDefinition", "uusn", {A, B, F, L}},
        {qa::xmlReaderNonIntEnum(F, L), "xmlReaderNonIntEnum", "sn", {F, L}},
        {qa::xmlReaderCreateFailed("Velmora.metamodel.types.FixedPoint", A, B, F, L), "xmlReaderCreateFailed",
         "suusn", {std::string("Velmora.metamodel.types.FixedPoint"), A, B, F, L}},
        {qa::badLowerAndUpperLimit(A, B, C, F, L), "badLowerAndUpperLimit", "uuusn", {A, B, C, F, L}},
        {qa::xmlReaderTooManyCompuScales(F, L), "xmlReaderTooManyCompuScales", "sn", {F, L}},
        {qa::nonLinearComputationDenominatorCoefficient(3, 2, F, L), "nonLinearComputationDenominatorCoefficient",
         "nnsn", {3LL, 2LL, F, L}},
        {qa::zeroComputationDenominatorCoefficient(F, L), "zeroComputationDenominatorCoefficient", "sn", {F, L}},
        {qa::invalidCompuMethodSlope(F, L), "invalidCompuMethodSlope", "sn", {F, L}},
        {qa::xmlReaderInvalidDatatypeSpec("LOWER-LIMIT", A, F, L), "xmlReaderInvalidDatatypeSpec", "susn",
         {std::string("LOWER-LIMIT"), A, F, L}},
        {qa::xmlReaderBadRealNumber("1,5", F, L), "xmlReaderBadRealNumber", "ssn", {std::string("1,5"), F, L}},
        {qa::xmlReaderBadRealNumber(A, F, L), "xmlReaderBadRealNumber", "usn", {A, F, L}},
        {qa::xmlReaderBadValueText(A, B, "an integer", F, L), "xmlReaderBadValueText", "uussn",
         {A, B, std::string("an integer"), F, L}},
        {qa::xmlReaderNonIntFixedPoint(F, L), "xmlReaderNonIntFixedPoint", "sn", {F, L}},
        {qa::xmlReaderInvalidProperty(A, B, C, F, L), "xmlReaderInvalidProperty", "uuusn", {A, B, C, F, L}},
        {qa::xmlReaderMisplacedElement(A, B, F, L), "xmlReaderMisplacedElement", "uusn", {A, B, F, L}},
        {qa::xmlReaderSiblingPackagesMerged(A, F, L), "xmlReaderSiblingPackagesMerged", "usn", {A, F, L}},
        {qa::xmlReaderDestroyIntBhvFailed(A, 5), "xmlReaderDestroyIntBhvFailed", "un", {A, 5LL}},
        {qa::xmlReaderTooManyUuids(A, B, C), "xmlReaderTooManyUuids", "uuu", {A, B, C}},
        {qa::xmlReaderTooManyUuids(A, "", C), "xmlReaderTooManyUuids", "usu", {A, std::string(), C}},
        {qa::xmlReaderEmptyValueElement(A, F, L), "xmlReaderEmptyValueElement", "usn", {A, F, L}},
        {qa::xmlReaderSameUuidForDifferentElements(A, B, F, L, U), "xmlReaderSameUuidForDifferentElements", "uusnu",
         {A, B, F, L, U}},
        {qa::xmlReaderDiscardingPortInfo(A, B, F, L), "xmlReaderDiscardingPortInfo", "uusn", {A, B, F, L}},
        {qa::xmlReaderCalprmComSpec(A, B, C, F, L), "xmlReaderCalprmComSpec", "uuusn", {A, B, C, F, L}},
        {qa::xmlReaderNoSuchInterface(A, F, L), "xmlReaderNoSuchInterface", "usn", {A, F, L}},
        {qa::xmlReaderMissingRef(A, "PORT-PROTOTYPE", F, L), "xmlReaderMissingRef", "ussn",
         {A, std::string("PORT-PROTOTYPE"), F, L}},
        {qa::xmlReaderMissingRef("MODE-SWITCH-EVENT", "PORT-PROTOTYPE", F, L), "xmlReaderMissingRef", "sssn",
         {std::string("MODE-SWITCH-EVENT"), std::string("PORT-PROTOTYPE"), F, L}},
        {qa::xmlReaderMissingRef(A, B, F, L), "xmlReaderMissingRef", "uusn", {A, B, F, L}},
        {qa::xmlReaderIntegerUnknownWidth(A, F, L), "xmlReaderIntegerUnknownWidth", "usn", {A, F, L}},
        {qa::badArrayBaseType("ARRAY-TYPE", A, F, L), "badArrayBaseType", "susn", {std::string("ARRAY-TYPE"), A, F, L}},
        {qa::xmlReaderNotObtained("ARRAY-TYPE", A, "MAX-NUMBER-OF-ELEMENTS", F, L), "xmlReaderNotObtained", "sussn",
         {std::string("ARRAY-TYPE"), A, std::string("MAX-NUMBER-OF-ELEMENTS"), F, L}},
        {qa::needsDirectionValue(A, F, L), "needsDirectionValue", "usn", {A, F, L}},
        {qa::undefinedIsServiceAttribute(A, F, L), "undefinedIsServiceAttribute", "usn", {A, F, L}},
        {qa::xmlReaderBadPeriod("x", F, L), "xmlReaderBadPeriod", "ssn", {std::string("x"), F, L}},
        {qa::UnSupportedElementCategory("CompuMethod", "BITFIELD", F, L), "UnSupportedElementCategory", "sssn",
         {std::string("CompuMethod"), std::string("BITFIELD"), F, L}},
        {qa::xmlReaderBadTextTableCompuScale(u"", B, u"", F, L), "xmlReaderBadTextTableCompuScale", "uuusn",
         {std::u16string(), B, std::u16string(), F, L}},
        {qa::xmlReaderBadTextTableSymbol(B, F, L), "xmlReaderBadTextTableSymbol", "usn", {B, F, L}},
        {qa::xmlReaderNotValueObject2("o", "p", "boom"), "xmlReaderNotValueObject2", "sss",
         {std::string("o"), std::string("p"), std::string("boom")}},
        {qa::xmlReaderInvalidPRPortType(A, "ClientServerInterface", F, L), "xmlReaderInvalidPRPortType", "ussn",
         {A, std::string("ClientServerInterface"), F, L}},
        {qa::xmlReaderInvalidModePort("ProvideRequirePort", A, F, L), "xmlReaderInvalidModePort", "susn",
         {std::string("ProvideRequirePort"), A, F, L}},
        {qa::noBaseTypeRef(A, F, L), "noBaseTypeRef", "usn", {A, F, L}},
        {qa::noImplementationDataType(A), "noImplementationDataType", "u", {A}},
    };
    // A set, because overloads repeat a key: the three xmlReaderMissingRef rows count once in the
    // total checked after the loop.
    std::set<std::string> keys;
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.id.getCatalog(), "QDK:autosar");
        EXPECT_EQ(c.id.getKey(), c.key);
        EXPECT_EQ(kinds(c.id), c.kinds);
        // Compares printable forms, so a failure shows the whole list, with the differing slot, as
        // readable text. Kind and value both take part: "s:x" and "u:x" differ.
        EXPECT_EQ(describe(c.id.getArguments()), describe(c.args));
        keys.insert(c.key);

        // Every key has a text, and its position row points at (narrow text, number).
        const mmArplatform::MessageText* row = mmArplatform::findMessageText(c.key);
        // ASSERT, because row is dereferenced right below.
        ASSERT_NE(row, nullptr);
        // A negative index marks a key without a position, which has no pair to look at.
        if (row->positionArgument >= 0) {
            const std::string k = c.kinds;
            // The row stores only the index of the file; the line is taken to be the next
            // argument. That is why the index plus one has to lie within the list too.
            ASSERT_LT(static_cast<std::size_t>(row->positionArgument + 1), k.size());
            // With kinds "uusnu" and index 2, the two letters from there on are "sn": the file as
            // narrow text, then the line as number.
            EXPECT_EQ(k.substr(row->positionArgument, 2), "sn");
        }
        // The keys that carry a position have it as their last (narrow text, number) pair; the
        // five keys without one have no such pair.
        const std::size_t pair = std::string(c.kinds).rfind("sn");
        // The search runs from the end, since a narrow text may also stand earlier. "sussn" gives
        // 3, the last possible start, and "nnsn" gives 2. "un" has no such pair and gives -1.
        EXPECT_EQ(row->positionArgument, pair == std::string::npos ? -1 : static_cast<int>(pair));
        // The text uses only arguments the key has.
        const std::u16string text = bx::i18n::MessageCatalog::get_message(c.id, bx::i18n::QzLocale::global());
        // A brace left in the filled text means that a placeholder refers to an argument this
        // builder does not pass.
        EXPECT_EQ(text.find(u'{'), std::u16string::npos) << narrowText(text);
    }
    // The total catches a key whose row was removed from the table above. A builder for a new key
    // needs a row there and a higher number here.
    EXPECT_EQ(keys.size(), 43u); // every key of the readers' shared messages and the proxies
}

// Walks the text table itself and not the builders, so it also covers rows for which no builder
// case is listed above.
TEST(Messages, TextTableIsSortedAndItsPlaceholdersHaveArguments) {
    std::size_t count = 0;
    const mmArplatform::MessageText* rows = mmArplatform::messageTexts(count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].key);
        if (i > 0) {
            // Strictly less, so besides wrong order this also rejects the same key appearing
            // twice. Row 0 has no predecessor and is skipped.
            EXPECT_LT(std::strcmp(rows[i - 1].key, rows[i].key), 0);
        }
        // The lookup takes the full id, so the catalog name has to be put in front of the bare key
        // stored in the row.
        EXPECT_TRUE(bx::i18n::MessageCatalog::hasText(std::string("QDK:autosar:") + rows[i].key));
        // No placeholder beyond five arguments, none left unfilled with five arguments.
        const BaseMsgID five("QDK:autosar", rows[i].key, {A, B, C, F, L});
        const std::u16string text = bx::i18n::MessageCatalog::get_message(five, bx::i18n::QzLocale::global());
        // Five arguments are passed whatever the key really takes, so a remaining brace here
        // points to a placeholder numbered beyond the fifth or to one that is malformed.
        EXPECT_EQ(text.find(u'{'), std::u16string::npos);
    }
}

} // namespace
