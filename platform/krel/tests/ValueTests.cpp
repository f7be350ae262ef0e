/*
 * Exercises the text type and the number value types: UTF-8 to UTF-16 conversion, record sharing
 * between copies, strict number parsing, number printing and value equality. The string tests
 * compare texts and, for names and constants, the address of the character data, since sharing
 * shows only there. The number tests run tables of rows, each under a trace that names the failing
 * row. The property test drives one object of the test model through its table, so a rejected row
 * is checked against the value an earlier row left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Tamsk/TypeInfo.hpp"
#include "TestModel.hpp"

using Krel::String;

// Sizes and indexes count UTF-16 units, not characters or bytes. The first eight characters take
// one unit each, so the clef U+1D11E starts at index 8: 0x1D11E - 0x10000 = 0xD11E, whose upper
// ten bits are 0x34 (0xD800 + 0x34 = 0xD834) and whose lower ten are 0x11E (0xDC00 + 0x11E =
// 0xDD1E).
TEST(Strings, Utf8AndUtf16RoundTrip) {
    const String s("Grüße € 𝄞");
    EXPECT_EQ(s.size(), 10u);  // the clef is a surrogate pair
    EXPECT_EQ(s[8], 0xD834);
    EXPECT_EQ(s[9], 0xDD1E);
    EXPECT_EQ(s.to_string(), "Grüße € 𝄞");
    EXPECT_STREQ(s.c_str(), "Grüße € 𝄞");
    EXPECT_TRUE(s == "Grüße € 𝄞");
    EXPECT_FALSE(s == "grüße € 𝄞");
    EXPECT_EQ(String(u"x") + "ä", String(u"xä"));
    // ASCII is checked and widened in runs of sixteen and eight bytes: texts of every length round
    // those, with one letter beyond ASCII at every place or none.
    for (std::size_t length = 1; length <= 40; ++length)
        for (std::size_t at = 0; at <= length; ++at) {
            std::string utf8;
            // When at equals length no letter is replaced, which gives the pure ASCII case.
            // Otherwise the é takes two bytes but one unit, so the UTF-8 text has length + 1 bytes
            // while the converted text must still have length units.
            for (std::size_t i = 0; i < length; ++i) utf8 += i == at ? "é" : std::string(1, char('a' + i % 26));
            const String text = String::fromUtf8(utf8);
            ASSERT_EQ(text.size(), length) << utf8;
            ASSERT_EQ(text.to_string(), utf8);
            // The last unit is looked at by itself because it falls in the tail left over after
            // the runs, for example the seventeenth letter after one run of sixteen.
            ASSERT_EQ(text[length - 1], at == length - 1 ? u'é' : char16_t('a' + (length - 1) % 26)) << utf8;
        }
}

TEST(Strings, InvalidInputBecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(String("a\xff" "b"), String(u"a\uFFFDb"));
    // A three-byte sequence cut off after two bytes gives one replacement character for each of
    // the two, not one for the whole.
    EXPECT_EQ(String("\xe2\x82"), String(u"\uFFFD\uFFFD"));
    // A high surrogate with no low one after it is kept in the UTF-16 text and is replaced on the
    // way out: EF BF BD is U+FFFD in UTF-8.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(String(lone).to_string(), "a\xef\xbf\xbd" "b");
}

TEST(Strings, ComparisonAndSearch) {
    const String s(u"a/b/c");
    EXPECT_TRUE(String("") == "");
    EXPECT_FALSE(String("") == "a");
    EXPECT_TRUE(String() == String(""));
    // Order goes by the first differing unit, not by length, so the longer "ab" comes before "b".
    EXPECT_TRUE(String("ab") < String("b"));
    EXPECT_EQ(s.find(u'/'), 1u);
    EXPECT_EQ(s.rfind(u'/'), 3u);
    EXPECT_EQ(s.substr(2), "b/c");
    String copy = s;
    copy += u"/d";
    EXPECT_EQ(s, "a/b/c");  // copy on write
    EXPECT_EQ(copy, "a/b/c/d");
    const std::u16string& copied = String(u"tmp") + u"!";  // a copy: no reference into a temporary
    EXPECT_EQ(copied, u"tmp!");
    EXPECT_EQ(s.str(), u"a/b/c");
    // One text was made from UTF-16 and the other from UTF-8. Equal texts must hash alike whatever
    // they were made from, or look-ups in hashed containers would miss.
    EXPECT_EQ(std::hash<String>()(s), std::hash<String>()(String("a/b/c")));
}

TEST(Strings, AppendsInPlaceAndByGrowingKeepTextsAndCopiesApart) {
    // Texts of every length up to past a few blocks: some appends fit the room left in a block,
    // others move the text to a larger one.
    String grown;
    std::u16string expected;
    std::vector<String> snapshots;
    for (int i = 0; i < 300; ++i) {
        // The pieces have 3, 1 and 6 units, so every three rounds add 10 and the text ends at 1000
        // units. The uneven steps make the appends meet the end of a block at differing distances.
        const std::u16string piece = i % 3 == 0 ? u"/ab" : (i % 3 == 1 ? u"c" : u"_defgh");
        snapshots.push_back(grown);  // a copy taken before the append keeps its text
        // Asking for the UTF-8 form in every round, before the append, means that a form kept from
        // this round and not renewed would show up in the next one.
        EXPECT_EQ(grown.c_str(), String(expected).to_string());  // the UTF-8 copy follows each change
        grown += String(piece);
        expected += piece;
        ASSERT_EQ(grown.view(), expected);
        ASSERT_EQ(grown.str(), expected);
    }
    // Replays the same pieces to rebuild what each snapshot must hold: snapshot 0 is empty and
    // snapshot 3 is "/abc_defgh". A later append that wrote into a shared block would show here.
    std::u16string before;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(snapshots[static_cast<std::size_t>(i)].view(), before);
        before += i % 3 == 0 ? u"/ab" : (i % 3 == 1 ? u"c" : u"_defgh");
    }
    String self(u"xy");
    // Source and target are the same text, so the units must be read correctly even if the append
    // moves them to a larger block: 2 units become 4, then 8.
    self += self;  // a text appended to itself
    self += self;
    EXPECT_EQ(self.view(), u"xyxyxyxy");
}

TEST(Strings, SharedNamesStayOneTextThatAChangeToACopyLeavesAlone) {
    const String first = Krel::internal::permanentText("SHORT-NAME");
    {
        String copy = Krel::internal::permanentText("SHORT-NAME");
        EXPECT_EQ(copy.view().data(), first.view().data());  // the one text of that name
        copy += u"-X";                                         // changes a copy of its own
        EXPECT_EQ(copy.view(), u"SHORT-NAME-X");
        String dropped = first;  // dropping copies never frees the shared text
    }
    EXPECT_EQ(first.view(), u"SHORT-NAME");
    EXPECT_EQ(Krel::internal::permanentText("SHORT-NAME").view().data(), first.view().data());
    // Long and non-ASCII names are texts as any other.
    const std::string longName(300, 'A');
    EXPECT_EQ(Krel::internal::permanentText(longName).str(), std::u16string(300, u'A'));
    // Both temporaries live until the end of the statement, so the two addresses cannot agree
    // merely because freed memory was used again.
    EXPECT_NE(Krel::internal::permanentText(longName).view().data(),
              Krel::internal::permanentText(longName).view().data());
    EXPECT_EQ(Krel::internal::permanentText("\xc3\xa4-TAG").view(), u"\u00e4-TAG");
    EXPECT_TRUE(Krel::internal::permanentText("").empty());
}

TEST(Strings, ConstantTextsOutliveTheirCopiesAndAChangeToACopyLeavesThemAlone) {
    const String constant = Krel::internal::constantText(u"packagedElement");
    const char16_t* text = constant.view().data();
    {
        String copy = constant;
        EXPECT_EQ(copy.view().data(), text);  // a copy shares the one record
        copy += u"s";                         // and changes a record of its own
        EXPECT_EQ(copy.view(), u"packagedElements");
        // The thousand copies die at the end of this block; the checks after it would read freed
        // memory if dropping them released the constant.
        std::vector<String> copies(1000, constant);  // dropping copies never frees the constant
    }
    EXPECT_EQ(constant.view(), u"packagedElement");
    EXPECT_EQ(constant.view().data(), text);
    String moved = constant;
    // Assigning over a copy releases its hold on the shared record, a different path from the
    // destructor used above.
    moved = String();
    EXPECT_EQ(constant.str(), u"packagedElement");
    EXPECT_TRUE(Krel::internal::constantText(u"").empty());
}

// Parsing takes the whole text or throws. Leading zeros stay decimal ("08" is 8), and a point
// needs digits on just one side. Values out of range are no error: "1e400" becomes infinity and
// "1e-400" becomes 0, although the words for infinity are refused.
TEST(Numbers, RealFromStringAcceptsStrictDecimalTextOnly) {
    struct Case {
        const char* text;
        double value;
    };
    const Case good[] = {{"08", 8},     {"1.5e3", 1500}, {"-2", -2},     {"+.5", 0.5},      {"3.", 3},
                         {"1E-2", 0.01}, {"0", 0},       {"-0.0", -0.0}, {"1e400", HUGE_VAL}, {"1e-400", 0}};
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Krel::Real::fromString(c.text).value(), c.value);
    }
    for (const char* bad : {"", " 1", "1 ", "0x10", "1,5", "inf", "INF", "-Inf", "nan", ".", "e5", "1e", "1e+", "--1", "1.2.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Krel::Real::fromString(bad), Krel::Exception);
    }
}

// The text has just enough digits to give the same double back. The rows pin where the notation
// changes: 1e16 and 0.0001 are written out, while 1e17 and 1e-05 take an exponent, which has a
// sign when positive and at least two digits.
TEST(Numbers, RealToStringIsShortestRoundTrip) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.0, "0"},         {-0.0, "-0"},        {8.0, "8"},
                          {0.125, "0.125"},   {0.1, "0.1"},        {1.0 / 3, "0.3333333333333333"},
                          {123.5, "123.5"},   {1e16, "10000000000000000"}, {1e17, "1e+17"},
                          {1.5e20, "1.5e+20"}, {1e-4, "0.0001"},   {1e-5, "1e-05"},
                          {-2.5e-7, "-2.5e-07"}, {1e100, "1e+100"}, {-0.000123456789, "-0.000123456789"},
                          {123456789012345678.0, "1.2345678901234568e+17"}, {9.5e15, "9500000000000000"},
                          {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                          {-std::numeric_limits<double>::denorm_min(), "-5e-324"},
                          {std::numeric_limits<double>::infinity(), "inf"},
                          {-std::numeric_limits<double>::infinity(), "-inf"}, {std::nan(""), "nan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Krel::Real(c.value).toString(), c.text);
        EXPECT_EQ(Krel::Double(c.value).toString(), c.text);
    }
    EXPECT_EQ(Krel::Integer(-42).toString(), "-42");
    EXPECT_EQ(Krel::Boolean(true).toString(), "true");
    std::ostringstream os;
    os << Krel::Boolean(false) << ' ' << Krel::Integer(-7) << ' ' << Krel::Real(0.5);
    EXPECT_EQ(os.str(), "false -7 0.5");
    EXPECT_EQ(Krel::Boolean::getTypeInfo().convertToString(true), "true");
}

TEST(Numbers, TextToValueByPropertyTypeWithFailureLog) {
    using namespace testmodel;
    Krel::Model m = newModel();
    // One object serves all rows, so their order matters: "+5" stores 5, and the next three count
    // rows must fail and leave that 5. The limits are those of a signed 64-bit integer:
    // 9223372036854775808 is one above the largest, while its negative is the smallest and
    // converts.
    Krel::ClassObject n = make(m, "Node");
    struct Case {
        const char* role;
        const char* text;
        bool converts;
        const char* stored;  // the value text afterwards
    };
    const Case cases[] = {
        {"Name", " any text ", true, " any text "},
        {"count", "-17", true, "-17"},
        {"count", "+5", true, "5"},
        {"count", "1.5e3", false, "5"},
        {"count", "", false, "5"},
        {"count", "9223372036854775808", false, "5"},
        {"count", "-9223372036854775808", true, "-9223372036854775808"},
        {"ratio", "1.5e3", true, "1500"},
        {"ratio", "-Inf", false, "1500"},
        {"flag", "1", true, "true"},
        {"flag", "false", true, "false"},
        {"flag", "TRUE", false, "false"},
        {"color", "Green", true, "Green"},
        {"color", "", false, "Green"},
        {"color", "green", false, "Green"},
        {"size", "16", true, "16"},
        {"size", "16:1", false, "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " <- '" + c.text + "'");
        // A fresh capture for each row keeps the warning count below to that row alone.
        Krel::testing::LogCapture log;
        EXPECT_EQ(n.setFromText(c.role, c.text), c.converts);
        EXPECT_EQ(n.get(c.role).toString(), c.stored);
        const auto warnings = log.texts(Krel::LogWarning);
        if (c.converts) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Stops the test when the count is wrong, since the next check indexes the first
            // warning.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("Cannot convert '") + c.text + "' to " +
                                       prop("Node", c.role).getType().getQualifiedName().to_string() +
                                       " for property " + c.role + " of Test.model.core.Node");
        }
    }
    // Derived and class-typed properties are not set from text.
    EXPECT_FALSE(n.setFromText("label", "x"));
    EXPECT_FALSE(n.setFromText("target", "/a/b"));
}

// Real and Double holding the same number are equal, but Integer 1 and Real 1.0 are not, so code
// comparing values must not rely on conversion between whole and real numbers. NaN differs even
// from another NaN, as in floating-point comparison.
TEST(Numbers, ValueEquality) {
    using Krel::ImmutableValueObject;
    using Krel::ValueObject;
    EXPECT_TRUE(ImmutableValueObject(ValueObject(Krel::Real(1.5))) == ImmutableValueObject(ValueObject(Krel::Double(1.5))));
    EXPECT_FALSE(ImmutableValueObject(ValueObject(Krel::Real(std::nan("")))) ==
                 ImmutableValueObject(ValueObject(Krel::Real(std::nan("")))));
    EXPECT_FALSE(ImmutableValueObject(ValueObject(Krel::Integer(1))) == ImmutableValueObject(ValueObject(Krel::Real(1.0))));
    EXPECT_TRUE(ImmutableValueObject(ValueObject("a")) == ImmutableValueObject(ValueObject(String(u"a"))));
}
