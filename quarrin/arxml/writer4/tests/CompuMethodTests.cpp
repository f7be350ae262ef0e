// The AUTOSAR 4.0 compu method writer: the form its first user type, its coefficients, its category
// or its stored information choose, in each direction; on models built in the test and written by a
// whole export.
#include <gtest/gtest.h>

#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace types = mm::types;

// The COMPU-METHOD of the export, without its element and SHORT-NAME lines; "none" when there is none.
std::string compuMethodOf(const CompuModel& m, const char16_t* direction = nullptr) {
    // The direction goes in before the export runs, because the writer reads it from the model
    // while writing. A null direction leaves the setting out, and the cases that do so expect the
    // internal-to-physical block alone.
    if (direction)
        m.root.setExternalToolInfo(
            Krel::ExternalToolInfo(u"ARXML_CompuMethodDirection", std::u16string(direction) + u"#String"));
    const std::string text = exportFixed(m);
    // The search is by UUID, so a wrong SHORT-NAME still finds the element and is reported by the
    // head check below.
    const std::string found = element(text, "<COMPU-METHOD UUID=\"u-CM\">");
    const std::string head = "        <COMPU-METHOD UUID=\"u-CM\">\n          <SHORT-NAME>CM</SHORT-NAME>\n";
    const std::string tail = "        </COMPU-METHOD>\n";
    // "none" keeps a missing element apart from one that holds nothing after its name, which comes
    // back as an empty string.
    if (found.empty()) return "none";
    // With an unexpected name or indentation the whole element is returned, so the failed
    // comparison shows what was really written instead of a text cut at the wrong place.
    if (found.compare(0, head.size(), head) != 0) return found;
    // The cut goes by length alone: it relies on the element text ending with the closing line and
    // its newline.
    return found.substr(head.size(), found.size() - head.size() - tail.size());
}

// One rational block: the tag with one COMPU-SCALE of the coefficient texts.
std::string rational(const std::string& tag, std::vector<std::string> numerator, std::vector<std::string> denominator) {
    // The indentation is part of the expectation, as the results are compared as exact strings.
    // Coefficients are listed from the constant upwards, so {"1", "8"} over {"2"} stands for (1 +
    // 8x) / 2. This scale carries no limits, unlike a text scale.
    std::string out = "          <" + tag + ">\n"
                      "            <COMPU-SCALES>\n"
                      "              <COMPU-SCALE>\n"
                      "                <COMPU-RATIONAL-COEFFS>\n"
                      "                  <COMPU-NUMERATOR>\n";
    for (const std::string& v : numerator) out += "                    <V>" + v + "</V>\n";
    out += "                  </COMPU-NUMERATOR>\n"
           "                  <COMPU-DENOMINATOR>\n";
    for (const std::string& v : denominator) out += "                    <V>" + v + "</V>\n";
    return out + "                  </COMPU-DENOMINATOR>\n"
                 "                </COMPU-RATIONAL-COEFFS>\n"
                 "              </COMPU-SCALE>\n"
                 "            </COMPU-SCALES>\n"
                 "          </" + tag + ">\n";
}
// Expected block for internal to physical: n(x) / d(x) with x the internal value.
std::string forward(std::vector<std::string> n, std::vector<std::string> d) {
    return rational("COMPU-INTERNAL-TO-PHYS", std::move(n), std::move(d));
}
// Expected block for physical to internal, with x the physical value. Where a case has both
// blocks, this one is appended after forward().
std::string inverse(std::vector<std::string> n, std::vector<std::string> d) {
    return rational("COMPU-PHYS-TO-INTERNAL", std::move(n), std::move(d));
}
std::string category(const std::string& text) { return "          <CATEGORY>" + text + "</CATEGORY>\n"; }
// A text scale at the depth of COMPU-SCALES below COMPU-INTERNAL-TO-PHYS.
std::string textScale(const std::string& value, const std::string& text) {
    // Both limits are closed and equal, so the scale covers exactly one internal value.
    return "              <COMPU-SCALE>\n"
           "                <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">" + value + "</LOWER-LIMIT>\n"
           "                <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">" + value + "</UPPER-LIMIT>\n"
           "                <COMPU-CONST>\n"
           "                  <VT>" + text + "</VT>\n"
           "                </COMPU-CONST>\n"
           "              </COMPU-SCALE>\n";
}
// The scales are joined as given, so their order is checked too. An empty argument would still
// give a COMPU-SCALES pair; the enumeration case without literals therefore spells out its
// self-closed element by hand.
std::string textTable(const std::string& scales) {
    return "          <COMPU-INTERNAL-TO-PHYS>\n"
           "            <COMPU-SCALES>\n" + scales +
           "            </COMPU-SCALES>\n"
           "          </COMPU-INTERNAL-TO-PHYS>\n";
}
// A linear scale inside a text table.
std::string linearScale(const std::string& c0, const std::string& c1, const std::string& d0) {
    // Same depth as textScale, so the two can be joined in one table. The function is (c0 + c1 *
    // x) / d0.
    return "              <COMPU-SCALE>\n"
           "                <COMPU-RATIONAL-COEFFS>\n"
           "                  <COMPU-NUMERATOR>\n"
           "                    <V>" + c0 + "</V>\n"
           "                    <V>" + c1 + "</V>\n"
           "                  </COMPU-NUMERATOR>\n"
           "                  <COMPU-DENOMINATOR>\n"
           "                    <V>" + d0 + "</V>\n"
           "                  </COMPU-DENOMINATOR>\n"
           "                </COMPU-RATIONAL-COEFFS>\n"
           "              </COMPU-SCALE>\n";
}

