/*
 * Pins down the exact results of the naming, number and type-mapping helpers in Utils and its
 * neighbours, mostly through tables of inputs and expected outputs. The identifier tests build on
 * one another: conversion to valid characters comes before the length cut, the cut appends digits
 * of a checksum, and a random part is itself a checksum joined to the name before both steps.
 * Tests that need model elements create their own ArModel, so none are shared. Failing calls are
 * compared by their assertion text, and random names become repeatable by installing a
 * ScopedRandomSeeds object.
 */
#include "arxml/core/FractionText.hpp"
#include "arxml/core/GeneratedNames.hpp"
#include "arxml/core/Testing.hpp"
#include "quarrin/arxml/StdTypeMapper.hpp"
#include "quarrin/arxml/Utils.hpp"

#include "ArModel.hpp"

#include "Krel/Log.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "saltrim/fxpDataTypeProp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using mmArplatform::Utils;
using testsupport::ArModel;

// Only for trace and failure messages: different letters beyond ASCII all become "?", so two
// distinct names can look the same here. Comparisons have to use the UTF-16 text itself.
std::string narrow(const std::u16string& t) {
    std::string out;
    for (char16_t c : t) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// ---- qualified names ----------------------------------------------------------------------------

TEST(QualifiedName, PathsOfModelElements) {
    ArModel m;
    const Krel::ClassObject demo = m.package(m.root, "Demo");
    const Krel::ClassObject types = m.package(demo, "Types");
    const Krel::ClassObject speed = m.make("types.Enumeration", types, "packagedElement", "Speed");
    const Krel::ClassObject on = m.make("types.EnumerationLiteral", speed, "Literals", "On");
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    const Krel::ClassObject comp = m.make("arplatform.component.AtomicComponent", pkg, "packagedElement", "Comp");
    const Krel::ClassObject in = m.make("arplatform.port.DataReceiverPort", comp, "ReceiverPorts", "In");
    // A dot inside one element's name counts as a path separator, so this single element "a.b" is
    // expected as two steps, "/Pkg/a/b", and cannot be told from an element b inside a.
    const Krel::ClassObject dotted = m.make("types.Enumeration", pkg, "packagedElement", "a.b");
    // Directly on the root, without a package in between.
    const Krel::ClassObject loose = m.make("types.Enumeration", m.root, "packagedElement", "Loose");
    const Krel::ClassObject looseLiteral = m.make("types.EnumerationLiteral", loose, "Literals", "Off");
    // Not placed anywhere: its own name is its path.
    const Krel::ClassObject unplaced = m.make("types.Enumeration", Krel::ClassObject(), nullptr, "Free");
    const Krel::ClassObject unplacedLiteral = m.make("types.EnumerationLiteral", unplaced, "Literals", "Off");
    const Krel::ClassObject comment = m.make("foundation.Comment", pkg, "ownedComment");

    struct Case {
        const char* what;
        Krel::ClassObject element;
        const char16_t* path;
    };
    // A literal joins its type with "_" and not "/", giving "Speed_On" as one last step. An
    // element below the root without a package has an empty path, and so have its literals, while
    // an unplaced type falls back to its bare name. Elements without a name give an empty path
    // instead of an assertion.
    const Case cases[] = {
        {"root", m.root, u""},
        {"top-level package", demo, u"/Demo"},
        {"nested package", types, u"/Demo/Types"},
        {"type", speed, u"/Demo/Types/Speed"},
        {"literal", on, u"/Demo/Types/Speed_On"},
        {"port below a component", in, u"/Pkg/Comp/In"},
        {"dot in a name", dotted, u"/Pkg/a/b"},
        {"no package above", loose, u""},
        {"literal below a root-level type", looseLiteral, u""},
        {"unplaced type", unplaced, u"Free"},
        {"literal of an unplaced type", unplacedLiteral, u"Free_Off"},
        {"not a named element", comment, u""},
        {"domain", m.domain, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utils::getAutosarQualifiedName(c.element), c.path);
    }
}

TEST(QualifiedName, FailuresAssert) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Pkg");
    // Created without a name argument. A named type with an empty name asserts, unlike the comment
    // element of the previous test, which has no name to ask for.
    const Krel::ClassObject unnamed = m.make("types.Enumeration", pkg, "packagedElement");
    // The two blanks in the expected text are deliberate: the empty name stands between them.
    EXPECT_EQ(testsupport::assertionMessage([&] { Utils::getAutosarQualifiedName(unnamed); }),
              "Empty qualified name for named element  of type Velmora.metamodel.types.Enumeration");
    EXPECT_EQ(testsupport::assertionMessage([&] { Utils::getAutosarQualifiedName(Krel::ClassObject()); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
}

// ---- identifiers --------------------------------------------------------------------------------

TEST(Identifiers, ValidCIdentifier) {
    struct Case {
        const char16_t* text;
        bool valid;
    };
    // Letters and digits count only within ASCII: U+00C4 is a letter and U+0663 a decimal digit in
    // Unicode, and both are refused. A leading digit is refused as well, a leading "_" is not.
    const Case cases[] = {{u"", false},    {u"9x", false},         {u"_x", true},       {u"x-y", false},
                          {u"\u00c4B", false}, {u"abc_DEF_09", true}, {u"a b", false},     {u"H", true},
                          {u"\u0663", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        EXPECT_EQ(Utils::isValidCIdentifier(c.text), c.valid);
    }
}

TEST(Identifiers, ConvertToValidChars) {
    struct Case {
        const char16_t* text;
        const char16_t* converted;
    };
    // The first character must be a letter, otherwise "x" takes its place; it is replaced, not
    // prefixed. Blanks, tabs and line ends become "_", other characters their code in upper-case
    // hex. So "1a b-c" goes 1 to x, a stays, blank to _, b stays, "-" (U+002D) to 0x2D, c stays:
    // "xa_b0x2Dc". Empty input still yields "x".
    const Case cases[] = {
        {u"1a b-c", u"xa_b0x2Dc"},   {u"", u"x"},          {u"Ab", u"Ab"},      {u"_a", u"xa"},
        {u"a\tb\nc", u"a_b_c"},      {u"a\u00e9", u"a0xE9"}, {u"a\u20ac", u"a0x20AC"}, {u"a__b", u"a__b"},
        {u"-", u"x"},                {u"a.b", u"a0x2Eb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // The text already in the output also shows that the first-character rule looks at the
        // input's start, not at the output's: "1a b-c" gets its "x" even behind "pre:".
        std::u16string out = u"pre:";
        Utils::i_convertToValidChars(c.text, out);
        EXPECT_EQ(out, std::u16string(u"pre:") + c.converted); // appended
    }
}

bool isLowerHex(const std::u16string& t) {
    // An empty text is rejected explicitly, because find_first_not_of returns npos for it too and
    // an absent checksum would pass.
    return !t.empty() && t.find_first_not_of(u"0123456789abcdef") == std::u16string::npos;
}

TEST(Identifiers, MakeShortAndCreateArIdentifier) {
    // An empty name stays empty here, although the character conversion alone would turn it into
    // "x".
    EXPECT_EQ(Utils::makeShort(u"", 10), u"");
    EXPECT_EQ(Utils::makeShort(u"a__b", 10), u"a__b"); // runs of "_" kept when it fits
    EXPECT_EQ(Utils::createArIdentifier(u"a__b", 10, false), u"a_b");
    EXPECT_EQ(Utils::makeShort(u"1a b", 32), u"xa_b");

    // With limit 32 the cut keeps 32 - 17 = 15 characters, then adds "_" and 16 checksum digits,
    // which fills the limit exactly.
    const std::u16string sixty(60, u'q');
    const std::u16string shortened = Utils::makeShort(sixty, 32);
    ASSERT_EQ(shortened.size(), 32u);
    EXPECT_EQ(shortened.substr(0, 15), std::u16string(15, u'q'));
    EXPECT_EQ(shortened[15], u'_');
    EXPECT_TRUE(isLowerHex(shortened.substr(16)));
    EXPECT_EQ(Utils::makeShort(sixty, 32), shortened); // deterministic
    // The checksum is of the converted text: MD5 of 60 "q", first 16 digits.
    std::string digest;
    // The checksum is appended to the string it is given, so digest has to start empty for its
    // first 16 characters to be the right ones.
    Utils::i_checksum(sixty, digest);
    EXPECT_EQ(shortened.substr(16), std::u16string(digest.begin(), digest.begin() + 16));

    // Same arithmetic for another limit: 40 - 17 = 23 letters, "_" at index 23, then 16 digits.
    const std::u16string forty = Utils::createArIdentifier(std::u16string(60, u'a'), 40, false);
    EXPECT_EQ(forty.size(), 40u);
    EXPECT_EQ(forty.substr(0, 24), std::u16string(23, u'a') + u"_");

    // Collapsing happens after the cut: the result may be shorter than the limit.
    const std::u16string underscores = Utils::createArIdentifier(u"a" + std::u16string(40, u'_') + u"b", 20, false);
    EXPECT_EQ(underscores.substr(0, 2), u"a_");
    EXPECT_LT(underscores.size(), 20u);
}

TEST(Identifiers, LimitBelowSeventeenKeepsOnlyTheChecksum) {
    // A cut name always carries "_" and 16 digits, so 17 characters is the shortest it can get.
    // For limits under 17 the result is longer than the limit, and callers with a hard bound must
    // not ask for less. The name has 22 characters and thus exceeds each limit tried.
    for (unsigned limit : {0u, 1u, 16u, 17u}) {
        SCOPED_TRACE(limit);
        const std::u16string id = Utils::createArIdentifier(u"LongEnoughName_ToBeCut", limit, false);
        ASSERT_EQ(id.size(), 17u);
        EXPECT_EQ(id[0], u'_');
        EXPECT_TRUE(isLowerHex(id.substr(1)));
    }
    // The floor holds for makeShort as well: three characters do not fit into two, so the short
    // name grows to 17.
    EXPECT_EQ(Utils::makeShort(u"abc", 2).size(), 17u);
}

TEST(Identifiers, RandomPartMakesNamesDifferAndIsSeedable) {
    // The random part has 32 digits, so "Value" becomes 37 characters and is cut at 15 plus "_"
    // plus 16 digits. The readable start survives because its 5 letters lie within the 15 kept.
    const std::u16string a = Utils::createArIdentifier(u"Value", 32, true);
    const std::u16string b = Utils::createArIdentifier(u"Value", 32, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 5), u"Value");
    EXPECT_LE(a.size(), 32u);

    std::uint32_t next = 5;
    // The lambda captures next by reference and is asked again for later names, so changing next
    // below changes the following name without a new ScopedRandomSeeds.
    mmArplatform::testing::ScopedRandomSeeds seeds([&] { return next; });
    const std::u16string c = Utils::createArIdentifier(u"Value", 32, true);
    const std::u16string d = Utils::createArIdentifier(u"Value", 32, true);
    EXPECT_EQ(c, d);
    next = 6;
    EXPECT_NE(Utils::createArIdentifier(u"Value", 32, true), c);
    // The range is half open: the lower bound may be drawn, the upper one may not.
    const double r = Utils::random(10, 20);
    EXPECT_GE(r, 10);
    EXPECT_LT(r, 20);
}

// The names the readers generate are told from those a file gives, whatever the random part.
TEST(Identifiers, GeneratedNamesAreRecognised) {
    // No seeds are installed, so each round draws other digits; repetition covers names whose
    // random part starts with a letter as well as with a decimal digit.
    for (int i = 0; i < 50; ++i) {
        // The empty base is the special one: its 32 digits fit the limit, so no cut happens and
        // the name has no "_" before a checksum. A leading decimal digit becomes "x" there. The
        // other bases exceed 32 with their digits and end in "_" and 16 digits.
        for (const char16_t* base :
             {u"", u"Cell0", u"EnumLiteral", u"A_", u"1a b-c", u"AVeryLongBaseNameOfAnArrayType"}) {
            const std::u16string name = Utils::createArIdentifier(base, 32, true);
            EXPECT_TRUE(mmArplatform::isGeneratedName(name)) << narrow(name);
        }
    }
    // Names that come close to the generated forms, each off in one respect, so that loosening a
    // single condition of isGeneratedName makes an entry fail.
    const char16_t* const given[] = {
        u"",
        u"Speed",
        u"Cell0",
        u"_0123456789abcdef",                   // nothing before the checksum
        u"Name_0123456789ABCDEF",               // upper-case digits
        u"Name-0123456789abcdef",               // no "_" before them
        u"NameThatIsLongerThanTheLimit_0123456789abcdef",
        u"y0123456789abcdef0123456789abcde",   // 32 characters, not a digit or "x" first
    };
    for (const char16_t* name : given) EXPECT_FALSE(mmArplatform::isGeneratedName(name)) << narrow(name);
}

// A seeded random part is the digest of the number printed "%.32f", the number drawn as
// Utils::random draws it from a generator of that seed; the name is then cut as any other.
TEST(Identifiers, RandomPartIsTheDigestOfTheNumbersText) {
    struct Case {
        const char16_t* name;
        unsigned limit;
    };
    // "Value" gives 37 characters, which fit into 64 but not into 32. The empty name leaves the
    // digest in first position, where the first-character rule applies to it. Limit 10 lies under
    // the 17 characters a checksum needs.
    const Case cases[] = {{u"Value", 64}, {u"Value", 32}, {u"", 64}, {u"1a b-c", 64}, {u"ComSpec", 10}};
    for (std::uint32_t seed : {0u, 1u, 5u, 77u, 1000u, 65535u, 123456789u, 4294967295u}) {
        std::mt19937 generator(seed);
        // Type, bit count and generator must match the draw in Utils::random, since another way of
        // using the generator's output would give another number and hence another digest.
        const double number = std::generate_canonical<double, 53>(generator);
        char text[64];
        std::snprintf(text, sizeof text, "%.32f", number);
        std::string digest;
        Utils::i_checksum(std::u16string(text, text + std::strlen(text)), digest);
        mmArplatform::testing::ScopedRandomSeeds seeds([&] { return seed; });
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << seed << " " << narrow(c.name) << " " << c.limit);
            std::u16string expected;
            // Name and digest are converted as one text, so the digest's first digit is touched
            // only when the name is empty.
            Utils::i_convertToValidChars(c.name + std::u16string(digest.begin(), digest.end()), expected);
            if (expected.size() > c.limit) {
                std::string cut;
                Utils::i_checksum(expected, cut);
                // The limit is unsigned: without max, 10 - 17 would wrap to a huge count and
                // substr would keep the whole text. Runs of "_" are not collapsed here because no
                // case yields one; a case such as "a__b" would need that step.
                expected = expected.substr(0, std::max(c.limit, 17u) - 17) + u"_" +
                           std::u16string(cut.begin(), cut.begin() + 16);
            }
            EXPECT_EQ(Utils::createArIdentifier(c.name, c.limit, true), expected);
        }
    }
}

// The text of a number in [0, 1) made without printf is printf's "%.32f": exact values rounded,
// ties (a last binary digit at 2^-33, whose 33rd decimal is a final 5) to the even digit, values
// that round to 1 or to 0; other values are left to printf.
TEST(Identifiers, FractionTextIsPrintfsText) {
    // The small values lie around half a unit of the 32nd decimal, 5e-33: 2^-107 is about 6.2e-33
    // and rounds up to 1e-32, while 2^-108, about 3.1e-33, rounds down to 0.
    std::vector<double> values = {0.0,          0.5,          0.25,         0.1,           1.0 / 3,
                                  std::nextafter(1.0, 0.0),   5e-33,        4.9e-33,       5.1e-33,
                                  1e-32,        std::ldexp(1.0, -107),      std::ldexp(1.0, -108),
                                  std::ldexp(3.0, -108),      std::ldexp(1.0, -160),       std::ldexp(1.0, -191),
                                  std::ldexp(1.0, -192),      std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min()};
    // Odd j keeps the fraction in lowest terms, so j * 2^-33 has exactly 33 decimals and is a tie.
    // With 2^-34 the decimals end in 25 or 75, just beside a tie. With 2^-120 even the largest j
    // gives about 3e-33, which rounds to 0.
    for (long j = 1; j < 4000; j += 2) {
        values.push_back(std::ldexp(double(j), -33));
        values.push_back(std::ldexp(double(j), -34));
        values.push_back(std::ldexp(double(j), -120));
    }
    std::mt19937_64 generator(1);
    // Walks the exponents down into the denormal range in steps of 7, with 52 random fraction bits
    // each. The fixed seed makes a failing value reproducible.
    for (int e = 1; e <= 1074; e += 7)
        for (int i = 0; i < 20; ++i)
            values.push_back(std::ldexp(1.0 + double(generator() >> 12) * 0x1p-52, -e));
    for (int i = 0; i < 20000; ++i) values.push_back(std::generate_canonical<double, 53>(generator));
    for (double value : values) {
        char expected[64];
        const int length = std::snprintf(expected, sizeof expected, "%.32f", value);
        char text[mmArplatform::fractiontext::kLength];
        ASSERT_EQ(mmArplatform::fractiontext::format32(value, text), std::size_t(length)) << value;
        // The text is built with an explicit size, as the buffer has no room for a terminator:
        // kLength is the length of the text itself, which this comparison checks too.
        ASSERT_EQ(std::string(text, sizeof text), expected) << std::hexfloat << value;
    }
    char text[mmArplatform::fractiontext::kLength];
    // A return of 0 means that the number was not taken and the caller has to use printf. -0.0
    // belongs here because printf writes its sign.
    for (double other : {-0.0, -0.5, 1.0, 2.5, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(mmArplatform::fractiontext::format32(other, text), 0u) << other;
}

TEST(Identifiers, ChecksumIsLowerCaseMd5OfUtf8) {
    std::string out;
    Utils::i_checksum(u"", out);
    EXPECT_EQ(out, "d41d8cd98f00b204e9800998ecf8427e");
    // Lower-casing covers what the string held before, so "PRE" comes back as "pre". A caller must
    // not pass a string whose case matters.
    out = "PRE";
    Utils::i_checksum(u"abc", out);
    EXPECT_EQ(out, "pre900150983cd24fb0d6963f7d28e17f72"); // everything lower-cased
    out.clear();
    Utils::i_checksum(u"\u00e9", out); // UTF-8 C3 A9
    std::string direct;
    Utils::i_checksum(u"\u00e9", direct);
    EXPECT_EQ(out, direct);
    EXPECT_EQ(out.size(), 32u);
}

TEST(Identifiers, FileNameToIdentifier) {
    struct Case {
        const char16_t* name;
        const char16_t* id;
    };
    // Leading "_" are dropped before other characters are replaced: "__init" loses both, but "..."
    // keeps the three "_" that replacement makes of it. In the opposite order "..." would end up
    // empty.
    const Case cases[] = {{u"my file.c", u"my_file_c"}, {u"__init", u"init"}, {u"...", u"___"},
                          {u"_a.b", u"a_b"},            {u"", u""},           {u"a.c", u"a_c"},
                          {u"b-1.h", u"b_1_h"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.name));
        EXPECT_EQ(Utils::fileNameToIdentifier(c.name), c.id);
    }
}

// ---- numbers ------------------------------------------------------------------------------------

TEST(Numbers, TolerantIsEqual) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        double a, b;
        bool equal;
    };
    // The tolerance scales with the values: one unit in the last place of 1.0 is accepted, yet the
    // far smaller distance from 0 to 1e-300 is not. Infinity does not equal itself, so callers
    // must compare infinite limits in another way.
    const Case cases[] = {
        {1.0, 1.0 + std::ldexp(1.0, -52), true}, {0.0, 0.0, true},   {0.0, 1e-300, false}, {inf, inf, false},
        {nan, nan, false},                       {1.0, 1.0, true},   {-2.0, -2.0, true},   {1.0, 1.0000001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(Utils::tolerantIsEqual(c.a, c.b), c.equal);
    }
}

TEST(Numbers, CreateIntegerValue) {
    struct Case {
        double in[3];
        double out[3];
    };
    // All three numbers are multiplied by one scale, which keeps offset and factor relative to the
    // denominator. For 0.5, 0.25, 1 the scale is 1 / 0.25 = 4, giving 2, 1, 4, and 0.5 / 1 still
    // equals 2 / 4. With a zero factor the offset sets the scale, and with both zero the
    // denominator becomes 1. A zero denominator leaves everything alone.
    const Case cases[] = {
        {{0.5, 0.25, 1}, {2, 1, 4}},
        {{0.1, 0, 1}, {1, 0, 10}},
        {{0.3, 0, 1}, {1, 0, 3.3333333333333335}},
        {{0.5, -1.5, 1}, {1, -3, 2}},
        {{2, 3, 0}, {2, 3, 0}},
        {{0, 0, 0.5}, {0, 0, 1}},
        {{1.5, 2.5, 1}, {1.5, 2.5, 1}}, // nothing to scale, nothing near an integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in[0]) + " " + std::to_string(c.in[1]) + " " + std::to_string(c.in[2]));
        double offset = c.in[0], factor = c.in[1], denominator = c.in[2];
        Utils::createIntegerValue(offset, factor, denominator);
        EXPECT_EQ(offset, c.out[0]);
        EXPECT_EQ(factor, c.out[1]);
        EXPECT_EQ(denominator, c.out[2]);
    }
}

TEST(Numbers, SwBaseTypeAttribs) {
    // Filled beforehand, so that a value the call does not write can be told from one it writes as
    // empty.
    Krel::String size("keep"), encoding("keep"), category("keep"), native("keep");
    EXPECT_FALSE(Utils::getSwBaseTypeAttribs({}, size, encoding, category, native));
    EXPECT_EQ(size + encoding + category + native, u"keepkeepkeepkeep");
    // Keys match by exact case, so "size" is ignored like "Other". Of two "Size" entries the later
    // one wins, and keys not in the list leave their output untouched.
    EXPECT_TRUE(Utils::getSwBaseTypeAttribs(
        {{u"Size", u"8"}, {u"size", u"x"}, {u"Encoding", u"2C"}, {u"Other", u"y"}, {u"Size", u"16"}}, size, encoding,
        category, native));
    EXPECT_EQ(size, u"16");
    EXPECT_EQ(encoding, u"2C");
    EXPECT_EQ(category, u"keep");
    EXPECT_EQ(native, u"keep");
}

TEST(Numbers, FixedPointRecord) {
    namespace t = Velmora::metamodel::types;
    ArModel m;
    const t::FixedPoint fp(m.make("types.FixedPoint", m.package(m.root, "Types"), "packagedElement", "Fp"));
    fp.setIsSigned(true);
    fp.setSize(t::DataSize(16, t::DataSizeUnitKind(1))); // the unit is not applied
    fp.setSlopeExponent(t::DataSize(-3));
    fp.setSlopeFactor(1.5);
    fp.setBias(-2);
    fxpDataTypeProp record{};
    // A marker: the conversion does not write this field, so whoever passes a record must
    // initialise it.
    record.fixedExponent = 99;
    Utils::convertFixedPointToFxpDTProp(fp, record);
    EXPECT_EQ(record.isSigned, 1);
    EXPECT_EQ(record.wordLength, 16);
    EXPECT_EQ(record.fractionLength, -3);
    EXPECT_EQ(record.slopeAdjustmentFactor, 1.5);
    EXPECT_EQ(record.bias, -2);
    EXPECT_EQ(record.fixedExponent, 99); // left alone
    // The host's limit text then follows the type's steps of 1.5 * 2^-3.
    EXPECT_EQ(fhpGetDTLimitString(1.1, record), u"1.1875");

    EXPECT_EQ(testsupport::assertionMessage([&] { Utils::convertFixedPointToFxpDTProp(t::FixedPoint(), record); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
}

// ---- type mapper --------------------------------------------------------------------------------

TEST(StdTypeMapper, NullForEveryNameAndLogsUnknownOnes) {
    ArModel m;
    for (const char* name : {"UInt8", "SInt8", "UInt16", "SInt16", "UInt32", "SInt32", "Float", "Double", "Boolean",
                             "Char8"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, so an entry is charged to the name that caused it.
        Krel::testing::LogCapture log;
        EXPECT_FALSE(mmArplatform::StdTypeMapper::getInternalType(m.model, name).isValid());
        EXPECT_TRUE(log.texts(Krel::LogDebug).empty());
    }
    // The result is null for known and unknown names alike; only the debug entry tells them apart.
    // Case matters: "UInt8" is known, "uint8" is not.
    Krel::testing::LogCapture log;
    EXPECT_FALSE(mmArplatform::StdTypeMapper::getInternalType(m.model, "uint8").isValid());
    ASSERT_EQ(log.texts(Krel::LogDebug).size(), 1u);
    EXPECT_EQ(log.texts(Krel::LogDebug)[0], "Failed to map external AUTOSAR type uint8 to an internal type");
    EXPECT_EQ(mmArplatform::StdTypeMapper::getExternalTypeName(Velmora::metamodel::foundation::ImmutableType()), "");
}

} // namespace
