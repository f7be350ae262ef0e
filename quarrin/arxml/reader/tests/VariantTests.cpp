// Variant handling of an AUTOSAR 4.0 import: variation points of ports with their condition formula
// and binding time, variation point proxies of a behaviour, system constants, their value sets and
// predefined variants; the messages and the assertion of bad content, and input in odd places.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::endsWith;
using readertest::importText;
using readertest::inPackage;
using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

const std::string kSamples = QUARRIN_SHARED_DIR "/samples/";

// A system constant and a sender-receiver interface for the components below.
const std::string kBasics = R"(<SW-SYSTEMCONST><SHORT-NAME>A</SHORT-NAME></SW-SYSTEMCONST>
<SW-SYSTEMCONST><SHORT-NAME>B</SHORT-NAME></SW-SYSTEMCONST>
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE></SENDER-RECEIVER-INTERFACE>
)";

// A component with the port "p", whose content ends with the given variation point; the variation
// point starts on the file's tenth line.
std::string portWith(const std::string& variationPoint) {
    return inPackage(kBasics + "<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS>\n"
                               "<P-PORT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME>"
                               "<PROVIDED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr"
                               "</PROVIDED-INTERFACE-TREF>\n" +
                     variationPoint + "</P-PORT-PROTOTYPE></PORTS></APPLICATION-SW-COMPONENT-TYPE>\n");
}

// A variation point with the condition's BINDING-TIME attribute text and content.
std::string condition(const std::string& bindingTime, const std::string& content) {
    return "<VARIATION-POINT><SW-SYSCOND" + bindingTime + ">" + content + "</SW-SYSCOND></VARIATION-POINT>";
}

// A behaviour with the given proxies, in a component after the system constants.
std::string behaviourWith(const std::string& proxies) {
    return inPackage(kBasics + "<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><INTERNAL-BEHAVIORS>"
                               "<SWC-INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME><VARIATION-POINT-PROXYS>\n" +
                     proxies +
                     "</VARIATION-POINT-PROXYS></SWC-INTERNAL-BEHAVIOR></INTERNAL-BEHAVIORS>"
                     "</APPLICATION-SW-COMPONENT-TYPE>\n");
}

const char kSyscA[] = "<SYSC-REF DEST=\"SW-SYSTEMCONST\">/P/A</SYSC-REF>";
const char kSyscB[] = "<SYSC-REF DEST=\"SW-SYSTEMCONST\">/P/B</SYSC-REF>";