// The leading number counts the key and value pairs that follow, not the literals: two literals
// with a value and a text each make 4. It has to be kept in step when the list is changed.
const char16_t kOnOff[] = u"4#LiteralValue#0#LiteralText#OFF#LiteralValue#1#LiteralText#ON";

TEST(CompuMethods, TheFormOfEachKindOfUse) {
    struct Case {
        const char* what;
        const char* category;
        // Runs on a model that already has its category, and adds the users, stored information or
        // unit the case is about.
        std::function<void(CompuModel&)> build;
        std::string expected;
    };
    // The fixed point cases pass offset, then slope. For 0.5 and 4 the function 0.5 + 4x is
    // written with whole coefficients, (1 + 8x) / 2, while 3 and 2 need no scaling and stay over
    // 1. With 0.00005 and 1.00005 both values lie within the tolerance of 0 and 1, so the plain
    // identity is expected.
    const Case cases[] = {
        {"identical, unused, nothing stored: the category alone", "Identical", [](CompuModel&) {},
         category("IDENTICAL")},
        // Nothing to rebuild the scales from: the compu method is kept, with no scales made up.
        {"linear, unused, nothing stored: the category alone", "Linear", [](CompuModel&) {}, category("LINEAR")},
        {"rational function, unused, nothing stored: the category and unit", "RatFunc",
         [](CompuModel& m) { m.cm.set("Unit", m.element(m.defs, "types.Unit", "Kmh")); },
         category("RAT_FUNC") + "          <UNIT-REF DEST=\"UNIT\">/Defs/Kmh</UNIT-REF>\n"},
        {"text table, unused: its stored scales", "TextTable",
         [](CompuModel& m) { m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff)); },
         category("TEXTTABLE") + textTable(textScale("0", "OFF") + textScale("1", "ON"))},
        {"text table of an integer: the category, no scales", "TextTable",
         [](CompuModel& m) { m.user("types.Integer"); }, category("TEXTTABLE")},
        {"a boolean user: FALSE and TRUE whatever the category", "Linear",
         [](CompuModel& m) { m.user("types.Boolean"); },
         category("TEXTTABLE") + textTable(textScale("0", "FALSE") + textScale("1", "TRUE"))},
        {"an identical method of a boolean: the category form", "Identical",
         [](CompuModel& m) { m.user("types.Boolean"); }, category("IDENTICAL")},
        {"an enumeration user: its literals, not the coefficients", "Identical",
         [](CompuModel& m) {
             const Krel::ClassObject e = m.user("types.Enumeration");
             m.make("types.EnumerationLiteral", e, "Literals", "Off").setFromText("value", "0");
             m.make("types.EnumerationLiteral", e, "Literals", "On").setFromText("value", "1");
             // These coefficients would give a rational function if they were used; the expected
             // table shows that the literals win over them and over the Identical category.
             m.coefficients({1, 2}, {1});
         },
         category("TEXTTABLE") + textTable(textScale("0", "Off") + textScale("1", "On"))},
        {"an enumeration without literals: an empty conversion", "TextTable",
         [](CompuModel& m) { m.user("types.Enumeration"); },
         category("TEXTTABLE") + "          <COMPU-INTERNAL-TO-PHYS/>\n"},
        {"only the first user counts", "Linear",
         [](CompuModel& m) {
             // The order of these two calls is the point of the case: with the Boolean first, the
             // FALSE and TRUE table of the earlier Boolean case would be expected.
             m.user("types.Integer", "A");
             m.user("types.Boolean", "B");
         },
         category("LINEAR") + forward({"0", "1"}, {"1"})},
        {"a fixed point within 0.0001 of the identity: the category form", "Linear",
         [](CompuModel& m) { m.fixedPoint(0.00005, 1.00005); }, category("LINEAR") + forward({"0", "1"}, {"1"})},
        {"a scaled fixed point: its linear function", "Linear", [](CompuModel& m) { m.fixedPoint(0.5, 4); },
         category("LINEAR") + forward({"1", "8"}, {"2"})},
        {"a scaled fixed point makes a text table linear", "TextTable", [](CompuModel& m) { m.fixedPoint(3, 2); },
         category("LINEAR") + forward({"3", "2"}, {"1"})},
        {"a scaled fixed point with its stored texts", "LinearAndTextTable",
         [](CompuModel& m) {
             // Both sources end up in one table: the linear scale from the fixed point comes
             // first, then the stored texts in their stored order.
             m.fixedPoint(3, 2);
             m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff));
         },
         category("SCALE_LINEAR_AND_TEXTTABLE") +
             textTable(linearScale("3", "2", "1") + textScale("0", "OFF") + textScale("1", "ON"))},
        {"linear and text table of an integer: the stored texts with the identity", "LinearAndTextTable",
         [](CompuModel& m) {
             m.user("types.Integer");
             // Three pairs for one literal. The ShortLabel pair leaves no trace in the expected
             // scale, which is built from the value and the text.
             m.cm.setExternalToolInfo(Krel::ExternalToolInfo(
                 u"ARXML_CompuMethodInfo", u"3#ShortLabel#S#LiteralValue#7#LiteralText#SEVEN"));
         },
         category("SCALE_LINEAR_AND_TEXTTABLE") + textTable(linearScale("0", "1", "1") + textScale("7", "SEVEN"))},
        {"display format and unit follow the category", "TextTable",
         [](CompuModel& m) {
             m.user("types.Integer");
             m.cm.setDisplayFormat(Krel::String(u"%3.1f"));
             m.cm.set("Unit", m.element(m.defs, "types.Unit", "Kmh"));
         },
         category("TEXTTABLE") + "          <DISPLAY-FORMAT>%3.1f</DISPLAY-FORMAT>\n"
                                 "          <UNIT-REF DEST=\"UNIT\">/Defs/Kmh</UNIT-REF>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a model of its own, so users and stored information do not carry over to
        // the next one.
        CompuModel m(c.category);
        c.build(m);
        EXPECT_EQ(compuMethodOf(m), c.expected);
    }
}

