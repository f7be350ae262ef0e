// The AUTOSAR 4.0 data constraint writer: which users give a constraint, and the limit texts of each
// kind of type; on models built in the test and written by a whole export.
#include <gtest/gtest.h>

#include <limits>

#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace types = mm::types;

// An infinite limit is a set limit and differs from an unset one. For an enumeration, unset limits
// give the range of a 32-bit integer, while infinite ones give -INF and INF.
const double kInf = std::numeric_limits<double>::infinity();
// NaN can stand for "unset" because it never equals itself, which ruleOf() uses to skip the
// setter. A limit that really is NaN can therefore not be tested through User.
const double kUnset = std::numeric_limits<double>::quiet_NaN();

// One user type of the constraint: class, application or implementation, limits (NaN: unset) and
// their interval types.
struct User {
    const char* cls;
    bool application;
    double min = kUnset;
    double max = kUnset;
    // An open flag does not always end up as OPEN: an integer's missing lower limit is written as
    // -INF and CLOSED even with minOpen set. A boolean keeps its flags in the same situation.
    bool minOpen = false;
    bool maxOpen = false;
};

// The DATA-CONSTR-RULE content of the export of DC (with unit U) used by the types; "none" without
// DATA-CONSTR.
std::string ruleOf(const std::vector<User>& users, bool internal, const std::function<void(ArModel&, const Krel::ClassObject&)>& more = {}) {
    // The model is built, exported and cut down to the lines between the DATA-CONSTR-RULE tags.
    // The results to tell apart are "none" when the element is absent, an empty string for an
    // empty rule, and the constraint lines otherwise.
    ArModel m;
    const Krel::ClassObject defs = m.package(m.root, "Defs");
    const Krel::ClassObject dc = m.element(defs, "types.DataConstr", "DC");
    dc.set("Unit", m.element(defs, "types.Unit", "U"));
    const Krel::ClassObject typesPkg = m.package(m.root, "Types");
    int n = 0;
    for (const User& u : users) {
        // The running number gives users of the same class distinct names, T0, T1 and so on. They
        // are added in the order of the vector, which decides who counts as the first user.
        const types::PrimitiveType type(m.element(typesPkg, u.cls, ("T" + std::to_string(n++)).c_str()));
        type.setFromText("IsApplication", u.application ? "true" : "false");
        type.set("DataConstr", dc);
        // The self-comparison is false for NaN alone, so an unset limit is never written to the
        // type.
        if (u.min == u.min) type.setMinValue(Krel::Real(u.min));
        if (u.max == u.max) type.setMaxValue(Krel::Real(u.max));
        // The interval flags are set even when the limit is not, so a case can check whether the
        // flag of a missing limit is ignored.
        type.setIsMinOpen(u.minOpen);
        type.setIsMaxOpen(u.maxOpen);
        // The hook runs once per user, after the type is complete, so it can add to or override
        // what was set above.
        if (more) more(m, type);
    }
    if (internal)
        m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_InternalDataConstraintExport", u"true#String"));
    const std::string text = exportFixed(m);
    const std::string found = element(text, "<DATA-CONSTR UUID=\"u-DC\">");
    if (found.empty()) return "none";
    // The head stops before the closing bracket of the tag, so the same text fits both the
    // self-closing rule and one with content.
    const std::string head = "        <DATA-CONSTR UUID=\"u-DC\">\n"
                             "          <SHORT-NAME>DC</SHORT-NAME>\n"
                             "          <DATA-CONSTR-RULES>\n"
                             "            <DATA-CONSTR-RULE";
    const std::string tail = "            </DATA-CONSTR-RULE>\n"
                             "          </DATA-CONSTR-RULES>\n"
                             "        </DATA-CONSTR>\n";
    if (found == head + "/>\n          </DATA-CONSTR-RULES>\n        </DATA-CONSTR>\n") return "";
    // An element with another frame is returned whole, so that the failed comparison shows what
    // was written. The length check also keeps the unsigned subtraction below from wrapping. The 2
    // stands for the bracket and newline that follow the head.
    if (found.compare(0, head.size(), head) != 0 || found.size() < head.size() + 2 + tail.size()) return found;
    return found.substr(head.size() + 2, found.size() - head.size() - 2 - tail.size());
}