// A text as the dump writes a string value: in double quotes, with quotes and backslashes escaped.
std::string q(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string messagesOf(const readertest::Import& import) {
    std::string out;
    for (const Krel::UserMessage& m : import.messages) out += arxmlhost::formatMessage(m) + "\n";
    return out;
}

struct DumpCase {
    const char* name;
    std::string file;
    // Dump lines (each ending in "\n") that must stand in the dump one after the other, indented below
    // the package's elements as packageDumpLines takes them.
    std::string lines;
    // The kinds the warning of the elements not read names; empty without one.
    std::string notRead = "";
};

class VariantDump : public ::testing::TestWithParam<DumpCase> {};

TEST_P(VariantDump, ElementsArriveWithTheirContent) {
    const readertest::Import import = importText(GetParam().file, false);
    const std::string dump = import.dump();
    EXPECT_NE(dump.find(readertest::packageDumpLines(GetParam().lines)), std::string::npos) << dump;
    const std::string messages = messagesOf(import);
    if (GetParam().notRead.empty()) {
        EXPECT_EQ(messages, "");
    } else {
        EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
        EXPECT_NE(messages.find("exported: " + GetParam().notRead + "\n"), std::string::npos) << messages;
    }
}

// The dump lines of the variation point of the port "p" with the name and, when given, the condition.
std::string portVariationPoint(const std::string& name, const std::string& conditionLine = "",
                               const std::string& constants = "") {
    std::string lines = "    variationPoint: arplatform.variant.VariationPoint \"" + name + "\"\n";
    if (!conditionLine.empty())
        lines += "      Condition: arplatform.variant.ConditionByFormula " + conditionLine + constants + "\n";
    return lines;
}

const DumpCase kDumpCases[] = {
    // The four binding times, and a text-only formula without references.
    {"PreCompileTime", portWith(condition(" BINDING-TIME=\"PRE-COMPILE-TIME\"", "1")),
     portVariationPoint("p_vp", "BindingTime=PreCompileTime Body=\"1\"")},
    {"CodeGenerationTime", portWith(condition(" BINDING-TIME=\"CODE-GENERATION-TIME\"", "1")),
     portVariationPoint("p_vp", "BindingTime=CodeGenerationTime Body=\"1\"")},
    {"SystemDesignTime", portWith(condition(" BINDING-TIME=\"SYSTEM-DESIGN-TIME\"", "1")),
     portVariationPoint("p_vp", "BindingTime=SystemDesignTime Body=\"1\"")},
    {"LinkTime", portWith(condition(" BINDING-TIME=\"LINK-TIME\"", "1")),
     portVariationPoint("p_vp", "BindingTime=LinkTime Body=\"1\"")},
    // Text before, between and after the references, in document order; one reference each, the
    // markup naming the constant whatever DEST the input gave.
    {"TextAroundReferences",
     portWith(condition(" BINDING-TIME=\"PRE-COMPILE-TIME\"",
                        std::string("(") + kSyscA + " == 1) || " +
                            "<SYSC-REF DEST=\"SW-SYSTEMCONST-X\">/P/B</SYSC-REF> ")),
     portVariationPoint("p_vp",
                        "BindingTime=PreCompileTime Body=" + q(std::string("(") + kSyscA + " == 1) || " + kSyscB + " "),
                        " SysConst->/P/A SysConst->/P/B")},
    {"OnlyAReference", portWith(condition(" BINDING-TIME=\"PRE-COMPILE-TIME\"", kSyscA)),
     portVariationPoint("p_vp", "BindingTime=PreCompileTime Body=" + q(kSyscA), " SysConst->/P/A")},
    // Text pieces stay escaped, so that the body is markup of references and text alone.
    {"EscapedTextPieces",
     portWith(condition(" BINDING-TIME=\"PRE-COMPILE-TIME\"",
                        std::string(kSyscA) + " &lt; 2 &amp;&amp; " + kSyscB + " &gt; 0")),
     portVariationPoint("p_vp",
                        "BindingTime=PreCompileTime Body=" +
                            q(std::string(kSyscA) + " &lt; 2 &amp;&amp; " + kSyscB + " &gt; 0"),
                        " SysConst->/P/A SysConst->/P/B")},
    // Named by the SHORT-LABEL, else after the port; a variation point without condition.
    {"NamedByItsLabel", portWith("<VARIATION-POINT><SHORT-LABEL>Turbo</SHORT-LABEL></VARIATION-POINT>"),
     portVariationPoint("Turbo")},
    {"NamedAfterItsPort", portWith("<VARIATION-POINT></VARIATION-POINT>"), portVariationPoint("p_vp")},
    // What the variation point holds besides its label and condition is not read, and stays out of
    // the port: a description, post-build conditions with their VALUE.
    {"OtherContentPassedOver",
     portWith("<VARIATION-POINT><SHORT-LABEL>V</SHORT-LABEL><DESC><L-2 L=\"EN\">d</L-2></DESC>"
              "<SW-SYSCOND BINDING-TIME=\"LINK-TIME\">x</SW-SYSCOND><POST-BUILD-VARIANT-CONDITIONS>"
              "<POST-BUILD-VARIANT-CONDITION><MATCHING-CRITERION-REF DEST=\"POST-BUILD-VARIANT-CRITERION\">/P/K"
              "</MATCHING-CRITERION-REF><VALUE>1</VALUE></POST-BUILD-VARIANT-CONDITION>"
              "</POST-BUILD-VARIANT-CONDITIONS></VARIATION-POINT>"),
     "  SenderPorts: arplatform.port.DataSenderPort \"p\" Type->/P/Sr\n" +
         portVariationPoint("V", "BindingTime=LinkTime Body=\"x\"") +
         "  instanceMapping: arplatform.instance.ComponentInstanceRef",
     "DESC \u00D71, POST-BUILD-VARIANT-CONDITIONS \u00D71"},
    // A proxy's condition, and one value access of each kind; LIMIT inside VALUE-ACCESS is the 4.0.3
    // form of the limit value variation point.
    {"ProxyCondition",
     behaviourWith(std::string("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME>"
                               "<CONDITION-ACCESS BINDING-TIME=\"PRE-COMPILE-TIME\">") +
                   kSyscA + " == 2</CONDITION-ACCESS></VARIATION-POINT-PROXY>"),
     "    variationPointProxy: arplatform.variant.VariationPointProxy \"x\"\n"
     "      ConditionAccess: arplatform.variant.ConditionByFormula BindingTime=PreCompileTime Body=" +
         q(std::string(kSyscA) + " == 2") + " SysConst->/P/A\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, VariantDump, ::testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each value access kind becomes its own class, with its binding time, body and references.
TEST(VariantProxies, EachValueAccessKindHasItsClass) {
    const struct {
        const char* tag;
        const char* className;
    } kinds[] = {
        {"INTEGER-VALUE-VARIATION-POINT", "IntegerValueVariationPoint"},
        {"POSITIVE-INTEGER-VALUE-VARIATION-POINT", "PositiveIntegerValueVariationPoint"},
        {"UNLIMITED-INTEGER-VALUE-VARIATION-POINT", "UnlimitedIntegerValueVariationPoint"},
        {"FLOAT-VALUE-VARIATION-POINT", "FloatValueVariationPoint"},
        {"BOOLEAN-VALUE-VARIATION-POINT", "BooleanValueVariationPoint"},
        {"NUMERICAL-VALUE-VARIATION-POINT", "NumericalValueVariationPoint"},
        {"LIMIT-VALUE-VARIATION-POINT", "LimitValueVariationPoint"},
        {"LIMIT", "LimitValueVariationPoint"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.tag);
        const readertest::Import import = importText(
            behaviourWith(std::string("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME><VALUE-ACCESS><") + kind.tag +
                          " BINDING-TIME=\"LINK-TIME\">" + kSyscB + " * 3</" + kind.tag +
                          "></VALUE-ACCESS></VARIATION-POINT-PROXY>"),
            false);
        EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                      "      ValueAccess: arplatform.variant." + std::string(kind.className) +
                      " BindingTime=LinkTime Body=" + q(std::string(kSyscB) + " * 3") + " SysConst->/P/B\n")),
                  std::string::npos)
            << import.dump();
        EXPECT_EQ(messagesOf(import), "");
    }
}