// The model's coefficients run from the highest power down and give internal from physical. {2, 5}
// over {1} means i = 2p + 5, written constant first as {5, 2} for physical to internal; solved for
// p it is (-5 + i) / 2 for the other direction.
TEST(CompuMethods, RationalFunctionsInEachDirection) {
    struct Case {
        const char* what;
        std::vector<double> numerator, denominator;
        const char16_t* direction;
        std::string expected;
    };
    // In the three-coefficient case i = (p + 2) / (4p + 5), leaving out the 3. Solving for p gives
    // (-2 + 5i) / (1 - 4i), hence {-2, 5} over {1, -4}. A constant numerator has slope zero, which
    // becomes the 0 in the inverted denominator. Direction texts are matched by case, so
    // "bidirectional" yields no block.
    const Case cases[] = {
        {"both directions: the inverse, then the model's function", {2, 5}, {1}, u"Bidirectional",
         category("RAT_FUNC") + forward({"-5", "1"}, {"2"}) + inverse({"5", "2"}, {"1"})},
        {"a constant numerator", {3}, {1}, u"Bidirectional",
         category("RAT_FUNC") + forward({"-3", "1"}, {"0"}) + inverse({"3"}, {"1"})},
        {"a constant within 0.0001 of zero is zero", {1, 0.00005}, {1}, nullptr,
         category("RAT_FUNC") + forward({"0", "1"}, {"1"})},
        {"a third coefficient is not used", {1, 2, 3}, {4, 5}, u"Bidirectional",
         category("RAT_FUNC") + forward({"-2", "5"}, {"1", "-4"}) + inverse({"2", "1"}, {"5", "4"})},
        {"physical to internal only", {2, 5}, {1}, u"PhysToInternal", category("RAT_FUNC") + inverse({"5", "2"}, {"1"})},
        {"another direction text: the head only", {2, 5}, {1}, u"bidirectional", category("RAT_FUNC")},
        {"no numerator: nothing after the name", {}, {1}, nullptr, ""},
        {"no denominator counts as one", {2, 5}, {}, u"Bidirectional",
         category("RAT_FUNC") + forward({"-5", "1"}, {"2"}) + inverse({"5", "2"}, {"1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompuModel m("RatFunc");
        m.user("types.Integer");
        // The Integer user added above has no scaling of its own, so the coefficients decide the
        // result.
        m.coefficients(c.numerator, c.denominator);
        EXPECT_EQ(compuMethodOf(m, c.direction), c.expected);
    }
}

// Here the model's function runs from internal to physical, the reverse of the rational
// coefficients: p = 3 + 2i is written as it is, and the inverse is (-3 + i) / 2. The identity
// reads the same both ways.
TEST(CompuMethods, IdentityAndFixedPointLinesFollowTheDirection) {
    struct Case {
        const char16_t* direction;
        bool scaled;
        std::string expected;
    };
    const Case cases[] = {
        {u"Bidirectional", false, category("LINEAR") + forward({"0", "1"}, {"1"}) + inverse({"0", "1"}, {"1"})},
        {u"PhysToInternal", false, category("LINEAR") + inverse({"0", "1"}, {"1"})},
        {u"Bidirectional", true, category("LINEAR") + forward({"3", "2"}, {"1"}) + inverse({"-3", "1"}, {"2"})},
        {u"PhysToInternal", true, category("LINEAR") + inverse({"-3", "1"}, {"2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bx::i18n::to_string(c.direction) + (c.scaled ? " scaled" : " identity"));
        CompuModel m("Linear");
        if (c.scaled)
            m.fixedPoint(3, 2);
        else
            m.user("types.Integer");
        EXPECT_EQ(compuMethodOf(m, c.direction), c.expected);
    }
}

TEST(CompuMethods, AnUnknownCategoryEndsTheExportWithoutAFile) {
    CompuModel m("Identical");
    // Replaces the category given to the constructor with a number outside those the writer
    // recognizes.
    m.cm.setCategory(types::CompuMethodCategory(7));
    m.user("types.Integer");
    FixedHost host;
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer4p0);
    // The write is wrapped in a lambda so that it runs inside assertionMessage, which hands back
    // the text of the assertion for comparison.
    EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }),
              "Unrecognized Category for CompuMethod.");
    // Checked after the failed write: not even a partial out.arxml may be left in the directory.
    EXPECT_EQ(dir.files(), std::vector<std::string>());
}

} // namespace
} // namespace writer4test