// One constraint of the rule: the tag, the limits with their interval types, the unit reference.
std::string constrs(const std::string& tag, const std::string& lower, const std::string& lowerType,
                    const std::string& upper, const std::string& upperType, bool unit = false) {
    // The 14 spaces match the depth of a constraint in the export, because ruleOf() cuts the text
    // without changing its indentation.
    return "              <" + tag + ">\n"
           "                <LOWER-LIMIT INTERVAL-TYPE=\"" + lowerType + "\">" + lower + "</LOWER-LIMIT>\n"
           "                <UPPER-LIMIT INTERVAL-TYPE=\"" + upperType + "\">" + upper + "</UPPER-LIMIT>\n" +
           (unit ? "                <UNIT-REF DEST=\"UNIT\">/Defs/U</UNIT-REF>\n" : "") +
           "              </" + tag + ">\n";
}
// Physical limits are expected with the unit of DC and internal ones without it, so a reference on
// the wrong side fails the comparison.
std::string phys(const std::string& lower, const std::string& lowerType, const std::string& upper,
                 const std::string& upperType) {
    return constrs("PHYS-CONSTRS", lower, lowerType, upper, upperType, true);
}
std::string internalOf(const std::string& lower, const std::string& lowerType, const std::string& upper,
                       const std::string& upperType) {
    return constrs("INTERNAL-CONSTRS", lower, lowerType, upper, upperType);
}

TEST(DataConstraints, WhichUsersGiveTheConstraint) {
    struct Case {
        const char* what;
        std::vector<User> users;
        bool internal;
        std::string expected;
    };
    // The two users differ in limits and in interval types, so the output shows which one a
    // constraint came from.
    const User appInt{"types.Integer", true, 0, 255};
    const User implInt{"types.Integer", false, -8, 7, true, true};
    // Physical limits come first even when the implementation user precedes the application one in
    // the model. In the case of four users, the limits 1 to 2 and 3 to 4 must not appear, as the
    // first user of each side wins. Enumerations go by other rules: theirs are internal
    // constraints that appear without the option, and an implementation enumeration displaces the
    // application one.
    const Case cases[] = {
        {"an application integer: physical limits with the unit", {appInt}, false, phys("0", "CLOSED", "255", "CLOSED")},
        {"and an implementation one, internal constraints not exported", {implInt, appInt}, false,
         phys("0", "CLOSED", "255", "CLOSED")},
        {"and an implementation one, exported: its internal limits follow, without unit", {implInt, appInt}, true,
         phys("0", "CLOSED", "255", "CLOSED") + internalOf("-8", "OPEN", "7", "OPEN")},
        {"only implementation users, not exported: nothing", {implInt}, false, "none"},
        {"only implementation users, exported", {implInt}, true, internalOf("-8", "OPEN", "7", "OPEN")},
        {"no user: an empty rule", {}, false, ""},
        {"the first user of each side", {appInt, {"types.Integer", true, 1, 2}, implInt, {"types.Integer", false, 3, 4}},
         true, phys("0", "CLOSED", "255", "CLOSED") + internalOf("-8", "OPEN", "7", "OPEN")},
        {"two enumerations: the implementation one only, whatever the option",
         {{"types.Enumeration", true, 0, 3}, {"types.Enumeration", false, 0, 9}}, false,
         internalOf("0", "CLOSED", "9", "CLOSED")},
        {"an application enumeration and an implementation integer: two internal constraints",
         {{"types.Enumeration", true, 0, 3}, {"types.Integer", false, 0, 9}}, true,
         internalOf("0", "CLOSED", "3", "CLOSED") + internalOf("0", "CLOSED", "9", "CLOSED")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ruleOf(c.users, c.internal), c.expected);
    }
}