// Two proxies of one behaviour, and two accesses of one proxy, keep their own formulas and
// references; the behaviour's own content around them stays its own.
TEST(VariantProxies, TwoProxiesKeepApart) {
    const readertest::Import import = importText(
        behaviourWith(std::string("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME>"
                                  "<CONDITION-ACCESS BINDING-TIME=\"PRE-COMPILE-TIME\">") +
                      kSyscA +
                      "</CONDITION-ACCESS></VARIATION-POINT-PROXY>\n"
                      "<VARIATION-POINT-PROXY><SHORT-NAME>y</SHORT-NAME><VALUE-ACCESS>"
                      "<INTEGER-VALUE-VARIATION-POINT BINDING-TIME=\"LINK-TIME\">2 + " +
                      kSyscB + "</INTEGER-VALUE-VARIATION-POINT></VALUE-ACCESS></VARIATION-POINT-PROXY>\n"),
        false);
    EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                  "  Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\"\n"
                  "    variationPointProxy: arplatform.variant.VariationPointProxy \"x\"\n"
                  "      ConditionAccess: arplatform.variant.ConditionByFormula BindingTime=PreCompileTime Body=" +
                  q(kSyscA) +
                  " SysConst->/P/A\n"
                  "    variationPointProxy: arplatform.variant.VariationPointProxy \"y\"\n"
                  "      ValueAccess: arplatform.variant.IntegerValueVariationPoint BindingTime=LinkTime Body=" +
                  q(std::string("2 + ") + kSyscB) + " SysConst->/P/B\n")),
              std::string::npos)
        << import.dump();
    EXPECT_EQ(messagesOf(import), "");
}

