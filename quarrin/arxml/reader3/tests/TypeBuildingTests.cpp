// The 2.x/3.x reader's numbers and types after reading, on records filled as the type and compu
// method readers leave them: real numbers from text, what compu scales say (fixed point or not,
// bias and slope, the messages), the FixedPoint scaling, and the types the compu method and base
// type proxies build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/Serializer/Reference.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "quarrin/arxml/LocationHandler.hpp"
#include "ReaderStateSupport.hpp"

namespace {

using Impl = mmArplatform::Transforms::ArxmlReadTransformer::ArxmlReadTransformerImpl;
using SemanticInfo = Impl::SemanticInfo;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using Krel::Serializer::Reference;
namespace mt = Velmora::metamodel::types;
namespace proxykinds = mmArplatform::Transforms::proxykinds;
using readertest::Messages;
using readertest::Reader3;

// Infinity marks a value as not given: rational() sets no limits and its scales are later expected
// to hold infinity there, and a bias or slope that could not be computed is expected to stay
// infinite too.
const double kInf = std::numeric_limits<double>::infinity();
// The direction decides how coefficients are read. A scale to physical values gives bias and slope
// directly, while one to internal values has to be solved for the physical value first.
const char16_t* const kToPhys = u"COMPU-INTERNAL-TO-PHYS";
const char16_t* const kToInternal = u"COMPU-PHYS-TO-INTERNAL";

// A rational scale of the block `direction`, standing at line `line` of scales.arxml.
SemanticInfo rational(const char16_t* direction, std::vector<double> numerator, std::vector<double> denominator,
                      unsigned line = 10) {
    SemanticInfo s;
    s.direction = Krel::String(direction);
    s.numerator = std::move(numerator);
    s.denominator = std::move(denominator);
    s.context.setLocation(Tamsk::Location("scales.arxml", line));
    return s;
}

// Has no direction and no coefficients, which is what sets a text scale apart from a rational one
// in these tests. The lower limit is the number an enumeration literal is later made from.
SemanticInfo textScale(const char16_t* text, double lower, double upper) {
    SemanticInfo s;
    s.text = text;
    s.lowerLimit = lower;
    s.upperLimit = upper;
    return s;
}

// Takes the scale by value, so the limits go into a copy and the caller's scale stays as it was.
SemanticInfo withLimits(SemanticInfo s, double lower, double upper) {
    s.lowerLimit = lower;
    s.upperLimit = upper;
    return s;
}

// The position of the input, which a Context without one of its own stands at.
struct CurrentLocation : mmArplatform::LocationHandler {
    // Deliberately unlike the position rational() sets: a message that took the position of the
    // input instead of the scale's own would show current.arxml and fail the location check.
    Tamsk::Location getLocation() override { return Tamsk::Location("current.arxml", 1); }
};

// Keeps the order of reporting, so an index here matches the same index in the list of keys.
std::vector<std::string> texts(const Messages& messages) {
    std::vector<std::string> result;
    for (const Krel::UserMessage& m : messages.stream.messages) result.push_back(m.getText().to_string());
    return result;
}

// The fallback value -1 is also a valid number, so a caller cannot tell failure from success by
// the result. The message is what separates the two, which is why both are checked for each text.
TEST(RealNumbers, BadTextGivesMinusOneReportedWhereTheCallerSays) {
    Reader3 r;
    // The position is an argument of the conversion, and the message for "abc" has to carry
    // exactly this file and line.
    const Tamsk::Location at("types.arxml", 42);
    struct Case {
        const char* text;
        double value;
        bool reported;
    };
    // -1 read as a number is no failure; "abc" gives the same value with the message.
    const Case cases[] = {{"2.5", 2.5, false}, {"-1", -1, false}, {"1e3", 1000, false}, {"abc", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Messages messages;
        EXPECT_EQ(r.impl.realFromString(Krel::String(c.text), at), c.value);
        ASSERT_EQ(messages.keys().size(), c.reported ? 1u : 0u);
        if (!c.reported) continue;
        EXPECT_EQ(messages.keys()[0], "xmlReaderBadRealNumber");
        EXPECT_EQ(messages.stream.messages[0].getFile(), "types.arxml");
        EXPECT_EQ(messages.stream.messages[0].getLine(), 42);
    }
}

struct CoefficientCase {
    const char* name;
    std::vector<SemanticInfo> scales;
    // The expected return value. False covers two outcomes, an identity and a scaling that could
    // not be computed; bias and slope tell them apart, being finite for the first and infinite for
    // the second.
    bool fixedPoint;
    // Infinite in the cases that report a message, except for the negative slope, whose computed
    // values 0 and -2 are kept.
    double bias, slope;     // of the first rational scale afterwards
    const char* category;   // of the first rational scale afterwards
    const char* message;    // "" for none
};

// To physical, numerators n0, n1 over d0 give bias n0/d0 and slope n1/d0: {2, 0.5} over {4} gives
// 0.5 and 0.125. To internal, the equation is turned round: internal = -10 + 2 * physical gives
// physical = 5 + 0.5 * internal, so bias 5 and slope 0.5. A missing second numerator counts as 1:
// {3} over {2} gives 1.5 and 0.5.
TEST(CompuScaling, CoefficientsGiveBiasSlopeAndWhetherTheScalingIsFixedPoint) {
    // By its coefficients this scale would have bias 3.5 and slope 1.5. The expected 0 and 0.001
    // show that the category RATFUNC overrides the coefficients in this reader.
    SemanticInfo ratFunc = rational(kToPhys, {7, 3}, {2});
    ratFunc.category = Krel::String(u"RATFUNC");
    // With the underscore the category means nothing special to the 2.x/3.x reader, so the
    // coefficients count and give the identity. The category text itself is left alone.
    SemanticInfo otherSchemasRatFunc = rational(kToPhys, {0, 1}, {1});
    otherSchemasRatFunc.category = Krel::String(u"RAT_FUNC");
    // An identity without a category is given IDENTICAL, but one that already has a category keeps
    // it.
    SemanticInfo linearIdentity = rational(kToPhys, {0, 1}, {1});
    linearIdentity.category = Krel::String(u"LINEAR");
    // The tolerance cases sit on both sides of a limit: slope 1.0001 is still an identity and
    // 1.0002 is a scaling. An accepted value is not rounded, so bias 0.0001 stays 0.0001. Small
    // divisors count as zero, such as the 0.00001 that a scale to internal would divide by. Two
    // rational scales are accepted if their directions differ, and the first supplies the values:
    // {0, 2} over {1} gives slope 2.
    const CoefficientCase cases[] = {
        {"identity", {rational(kToPhys, {0, 1}, {1})}, false, 0, 1, "IDENTICAL", ""},
        {"identity keeps its category", {linearIdentity}, false, 0, 1, "LINEAR", ""},
        {"scaled", {rational(kToPhys, {2, 0.5}, {4})}, true, 0.5, 0.125, "", ""},
        {"to internal", {rational(kToInternal, {-10, 2}, {1})}, true, 5, 0.5, "", ""},
        {"one numerator", {rational(kToPhys, {3}, {2})}, true, 1.5, 0.5, "", ""},
        {"second denominator near zero", {rational(kToPhys, {1, 1}, {1, 0.00005})}, true, 1, 1, "", ""},
        {"bias within the tolerance", {rational(kToPhys, {0.0001, 1}, {1})}, false, 0.0001, 1, "IDENTICAL", ""},
        {"slope within the tolerance", {rational(kToPhys, {0, 1.0001}, {1})}, false, 0, 1.0001, "IDENTICAL", ""},
        {"slope beyond the tolerance", {rational(kToPhys, {0, 1.0002}, {1})}, true, 0, 1.0002, "", ""},
        {"rational function", {ratFunc}, true, 0, 0.001, "RATFUNC", ""},
        {"another schema's rational function", {otherSchemasRatFunc}, false, 0, 1, "RAT_FUNC", ""},
        {"three numerators", {rational(kToPhys, {1, 2, 3}, {1})}, false, kInf, kInf, "",
         "nonLinearComputationDenominatorCoefficient"},
        {"second denominator", {rational(kToPhys, {1, 2}, {1, 1})}, false, kInf, kInf, "",
         "nonLinearComputationDenominatorCoefficient"},
        {"zero denominator", {rational(kToPhys, {1, 2}, {0})}, false, kInf, kInf, "",
         "zeroComputationDenominatorCoefficient"},
        {"zero numerator to internal", {rational(kToInternal, {1, 0.00001}, {1})}, false, kInf, kInf, "",
         "zeroComputationDenominatorCoefficient"},
        // Reported, and still a scaling: the values stay as computed.
        {"negative slope", {rational(kToPhys, {0, -2}, {1})}, true, 0, -2, "", "invalidCompuMethodSlope"},
        {"text table before the rational scale",
         {textScale(u"OFF", 0, 0), rational(kToPhys, {1, 2}, {1})}, true, 1, 2, "", ""},
        {"one rational scale per direction",
         {rational(kToPhys, {0, 2}, {1}), rational(kToInternal, {0, 1}, {2})}, true, 0, 2, "", ""},
        {"two rational scales of one direction",
         {rational(kToPhys, {0, 2}, {1}), rational(kToPhys, {0, 1}, {2})}, false, kInf, kInf, "",
         "xmlReaderTooManyCompuScales"},
        {"three rational scales",
         {rational(kToPhys, {0, 2}, {1}), rational(kToInternal, {0, 1}, {2}), rational(kToInternal, {0, 1}, {2})},
         false, kInf, kInf, "", "xmlReaderTooManyCompuScales"},
    };
    Reader3 r;
    // The handler gives the reader a current position for contexts that have none. The scales made
    // by rational() have their own, and that one must win in the messages.
    const boost::shared_ptr<mmArplatform::LocationHandler> positions(new CurrentLocation);
    r.transformer->setLocationHandler(positions);
    for (const CoefficientCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The call writes bias, slope and category into the scales it is given, so each case works
        // on a copy of its constant table entry.
        std::vector<SemanticInfo> scales = c.scales;
        Messages messages;
        EXPECT_EQ(r.impl.updateSemanticsForFixedPoint(scales), c.fixedPoint);
        // The result is dereferenced unchecked, so a new case must hold at least one rational
        // scale. Searching is needed because that scale need not come first: one case starts with
        // a text scale.
        const SemanticInfo& s = *std::find_if(scales.begin(), scales.end(), Impl::isRationalScale);
        EXPECT_DOUBLE_EQ(s.bias, c.bias);
        EXPECT_DOUBLE_EQ(s.slope, c.slope);
        EXPECT_EQ(s.category.to_string(), c.category);
        EXPECT_EQ(messages.keys(), std::string(c.message).empty() ? std::vector<std::string>()
                                                                  : std::vector<std::string>{c.message});
        // A message points at the first rational scale.
        for (const Krel::UserMessage& m : messages.stream.messages) {
            EXPECT_EQ(m.getFile(), "scales.arxml");
            EXPECT_EQ(m.getLine(), 10);
        }
        // One rational scale is enough to keep the method from being an enumeration, even with a
        // text scale beside it.
        EXPECT_FALSE(r.impl.isEnumSemantics(scales));
    }
}

// An enumeration needs text scales and no rational one. An empty list is neither an enumeration
// nor a scaling, and asking about it reports nothing.
TEST(CompuScaling, TextTablesAreEnumerationsAndTheAutosar4ReaderAcceptsMoreRationalScales) {
    Reader3 r;
    Messages messages;
    std::vector<SemanticInfo> table = {textScale(u"OFF", 0, 0), textScale(u"ON", 1, 1)};
    EXPECT_TRUE(r.impl.isEnumSemantics(table));
    EXPECT_FALSE(r.impl.updateSemanticsForFixedPoint(table));
    EXPECT_FALSE(r.impl.isEnumSemantics({}));
    // The assignment empties the table and yields the same vector, which gives the call an object
    // it can write to.
    EXPECT_FALSE(r.impl.updateSemanticsForFixedPoint(table = {}));
    EXPECT_TRUE(messages.keys().empty());

    // The rules are the schema's: AUTOSAR 4.0 takes the first of two rational scales of one
    // direction, and names the rational function otherwise.
    readertest::Reader r4;
    // The 2.x/3.x reader answers this same pair with xmlReaderTooManyCompuScales and computes
    // nothing. Here the first scale is taken, so the slope is 2/1 = 2 and not the 0.5 of the
    // second.
    std::vector<SemanticInfo> two = {rational(kToPhys, {0, 2}, {1}), rational(kToPhys, {0, 1}, {2})};
    EXPECT_TRUE(r4.impl.updateSemanticsForFixedPoint(two));
    EXPECT_DOUBLE_EQ(two[0].slope, 2);
    // These coefficients describe the identity, and the 2.x/3.x reader treats them so. The AUTOSAR
    // 4.0 reader knows this spelling of the category and puts the slope 0.001 in their place.
    SemanticInfo ratFunc = rational(kToPhys, {0, 1}, {1});
    ratFunc.category = Krel::String(u"RAT_FUNC");
    std::vector<SemanticInfo> scales = {ratFunc};
    EXPECT_TRUE(r4.impl.updateSemanticsForFixedPoint(scales));
    EXPECT_DOUBLE_EQ(scales[0].slope, 0.001);
    EXPECT_TRUE(messages.keys().empty());
}

// A positive slope is written as factor * 2^exponent with the factor from 1 up to but not
// including 2: 0.3 = 1.2 * 2^-2 and 3 = 1.5 * 2^1. A negative lower limit makes the type signed,
// and the size is the fewest bits that hold both limits.
TEST(CompuScaling, FixedPointSplitsTheSlopeAndTakesRangeAndSizeFromTheLimits) {
    struct Case {
        double slope, bias, lower, upper;
        double factor;
        long long exponent;
        double writtenBias;
        bool isSigned;
        long long size;
    };
    // Sizes worked out: 0..255 takes 8 bits unsigned and -128..127 takes 8 bits signed. The range
    // -1000..1000 needs 11, since 10 signed bits end at 511 and 11 reach from -1024 to 1023.
    const Case cases[] = {
        {0.3, 2, 0, 255, 1.2, -2, 2, false, 8},
        {3, -1.5, -128, 127, 1.5, 1, -1.5, true, 8},
        {4, 0, 0, 65535, 1, 2, 0, false, 16},
        // A power of two is the factor 1 and its own exponent, also where a quotient of two
        // logarithms would fall short of the whole number.
        {std::ldexp(1.0, -29), 0, 0, 1, 1, -29, 0, false, 1},
        {std::ldexp(1.0, -31), 0, 0, 1, 1, -31, 0, false, 1},
        // Not computed: the identity's slope and bias.
        {kInf, kInf, -1000, 1000, 1, 0, 0, true, 11},
        // A slope that is no positive number keeps the initial factor, with the exponent 0.
        {-2, 0, 0, 1, 1, 0, 0, false, 1},
        // Limits that give no range give no word length.
        {1.5, 0, kInf, kInf, 1.5, 0, 0, false, 0},
    };
    Reader3 r;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slope) + " " + std::to_string(c.lower) + ".." + std::to_string(c.upper));
        mt::FixedPoint fp(r.model.createObject(Krel::String(mt::FixedPoint::ScriptName)));
        // Slope and bias are filled in directly and the coefficients stay empty: setFixedPoint
        // works from computed values, which updateSemanticsForFixedPoint provides.
        SemanticInfo info;
        info.slope = c.slope;
        info.bias = c.bias;
        info.lowerLimit = c.lower;
        info.upperLimit = c.upper;
        r.impl.setFixedPoint(fp, info);
        EXPECT_DOUBLE_EQ(fp.slopeFactor().value(), c.factor);
        EXPECT_EQ(fp.slopeExponent().getValue(), c.exponent);
        EXPECT_DOUBLE_EQ(fp.bias().value(), c.writtenBias);
        // The limits are written as they stand, infinite ones included; in the last case it is the
        // size, 0, that shows there is no usable range.
        EXPECT_EQ(fp.minValue().value(), c.lower);
        EXPECT_EQ(fp.maxValue().value(), c.upper);
        EXPECT_EQ(fp.IsSigned().value(), c.isSigned);
        EXPECT_EQ(fp.size().getValue(), c.size);
    }
}

