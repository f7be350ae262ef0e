// Internal behaviours of an AUTOSAR 4.0 import: the behaviour's elements, runnables with every kind
// of access point, the instance references the accesses share within their component, the axes and
// comparison variables of parameter accesses, and the messages and assertions bad content gives.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::endsWith;
using readertest::importText;
using readertest::inPackage;
using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

// The interfaces and the mode group the components below use.
const std::string kInterfaces = R"(
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>
  <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
</SENDER-RECEIVER-INTERFACE>
<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><OPERATIONS>
  <CLIENT-SERVER-OPERATION><SHORT-NAME>op</SHORT-NAME></CLIENT-SERVER-OPERATION></OPERATIONS>
</CLIENT-SERVER-INTERFACE>
<PARAMETER-INTERFACE><SHORT-NAME>Pi</SHORT-NAME><PARAMETERS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>p</SHORT-NAME>
  </PARAMETER-DATA-PROTOTYPE></PARAMETERS></PARAMETER-INTERFACE>
<MODE-DECLARATION-GROUP><SHORT-NAME>Mdg</SHORT-NAME><MODE-DECLARATIONS><MODE-DECLARATION><SHORT-NAME>on</SHORT-NAME>
  </MODE-DECLARATION></MODE-DECLARATIONS></MODE-DECLARATION-GROUP>
<MODE-SWITCH-INTERFACE><SHORT-NAME>Ms</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><MODE-GROUP><SHORT-NAME>mg</SHORT-NAME>
  <TYPE-TREF DEST="MODE-DECLARATION-GROUP">/P/Mdg</TYPE-TREF></MODE-GROUP></MODE-SWITCH-INTERFACE>
)";

// The ports serve the accesses below: s and mp are provided; r, c, pr and mr are required. Their
// interface references are absolute paths into package P, so they resolve only when kInterfaces
// stands in the same package. The tests name a port through its component, as in /P/C/s, which
// ties those paths to a component called C.
const std::string kPorts = R"(<PORTS>
<P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>c</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="CLIENT-SERVER-INTERFACE">/P/Cs</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>pr</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="PARAMETER-INTERFACE">/P/Pi</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>mr</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="MODE-SWITCH-INTERFACE">/P/Ms</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<P-PORT-PROTOTYPE><SHORT-NAME>mp</SHORT-NAME><PROVIDED-INTERFACE-TREF DEST="MODE-SWITCH-INTERFACE">/P/Ms</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
</PORTS>)";

// The behaviour's data: an inter-runnable variable, a static memory and a parameter.
const std::string kBehaviourData = R"(
<EXPLICIT-INTER-RUNNABLE-VARIABLES><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>irv</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>
</EXPLICIT-INTER-RUNNABLE-VARIABLES>
<STATIC-MEMORYS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>sm</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></STATIC-MEMORYS>
<PER-INSTANCE-PARAMETERS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>prm</SHORT-NAME></PARAMETER-DATA-PROTOTYPE>
</PER-INSTANCE-PARAMETERS>
)";

// A component C (with the ports) whose behaviour B holds the data and the content.
std::string component(const std::string& name, const std::string& behaviour) {
    // The name is free but the behaviour is B whatever the component is called, so the fixed paths
    // such as /P/C/B/irv hit a target only when a component named C is in the file. The shared
    // data stands ahead of the caller's content, which may therefore be empty or begin with any
    // behaviour element.
    return "<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>" + name + "</SHORT-NAME>" + kPorts +
           "<INTERNAL-BEHAVIORS><SWC-INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>" + kBehaviourData + behaviour +
           "</SWC-INTERNAL-BEHAVIOR></INTERNAL-BEHAVIORS></APPLICATION-SW-COMPONENT-TYPE>\n";
}
// The interfaces go into the same package as the component, so that port types and targets such as
// /P/Sr/a resolve. A test that wants a second component or a reference base builds its text from
// kInterfaces and component() instead.
std::string behaviour(const std::string& content) { return inPackage(kInterfaces + component("C", content)); }
// A runnable run with the content in the behaviour of C.
std::string runnable(const std::string& content) {
    // The runnable's path is /P/C/B/run, which the expected messages quote. A test needing two
    // runnables, or other behaviour elements beside them, calls behaviour() and writes the
    // RUNNABLES itself.
    return behaviour("<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>run</SHORT-NAME>" + content +
                     "</RUNNABLE-ENTITY></RUNNABLES>");
}