// Two ports, each with its own variation point: neither formula leaks into the other.
TEST(VariantPorts, TwoPortsKeepTheirOwnFormulas) {
    const readertest::Import import = importText(
        inPackage(kBasics + "<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS>"
                            "<P-PORT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME><PROVIDED-INTERFACE-TREF "
                            "DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</PROVIDED-INTERFACE-TREF>" +
                  condition(" BINDING-TIME=\"PRE-COMPILE-TIME\"", std::string("a ") + kSyscA) +
                  "</P-PORT-PROTOTYPE><R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-INTERFACE-TREF "
                  "DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</REQUIRED-INTERFACE-TREF>" +
                  condition(" BINDING-TIME=\"LINK-TIME\"", std::string("b ") + kSyscB) +
                  "</R-PORT-PROTOTYPE></PORTS></APPLICATION-SW-COMPONENT-TYPE>\n"),
        false);
    const std::string dump = import.dump();
    EXPECT_NE(dump.find(readertest::packageDumpLines(portVariationPoint(
                  "p_vp", "BindingTime=PreCompileTime Body=" + q(std::string("a ") + kSyscA), " SysConst->/P/A"))),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(readertest::packageDumpLines(portVariationPoint(
                  "r_vp", "BindingTime=LinkTime Body=" + q(std::string("b ") + kSyscB), " SysConst->/P/B"))),
              std::string::npos)
        << dump;
}

// A runnable entity registers the variation point's start as a port does; the runnable records,
// and the variation point joins what it holds back as one block in the order the model replays it:
// the VariationPoint, its condition with one reference per SYSC-REF, "BindingTime", "Body" and its
// end, then "Name" and the end of the variation point. Driven rule by rule as the framework does.
namespace runnable {
const Impl::ScopeRow kScope[] = {QZ_ENTER(mmArplatform::tags::kVariationPoint, processVariationPoint)};
} // namespace runnable