// A reader with the records of one type: its contents (the type element of `className` and the
// attributes given), its compu method and that method's scales; and the proxies of the type.
struct TypeRecords {
    // The records hang together by path: the type's path leads to its contents and to the path of
    // its compu method, and that second path leads to the scales. A test breaks one link to see
    // what the build does without it.
    Reader3 r;
    const std::u16string typePath = u"/P/T";
    const std::u16string compuPath = u"/P/CM";
    Context element;

    // The two flags each leave out one record. Attribute values are given as text, as they would
    // stand in the input, and are turned into numbers when the type is built.
    explicit TypeRecords(const char16_t* className = u"Velmora.metamodel.types.Integer",
                         std::vector<std::pair<const char16_t*, const char16_t*>> attributes = {},
                         bool withContents = true, bool withCompuMethodRef = true) {
        // The type's own element comes first in the contents, and the attributes name it as the
        // element they belong to. Without extra attributes the contents hold two entries, this
        // element and the name, a count the base type test relies on.
        element = r.impl.createElement(Krel::String(className), u"packagedElement", Krel::String(typePath), Context());
        ContextSequence contents;
        contents.addContext(element);
        contents.addContext(r.impl.createAttribute(u"Krel.String", u"Name", u"T", element));
        for (const auto& [role, value] : attributes)
            contents.addContext(r.impl.createAttribute(u"Krel.Real", role, value, element));
        if (withContents) r.impl.typeContents[typePath] = contents;
        if (withCompuMethodRef) r.impl.typeCompuMethodRefs[typePath] = compuPath;
    }
    // Replaces the whole list under the compu method's path. A test that does not call this has a
    // compu method that was referenced but not read.
    void scales(std::vector<SemanticInfo> list) { r.impl.compuMethodSemantics[compuPath] = std::move(list); }
    Reference proxy(const Krel::String& kind) const {
        Reference ref;
        ref.typeName = kind;
        ref.roleName = u"packagedElement";
        ref.value = Krel::String(typePath);
        ref.location = Tamsk::Location("types.arxml", 30);
        return ref;
    }
    // Runs the compu method proxy and returns the object it made. The result is invalid if a
    // record was missing, so callers check it before use.
    Krel::ClassObject build() {
        return r.impl.handleProxyReferences(Krel::String(), proxy(proxykinds::kCompuMethodProxy)).target;
    }
};