// One access of a wrapper, named x unless the item has no name.
std::string access(const std::string& wrapper, const std::string& item, const std::string& content,
                   bool named = true) {
    // The content follows the name directly, so it has to bring everything else the item holds.
    // With named set to false the item starts with its content, as a MODE-ACCESS-POINT needs,
    // since it has no SHORT-NAME.
    return "<" + wrapper + "><" + item + ">" + (named ? "<SHORT-NAME>x</SHORT-NAME>" : "") + content + "</" + item +
           "></" + wrapper + ">";
}
// The reference of an access through a port: the port first, then the data element. The DEST of
// the port is fixed to the provided kind, yet the tests pass required ports such as /P/C/r too and
// expect them to resolve.
std::string variable(const std::string& port, const std::string& element) {
    // An empty argument leaves its tag out altogether instead of writing an empty one. The two
    // inputs give different messages: a tag that is absent is a missing reference on the access,
    // while a tag with empty text is first reported as an empty value.
    return "<ACCESSED-VARIABLE><AUTOSAR-VARIABLE-IREF>" +
           (port.empty() ? "" : "<PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">" + port + "</PORT-PROTOTYPE-REF>") +
           (element.empty() ? ""
                            : "<TARGET-DATA-PROTOTYPE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">" + element +
                                  "</TARGET-DATA-PROTOTYPE-REF>") +
           "</AUTOSAR-VARIABLE-IREF></ACCESSED-VARIABLE>";
}
// The target is the inter-runnable variable of kBehaviourData. Its DEST is the same as that of the
// static memory sm, so the tag alone cannot tell the two apart; an access to irv makes an
// IrvAccess, whereas one to sm makes nothing.
const std::string kLocalIrv =
    "<ACCESSED-VARIABLE><LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/C/B/irv</LOCAL-VARIABLE-REF>"
    "</ACCESSED-VARIABLE>";
// Fits both the synchronous and the asynchronous call point, which differ in the item tag around
// it. The TIMEOUT stands outside the OPERATION-IREF because it belongs to the call point, and it
// must come back as Timeout=0.25 on the access and not on the instance reference.
const std::string kServerCall =
    "<OPERATION-IREF><CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/c</CONTEXT-R-PORT-REF>"
    "<TARGET-REQUIRED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/op</TARGET-REQUIRED-OPERATION-REF>"
    "</OPERATION-IREF><TIMEOUT>0.25</TIMEOUT>";
// The caller chooses the tag around the references and the tag of the port, because these two
// carry the direction: the R form with CONTEXT-R-PORT-REF gives a mode access, MODE-GROUP-IREF
// with CONTEXT-P-PORT-REF a mode switch. The mode group itself is the same /P/Ms/mg in either
// case.
std::string modeGroup(const std::string& iref, const std::string& portTag, const std::string& port) {
    return "<" + iref + "><" + portTag + " DEST=\"PORT-PROTOTYPE\">" + port + "</" + portTag +
           "><TARGET-MODE-GROUP-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/Ms/mg</TARGET-MODE-GROUP-REF></" +
           iref + ">";
}

using readertest::linesWith;

using readertest::formattedMessages;

// ----- Behaviour elements ----------------------------------------------------------------------

TEST(BehaviourElements, EachElementArrivesWithItsContent) {
    // The targets M1, M2 and T1 to T3 are not defined in the file, so their references stay
    // unresolved, while s, pim, prm and sm exist and resolve. Some elements stand twice on
    // purpose, such as the multiple-instantiation flag with 1 and then false, to show which one
    // counts.
    const std::string file = behaviour(R"(
<DATA-TYPE-MAPPING-REFS><DATA-TYPE-MAPPING-REF DEST="DATA-TYPE-MAPPING-SET">/P/M1</DATA-TYPE-MAPPING-REF>
  <DATA-TYPE-MAPPING-REF DEST="DATA-TYPE-MAPPING-SET">/P/M2</DATA-TYPE-MAPPING-REF></DATA-TYPE-MAPPING-REFS>
<EXCLUSIVE-AREAS><EXCLUSIVE-AREA><SHORT-NAME>ea</SHORT-NAME><LONG-NAME><L-4 L="EN">lock</L-4></LONG-NAME></EXCLUSIVE-AREA>
  </EXCLUSIVE-AREAS>
<INCLUDED-DATA-TYPE-SETS><INCLUDED-DATA-TYPE-SET><DATA-TYPE-REFS>
  <DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/T1</DATA-TYPE-REF>
  <DATA-TYPE-REF DEST="APPLICATION-PRIMITIVE-DATA-TYPE">/P/T2</DATA-TYPE-REF>
  <DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/T3</DATA-TYPE-REF></DATA-TYPE-REFS>
  <LITERAL-PREFIX>Pre_</LITERAL-PREFIX></INCLUDED-DATA-TYPE-SET></INCLUDED-DATA-TYPE-SETS>
<PER-INSTANCE-MEMORYS><PER-INSTANCE-MEMORY><SHORT-NAME>pim</SHORT-NAME><TYPE-DEFINITION>uint8</TYPE-DEFINITION>
  <INIT-VALUE>9</INIT-VALUE><TYPE>Counter</TYPE></PER-INSTANCE-MEMORY></PER-INSTANCE-MEMORYS>
<PORT-API-OPTIONS><PORT-API-OPTION><INDIRECT-API>false</INDIRECT-API><PORT-ARG-VALUES><PORT-DEFINED-ARGUMENT-VALUE>
  <VALUE><NUMERICAL-VALUE-SPECIFICATION><VALUE>0</VALUE></NUMERICAL-VALUE-SPECIFICATION></VALUE>
  <VALUE-TYPE-TREF DEST="IMPLEMENTATION-DATA-TYPE">/P/T1</VALUE-TYPE-TREF></PORT-DEFINED-ARGUMENT-VALUE>
  </PORT-ARG-VALUES><PORT-REF DEST="P-PORT-PROTOTYPE">/P/C/s</PORT-REF></PORT-API-OPTION></PORT-API-OPTIONS>
<SERVICE-DEPENDENCYS><SWC-SERVICE-DEPENDENCY><SHORT-NAME>sd</SHORT-NAME><ASSIGNED-DATAS>
  <ROLE-BASED-DATA-ASSIGNMENT><USED-PIM-REF DEST="PER-INSTANCE-MEMORY">/P/C/B/pim</USED-PIM-REF></ROLE-BASED-DATA-ASSIGNMENT>
  <ROLE-BASED-DATA-ASSIGNMENT><USED-PARAMETER-ELEMENT><LOCAL-PARAMETER-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/C/B/prm</LOCAL-PARAMETER-REF>
  </USED-PARAMETER-ELEMENT></ROLE-BASED-DATA-ASSIGNMENT>
  <ROLE-BASED-DATA-ASSIGNMENT><USED-DATA-ELEMENT><LOCAL-VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/C/B/sm</LOCAL-VARIABLE-REF>
  <LOCAL-VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/C/B/irv</LOCAL-VARIABLE-REF></USED-DATA-ELEMENT></ROLE-BASED-DATA-ASSIGNMENT>
  </ASSIGNED-DATAS><SERVICE-NEEDS><NV-BLOCK-NEEDS><SHORT-NAME>needs</SHORT-NAME></NV-BLOCK-NEEDS></SERVICE-NEEDS>
  </SWC-SERVICE-DEPENDENCY></SERVICE-DEPENDENCYS>
<SUPPORTS-MULTIPLE-INSTANTIATION>1</SUPPORTS-MULTIPLE-INSTANTIATION>
<SUPPORTS-MULTIPLE-INSTANTIATION>false</SUPPORTS-MULTIPLE-INSTANTIATION>
)");
    const readertest::Import import = importText(file, false);
    // In the dump a reference to a found target prints as -> and its path, one without a target in
    // the file as ->? and the path, and one to an object without a path as -># and its class.
    // Indentation shows which object contains which.
    const std::string dump = import.dump();
    // Two mapping references, each typed by its DEST; the second multiple-instantiation flag is not
    // read; the argument value only with portApiOptionContents (off here); the first local variable
    // of the dependency only.
    EXPECT_NE(dump.find("Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\" DataTypeMapping->?/P/M1 "
                        "DataTypeMapping->?/P/M2 isMultiInstantiable=true\n"),
              std::string::npos)
        << dump;
    // Each text ends in a line break or runs on into the next line, so an extra attribute at the
    // end of a line would fail the check. The PortAPIOptions text goes straight on to
    // IncludedDataTypeSets, which leaves no room for a child object. The ServiceDependency line
    // names sm as its data element, the first of the two variables given.
    for (const char* line : {
             "          exclusiveArea: arplatform.behavior.ExclusiveArea \"ea\"\n"
             "            longName: arplatform.documentation.MultiLanguageLongName\n"
             "              L4: arplatform.documentation.LLongName language=\"EN\" body=\"lock\"\n",
             "    PIM: arplatform.behavior.PerInstanceMemory \"pim\" typeStr=\"Counter\" typeDefinitionStr=\"uint8\"\n",
             "          PortAPIOptions: arplatform.behavior.PortAPIOption Port->/P/C/s\n          IncludedDataTypeSets",
             "    IncludedDataTypeSets: arplatform.behavior.IncludedDataTypeSet DataTypes->?/P/T1 DataTypes->?/P/T2 "
             "DataTypes->?/P/T3 LiteralPrefix=\"Pre_\"\n",
             "    ServiceDependency: arplatform.behavior.ServiceDependency \"sd\" UsedDataElement->/P/C/B/sm "
             "UsedParameterElement->/P/C/B/prm PIM->/P/C/B/pim\n",
         })
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    // The option object is made and keeps its port, but the argument with value 0 and type T1 must
    // leave no trace as long as portApiOptionContents is off.
    EXPECT_EQ(dump.find("PortArgValue"), std::string::npos) << dump;
}

// The counterpart of the test above: the same kind of port option, read with portApiOptionContents
// switched on.
TEST(BehaviourElements, PortArgumentValuesWithTheOption) {
    // The first argument has a value and a type, the second a type only. Both have to give an
    // object, so the object must not depend on a value being there, and the two must keep the
    // order of the file.
    const std::string file = behaviour(R"(<PORT-API-OPTIONS><PORT-API-OPTION><PORT-ARG-VALUES>
  <PORT-DEFINED-ARGUMENT-VALUE><VALUE><NUMERICAL-VALUE-SPECIFICATION><VALUE>0</VALUE></NUMERICAL-VALUE-SPECIFICATION>
  </VALUE><VALUE-TYPE-TREF DEST="IMPLEMENTATION-DATA-TYPE">/P/T1</VALUE-TYPE-TREF></PORT-DEFINED-ARGUMENT-VALUE>
  <PORT-DEFINED-ARGUMENT-VALUE><VALUE-TYPE-TREF DEST="IMPLEMENTATION-DATA-TYPE">/P/T2</VALUE-TYPE-TREF>
  </PORT-DEFINED-ARGUMENT-VALUE></PORT-ARG-VALUES><PORT-REF DEST="P-PORT-PROTOTYPE">/P/C/s</PORT-REF>
  </PORT-API-OPTION></PORT-API-OPTIONS>)");
    mmArplatform::ArxmlImporterOptions options(true, false);
    // The flag has to be set before the import starts, because importText takes the finished
    // options along with the text.
    options.portApiOptionContents = true;
    const std::string dump = importText(file, options).dump();
    // The values themselves are not read.
    EXPECT_NE(dump.find("          PortAPIOptions: arplatform.behavior.PortAPIOption Port->/P/C/s\n"
                        "            PortArgValue: arplatform.behavior.PortDefinedArgumentValue Type->?/P/T1\n"
                        "            PortArgValue: arplatform.behavior.PortDefinedArgumentValue Type->?/P/T2\n"),
              std::string::npos)
        << dump;
    // The first argument carries the number 0 inside a NUMERICAL-VALUE-SPECIFICATION, so a reader
    // that took values as well would have something to make here. Counting lines over the whole
    // dump also catches a value that ended up under some other object.
    EXPECT_EQ(linesWith(dump, "LiteralReal"), 0u) << dump;
}

// Texts of the two flags: "true" or "1", the white space around it dropped, is true.
TEST(BehaviourElements, FlagTexts) {
    // The comparison is exact in its letters, so TRUE and yes count as false. White space is
    // dropped at the ends only: " true" is true, while "t rue" keeps its inner blank and is false.
    for (const auto& c : std::vector<std::pair<const char*, const char*>>{
             {"1", "true"}, {"true", "true"}, {"TRUE", "false"}, {"yes", "false"}, {"0", "false"}, {" true", "true"},
             {"t rue", "false"}}) {
        // Both flags get the same text in one import, one on the behaviour and one on the
        // runnable, so a difference in how the two are read shows up for the same case.
        const std::string dump =
            importText(behaviour(std::string("<SUPPORTS-MULTIPLE-INSTANTIATION>") + c.first +
                                 "</SUPPORTS-MULTIPLE-INSTANTIATION><RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>run"
                                 "</SHORT-NAME><CAN-BE-INVOKED-CONCURRENTLY>" +
                                 c.first + "</CAN-BE-INVOKED-CONCURRENTLY></RUNNABLE-ENTITY></RUNNABLES>"),
                       false)
                .dump();
        // The attribute is expected with its value in the false cases as well. A flag given in the
        // file is thus written out as false and not just left unset.
        EXPECT_NE(dump.find(std::string("isMultiInstantiable=") + c.second), std::string::npos) << c.first;
        // The runnable's name and the flag are matched together, so the flag of the behaviour
        // cannot satisfy the check by accident.
        EXPECT_NE(dump.find(std::string("Runnable \"run\" canBeInvokedConcurrently=") + c.second), std::string::npos)
            << c.first << "\n"
            << dump;
    }
}

// ----- Runnables -------------------------------------------------------------------------------

TEST(BehaviourRunnables, OwnContentAndTwoRunnablesApart) {
    // The content is arranged so that wrong nesting shows. The access send holds a SYMBOL of its
    // own, notMine, ahead of the runnable's one_sym, so taking the first SYMBOL met anywhere
    // inside the runnable would give the wrong one. Runnable two is empty, so anything carried
    // over from one would become visible there.
    const std::string file = behaviour(R"(<EXCLUSIVE-AREAS><EXCLUSIVE-AREA><SHORT-NAME>ea</SHORT-NAME></EXCLUSIVE-AREA>
<EXCLUSIVE-AREA><SHORT-NAME>eb</SHORT-NAME></EXCLUSIVE-AREA></EXCLUSIVE-AREAS><RUNNABLES>
<RUNNABLE-ENTITY><SHORT-NAME>one</SHORT-NAME><CAN-ENTER-EXCLUSIVE-AREA-REFS>
  <CAN-ENTER-EXCLUSIVE-AREA-REF DEST="EXCLUSIVE-AREA">/P/C/B/ea</CAN-ENTER-EXCLUSIVE-AREA-REF>
  <CAN-ENTER-EXCLUSIVE-AREA-REF DEST="EXCLUSIVE-AREA">/P/C/B/eb</CAN-ENTER-EXCLUSIVE-AREA-REF></CAN-ENTER-EXCLUSIVE-AREA-REFS>
  <RUNS-INSIDE-EXCLUSIVE-AREA-REFS><RUNS-INSIDE-EXCLUSIVE-AREA-REF DEST="EXCLUSIVE-AREA">/P/C/B/eb</RUNS-INSIDE-EXCLUSIVE-AREA-REF>
  </RUNS-INSIDE-EXCLUSIVE-AREA-REFS><VARIATION-POINT><SHORT-LABEL>vp</SHORT-LABEL></VARIATION-POINT>
  <DATA-SEND-POINTS><VARIABLE-ACCESS><SHORT-NAME>send</SHORT-NAME><ACCESSED-VARIABLE><AUTOSAR-VARIABLE-IREF>
  <PORT-PROTOTYPE-REF DEST="P-PORT-PROTOTYPE">/P/C/s</PORT-PROTOTYPE-REF>
  <TARGET-DATA-PROTOTYPE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</TARGET-DATA-PROTOTYPE-REF>
  </AUTOSAR-VARIABLE-IREF></ACCESSED-VARIABLE><SYMBOL>notMine</SYMBOL></VARIABLE-ACCESS></DATA-SEND-POINTS>
  <SYMBOL>one_sym</SYMBOL><SYMBOL>second</SYMBOL></RUNNABLE-ENTITY>
<RUNNABLE-ENTITY><SHORT-NAME>two</SHORT-NAME></RUNNABLE-ENTITY></RUNNABLES>)");
    const readertest::Import import = importText(file, false);
    const std::string dump = import.dump();
    // Only the first reference of each kind and the runnable's own first SYMBOL; the variation point
    // is the runnable's own; the accesses of the first runnable stay out of the second.
    EXPECT_NE(dump.find("          Runnables: arplatform.behavior.Runnable \"one\" canEnterExclusiveArea->/P/C/B/ea "
                        "runInsideExclusiveArea->/P/C/B/eb symbol=\"one_sym\"\n"
                        "            variationPoint: arplatform.variant.VariationPoint \"vp\"\n"
                        "            dataAccess: arplatform.behavior.FlowDataAccess \"send\" Kind=ExplicitWrite "
                        "instanceRef->#arplatform.instance.FlowDataPortInstanceRef\n"
                        "          Runnables: arplatform.behavior.Runnable \"two\"\n"),
              std::string::npos)
        << dump;
    // The second reference and SYMBOL are said to be not read.
    const std::vector<std::string> messages = formattedMessages(import);
    // A fatal check, because the next line reads messages[0], which does not exist when the list
    // is empty.
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    // The number behind the multiplication sign counts how often a tag was passed over. Runnable
    // one has two CAN-ENTER references and keeps ea, which leaves one, the reference to eb. The
    // single RUNS-INSIDE reference is used and so is not listed.
    EXPECT_TRUE(endsWith(messages[0], "exported: CAN-ENTER-EXCLUSIVE-AREA-REF \u00D71, SYMBOL \u00D71")) << messages[0];
}

// What each access becomes: the access line below the runnable and the instance reference in the
// component's instance mapping.
struct AccessCase {
    // Becomes the name of the test, so it has to be unique in the table and made of letters,
    // digits or underscores. For the data accesses it is also the expected Kind.
    const char* name;
    std::string content;  // of the runnable
    // Starts at the role name without the indentation and must reach to the end of the line, since
    // the test adds the leading blanks and the line break.
    std::string accessLine;
    // Starts at the class name, behind the common "arplatform.instance." prefix, and reaches to
    // the end of the line. An empty text skips this check.
    std::string instanceLine;
};

// Plain TESTs further down use the same suite name. They do not clash with this fixture, because
// the parameterized tests are registered under the prefix given when they are instantiated, as
// Cases/BehaviourAccesses.
class BehaviourAccesses : public ::testing::TestWithParam<AccessCase> {};

// Each case is imported on its own, so its component's instance mapping holds the reference of
// that one access. The test checks the access, then the object it refers to, and last that the
// import had nothing to report.
TEST_P(BehaviourAccesses, ClassifiedByTheirRecord) {
    const readertest::Import import = importText(runnable(GetParam().content), false);
    const std::string dump = import.dump();
    // The line break at the end makes the match exact on the right: an access with one more
    // attribute or reference than expected fails. On the left, the blanks accept any deeper
    // indentation.
    EXPECT_NE(dump.find("      " + GetParam().accessLine + "\n"), std::string::npos) << dump;
    if (!GetParam().instanceLine.empty()) {
        EXPECT_NE(dump.find(std::string("    instance: arplatform.instance.") + GetParam().instanceLine + "\n"),
                  std::string::npos)
            << dump;
    }
    // Valid content must pass in silence. A wrongly classified reference could still leave the two
    // lines above correct but be reported as missing or not read.
    EXPECT_TRUE(formattedMessages(import).empty()) << ::testing::PrintToString(formattedMessages(import));
}

// A data access of the wrapper through the port, whose kind is the case's name.
AccessCase dataCase(const char* kind, const std::string& wrapper, const std::string& port) {
    // The kind is stored as the pointer it came in as, so callers pass string literals, which live
    // as long as the table. The data element is the same for the five kinds; the wrapper and the
    // port are what vary. The four values follow the order of the members of AccessCase.
    return {kind, access(wrapper, "VARIABLE-ACCESS", variable(port, "/P/Sr/a")),
            "dataAccess: arplatform.behavior.FlowDataAccess \"x\" Kind=" + std::string(kind) +
                " instanceRef->#arplatform.instance.FlowDataPortInstanceRef",
            "FlowDataPortInstanceRef DataElements->/P/Sr/a Port->" + port};
}

// Built during start-up from kLocalIrv, kServerCall and the helper functions, so those strings
// must stay defined above it in this source file. In DataReadOfAnIrv the wrapper and the port say
// data access, but the target decides: it becomes an irvRead, and its instance reference names the
// variable without the port /P/C/s.
const AccessCase kAccessCases[] = {
    // Row 1: a local variable access, and a data access whose target is an inter-runnable variable.
    {"IrvRead", access("READ-LOCAL-VARIABLES", "VARIABLE-ACCESS", kLocalIrv),
     "irvRead: arplatform.behavior.IrvAccess \"x\" instanceRef->#arplatform.instance.FlowDataCompInstanceRef",
     "FlowDataCompInstanceRef DataElements->/P/C/B/irv"},
    {"IrvWrite", access("WRITTEN-LOCAL-VARIABLES", "VARIABLE-ACCESS", kLocalIrv),
     "irvWrite: arplatform.behavior.IrvAccess \"x\" instanceRef->#arplatform.instance.FlowDataCompInstanceRef",
     "FlowDataCompInstanceRef DataElements->/P/C/B/irv"},
    {"DataReadOfAnIrv", access("DATA-READ-ACCESSS", "VARIABLE-ACCESS", variable("/P/C/s", "/P/C/B/irv")),
     "irvRead: arplatform.behavior.IrvAccess \"x\" instanceRef->#arplatform.instance.FlowDataCompInstanceRef",
     "FlowDataCompInstanceRef DataElements->/P/C/B/irv"},
    // Row 3: server call points, with their timeout.
    {"SynchronousCall", access("SERVER-CALL-POINTS", "SYNCHRONOUS-SERVER-CALL-POINT", kServerCall),
     "operationBlockingCall: arplatform.behavior.OperationBlockingAccess \"x\" "
     "instanceRef->#arplatform.instance.OperationPortInstanceRef Timeout=0.25",
     "OperationPortInstanceRef Port->/P/C/c Operations->/P/Cs/op"},
    {"AsynchronousCall", access("SERVER-CALL-POINTS", "ASYNCHRONOUS-SERVER-CALL-POINT", kServerCall),
     "OperationNonBlockingCall: arplatform.behavior.OperationNonBlockingAccess \"x\" "
     "instanceRef->#arplatform.instance.OperationPortInstanceRef Timeout=0.25",
     "OperationPortInstanceRef Port->/P/C/c Operations->/P/Cs/op"},
    // Rows 4 and 5: a mode access point has no name, a mode switch point has one.
    {"ModeAccess",
     access("MODE-ACCESS-POINTS", "MODE-ACCESS-POINT",
            "<MODE-GROUP>" + modeGroup("R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", "CONTEXT-R-PORT-REF", "/P/C/mr") +
                "</MODE-GROUP>",
            false),
     "ModeAccessPoint: arplatform.behavior.ModeAccess InstanceRef->#arplatform.instance.ModeDeclarationInstanceRef",
     "ModeDeclarationInstanceRef Port->/P/C/mr groupElement->/P/Ms/mg"},
    {"ModeSwitch",
     access("MODE-SWITCH-POINTS", "MODE-SWITCH-POINT", modeGroup("MODE-GROUP-IREF", "CONTEXT-P-PORT-REF", "/P/C/mp")),
     "ModeSwitchPoint: arplatform.behavior.ModeSwitch \"x\" "
     "InstanceRef->#arplatform.instance.ModeDeclarationInstanceRef",
     "ModeDeclarationInstanceRef Port->/P/C/mp groupElement->/P/Ms/mg"},
    // Row 7 with the five data wrappers.
    dataCase("ImplicitRead", "DATA-READ-ACCESSS", "/P/C/r"),
    dataCase("ImplicitWrite", "DATA-WRITE-ACCESSS", "/P/C/s"),
    dataCase("ExplicitWrite", "DATA-SEND-POINTS", "/P/C/s"),
    dataCase("ExplicitReadByArg", "DATA-RECEIVE-POINT-BY-ARGUMENTS", "/P/C/r"),
    dataCase("ExplicitReadByValue", "DATA-RECEIVE-POINT-BY-VALUES", "/P/C/r"),
    // Rows 8 and 9: parameter accesses, local or through a port.
    {"ComponentParameter",
     access("PARAMETER-ACCESSS", "PARAMETER-ACCESS",
            "<ACCESSED-PARAMETER><LOCAL-PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/C/B/prm"
            "</LOCAL-PARAMETER-REF></ACCESSED-PARAMETER>"),
     "compParamRead: arplatform.behavior.ComponentParameterAccess \"x\" "
     "instanceRef->#arplatform.instance.ParameterDataCompInstanceRef",
     "ParameterDataCompInstanceRef DataElements->/P/C/B/prm"},
    {"PortParameter",
     access("PARAMETER-ACCESSS", "PARAMETER-ACCESS",
            "<ACCESSED-PARAMETER><AUTOSAR-PARAMETER-IREF><PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/pr"
            "</PORT-PROTOTYPE-REF><TARGET-DATA-PROTOTYPE-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/Pi/p"
            "</TARGET-DATA-PROTOTYPE-REF></AUTOSAR-PARAMETER-IREF></ACCESSED-PARAMETER>"),
     "portParamRead: arplatform.behavior.PortParameterAccess \"x\" "
     "instanceRef->#arplatform.instance.ParameterDataPortInstanceRef",
     "ParameterDataPortInstanceRef DataElements->/P/Pi/p Port->/P/C/pr"},
};
// The generator turns the case name into the test name, so a failure reads as
// Cases/BehaviourAccesses with ClassifiedByTheirRecord/IrvRead instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, BehaviourAccesses, ::testing::ValuesIn(kAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An access inside another (broken input) is made on its own, and the outer one keeps what it
// recorded before and after it: its kind and both its references.
TEST(BehaviourAccesses, AnAccessInsideAnotherLeavesTheOuterRecord) {
    // The inner access differs from the outer one in its wrapper, its port and its name, x against
    // outer, so a value that strays from one to the other can be seen. Its data element is the
    // same, /P/Sr/a.
    const std::string inner = access("DATA-SEND-POINTS", "VARIABLE-ACCESS", variable("/P/C/s", "/P/Sr/a"));
    // The inner access stands between the outer one's port reference and its target reference. The
    // outer record is therefore half filled when the inner begins: the kind and /P/C/r are already
    // known, /P/Sr/a is still to come. Starting the inner record over the outer one would lose the
    // first half.
    const std::string outer =
        "<DATA-READ-ACCESSS><VARIABLE-ACCESS><SHORT-NAME>outer</SHORT-NAME><ACCESSED-VARIABLE>"
        "<AUTOSAR-VARIABLE-IREF><PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/r</PORT-PROTOTYPE-REF>" +
        inner +
        "<TARGET-DATA-PROTOTYPE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</TARGET-DATA-PROTOTYPE-REF>"
        "</AUTOSAR-VARIABLE-IREF></ACCESSED-VARIABLE></VARIABLE-ACCESS></DATA-READ-ACCESSS>";
    const readertest::Import import = importText(runnable(outer), false);
    const std::string dump = import.dump();
    // The inner access comes first in the dump although it starts later in the file, because an
    // access is made when its element ends. Both are placed directly under the runnable, not one
    // inside the other.
    EXPECT_NE(dump.find("            dataAccess: arplatform.behavior.FlowDataAccess \"x\" Kind=ExplicitWrite "
                        "instanceRef->#arplatform.instance.FlowDataPortInstanceRef\n"
                        "            dataAccess: arplatform.behavior.FlowDataAccess \"outer\" Kind=ImplicitRead "
                        "instanceRef->#arplatform.instance.FlowDataPortInstanceRef\n"),
              std::string::npos)
        << dump;
    // The outer reference joins the port read before the inner access with the element read after
    // it. Seeing /P/C/s here would mean that the inner port had replaced the outer one.
    EXPECT_NE(dump.find("instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/r\n"),
              std::string::npos)
        << dump;
    // The inner reference keeps its own port. The two blocks differ in the port alone, so they
    // must stay two objects and not be shared.
    EXPECT_NE(dump.find("instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/s\n"),
              std::string::npos)
        << dump;
}

// Row 2: an access of a variable data prototype makes nothing, and says nothing.
TEST(BehaviourAccesses, LocalAccessOfAVariableDataMakesNothing) {
    // The same wrapper and tag as in the IrvRead case, with sm in place of irv. What changes the
    // result is the kind of element the path leads to.
    const readertest::Import import = importText(
        runnable(access("READ-LOCAL-VARIABLES", "VARIABLE-ACCESS",
                        "<ACCESSED-VARIABLE><LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/C/B/sm"
                        "</LOCAL-VARIABLE-REF></ACCESSED-VARIABLE>")),
        false);
    const std::string dump = import.dump();
    // The runnable's line is followed directly by the behaviour's StaticMemory, so the runnable
    // has no child at all, neither a named access nor an empty one.
    EXPECT_NE(dump.find("          Runnables: arplatform.behavior.Runnable \"run\"\n          StaticMemory"),
              std::string::npos)
        << dump;
    // No instance reference may be left in the component's mapping either, where it would stand
    // without an access that refers to it.
    EXPECT_EQ(linesWith(dump, "instance: "), 0u) << dump;
    EXPECT_TRUE(formattedMessages(import).empty());
}

// A named access keeps its LONG-NAME, DESC, CATEGORY and ADMIN-DATA on its object, whatever its kind;
// what else stands among them (a SHORT-NAME of no element of its own) is left out.
TEST(BehaviourAccesses, ANamedAccessKeepsItsIdentifiableContent) {
    // The SHORT-NAME is part of this text, so the items below are written out by hand instead of
    // through access(), which would add a second name.
    const std::string identifiable =
        "<SHORT-NAME>x</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">Long</L-4></LONG-NAME><DESC><L-2 L=\"EN\">About</L-2>"
        "</DESC><CATEGORY>CAT</CATEGORY><ADMIN-DATA><SDGS><SDG GID=\"G\"><SD GID=\"S\">v</SD></SDG></SDGS>"
        "</ADMIN-DATA>";
    // Begins with a line break because it is appended to the access's own line. The children are
    // indented by two blanks more than the access, which stands at twelve. CATEGORY is missing
    // here since it is an attribute and appears on the access's line as category="CAT".
    const std::string content =
        "\n              longName: arplatform.documentation.MultiLanguageLongName\n"
        "                L4: arplatform.documentation.LLongName language=\"EN\" body=\"Long\"\n"
        "              desc: arplatform.documentation.MultiLanguageOverviewParagraph\n"
        "                L2: arplatform.documentation.LOverviewParagraph language=\"EN\" body=\"About\"\n"
        "              adminData: arplatform.common.AdminData\n"
        "                sdg: arplatform.common.Sdg gid=\"G\"\n"
        "                  sdgContents: arplatform.common.Sd gid=\"S\" Value=\"v\"\n";
    // One case for each way an access object gets made: by data access, server call, mode switch
    // and parameter access. Each needs its own row, since the identifiable content has to reach a
    // different class every time.
    const struct {
        const char* what;
        std::string item;  // the access with the identifiable content
        std::string line;  // its object's line without the children
    } cases[] = {
        {"variable access",
         "<DATA-READ-ACCESSS><VARIABLE-ACCESS>" + identifiable + variable("/P/C/r", "/P/Sr/a") +
             "</VARIABLE-ACCESS></DATA-READ-ACCESSS>",
         "dataAccess: arplatform.behavior.FlowDataAccess \"x\" category=\"CAT\" Kind=ImplicitRead "
         "instanceRef->#arplatform.instance.FlowDataPortInstanceRef"},
        {"server call point",
         "<SERVER-CALL-POINTS><SYNCHRONOUS-SERVER-CALL-POINT>" + identifiable + kServerCall +
             "</SYNCHRONOUS-SERVER-CALL-POINT></SERVER-CALL-POINTS>",
         "operationBlockingCall: arplatform.behavior.OperationBlockingAccess \"x\" category=\"CAT\" "
         "instanceRef->#arplatform.instance.OperationPortInstanceRef Timeout=0.25"},
        {"mode switch point",
         "<MODE-SWITCH-POINTS><MODE-SWITCH-POINT>" + identifiable +
             modeGroup("MODE-GROUP-IREF", "CONTEXT-P-PORT-REF", "/P/C/mp") + "</MODE-SWITCH-POINT></MODE-SWITCH-POINTS>",
         "ModeSwitchPoint: arplatform.behavior.ModeSwitch \"x\" category=\"CAT\" "
         "InstanceRef->#arplatform.instance.ModeDeclarationInstanceRef"},
        {"local parameter access",
         "<PARAMETER-ACCESSS><PARAMETER-ACCESS>" + identifiable +
             "<ACCESSED-PARAMETER><LOCAL-PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/C/B/prm"
             "</LOCAL-PARAMETER-REF></ACCESSED-PARAMETER></PARAMETER-ACCESS></PARAMETER-ACCESSS>",
         "compParamRead: arplatform.behavior.ComponentParameterAccess \"x\" category=\"CAT\" "
         "instanceRef->#arplatform.instance.ParameterDataCompInstanceRef"},
    };
    for (const auto& c : cases) {
        // Adds the case's description to any failure inside the loop, as the four cases share the
        // same checks and would otherwise look alike in the output.
        SCOPED_TRACE(c.what);
        const readertest::Import import = importText(runnable(c.item), false);
        const std::string dump = import.dump();
        // Line and children are matched as one text, so the content has to hang on this very
        // access. Found separately, the long name could belong to another object.
        EXPECT_NE(dump.find("            " + c.line + content), std::string::npos) << dump;
        EXPECT_TRUE(readertest::formattedMessages(import).empty()) << ::testing::PrintToString(readertest::formattedMessages(import));
    }
}

// A mode switch point whose mode group is given in the required form (broken input) reads a mode, so it
// becomes a mode access, which has no name and no identifiable content; the runnable around it stays
// whole. A mode switch point names its port with CONTEXT-P-PORT-REF only: the other one is missing.
TEST(BehaviourAccesses, AModeSwitchPointInTheRequiredFormBecomesAModeAccessWithoutName) {
    // The R form stands inside a MODE-GROUP-IREF, which is one level more than in a proper mode
    // switch point. The SYMBOL after the access points shows whether the reader is back at the
    // runnable once the odd access has ended.
    const readertest::Import import = importText(
        runnable("<MODE-SWITCH-POINTS><MODE-SWITCH-POINT><SHORT-NAME>x</SHORT-NAME><LONG-NAME><L-4>Long</L-4>"
                 "</LONG-NAME><MODE-GROUP-IREF>" +
                 modeGroup("R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", "CONTEXT-R-PORT-REF", "/P/C/mr") +
                 "</MODE-GROUP-IREF></MODE-SWITCH-POINT></MODE-SWITCH-POINTS><SYMBOL>after</SYMBOL>"),
        false);
    const std::string dump = import.dump();
    // The mode access has neither the name x nor a longName child, as the next line is already
    // StaticMemory. The symbol "after" on the runnable shows that what follows the access is still
    // read as the runnable's own.
    EXPECT_NE(dump.find("          Runnables: arplatform.behavior.Runnable \"run\" symbol=\"after\"\n"
                        "            ModeAccessPoint: arplatform.behavior.ModeAccess "
                        "InstanceRef->#arplatform.instance.ModeDeclarationInstanceRef\n"
                        "          StaticMemory"),
              std::string::npos)
        << dump;
    const std::vector<std::string> messages = readertest::formattedMessages(import);
    // Fatal, since both entries are read by index below. The two messages have one cause: the port
    // reference is passed over, so the access has no port, and the tag that was passed over is
    // listed at the end.
    ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
    EXPECT_TRUE(endsWith(messages[0], "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: "
                                      "'MODE-SWITCH-POINT' has no PORT-PROTOTYPE"))
        << messages[0];
    // The port reference of the required form is not read.
    EXPECT_TRUE(endsWith(messages[1], "exported: CONTEXT-R-PORT-REF \u00D71")) << messages[1];
}

// ----- Messages and assertions -----------------------------------------------------------------

struct MessageCase {
    // Used as the test's name, so it has to be unique in the table and free of blanks and
    // punctuation.
    const char* name;
    // The complete text to import, unlike the content in AccessCase, because some cases put their
    // content straight into the behaviour and not into a runnable.
    std::string file;
    // Each message: the marker whose line it gives, and the end of the formatted message.
    readertest::ExpectedMessages messages;
    // Shows that a message does not cost more than it should: either the object is made with the
    // references it does have, or the runnable around it survives.
    const char* stillThere;  // a dump text the import made all the same ("" for none)
    // Guards against half-made results, such as an instance reference left over from an access
    // that was dropped.
    const char* absent;      // a dump text it must not make ("" for none)
};

class BehaviourMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BehaviourMessages, ReportedWithTheirPositions) {
    const MessageCase& c = GetParam();
    // The helper does the import and the comparison, so a case is complete with its four values.
    // Input that is reported here does not end the import, in contrast to the assertions further
    // down.
    readertest::expectMessages(c.file, c.messages, c.stillThere, c.absent);
}