TEST(VariantRunnables, VariationPointJoinsTheRunnablesRecordedBlock) {
    readertest::Reader r;
    const auto event = [](const char* tag, const char* parent, bool end, const char* text = "") {
        Context c;
        c.setRoleName(Krel::String(tag));
        c.setUri(Krel::String(u"http://autosar.org/schema/r4.0"));
        c.setParentRoleName(Krel::String(parent));
        c.setParentUri(Krel::String(u"http://autosar.org/schema/r4.0"));
        c.setIsElement(true);
        c.setIsEndElement(end);
        c.setValue(Krel::String(text));
        return c;
    };
    const auto textNode = [](const char* parent, const char* text) {
        Context c;
        c.setIsTextNode(true);
        c.setParentRoleName(Krel::String(parent));
        c.setParentUri(Krel::String(u"http://autosar.org/schema/r4.0"));
        c.setValue(Krel::String(text));
        return c;
    };
    // The winning rule of the event, called as the framework calls it.
    const auto fire = [&](const Context& c) {
        auto& rules = c.isElement() && !c.isEndElement() ? r.transformer->preTransforms : r.transformer->postTransforms;
        const long i = Krel::Serializer::Transformer::findRule(rules, c);
        ASSERT_GE(i, 0);
        const auto rule = rules[static_cast<std::size_t>(i)].second;
        EXPECT_TRUE(rule(c).empty());
    };
    r.impl.pushScope();
    r.impl.registerScope(runnable::kScope);
    r.impl.recording = true;
    r.impl.shortNamePath.push_back(u"Run");
    Context sysCond = event("SW-SYSCOND", "VARIATION-POINT", false);
    sysCond.addAttribute(Krel::String(), u"BINDING-TIME", u"LINK-TIME");
    Context sysCondEnd = sysCond;
    sysCondEnd.setIsEndElement(true);
    for (const Context& c : {event("VARIATION-POINT", "RUNNABLE-ENTITY", false), sysCond,
                             textNode("SW-SYSCOND", "x < "), event("SYSC-REF", "SW-SYSCOND", false),
                             event("SYSC-REF", "SW-SYSCOND", true, "/P/A"), sysCondEnd,
                             event("VARIATION-POINT", "RUNNABLE-ENTITY", true)})
        fire(c);
    std::vector<std::string> got;
    for (const Context& c : r.impl.pendingSequence)
        got.push_back(std::string(c.isEndElement() ? "end " : c.isElement() ? "element " : c.isReference() ? "ref " : "attr ") +
                      c.roleName().to_string() + (c.isElement() && !c.isEndElement() ? " " + c.typeName().to_string() : "") +
                      (c.isAttribute() || c.isReference() ? "=" + c.value().to_string() : ""));
    EXPECT_EQ(got, (std::vector<std::string>{
                       "element variationPoint Velmora.metamodel.arplatform.variant.VariationPoint",
                       "element Condition Velmora.metamodel.arplatform.variant.ConditionByFormula",
                       "ref SysConst=/P/A",
                       "attr BindingTime=LinkTime",
                       "attr Body=x &lt; <SYSC-REF DEST=\"SW-SYSTEMCONST\">/P/A</SYSC-REF>",
                       "end Condition",
                       "attr Name=Run_vp",
                       "end variationPoint",
                   }));
    // The variation point's rules are gone with it; the runnable's own remain.
    r.impl.postProcessElement(Context());
    EXPECT_TRUE(r.impl.scopeStack.empty());
    EXPECT_EQ(r.transformer->preTransforms.size(), 2u);
    EXPECT_EQ(r.transformer->postTransforms.size(), 2u);
}