// The literals come in the order they hold in the enumeration, which the tests expect to be the
// order of the scales.
std::vector<mt::EnumerationLiteral> literalsOf(const mt::Enumeration& enumeration) {
    std::vector<mt::EnumerationLiteral> result;
    const Krel::Sequence<Krel::Object> values = enumeration.getValues("Literals");
    for (std::size_t i = 0; i < values.size(); ++i) result.emplace_back(Krel::ClassObject(values.at(i)));
    return result;
}

TEST(TypesFromCompuMethods, TextTableGivesAnEnumerationWithALiteralPerTextScale) {
    // The recorded minimum is there to be dropped: an enumeration takes over the name and none of
    // the number attributes.
    TypeRecords t(u"Velmora.metamodel.types.Integer", {{u"minValue", u"5"}});
    t.scales({textScale(u"t1", 0, 0), textScale(u"t2", 1, 1)});
    Messages messages;
    const mt::Enumeration enumeration(t.build());
    ASSERT_TRUE(enumeration.isValid());
    EXPECT_EQ(Krel::getName(enumeration).to_string(), "T");
    EXPECT_FALSE(enumeration.isSet("minValue"));  // only the name of the recorded attributes
    // The default is the first scale's lower limit, 0 for t1.
    EXPECT_EQ(enumeration.defaultValue().value(), 0);
    const std::vector<mt::EnumerationLiteral> literals = literalsOf(enumeration);
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(Krel::getName(literals[0]).to_string(), "t1");
    EXPECT_EQ(literals[1].value().value(), 1);
    // The new type has to be registered under its path, or references to /P/T read elsewhere would
    // not find it.
    EXPECT_EQ(t.r.impl.resolveReference(u"/P/T"), enumeration);
    // A literal's identity is the type's path, an underscore and the scale's text, so it depends
    // on both.
    EXPECT_EQ(t.r.merger.getExternalId(literals[1], true).to_string(), "/P/T_t2");
    EXPECT_TRUE(messages.keys().empty());
}