TEST(DataConstraints, LimitTextsOfEachKind) {
    struct Case {
        const char* what;
        User user;
        std::string expected;
    };
    // The expected integer texts are 0 for -0.5, 2 for 2.5 and 1 for a lower limit of 0.75, so
    // cutting off the fraction would fail the last one. 1e10 is written out in full without an
    // exponent. A maximum of minus infinity is no missing limit: it comes out as the lower-case
    // number text and keeps its OPEN, while the missing or unbounded sides read -INF and INF and
    // are CLOSED.
    const Case cases[] = {
        {"integer without limits", {"types.Integer", true, kUnset, kInf, true, true}, phys("-INF", "CLOSED", "INF", "CLOSED")},
        {"integer with a maximum of minus infinity", {"types.Integer", true, -kInf, -kInf, true, true},
         phys("-INF", "CLOSED", "-inf", "OPEN")},
        {"integer limits as integer texts", {"types.Integer", true, -0.5, 2.5, false, true}, phys("0", "CLOSED", "2", "OPEN")},
        {"float: compact real texts", {"types.FloatingPoint", true, 0.5, 1e10, true, false},
         phys("0.5", "OPEN", "10000000000", "CLOSED")},
        {"fixed point of the implementation without maximum", {"types.FixedPoint", false, 1, kUnset, true, true},
         internalOf("1", "OPEN", "INF", "CLOSED")},
        {"application fixed point of no map: the upper limit exact, the lower one integer",
         {"types.FixedPoint", true, 0.75, 2.5}, phys("1", "CLOSED", "2.5", "CLOSED")},
        {"enumeration without limits, also as application type", {"types.Enumeration", true, kUnset, kUnset, true, true},
         internalOf("-2147483648", "CLOSED", "2147483647", "CLOSED")},
        {"enumeration with infinite limits", {"types.Enumeration", true, -kInf, kInf, true, true},
         internalOf("-INF", "CLOSED", "INF", "CLOSED")},
        {"boolean without limits", {"types.Boolean", true, kUnset, kUnset, true, false}, phys("0", "OPEN", "1", "CLOSED")},
        {"boolean with infinite limits keeps its interval types", {"types.Boolean", false, -kInf, kInf, true, false},
         internalOf("0", "OPEN", "1", "CLOSED")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Internal constraints exported, so that implementation users give theirs.
        EXPECT_EQ(ruleOf({c.user}, true), c.expected);
    }
}

TEST(DataConstraints, ABooleanOfATextTableIsConstrainedInternally) {
    // The hook for ruleOf() gives the type a compu method of the category TextTable, made in a
    // package of its own.
    const auto textTable = [](ArModel& m, const Krel::ClassObject& type) {
        const Krel::ClassObject cm = m.element(m.package(m.root, "Methods"), "types.CompuMethod", "CM");
        cm.setFromText("Category", "TextTable");
        type.set("CompuMethod", cm);
    };
    // The boolean is an application type and the option is off, so neither of them asks for an
    // internal constraint. The text table alone turns the physical one, which the same type gets
    // without it, into an internal one.
    EXPECT_EQ(ruleOf({{"types.Boolean", true}}, false, textTable), internalOf("0", "CLOSED", "1", "CLOSED"));
}

} // namespace
} // namespace writer4test