// System constants, value sets and predefined variants.
TEST(VariantPackageElements, ConstantsValueSetsAndPredefinedVariants) {
    const readertest::Import import = importText(
        inPackage(kBasics + R"(<SW-SYSTEMCONST><SHORT-NAME>D</SHORT-NAME><LONG-NAME><L-4 L="EN">d</L-4></LONG-NAME>
  <SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL><SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>
  </SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></SW-SYSTEMCONST>
<SW-SYSTEMCONSTANT-VALUE-SET><SHORT-NAME>Vs</SHORT-NAME><SW-SYSTEMCONSTANT-VALUES>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/A</SW-SYSTEMCONST-REF><VALUE>3</VALUE></SW-SYSTEMCONST-VALUE>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/B</SW-SYSTEMCONST-REF><VALUE>-2.5e1</VALUE></SW-SYSTEMCONST-VALUE>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/D</SW-SYSTEMCONST-REF><VALUE>2 * <SYSC-REF DEST="SW-SYSTEMCONST">/P/A</SYSC-REF> &lt; 9</VALUE></SW-SYSTEMCONST-VALUE>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/A</SW-SYSTEMCONST-REF><VALUE>1e</VALUE></SW-SYSTEMCONST-VALUE>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/B</SW-SYSTEMCONST-REF><VALUE>INF</VALUE></SW-SYSTEMCONST-VALUE>
  <SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST="SW-SYSTEMCONST">/P/D</SW-SYSTEMCONST-REF></SW-SYSTEMCONST-VALUE>
</SW-SYSTEMCONSTANT-VALUES></SW-SYSTEMCONSTANT-VALUE-SET>
<PREDEFINED-VARIANT><SHORT-NAME>Base</SHORT-NAME><SW-SYSTEMCONSTANT-VALUE-SET-REFS>
  <SW-SYSTEMCONSTANT-VALUE-SET-REF DEST="SW-SYSTEMCONSTANT-VALUE-SET">/P/Vs</SW-SYSTEMCONSTANT-VALUE-SET-REF>
</SW-SYSTEMCONSTANT-VALUE-SET-REFS></PREDEFINED-VARIANT>
<PREDEFINED-VARIANT><SHORT-NAME>Full</SHORT-NAME><INCLUDED-VARIANT-REFS>
  <INCLUDED-VARIANT-REF DEST="PREDEFINED-VARIANT">/P/Base</INCLUDED-VARIANT-REF>
  <INCLUDED-VARIANT-REF DEST="PREDEFINED-VARIANT">/P/Full</INCLUDED-VARIANT-REF></INCLUDED-VARIANT-REFS>
  <SW-SYSTEMCONSTANT-VALUE-SET-REFS><SW-SYSTEMCONSTANT-VALUE-SET-REF DEST="SW-SYSTEMCONSTANT-VALUE-SET">/P/Vs</SW-SYSTEMCONSTANT-VALUE-SET-REF>
</SW-SYSTEMCONSTANT-VALUE-SET-REFS></PREDEFINED-VARIANT>
)"),
        false);
    EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                  "packagedElement: arplatform.variant.SystemConst \"D\"\n"
                  "  longName: arplatform.documentation.MultiLanguageLongName\n"
                  "    L4: arplatform.documentation.LLongName language=\"EN\" body=\"d\"\n"
                  "packagedElement: arplatform.variant.SystemConstValueSet \"Vs\"\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/A Value=3\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/B Value=-25\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/D "
                  "ValueVariationPoint=\"2 * <SYSC-REF DEST=\\\"SW-SYSTEMCONST\\\">/P/A</SYSC-REF> &lt; 9\"\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/A ValueVariationPoint=\"1e\"\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/B ValueVariationPoint=\"INF\"\n"
                  "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/D\n"
                  "packagedElement: arplatform.variant.PredefinedVariant \"Base\" SysConstValueSet->/P/Vs\n"
                  "packagedElement: arplatform.variant.PredefinedVariant \"Full\" IncludedVariant->/P/Base IncludedVariant->/P/Full "
                  "SysConstValueSet->/P/Vs\n")),
              std::string::npos)
        << import.dump();
    // The data definition properties of a system constant are not read.
    EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
    EXPECT_NE(messagesOf(import).find("exported: SW-DATA-DEF-PROPS \u00D71\n"), std::string::npos);
}