// A parameter access whose own target is the local parameter prm, so its instance reference is a
// ParameterDataCompInstanceRef. The argument lands inside SW-DATA-DEF-PROPS-CONDITIONAL, where the
// axes and comparison variables stand. A complete file is returned, not just content for a
// runnable.
std::string parameterAccessWith(const std::string& dataDefProps) {
    return runnable("<PARAMETER-ACCESSS><PARAMETER-ACCESS><SHORT-NAME>x</SHORT-NAME><ACCESSED-PARAMETER>"
                    "<LOCAL-PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/C/B/prm</LOCAL-PARAMETER-REF>"
                    "</ACCESSED-PARAMETER><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
                    "<SW-DATA-DEF-PROPS-CONDITIONAL>" +
                    dataDefProps +
                    "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
                    "</PARAMETER-ACCESS></PARAMETER-ACCESSS>");
}

// A plain pointer, so each use has to wrap it in std::string before adding the rest of the text;
// two character arrays cannot be joined with a plus sign.
const char* const kMissing = "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: ";

// Line breaks inside the texts put an element on another line than its wrapper, so a message with
// the wrapper's position would fail. Items are counted from one: the first axis is "Axis Parameter
// 1". An access with one of its references missing is still made with the other one, as in
// DataAccessWithoutPort. A mode access through a provided port turns into a mode switch when it
// has its mode group, and is left out when it has not.
const MessageCase kMessageCases[] = {
    {"DataAccessWithoutPort",
     runnable("<DATA-READ-ACCESSS>\n<VARIABLE-ACCESS><SHORT-NAME>x</SHORT-NAME>" + variable("", "/P/Sr/a") +
              "</VARIABLE-ACCESS></DATA-READ-ACCESSS>"),
     {{"<VARIABLE-ACCESS>", std::string(kMissing) + "'VARIABLE-ACCESS' has no PORT-PROTOTYPE"}},
     "instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a\n", ""},
    {"ServerCallWithoutOperation",
     runnable("<SERVER-CALL-POINTS>\n<ASYNCHRONOUS-SERVER-CALL-POINT><SHORT-NAME>x</SHORT-NAME><OPERATION-IREF>"
              "<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/c</CONTEXT-R-PORT-REF>"
              "<TARGET-REQUIRED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\"></TARGET-REQUIRED-OPERATION-REF>"
              "</OPERATION-IREF></ASYNCHRONOUS-SERVER-CALL-POINT></SERVER-CALL-POINTS>"),
      // The empty reference text makes no reference and no unresolved reference.
     {{"<TARGET-REQUIRED-OPERATION-REF",
       "error: QDK:autosar:xmlReaderEmptyValueElement: Element 'TARGET-REQUIRED-OPERATION-REF' has an empty value"},
      {"<ASYNCHRONOUS-SERVER-CALL-POINT>", std::string(kMissing) + "'ASYNCHRONOUS-SERVER-CALL-POINT' has no "
                                                                    "OPERATION-PROTOTYPE"}},
     "OperationNonBlockingCall: arplatform.behavior.OperationNonBlockingAccess \"x\" "
     "instanceRef->#arplatform.instance.OperationPortInstanceRef\n",
     "Operations->"},
    {"ModeAccessWithoutModeGroup",
     runnable("<MODE-ACCESS-POINTS>\n<MODE-ACCESS-POINT><MODE-GROUP><R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>"
              "<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/mr</CONTEXT-R-PORT-REF>"
              "</R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF></MODE-GROUP></MODE-ACCESS-POINT></MODE-ACCESS-POINTS>"),
     {{"<MODE-ACCESS-POINT>", std::string(kMissing) + "'MODE-ACCESS-POINT' has no MODE-DECLARATION-GROUP-PROTOTYPE"}},
     "instance: arplatform.instance.ModeDeclarationInstanceRef Port->/P/C/mr\n", ""},
    // A mode access point through a provided port is read as a mode switch.
    {"ModeAccessThroughAProvidedPort",
     runnable("<MODE-ACCESS-POINTS><MODE-ACCESS-POINT><MODE-GROUP>\n" +
              modeGroup("P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", "CONTEXT-P-PORT-REF", "/P/C/mp") +
              "</MODE-GROUP></MODE-ACCESS-POINT></MODE-ACCESS-POINTS>"),
     {{"<CONTEXT-P-PORT-REF", "error: QDK:autosar:invalidModeAccessPointDirection: Mode access point of runnable "
                              "'/P/C/B/run' names its mode group through a provided port"}},
     "ModeSwitchPoint: arplatform.behavior.ModeSwitch InstanceRef->", ""},
    // Without its mode group it can be neither: reported and left out, the import goes on.
    {"ModeAccessThroughAProvidedPortWithoutModeGroup",
     runnable("<MODE-ACCESS-POINTS>\n<MODE-ACCESS-POINT><MODE-GROUP>\n<P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>"
              "<CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/mp</CONTEXT-P-PORT-REF>"
              "</P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF></MODE-GROUP></MODE-ACCESS-POINT></MODE-ACCESS-POINTS>"),
     {{"<CONTEXT-P-PORT-REF", "error: QDK:autosar:invalidModeAccessPointDirection: Mode access point of runnable "
                              "'/P/C/B/run' names its mode group through a provided port"},
      {"<MODE-ACCESS-POINT>", "error: QDK:autosar:xmlReaderModeAccessWithoutDirection: Mode access point of "
                              "runnable '/P/C/B/run' names a provided port but no mode group; it is left out"}},
     "Runnables: arplatform.behavior.Runnable \"run\"\n", "instance: "},
    // A mode access point without references (valid: its mode group is optional) is no data
    // access: it holds nothing to make, so it is reported and left out.
    {"ModeAccessWithoutReferences",
     runnable("<MODE-ACCESS-POINTS>\n<MODE-ACCESS-POINT></MODE-ACCESS-POINT></MODE-ACCESS-POINTS>"),
     {{"<MODE-ACCESS-POINT>", std::string(kMissing) + "'MODE-ACCESS-POINT' has no MODE-DECLARATION-GROUP-PROTOTYPE"}},
     "Runnables: arplatform.behavior.Runnable \"run\"\n", "dataAccess: "},
    // An empty axis: its item is reported and its instance reference has no references.
    {"EmptyAxis", parameterAccessWith("<SW-CALPRM-AXIS-SET>\n<SW-CALPRM-AXIS></SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>"),
     {{"<PARAMETER-ACCESS>", std::string(kMissing) + "'PARAMETER-ACCESS' has no Axis Parameter 1"}},
     "instance: arplatform.instance.ParameterDataCompInstanceRef\n", ""},
    {"InputVariableWithAnEmptyPort",
     parameterAccessWith("<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDIVIDUAL><SW-VARIABLE-REFS>"
                         "<AUTOSAR-VARIABLE><AUTOSAR-VARIABLE-IREF>\n<PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">"
                         "</PORT-PROTOTYPE-REF><TARGET-DATA-PROTOTYPE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a"
                         "</TARGET-DATA-PROTOTYPE-REF></AUTOSAR-VARIABLE-IREF></AUTOSAR-VARIABLE></SW-VARIABLE-REFS>"
                         "</SW-AXIS-INDIVIDUAL></SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>"),
     {{"<PORT-PROTOTYPE-REF DEST=\"R", "error: QDK:autosar:xmlReaderEmptyValueElement: Element 'PORT-PROTOTYPE-REF' "
                                       "has an empty value"},
      {"<PARAMETER-ACCESS>", std::string(kMissing) + "'PARAMETER-ACCESS' has no Input Variable 1"}},
     "instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a\n", ""},
    {"InstantiationDataDefPropsWithoutReferences",
     behaviour("<INSTANTIATION-DATA-DEF-PROPSS>\n<INSTANTIATION-DATA-DEF-PROPS></INSTANTIATION-DATA-DEF-PROPS>"
               "</INSTANTIATION-DATA-DEF-PROPSS>"),
     {{"<INSTANTIATION-DATA-DEF-PROPS>",
       std::string(kMissing) + "'INSTANTIATION-DATA-DEF-PROPS' has no PARAMETER-DATA-PROTOTYPE (INSTANCE)"}},
     "InstantiationDataDefProps->#arplatform.instance.ParameterDataCompInstanceRef", ""},
};
// Uses the prefix Cases like the access table. The full names stay distinct because the suite name
// follows the prefix.
INSTANTIATE_TEST_SUITE_P(Cases, BehaviourMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Structure the reader has no rule for is not reported and passed over but stops the import.
// assertionMessage runs the code it is given and returns the text of the assertion, which is
// compared in full.
TEST(BehaviourAssertions, EndTheImportWithTheirTexts) {
    // STRAY stands between the wrapper and the access. The kind of an access comes from the role
    // name of its parent, so DATA-READ-ACCESSS one level further out does not help.
    EXPECT_EQ(quarrin::testing::assertionMessage([] {
                  importText(runnable("<DATA-READ-ACCESSS><STRAY><VARIABLE-ACCESS><SHORT-NAME>x</SHORT-NAME>"
                                      "</VARIABLE-ACCESS></STRAY></DATA-READ-ACCESSS>"),
                             false);
              }),
              "Did not recognize parent role name STRAY");
    // The reference stands directly in the access point, without the element that says whether the
    // mode group is required or provided, so the reader cannot tell what to record.
    EXPECT_EQ(quarrin::testing::assertionMessage([] {
                  importText(runnable("<MODE-ACCESS-POINTS><MODE-ACCESS-POINT><TARGET-MODE-GROUP-REF "
                                      "DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/Ms/mg</TARGET-MODE-GROUP-REF>"
                                      "</MODE-ACCESS-POINT></MODE-ACCESS-POINTS>"),
                             false);
              }),
              "Parent of TARGET-MODE-GROUP-REF cannot be MODE-ACCESS-POINT");
    // Here the element around the port reference is MODE-GROUP itself, where the form for a
    // required or provided port should stand in between. The message names the direct parent and
    // not the switch point.
    EXPECT_EQ(quarrin::testing::assertionMessage([] {
                  importText(runnable("<MODE-SWITCH-POINTS><MODE-SWITCH-POINT><SHORT-NAME>x</SHORT-NAME><MODE-GROUP>"
                                      "<CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/mp</CONTEXT-P-PORT-REF>"
                                      "</MODE-GROUP></MODE-SWITCH-POINT></MODE-SWITCH-POINTS>"),
                             false);
              }),
              "Parent of CONTEXT-P-PORT-REF cannot be MODE-GROUP");
    // Only the eleven wrappers are registered for the wrapper handler.
    readertest::Reader reader;
    // An unknown wrapper in a file would not get to this handler, so it is called directly with a
    // Context made by hand. The role name and the element flag are what the test sets on it.
    Context wrapper;
    wrapper.setRoleName(Krel::String(u"STRAY-POINTS"));
    wrapper.setIsElement(true);
    EXPECT_EQ(quarrin::testing::assertionMessage([&] { reader.impl.processGenericAccess(wrapper); }),
              "Did not recognize role name STRAY-POINTS");
}

// ----- The instance-reference pool ----------------------------------------------------------------

// The instance lines of the instance mapping of each component, by component name.
std::map<std::string, std::vector<std::string>> instancesByComponent(const std::string& dump) {
    // Works on the text of the dump and depends on its order: an instance line belongs to the
    // component named last before it. A component without instances gets no entry, so at() throws
    // for it and operator[] yields an empty list.
    std::map<std::string, std::vector<std::string>> result;
    std::istringstream lines(dump);
    std::string line, current;
    while (std::getline(lines, line)) {
        // The text searched for is 17 characters long including the opening quote, so the name
        // begins at at + 17. With at = 4 and the name C, the name is at 21 and the closing quote
        // at 22, and the length is 22 - 4 - 17 = 1.
        const std::size_t at = line.find("AtomicComponent \"");
        if (at != std::string::npos) current = line.substr(at + 17, line.find('"', at + 17) - at - 17);
        // The prefix is 30 characters long, which leaves the class name and its references. The
        // blank after the colon matters: lines where an access refers to its target hold
        // "instanceRef->#arplatform.instance." and must not be counted.
        const std::size_t instance = line.find("instance: arplatform.instance.");
        if (instance != std::string::npos) result[current].push_back(line.substr(instance + 30));
    }
    return result;
}

// The port is always /P/C/s, also when the text is used in component D, so that equal accesses can
// be placed in two components.
const std::string kSendAccess = "<DATA-SEND-POINTS><VARIABLE-ACCESS><SHORT-NAME>x</SHORT-NAME>" +
                                variable("/P/C/s", "/P/Sr/a") + "</VARIABLE-ACCESS></DATA-SEND-POINTS>";

// Equal instance references are one object within a component, and each component starts afresh.
TEST(BehaviourPool, SharedWithinAComponentNotAcrossTwo) {
    // Three accesses with the same port and element: a send in each runnable, and a write in the
    // second one. The kind belongs to the access and not to the instance reference, so the write
    // must share the object as well.
    const std::string runnables = "<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>one</SHORT-NAME>" + kSendAccess +
                                  "</RUNNABLE-ENTITY><RUNNABLE-ENTITY><SHORT-NAME>two</SHORT-NAME>" + kSendAccess +
                                  "<DATA-WRITE-ACCESSS><VARIABLE-ACCESS><SHORT-NAME>w</SHORT-NAME>" +
                                  variable("/P/C/s", "/P/Sr/a") +
                                  "</VARIABLE-ACCESS></DATA-WRITE-ACCESSS></RUNNABLE-ENTITY></RUNNABLES>";
    // D gets exactly the text of C, including the path /P/C/s. The blocks of the two components
    // are therefore equal in content, and only a fresh start for each component can keep them
    // apart.
    const readertest::Import import =
        importText(inPackage(kInterfaces + component("C", runnables) + component("D", runnables)), false);
    // Kept const and read with at(), so a component missing from the dump raises an exception and
    // is not taken for an empty list.
    const auto instances = instancesByComponent(import.dump());
    const std::vector<std::string> one{"FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/s"};
    EXPECT_EQ(instances.at("C"), one);
    EXPECT_EQ(instances.at("D"), one);
    // Three accesses in each component refer to their component's one object.
    std::size_t references = 0;
    // A walk over the object tree with a stack of its own. It follows contained objects only, not
    // references, so an access is met once, at its place under the runnable, however many objects
    // point at its target.
    std::vector<Krel::ClassObject> stack{import.domain};
    // The distinct targets by component path. Being a set, it keeps one entry when several
    // accesses refer to the same object.
    std::map<std::string, std::set<Krel::ClassObject>> targets;
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        if (arxmlhost::scriptClassName(object) == "arplatform.behavior.FlowDataAccess") {
            // The reference is read from the model itself. The dump shows just the class of the
            // target, so two equal objects could not be told from one shared object there.
            const Krel::ClassObject target(object.get(object.getMetaClass().getProperty("instanceRef")));
            ++references;
            // An access in the first component has a path like /P/C/B/one/x, and its first four
            // characters, /P/C, name the component. The cut works because package and component
            // have names of one letter.
            targets[arxmlhost::autosarPath(object).substr(0, 4)].insert(target);
        }
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    // Three accesses in each of two components. The count shows that the walk reached them all,
    // without which the checks on the targets would prove little.
    EXPECT_EQ(references, 6u);
    // Fatal, because the last check dereferences begin() of both sets, which is not allowed if one
    // of them was never filled.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets["/P/C"].size(), 1u);
    EXPECT_EQ(targets["/P/D"].size(), 1u);
    // The objects have the same class and the same references, so the dump lines are equal; only
    // their identity tells them apart.
    EXPECT_NE(*targets["/P/C"].begin(), *targets["/P/D"].begin());
}

// An access names its targets through the reader's reference handling: a relative path from a
// reference base and the absolute path share one instance reference.
TEST(BehaviourPool, TwoPathFormsOfOneTargetShareOneInstanceReference) {
    // The package is spelled out because it needs REFERENCE-BASES beside its ELEMENTS. The base is
    // the default one and points at /P, so the relative C/s becomes /P/C/s and Sr/a becomes
    // /P/Sr/a. Runnable one uses the absolute paths and runnable two the relative ones.
    const std::string file = readertest::arxml(
        "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>here</SHORT-LABEL>"
        "<IS-DEFAULT>true</IS-DEFAULT><IS-GLOBAL>false</IS-GLOBAL><BASE-IS-THIS-PACKAGE>true</BASE-IS-THIS-PACKAGE>"
        "<PACKAGE-REF DEST=\"AR-PACKAGE\">/P</PACKAGE-REF></REFERENCE-BASE></REFERENCE-BASES><ELEMENTS>" +
        kInterfaces +
        component("C", "<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>one</SHORT-NAME>" + kSendAccess +
                           "</RUNNABLE-ENTITY><RUNNABLE-ENTITY><SHORT-NAME>two</SHORT-NAME>"
                           "<DATA-SEND-POINTS><VARIABLE-ACCESS><SHORT-NAME>x</SHORT-NAME>" +
                           variable("C/s", "Sr/a") + "</VARIABLE-ACCESS></DATA-SEND-POINTS></RUNNABLE-ENTITY></RUNNABLES>") +
        "</ELEMENTS></AR-PACKAGE>\n");
    const readertest::Import import = importText(file, false);
    const std::vector<std::string> one{"FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/s"};
    // One entry means that the paths were resolved before they were compared. Compared as written,
    // C/s and /P/C/s would have given two objects with the same dump line.
    EXPECT_EQ(instancesByComponent(import.dump())["C"], one) << import.dump();
}

// The axes and comparison variables of a parameter access: the reference tags at three levels.
TEST(BehaviourPool, AxesInputAndComparisonVariables) {
    // The first axis has an empty list of variables and a parameter, the second two variables and
    // no parameter. So an axis may supply either kind, and the empty list must not be reported.
    // One variable is local and one goes through a port, which gives two different classes of
    // instance reference.
    const readertest::Import import = importText(parameterAccessWith(R"(<SW-CALPRM-AXIS-SET>
<SW-CALPRM-AXIS><SW-AXIS-INDIVIDUAL><SW-VARIABLE-REFS></SW-VARIABLE-REFS></SW-AXIS-INDIVIDUAL>
  <LOCAL-PARAMETER-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/Pi/p</LOCAL-PARAMETER-REF></SW-CALPRM-AXIS>
<SW-CALPRM-AXIS><SW-AXIS-INDIVIDUAL><SW-VARIABLE-REFS>
  <AUTOSAR-VARIABLE><LOCAL-VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/C/B/sm</LOCAL-VARIABLE-REF></AUTOSAR-VARIABLE>
  <AUTOSAR-VARIABLE><AUTOSAR-VARIABLE-IREF><PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/r</PORT-PROTOTYPE-REF>
    <TARGET-DATA-PROTOTYPE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</TARGET-DATA-PROTOTYPE-REF></AUTOSAR-VARIABLE-IREF>
  </AUTOSAR-VARIABLE></SW-VARIABLE-REFS></SW-AXIS-INDIVIDUAL></SW-CALPRM-AXIS>
</SW-CALPRM-AXIS-SET>
<SW-COMPARISON-VARIABLES><AUTOSAR-VARIABLE><LOCAL-VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/C/B/irv</LOCAL-VARIABLE-REF>
</AUTOSAR-VARIABLE></SW-COMPARISON-VARIABLES>)"),
                                                 false);
    const std::string dump = import.dump();
    // The access's own instance reference, then the nested ones in the order they were made.
    const std::vector<std::string> expected{
        "ParameterDataCompInstanceRef DataElements->/P/C/B/prm "
        "SwDataDefPropsInstanceRef->#arplatform.instance.ParameterDataCompInstanceRef "
        "SwDataDefPropsInstanceRef->#arplatform.instance.VariableDataCompInstanceRef "
        "SwDataDefPropsInstanceRef->#arplatform.instance.FlowDataPortInstanceRef "
        "SwDataDefPropsSwComparisonVariableInstanceRef->#arplatform.instance.VariableDataCompInstanceRef",
        "ParameterDataCompInstanceRef DataElements->/P/Pi/p",
        "VariableDataCompInstanceRef DataElements->/P/C/B/sm",
        "FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/r",
        "VariableDataCompInstanceRef DataElements->/P/C/B/irv",
    };
    std::vector<std::string> instances = instancesByComponent(dump)["C"];
    // Both lists are sorted, so the order of the objects in the mapping is left open. Comparing
    // whole vectors still catches a missing, an additional or a doubled reference. The order of
    // the references inside the first line is part of its text and stays checked.
    std::sort(instances.begin(), instances.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(instances, sorted) << dump;
    // Nothing may be reported, although the first axis has no input variable and the second no
    // axis parameter.
    EXPECT_TRUE(formattedMessages(import).empty()) << ::testing::PrintToString(formattedMessages(import));
}

// The rules of an AUTOSAR-VARIABLE that did not fire go with it: a reference after it (here the
// VARIABLE-INSTANCE of an instantiation data def props) is the entry's own.
TEST(BehaviourPool, VariableRulesEndWithTheVariable) {
    // In the first entry the variable uses the port form, so its rule for a LOCAL-VARIABLE-REF is
    // never used. If that rule stayed active, it would take the /P/C/B/sm that follows in
    // VARIABLE-INSTANCE. The second and third entries are equal, to see whether they share one
    // object.
    const readertest::Import import = importText(behaviour(R"(<INSTANTIATION-DATA-DEF-PROPSS>
<INSTANTIATION-DATA-DEF-PROPS><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
  <SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDIVIDUAL><SW-VARIABLE-REFS><AUTOSAR-VARIABLE><AUTOSAR-VARIABLE-IREF>
  <PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/r</PORT-PROTOTYPE-REF>
  <TARGET-DATA-PROTOTYPE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</TARGET-DATA-PROTOTYPE-REF></AUTOSAR-VARIABLE-IREF>
  </AUTOSAR-VARIABLE></SW-VARIABLE-REFS></SW-AXIS-INDIVIDUAL></SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>
  </SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>
  <VARIABLE-INSTANCE><LOCAL-VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/C/B/sm</LOCAL-VARIABLE-REF></VARIABLE-INSTANCE>
</INSTANTIATION-DATA-DEF-PROPS>
<INSTANTIATION-DATA-DEF-PROPS><PARAMETER-INSTANCE><AUTOSAR-PARAMETER-IREF>
  <PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/pr</PORT-PROTOTYPE-REF>
  <TARGET-DATA-PROTOTYPE-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/Pi/p</TARGET-DATA-PROTOTYPE-REF>
</AUTOSAR-PARAMETER-IREF></PARAMETER-INSTANCE></INSTANTIATION-DATA-DEF-PROPS>
<INSTANTIATION-DATA-DEF-PROPS><PARAMETER-INSTANCE><AUTOSAR-PARAMETER-IREF>
  <PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/pr</PORT-PROTOTYPE-REF>
  <TARGET-DATA-PROTOTYPE-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/Pi/p</TARGET-DATA-PROTOTYPE-REF>
</AUTOSAR-PARAMETER-IREF></PARAMETER-INSTANCE></INSTANTIATION-DATA-DEF-PROPS>
</INSTANTIATION-DATA-DEF-PROPSS>)"),
                                                 false);
    const std::string dump = import.dump();
    std::vector<std::string> instances = instancesByComponent(dump)["C"];
    // Only the actual lines need sorting, as the expected ones are written in sorted order
    // already: FlowData, then ParameterDataComp, then ParameterDataPort. A line added there has to
    // keep that order.
    std::sort(instances.begin(), instances.end());
    const std::vector<std::string> expected{
        "FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/r",
        "ParameterDataCompInstanceRef DataElements->/P/C/B/sm "
        "SwDataDefPropsInstanceRef->#arplatform.instance.FlowDataPortInstanceRef",
        "ParameterDataPortInstanceRef DataElements->/P/Pi/p Port->/P/C/pr",
    };
    // Three lines for three entries, but not one each: the first entry accounts for two, its own
    // and that of its input variable, and the two equal entries for one together. The path sm
    // standing in the ParameterDataComp line shows that the entry took the reference, not the
    // variable.
    EXPECT_EQ(instances, expected) << dump;
    // The behaviour refers to each entry's instance reference; the two equal entries share one,
    // which the behaviour's list holds once.
    EXPECT_NE(dump.find("\"B\" InstantiationDataDefProps->#arplatform.instance.ParameterDataCompInstanceRef "
                        "InstantiationDataDefProps->#arplatform.instance.ParameterDataPortInstanceRef\n"),
              std::string::npos)
        << dump;
    EXPECT_TRUE(formattedMessages(import).empty()) << ::testing::PrintToString(formattedMessages(import));
}

// The key: one marked slot per reference role, so that values never run into one another.
TEST(BehaviourPool, KeySlotsAndCollidingPaths) {
    readertest::Reader reader;
    Impl& impl = reader.impl;
    // Builds a block the way the reader records one, the element, its references and the end of
    // the element, and returns its key. The id and the role of the element are the same for each
    // block, so differences between keys come from the class and the references alone.
    const auto block = [&](const char* cls, std::vector<std::pair<const char*, const char*>> refs) {
        ContextSequence sequence;
        const Context element = impl.createElement(Krel::String(cls), Krel::String(u"instance"), Krel::String(u"id"),
                                                   Context());
        sequence.addContext(element);
        for (const auto& ref : refs)
            sequence.addContext(impl.createReference(Krel::String(u"Velmora.metamodel.arplatform.port.Port"),
                                                     Krel::String(ref.first), Krel::String(ref.second), element,
                                                     Tamsk::Location()));
        // The end belongs to the element opened above and closes the block. The references have to
        // stand between the two, with that element as their parent.
        sequence.addContext(Impl::endOf(element));
        return mmArplatform::Transforms::InstanceRefCtxSeqCompare::getInstanceRefKey(sequence);
    };
    const char* const cls = "Velmora.metamodel.arplatform.instance.FlowDataPortInstanceRef";
    // The key of a block without references shows its fixed frame: the class, then eleven numbered
    // slots, present even when empty.
    const std::string empty = block(cls, {});
    // The text is cut into pieces after each separator because a hexadecimal escape takes in all
    // hex digits that follow. Written in one piece, \x1f and the slot number 1 would be read as
    // one longer escape.
    EXPECT_EQ(empty, std::string(cls) + "\x1f" "1=\x1f" "2=\x1f" "3=\x1f" "4=\x1f" "5=\x1f" "6=\x1f" "7=\x1f"
                                        "8=\x1f" "9=\x1f" "10=\x1f" "11=");
    // Thirteen roles fall into eleven slots: Port, Provider and Requester are three names for the
    // port and share slot 1. Each of the other roles has a slot to itself.
    const std::pair<const char*, int> slots[] = {
        {"Port", 1},   {"Provider", 1}, {"Requester", 1}, {"DataElements", 2}, {"Operations", 3},
        {"Arguments", 4}, {"Runnables", 5}, {"Events", 6}, {"Mode", 7},          {"groupElement", 8},
        {"SwDataDefPropsInstanceRef", 9}, {"Trigger", 10}, {"InstantiationDataDefProps", 11},
    };
    for (const auto& slot : slots) {
        const std::string key = block(cls, {{slot.first, "/v"}});
        // The separator in front is needed to tell slot 1 from slot 11: the text 1=/v is also
        // found inside 11=/v, but not with the separator before it.
        const std::string part = "\x1f" + std::to_string(slot.second) + "=/v";
        EXPECT_NE(key.find(part), std::string::npos) << slot.first;
    }
    // Paths that join to one text, a port that is no data element, references in another order,
    // another class, comparison variables and the later of two references of one role.
    EXPECT_NE(block(cls, {{"Port", "/P/a"}, {"DataElements", "/b"}}), block(cls, {{"Port", "/P"}, {"DataElements", "/a/b"}}));
    // The same path in a different role. Without the slot numbers, both keys would hold just the
    // class and /X.
    EXPECT_NE(block(cls, {{"Port", "/X"}}), block(cls, {{"DataElements", "/X"}}));
    // The value goes to the slot of its role, not to the next free one, so the order of the
    // references in the file does not matter.
    EXPECT_EQ(block(cls, {{"Port", "/p"}, {"DataElements", "/d"}}), block(cls, {{"DataElements", "/d"}, {"Port", "/p"}}));
    // The class opens the key, so blocks of different classes stay apart even when their
    // references are the same.
    EXPECT_NE(block(cls, {{"Port", "/p"}}), block("Velmora.metamodel.arplatform.instance.TriggerInstanceRef", {{"Port", "/p"}}));
    // A reference to a comparison variable is accepted but adds nothing to the key, in contrast to
    // SwDataDefPropsInstanceRef, which has slot 9.
    EXPECT_EQ(block(cls, {{"Port", "/p"}, {"SwDataDefPropsSwComparisonVariableInstanceRef", "/c"}}),
              block(cls, {{"Port", "/p"}}));
    // A slot holds one value, so a second reference of the same role replaces the first: /old
    // leaves no trace.
    EXPECT_EQ(block(cls, {{"Port", "/old"}, {"Port", "/p"}}), block(cls, {{"Port", "/p"}}));
    // A Context the key has no slot for, and that ends nothing, ends the import.
    EXPECT_EQ(quarrin::testing::assertionMessage([&] { block(cls, {{"Name", "n"}}); }),
              "Unexpected context encountered in instanceRef context sequence");
}

// The pool keeps the first block under its id and hands that id out for equal blocks.
TEST(BehaviourPool, UniqueInstanceRef) {
    readertest::Reader reader;
    Impl& impl = reader.impl;
    // Returns the whole block, not its key, since uniqueInstanceRef works on the sequence. The
    // element's own id is the same each time; the id to be kept is handed over separately in the
    // calls below.
    const auto block = [&](const char* path) {
        ContextSequence sequence;
        const Context element =
            impl.createElement(Krel::String(u"Velmora.metamodel.arplatform.instance.FlowDataCompInstanceRef"),
                               Krel::String(u"instance"), Krel::String(u"id"), Context());
        sequence.addContext(element);
        sequence.addContext(impl.createReference(Krel::String(u"Velmora.metamodel.arplatform.common.Data"),
                                                 Krel::String(u"DataElements"), Krel::String(path), element,
                                                 Tamsk::Location()));
        sequence.addContext(Impl::endOf(element));
        return sequence;
    };
    // The id kept for a block of the given class and references, found without the block.
    const Krel::String cls(u"Velmora.metamodel.arplatform.instance.FlowDataCompInstanceRef");
    // Looks an instance reference up by its class and pairs of role and path, as can be done
    // before any block has been built. Nothing is added to the pool, so it can be called between
    // the steps to see what is kept.
    const auto pooled = [&](std::initializer_list<std::pair<const char16_t*, const char16_t*>> references) {
        // Owns the strings that the parts point to, in pairs: the role at an even index and its
        // path right after it.
        std::vector<Krel::String> texts;
        for (const auto& reference : references) {
            texts.emplace_back(reference.first);
            texts.emplace_back(reference.second);
        }
        // Filled in a second loop on purpose. The parts hold addresses of elements of texts, and
        // adding to a vector can move its elements, so texts has to be complete before the first
        // address is taken.
        std::vector<Impl::InstanceRefPart> parts;
        for (std::size_t i = 0; i < texts.size(); i += 2) parts.push_back(Impl::InstanceRefPart{&texts[i], &texts[i + 1]});
        // The result is null when nothing is kept for these references. The text "(none)" stands
        // for that case and differs from the ids used below.
        const Krel::String* id = impl.pooledInstanceRef(cls, parts.data(), parts.size());
        return id ? id->to_string() : std::string("(none)");
    };
    // The pool starts empty, so the hits further down come from the calls in this test.
    EXPECT_EQ(pooled({{u"DataElements", u"/a"}}), "(none)");
    EXPECT_EQ(impl.uniqueInstanceRef(block("/a"), u"first"), u"first");
    EXPECT_EQ(impl.uniqueInstanceRef(block("/b"), u"second"), u"second");
    // The block equals the one kept as first, so the offered id third is dropped and the caller
    // gets first back. A caller must therefore go on with the returned id and not with its own.
    EXPECT_EQ(impl.uniqueInstanceRef(block("/a"), u"third"), u"first");
    EXPECT_EQ(pooled({{u"DataElements", u"/a"}}), "first");
    EXPECT_EQ(pooled({{u"DataElements", u"/b"}}), "second");
    // Keyed as the block is: the later of two references of one role, comparison variables left out.
    EXPECT_EQ(pooled({{u"DataElements", u"/b"}, {u"DataElements", u"/a"}}), "first");
    // The comparison variable /c is ignored in the lookup, as it is in the key, so the references
    // come down to /a alone.
    EXPECT_EQ(pooled({{u"DataElements", u"/a"}, {u"SwDataDefPropsSwComparisonVariableInstanceRef", u"/c"}}), "first");
    // The path /a is known, but in the slot of the data elements and not in that of the port.
    EXPECT_EQ(pooled({{u"Port", u"/a"}}), "(none)");
    // A role without a slot just finds nothing here, whereas building a key from a block with such
    // a reference ends in an assertion.
    EXPECT_EQ(pooled({{u"DataElements", u"/a"}, {u"Name", u"n"}}), "(none)");
    // An id kept already keeps its block, and the block is not pooled under it.
    EXPECT_EQ(impl.uniqueInstanceRef(block("/c"), u"first"), u"first");
    EXPECT_EQ(pooled({{u"DataElements", u"/c"}}), "(none)");
    // With an id that is still free the same block is kept after all, so the refused attempt
    // before it left nothing behind that gets in the way.
    EXPECT_EQ(impl.uniqueInstanceRef(block("/c"), u"fourth"), u"fourth");
    EXPECT_EQ(pooled({{u"DataElements", u"/c"}}), "fourth");
    // A reference with an empty path keys as none does.
    EXPECT_EQ(pooled({}), "(none)");
    // The sequence does contain a DataElements reference, but its path is empty, so its slot looks
    // the same as in a block without references. No block of that kind is kept yet, and fifth is
    // accepted.
    EXPECT_EQ(impl.uniqueInstanceRef(block(""), u"fifth"), u"fifth");
    EXPECT_EQ(pooled({}), "fifth");
    // The lookup treats the empty path as the block did, so both ways of writing "no reference"
    // lead to the same id.
    EXPECT_EQ(pooled({{u"DataElements", u""}}), "fifth");
}

} // namespace