TEST(TypesFromCompuMethods, EnumerationLiteralValuesAndItsMessages) {
    // On a FloatingPoint: reported, still an Enumeration. Literal values are truncated toward
    // zero; a scale without text makes none; a limit that is no 32-bit number gives 0.
    TypeRecords t(u"Velmora.metamodel.types.FloatingPoint");
    // Six scales give five literals: 2, 2 from 2.7, -2 from -2.7, nothing for the empty text, then
    // 0 for infinity and 0 for 1e12, which exceeds 32 bits. Scale "a" is the one whose two limits
    // differ, and its lower one is used.
    t.scales({textScale(u"a", 2, 3), textScale(u"b", 2.7, 2.7), textScale(u"c", -2.7, -2.7), textScale(u"", 4, 4),
              textScale(u"d", kInf, kInf), textScale(u"e", 1e12, 1e12)});
    Messages messages;
    const mt::Enumeration enumeration(t.build());
    ASSERT_TRUE(enumeration.isValid());
    std::vector<long long> values;
    for (const mt::EnumerationLiteral& literal : literalsOf(enumeration)) values.push_back(literal.value().value());
    EXPECT_EQ(values, (std::vector<long long>{2, 2, -2, 0, 0}));
    EXPECT_EQ(enumeration.defaultValue().value(), 2);  // the first scale's lower limit
    EXPECT_EQ(messages.keys(), (std::vector<std::string>{"xmlReaderNonIntEnum", "badLowerAndUpperLimit",
                                                         "xmlReaderIncompleteTypeDefinition"}));
    EXPECT_EQ(messages.stream.messages[1].type, Krel::UserMessage::Warning);
    // Text scales carry no position in this test, so the messages point at the proxy that asked
    // for the type.
    for (const Krel::UserMessage& m : messages.stream.messages) {
        EXPECT_EQ(m.getFile(), "types.arxml");
        EXPECT_EQ(m.getLine(), 30);
    }
    EXPECT_NE(texts(messages)[2].find("/P/CM"), std::string::npos);
}