// The system constant of the sample arrives; the variation point of its behaviour is not read.
TEST(VariantSamples, VariationPointSample) {
    QUARRIN_REQUIRE_SAMPLES();
    const readertest::Import import =
        readertest::importFiles({kSamples + "py-armodel/tests/test_armodel/parser/data/VariationPoint.arxml"}, false);
    const std::string dump = import.dump();
    EXPECT_NE(dump.find("packagedElement: arplatform.variant.SystemConst \"SY_TURBO\"\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("VariationPoint"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("SysConst->"), std::string::npos) << dump;
}

// Messages, each at its element, and the import going on after it: an empty SHORT-LABEL names the
// variation point after its port; a condition or access without BINDING-TIME (the schema allows that)
// leaves the binding time unset; an empty VALUE becomes an empty formula.
TEST(VariantMessages, ReportedWithTheirPositions) {
    const struct {
        const char* name;
        std::string file;
        const char* message;
        std::string stillThere;
    } cases[] = {
        {"EmptyShortLabel", portWith("<VARIATION-POINT><SHORT-LABEL></SHORT-LABEL></VARIATION-POINT>"),
         ".arxml:10: error: QDK:autosar:xmlReaderEmptyValueElement: Element 'SHORT-LABEL' has an empty value",
         portVariationPoint("p_vp")},
        {"ConditionWithoutBindingTime", portWith(condition("", kSyscA)),
         ".arxml:10: warning: QDK:autosar:xmlReaderIncompleteDefinition: SW-SYSCOND '/P/C/p' is incomplete: it has "
         "no BINDING-TIME",
         portVariationPoint("p_vp", "Body=" + q(kSyscA), " SysConst->/P/A")},
        {"AccessWithoutBindingTime",
         behaviourWith("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME><VALUE-ACCESS>\n"
                       "<FLOAT-VALUE-VARIATION-POINT>1.5</FLOAT-VALUE-VARIATION-POINT></VALUE-ACCESS>"
                       "</VARIATION-POINT-PROXY>"),
         ".arxml:10: warning: QDK:autosar:xmlReaderIncompleteDefinition: FLOAT-VALUE-VARIATION-POINT '/P/C/B/x' is "
         "incomplete: it has no BINDING-TIME",
         "      ValueAccess: arplatform.variant.FloatValueVariationPoint Body=\"1.5\"\n"},
        {"EmptyValue",
         inPackage(kBasics + "<SW-SYSTEMCONSTANT-VALUE-SET><SHORT-NAME>Vs</SHORT-NAME><SW-SYSTEMCONSTANT-VALUES>"
                             "<SW-SYSTEMCONST-VALUE><SW-SYSTEMCONST-REF DEST=\"SW-SYSTEMCONST\">/P/A"
                             "</SW-SYSTEMCONST-REF>\n<VALUE></VALUE></SW-SYSTEMCONST-VALUE></SW-SYSTEMCONSTANT-VALUES>"
                             "</SW-SYSTEMCONSTANT-VALUE-SET>\n"),
         ".arxml:9: error: QDK:autosar:xmlReaderEmptyValueElement: Element 'VALUE' has an empty value",
         "  SysConstValue: arplatform.variant.SystemConstValue SysConst->/P/A ValueVariationPoint=\"\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const readertest::Import import = importText(c.file, false);
        ASSERT_EQ(import.messages.size(), 1u) << messagesOf(import);
        const std::string message = arxmlhost::formatMessage(import.messages[0]);
        EXPECT_TRUE(endsWith(message, c.message)) << message;
        EXPECT_NE(import.dump().find(readertest::packageDumpLines(c.stillThere)), std::string::npos)
            << import.dump();
    }
}

// A BINDING-TIME outside the four texts ends the import with the reader's assertion, its text an
// argument of the message, in a port's condition and in a proxy's access alike.
TEST(VariantAssertions, BindingTimeOutsideItsTable) {
    const std::string port = quarrin::testing::assertionMessage(
        [] { importText(portWith(condition(" BINDING-TIME=\"POST-BUILD %s\"", "1"))); });
    EXPECT_EQ(port, "Unrecognized binding time value: POST-BUILD %s");
    const std::string proxy = quarrin::testing::assertionMessage([] {
        importText(behaviourWith("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME>"
                                 "<CONDITION-ACCESS BINDING-TIME=\"\">1</CONDITION-ACCESS></VARIATION-POINT-PROXY>"));
    });
    EXPECT_EQ(proxy, "Unrecognized binding time value: ");
}

// Variant elements where they do not belong, nested or repeated, end nothing: the import finishes
// and what belongs where it stands is still read.
TEST(VariantHostileInput, OddPlacesEndNothing) {
    const struct {
        const char* name;
        std::string file;
        std::string stillThere;
    } cases[] = {
        {"ConditionInsideCondition",
         portWith(condition(" BINDING-TIME=\"LINK-TIME\"",
                            "a<SW-SYSCOND BINDING-TIME=\"NONE\">b<SYSC-REF>/P/A</SYSC-REF></SW-SYSCOND>c")),
         "    variationPoint: arplatform.variant.VariationPoint \"p_vp\"\n"},
        {"VariationPointInsideVariationPoint",
         portWith("<VARIATION-POINT><VARIATION-POINT><SHORT-LABEL>In</SHORT-LABEL></VARIATION-POINT>"
                  "<SHORT-LABEL>Out</SHORT-LABEL></VARIATION-POINT>"),
         portVariationPoint("Out")},
        {"MarkupInsideAReference",
         portWith(condition(" BINDING-TIME=\"LINK-TIME\"",
                            "<SYSC-REF>/P/A<CATEGORY>X</CATEGORY><DESC><L-2>d</L-2></DESC><VARIATION-POINT/>"
                            "</SYSC-REF>")),
         "    variationPoint: arplatform.variant.VariationPoint \"p_vp\"\n"},
        {"ProxyInsideAnAccess",
         behaviourWith("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME><CONDITION-ACCESS BINDING-TIME=\"LINK-TIME\">"
                       "<VARIATION-POINT-PROXY><SHORT-NAME>y</SHORT-NAME></VARIATION-POINT-PROXY>"
                       "<CONDITION-ACCESS>1</CONDITION-ACCESS></CONDITION-ACCESS></VARIATION-POINT-PROXY>"
                       "<VARIATION-POINT-PROXY><SHORT-NAME>z</SHORT-NAME></VARIATION-POINT-PROXY>"),
         "    variationPointProxy: arplatform.variant.VariationPointProxy \"z\"\n"},
        {"AccessOutsideValueAccess",
         behaviourWith("<VARIATION-POINT-PROXY><SHORT-NAME>x</SHORT-NAME><LIMIT BINDING-TIME=\"NONE\">1</LIMIT>"
                       "<DESC><CONDITION-ACCESS BINDING-TIME=\"NONE\">1</CONDITION-ACCESS></DESC>"
                       "</VARIATION-POINT-PROXY>"),
         "    variationPointProxy: arplatform.variant.VariationPointProxy \"x\"\n"},
        {"UnnamedProxy",
         behaviourWith("<VARIATION-POINT-PROXY><CONDITION-ACCESS BINDING-TIME=\"LINK-TIME\">1</CONDITION-ACCESS>"
                       "</VARIATION-POINT-PROXY><VARIATION-POINT-PROXY><SHORT-NAME>z</SHORT-NAME>"
                       "</VARIATION-POINT-PROXY>"),
         "  Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\"\n"
         "    variationPointProxy: arplatform.variant.VariationPointProxy \"z\"\n"},
        {"ValueInsideValue",
         inPackage("<SW-SYSTEMCONSTANT-VALUE-SET><SHORT-NAME>Vs</SHORT-NAME><SW-SYSTEMCONSTANT-VALUES>"
                   "<SW-SYSTEMCONST-VALUE><VALUE>1<SW-SYSTEMCONST-VALUE><VALUE>2</VALUE></SW-SYSTEMCONST-VALUE>"
                   "<VALUE>3</VALUE></VALUE><VALUE>4</VALUE></SW-SYSTEMCONST-VALUE>"
                   "<SW-SYSTEMCONST-VALUE><VALUE>5</VALUE></SW-SYSTEMCONST-VALUE>"
                   "</SW-SYSTEMCONSTANT-VALUES></SW-SYSTEMCONSTANT-VALUE-SET>"
                   "<SW-SYSTEMCONST><SHORT-NAME>After</SHORT-NAME></SW-SYSTEMCONST>\n"),
         "packagedElement: arplatform.variant.SystemConst \"After\"\n"},
        {"VariationPointInAConstant",
         inPackage("<SW-SYSTEMCONST><VARIATION-POINT><SW-SYSCOND>1</SW-SYSCOND></VARIATION-POINT>"
                   "<SHORT-NAME>K</SHORT-NAME></SW-SYSTEMCONST>"
                   "<PREDEFINED-VARIANT><INCLUDED-VARIANT-REF DEST=\"PREDEFINED-VARIANT\">/P/V</INCLUDED-VARIANT-REF>"
                   "<SHORT-NAME>V</SHORT-NAME></PREDEFINED-VARIANT>\n"),
         "packagedElement: arplatform.variant.SystemConst \"K\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readertest::Import import;
        ASSERT_NO_THROW(import = importText(c.file, false));
        EXPECT_NE(import.dump().find(readertest::packageDumpLines(c.stillThere)), std::string::npos)
            << import.dump();
    }
}

} // namespace