namespace writer4test {
namespace {

// Every element family of the type-side writers in one model: the output follows the schema.
TEST(TypeSide, AModelOfEveryFamilyValidates) {
    // The skip leaves the test at once, so without the tool the tag checks below do not run
    // either.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    ArModel m;
    const Krel::ClassObject defs = m.package(m.root, "Defs");
    const Krel::ClassObject dimension = m.element(defs, "types.Dimension", "Speed");
    types::Dimension(dimension).setSymbol(Krel::String(u"lt"));
    // Both calls go through temporary wrappers of the same object, so the exponents add up to the
    // list 1, -1 in this order.
    types::Dimension(dimension).BaseExponent().append(Krel::Integer(1));
    types::Dimension(dimension).BaseExponent().append(Krel::Integer(-1));
    const types::Unit unit(m.element(defs, "types.Unit", "Kmh"));
    unit.Superscript().append(Krel::String(u"2"));
    unit.setDimension(types::Dimension(dimension));
    const types::CompuMethod linear(m.element(defs, "types.CompuMethod", "Lin"));
    linear.setFromText("Category", "Linear");
    linear.set("Unit", unit);
    const types::CompuMethod rational(m.element(defs, "types.CompuMethod", "Rat"));
    rational.setFromText("Category", "RatFunc");
    // Two numerator coefficients are set and no denominator, so the schema check also covers a
    // rational method that is only partly filled in.
    rational.Numerator().append(Krel::Real(2));
    rational.Numerator().append(Krel::Real(5));
    const types::CompuMethod table(m.element(defs, "types.CompuMethod", "Tab"));
    table.setFromText("Category", "TextTable");
    const Krel::ClassObject dc = m.element(defs, "types.DataConstr", "Range");
    dc.set("Unit", unit);
    const Krel::ClassObject base = m.element(defs, "types.SwBaseType", "Byte");
    const Krel::ClassObject typesPkg = m.package(m.root, "Types");
    // The order of the rows matters: SpeedRaw and Mode are picked further down by their positions
    // 1 and 4 in the package. A row inserted above them has to shift those indexes.
    const struct {
        const char* cls;
        const char* name;
        bool application;
        Krel::ClassObject method;
    } rows[] = {
        {"types.Integer", "Speed", true, linear},  {"types.Integer", "SpeedRaw", false, linear},
        {"types.FixedPoint", "Ratio", true, rational}, {"types.Boolean", "Flag", false, table},
        {"types.Enumeration", "Mode", false, table}, {"types.FloatingPoint", "Level", true, Krel::ClassObject()},
    };
    for (const auto& row : rows) {
        const types::PrimitiveType type(m.element(typesPkg, row.cls, row.name));
        type.setFromText("IsApplication", row.application ? "true" : "false");
        // Level has a default-constructed method, which is invalid, so it stays without a compu
        // method.
        if (row.method.isValid()) type.set("CompuMethod", row.method);
        type.set("DataConstr", dc);
        // A minimum is set but no maximum, so the limits written for the constraint include an
        // open-ended side.
        type.setMinValue(Krel::Real(0));
        if (row.application) type.set("Unit", unit);
    }
    // Position 1 is SpeedRaw, an implementation integer.
    types::PrimitiveType(mm::foundation::Package(typesPkg).packagedElement()[1]).set("SwBaseType", base);
    const Krel::ClassObject mode = mm::foundation::Package(typesPkg).packagedElement()[4];
    // Position 4 is Mode, which gets a literal.
    m.make("types.EnumerationLiteral", mode, "Literals", "Off").setFromText("value", "0");
    // All six types share the constraint, and this option lets implementation integers contribute
    // their internal limits as well.
    m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_InternalDataConstraintExport", u"true#String"));
    m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodDirection", u"Bidirectional#String"));
    const std::string text = exportFixed(m);
    // A document lacking a whole family could still validate, so the presence of each one is
    // checked first. The trailing space keeps a tag from matching a longer name, such as UNIT in
    // UNIT-REF.
    for (const char* tag : {"<UNIT ", "<PHYSICAL-DIMENSION ", "<COMPU-METHOD ", "<DATA-CONSTR ", "<SW-BASE-TYPE ",
                            "<APPLICATION-PRIMITIVE-DATA-TYPE ", "<IMPLEMENTATION-DATA-TYPE "})
        EXPECT_NE(text.find(tag), std::string::npos) << tag;
    TempDir dir;
    // The export comes back as a string, and the validator needs a file to read. Its result is
    // then looked up by the same path.
    writeFile(dir.path("out.arxml"), text);
    EXPECT_TRUE(xmllint({dir.path("out.arxml")}, kSchema403, dir).at(dir.path("out.arxml"))) << text;
}

} // namespace
} // namespace writer4test