// Each limit is chosen on its own: the scale's if it is finite, else the one recorded for the
// type, else -1 with messages. In the second case the minimum -100 comes from the type and the
// maximum 1000 from the scale, and that range takes 11 signed bits.
TEST(TypesFromCompuMethods, LinearScalingGivesAFixedPointWithTheScalesLimitsFirst) {
    struct Case {
        const char* name;
        const char16_t* className;
        std::vector<std::pair<const char16_t*, const char16_t*>> attributes;
        double lower, upper;  // of the scale
        double min, max;      // of the FixedPoint
        long long size;
        std::vector<std::string> messages;
    };
    // In the third case the missing minimum is reported twice, once as an invalid specification
    // and once as a bad number, and becomes -1. The range -1..100 then makes the type signed with
    // 8 bits.
    const Case cases[] = {
        {"scale limits", u"Velmora.metamodel.types.Integer", {{u"minValue", u"-5"}, {u"maxValue", u"5"}}, 0, 255, 0,
         255, 8, {}},
        {"the type's limits where the scale has none", u"Velmora.metamodel.types.Integer",
         {{u"minValue", u"-100"}, {u"maxValue", u"100"}}, kInf, 1000, -100, 1000, 11, {}},
        {"no limit anywhere", u"Velmora.metamodel.types.Integer", {{u"maxValue", u"100"}}, kInf, kInf, -1, 100, 8,
         {"xmlReaderInvalidDatatypeSpec", "xmlReaderBadRealNumber"}},
        {"not an integer", u"Velmora.metamodel.types.FloatingPoint", {}, 0, 15, 0, 15, 4, {"xmlReaderNonIntFixedPoint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeRecords t(c.className, c.attributes);
        // The coefficients are the same in each case: bias -20/1 and slope 0.5/1, which splits
        // into factor 1 and exponent -1.
        t.scales({withLimits(rational(kToPhys, {-20, 0.5}, {1}), c.lower, c.upper)});
        Messages messages;
        const mt::FixedPoint fp(t.build());
        ASSERT_TRUE(fp.isValid());
        EXPECT_EQ(Krel::getName(fp).to_string(), "T");
        EXPECT_DOUBLE_EQ(fp.bias().value(), -20);
        EXPECT_DOUBLE_EQ(fp.slopeFactor().value(), 1);
        EXPECT_EQ(fp.slopeExponent().getValue(), -1);
        EXPECT_EQ(fp.minValue().value(), c.min);
        EXPECT_EQ(fp.maxValue().value(), c.max);
        EXPECT_EQ(fp.size().getValue(), c.size);
        EXPECT_EQ(messages.keys(), c.messages);
        if (!c.messages.empty() && c.messages[0] == "xmlReaderInvalidDatatypeSpec") {
            EXPECT_NE(texts(messages)[0].find("LOWER-LIMIT"), std::string::npos);
        }
        // The stored scales stay as read, for the types built after.
        EXPECT_EQ(t.r.impl.compuMethodSemantics[t.compuPath][0].lowerLimit, c.lower);
    }
}

// For an identity the recorded element decides the class, and the compu method adds nothing to it.
// An integer gets limits, sign and size when both limits are recorded; with a minimum alone it
// gets none of these.
TEST(TypesFromCompuMethods, IdentityGivesThePrimitiveTypeRecorded) {
    struct Case {
        const char* name;
        const char16_t* className;
        std::vector<std::pair<const char16_t*, const char16_t*>> attributes;
        bool sized;
        bool isSigned;
        long long size;
    };
    const Case cases[] = {
        {"signed integer", u"Velmora.metamodel.types.Integer", {{u"minValue", u"-128"}, {u"maxValue", u"127"}}, true,
         true, 8},
        {"unsigned integer", u"Velmora.metamodel.types.Integer", {{u"minValue", u"0"}, {u"maxValue", u"65535"}}, true,
         false, 16},
        {"integer with a minimum only", u"Velmora.metamodel.types.Integer", {{u"minValue", u"-128"}}, false, false, 0},
        {"floating point", u"Velmora.metamodel.types.FloatingPoint", {{u"minValue", u"-1"}, {u"maxValue", u"1"}},
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeRecords t(c.className, c.attributes);
        t.scales({rational(kToPhys, {0, 1}, {1})});
        Messages messages;
        const mt::PrimitiveType type(t.build());
        ASSERT_TRUE(type.isValid());
        EXPECT_EQ(type.getMetaClass().getQualifiedName().to_string(), Krel::String(c.className).to_string());
        EXPECT_EQ(Krel::getName(type).to_string(), "T");
        // Also covers the floating point case, where both limits are recorded and the built type
        // still has no minimum set.
        EXPECT_EQ(type.isSet("minValue"), c.sized);
        // Invalid when the built type is a FloatingPoint, hence the validity check before the sign
        // and size are looked at.
        const mt::Integer integer(type);
        if (c.sized) {
            ASSERT_TRUE(integer.isValid());
            EXPECT_EQ(integer.IsSigned().value(), c.isSigned);
            EXPECT_EQ(integer.size().getValue(), c.size);
        } else if (integer.isValid()) {
            EXPECT_FALSE(integer.hasSize());
            EXPECT_FALSE(integer.hasIsSigned());
        }
        EXPECT_TRUE(messages.keys().empty());
    }
}

TEST(TypesFromCompuMethods, ValueInTheContentsIsMadeBelowTheType) {
    TypeRecords t;
    // A reference into the reader's map, so the contexts added below become part of the stored
    // record that the build reads.
    ContextSequence& contents = t.r.impl.typeContents[t.typePath];
    const Context value =
        t.r.impl.createElement(u"Velmora.metamodel.types.LiteralReal", u"InvalidValue", u"/P/T/Invalid", t.element);
    contents.addContext(value);
    contents.addContext(t.r.impl.createAttribute(u"Krel.Real", u"Value", u"-1", value));
    // Closes the nested element. The value's attribute has to stand between its start and this end
    // to belong to the LiteralReal and not to the integer.
    contents.addContext(Impl::endOf(value));
    t.scales({rational(kToPhys, {0, 1}, {1})});
    const mt::Integer integer(t.build());
    ASSERT_TRUE(integer.isValid());
    const mt::LiteralReal invalid(Krel::ClassObject(integer.get("InvalidValue")));
    ASSERT_TRUE(invalid.isValid());
    EXPECT_EQ(invalid.Value().value(), -1);
}

TEST(TypesFromCompuMethods, MissingRecordsAreReportedAndBuildNothing) {
    struct Case {
        const char* name;
        bool contents, compuMethodRef, scales;
        // The path is named if the build got as far as following the reference. With the contents
        // missing the message says <empty>, although the reference itself is recorded.
        const char* named;  // the compu method the message names
    };
    const Case cases[] = {
        {"no contents", false, true, true, "<empty>"},
        {"no compu method reference", true, false, true, "<empty>"},
        {"compu method not read", true, true, false, "/P/CM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeRecords t(u"Velmora.metamodel.types.Integer", {}, c.contents, c.compuMethodRef);
        if (c.scales) t.scales({textScale(u"t1", 0, 0)});
        Messages messages;
        EXPECT_FALSE(t.build().isValid());
        EXPECT_EQ(messages.keys(), std::vector<std::string>{"xmlReaderIncompleteTypeDefinition"});
        EXPECT_NE(texts(messages)[0].find(std::string("(computation method '") + c.named + "')"), std::string::npos);
        EXPECT_NE(texts(messages)[0].find("/P/T"), std::string::npos);
    }
}

TEST(TypesFromCompuMethods, RecordsTheTypeReadersNeverMakeEndTheImport) {
    // A recorded class that is no primitive type, and a fixed-point build without rational scale.
    TypeRecords t(u"Velmora.metamodel.types.Enumeration");
    t.scales({rational(kToPhys, {0, 1}, {1})});
    try {
        t.build();
        ADD_FAILURE() << "no assertion";
    } catch (const Krel::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Could not create an primitive type object of type "
                                             "Velmora.metamodel.types.Enumeration"),
                  std::string::npos);
    }
    // Called directly, because through the proxy a table of text scales would become an
    // enumeration and not reach the fixed-point build.
    TypeRecords u;
    const std::vector<SemanticInfo> table = {textScale(u"t1", 0, 0)};
    EXPECT_THROW(u.r.impl.createFixedPoint(u.r.impl.typeContents[u.typePath], u.typePath, u.compuPath, table,
                                           u.proxy(proxykinds::kCompuMethodProxy)),
                 Krel::Exception);
}

// The base type proxy builds nothing. It completes the stored scales and contents, so it has to
// run before the compu method proxy, which makes the type from them.
TEST(TypesFromBaseTypes, LimitsFillTheScalesAndOpennessJoinsTheContents) {
    TypeRecords t;
    mt::Integer base(t.r.make("Velmora.metamodel.types.Integer", "/P/Base"));
    base.setMinValue(Krel::Real(-10));
    base.setMaxValue(Krel::Real(10));
    base.setIsMinOpen(Krel::Boolean(true));
    t.r.impl.typeBaseTypeRefs[t.typePath] = u"/P/Base";
    // The first scale lacks both limits and takes -10 and 10 from the base type. The second
    // already has the lower limit 0, so just its upper one is filled.
    t.scales({withLimits(rational(kToPhys, {0, 0.5}, {1}), kInf, kInf),
              withLimits(rational(kToInternal, {0, 2}, {1}), 0, kInf)});
    Messages messages;
    EXPECT_FALSE(t.r.impl.handleProxyReferences(Krel::String(), t.proxy(proxykinds::kBaseTypeProxy)).target.isValid());
    const std::vector<SemanticInfo>& scales = t.r.impl.compuMethodSemantics[t.compuPath];
    EXPECT_EQ(scales[0].lowerLimit, -10);
    EXPECT_EQ(scales[0].upperLimit, 10);
    EXPECT_EQ(scales[1].lowerLimit, 0);  // given, kept
    EXPECT_EQ(scales[1].upperLimit, 10);
    // The type built after takes the openness and the base type's range.
    const mt::FixedPoint fp(t.build());
    ASSERT_TRUE(fp.isValid());
    EXPECT_TRUE(fp.isMinOpen().value());
    EXPECT_FALSE(fp.isMaxOpen().value());
    EXPECT_EQ(fp.minValue().value(), -10);
    // The range -10..10 needs five signed bits, which hold -16..15; four would end at 7.
    EXPECT_EQ(fp.size().getValue(), 5);
    EXPECT_TRUE(messages.keys().empty());

    // Without a compu method reference, or with a base type that is no number type, nothing changes.
    TypeRecords without(u"Velmora.metamodel.types.Integer", {}, true, false);
    without.r.make("Velmora.metamodel.types.Integer", "/P/Base");
    without.r.impl.typeBaseTypeRefs[without.typePath] = u"/P/Base";
    without.scales({rational(kToPhys, {0, 0.5}, {1})});
    without.r.impl.handleProxyReferences(Krel::String(), without.proxy(proxykinds::kBaseTypeProxy));
    EXPECT_EQ(without.r.impl.compuMethodSemantics[without.compuPath][0].lowerLimit, kInf);
    // Still the type's element and its name, so no openness attribute was added either.
    EXPECT_EQ(without.r.impl.typeContents[without.typePath].size(), 2u);
    TypeRecords other;
    // An enumeration is found under the path but is no number type, so the scale's limits stay
    // infinite.
    other.r.make("Velmora.metamodel.types.Enumeration", "/P/Base");
    other.r.impl.typeBaseTypeRefs[other.typePath] = u"/P/Base";
    other.scales({rational(kToPhys, {0, 0.5}, {1})});
    other.r.impl.handleProxyReferences(Krel::String(), other.proxy(proxykinds::kBaseTypeProxy));
    EXPECT_EQ(other.r.impl.compuMethodSemantics[other.compuPath][0].lowerLimit, kInf);
}

} // namespace
