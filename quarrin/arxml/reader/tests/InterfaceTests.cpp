// Port interfaces and mode declaration groups of an AUTOSAR 4.0 import: what each interface kind and
// its elements become in the model, the enumeration texts the reader maps, and the messages and
// assertions bad content gives.
#include <algorithm>

#include "ReaderStateSupport.hpp"
#include "ReaderReplaySupport.hpp"
#include "ReaderTestSupport.hpp"

#include "Tamsk/XmlReader.hpp"

#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::endsWith;
using readertest::importText;
using readertest::inPackage;
using readertest::InspectedImport;

// Each element of the package /P, and the dump lines it gives below the package (two blanks more
// per level, joined by "\n").
struct DumpCase {
    // Ends up as the last part of the test's name through the generator given to
    // INSTANTIATE_TEST_SUITE_P, so it has to be unique in the array and hold just letters, digits
    // or underscores.
    const char* name;
    // XML text for inPackage to wrap, so an element X here gets the path /P/X. A reference may
    // stand before its target: the mode groups refer to /P/M, which comes later in the same text,
    // and the dump still shows it as found.
    const char* elements;
    // The expected lines have to follow one another in the dump without a gap, but they need not
    // cover the whole package. The sender-receiver case stops after its mode group and leaves out
    // the address method and the mode declaration group read with it.
    const char* lines;
};

// Carries no state of its own; it ties the test body to the array of cases. The suite name has to
// be the same in TEST_P and in the instantiation, or the body runs with no cases.
class InterfaceDump : public ::testing::TestWithParam<DumpCase> {};

// Imports one case, dumps the result as text and looks for the expected block in it. Messages are
// not looked at, so a case passes even if its content also raises a warning; the message tests
// further down cover those.
TEST_P(InterfaceDump, ElementsArriveWithTheirContent) {
    const readertest::Import import = importText(inPackage(GetParam().elements));
    const std::string dump = import.dump();
    // A substring search, so what stands before and after the block does not matter. The full dump
    // is printed on failure because the search alone would not tell which line differs.
    EXPECT_NE(dump.find(readertest::packageDumpLines(GetParam().lines)), std::string::npos) << dump;
}

// Several cases repeat a child to pin down that the first one counts: VALUE 0 then 5 gives
// Value=0, ON-TRANSITION-VALUE 7 then 8 gives 7, CSE-CODE 1000 then 3 gives CSE1000. A "?" before
// a path marks a reference whose target the import lacks, as with /P/T. In the last case the stray
// prototype has its own IS-SERVICE true, and the interface must keep false.
const DumpCase kDumpCases[] = {
    {"ClientServerOperationsArgumentsAndErrors",
     R"(<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>true</IS-SERVICE>
        <POSSIBLE-ERRORS><APPLICATION-ERROR><SHORT-NAME>E</SHORT-NAME><ERROR-CODE>1</ERROR-CODE></APPLICATION-ERROR>
        </POSSIBLE-ERRORS><OPERATIONS><CLIENT-SERVER-OPERATION><SHORT-NAME>Op</SHORT-NAME><ARGUMENTS>
          <ARGUMENT-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME><DIRECTION>IN</DIRECTION></ARGUMENT-DATA-PROTOTYPE>
          </ARGUMENTS><POSSIBLE-ERROR-REFS><POSSIBLE-ERROR-REF DEST="APPLICATION-ERROR">/P/Cs/E</POSSIBLE-ERROR-REF>
          <POSSIBLE-ERROR-REF DEST="APPLICATION-ERROR">/P/Cs/E</POSSIBLE-ERROR-REF></POSSIBLE-ERROR-REFS>
          <ARGUMENTS><ARGUMENT-DATA-PROTOTYPE><SHORT-NAME>b</SHORT-NAME><DIRECTION>INOUT</DIRECTION>
          </ARGUMENT-DATA-PROTOTYPE></ARGUMENTS>
        </CLIENT-SERVER-OPERATION></OPERATIONS></CLIENT-SERVER-INTERFACE>)",
     // Each error reference gives an error argument where it stands; both carry the same id, so the
     // second is the first again, and the operation names the error once.
     "packagedElement: arplatform.interface.ClientServerInterface \"Cs\" IsService=true\n"
     "  Operations: arplatform.interface.Operation \"Op\" PossibleError->/P/Cs/E\n"
     "    Arguments: arplatform.interface.ArgumentData \"a\" Direction=In\n"
     "    Arguments: arplatform.interface.ArgumentData \"ERR\" Direction=Error\n"
     "    Arguments: arplatform.interface.ArgumentData \"b\" Direction=InOut\n"
     "  PossibleError: arplatform.common.ApplicationError \"E\" errorCode=1"},
    {"SenderReceiverDataElementWithItsProperties",
     R"(<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>1</IS-SERVICE><DATA-ELEMENTS>
        <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>d</SHORT-NAME><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>
          <SW-DATA-DEF-PROPS-CONDITIONAL><SW-ADDR-METHOD-REF DEST="SW-ADDR-METHOD">/P/Am</SW-ADDR-METHOD-REF>
          <SW-ALIGNMENT>8</SW-ALIGNMENT><SW-CALIBRATION-ACCESS>NOT-ACCESSIBLE</SW-CALIBRATION-ACCESS>
          <DISPLAY-FORMAT>%d</DISPLAY-FORMAT><SW-ADDR-METHOD-REF DEST="SW-ADDR-METHOD">/P/Other</SW-ADDR-METHOD-REF>
          </SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>
          <TYPE-TREF DEST="IMPLEMENTATION-DATA-TYPE">/P/T</TYPE-TREF></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
        <MODE-GROUPS><MODE-GROUP><SHORT-NAME>g</SHORT-NAME><TYPE-TREF DEST="MODE-DECLARATION-GROUP">/P/M</TYPE-TREF>
        </MODE-GROUP></MODE-GROUPS></SENDER-RECEIVER-INTERFACE>
        <SW-ADDR-METHOD><SHORT-NAME>Am</SHORT-NAME></SW-ADDR-METHOD>
        <MODE-DECLARATION-GROUP><SHORT-NAME>M</SHORT-NAME></MODE-DECLARATION-GROUP>)",
     // Only the first address method reference is read; the mode group's type is its ModeGroup.
     "packagedElement: arplatform.interface.SenderReceiverInterface \"Sr\" IsService=true\n"
     "  DataElements: arplatform.interface.FlowData \"d\" Type->?/P/T SwAddrMethod->/P/Am SwAlignment=\"8\" "
     "SwCalibrationAccess=NotAccessible DisplayFormat=\"%d\"\n"
     "  ModeGroup: arplatform.interface.ModeDeclarationGroupElement \"g\" ModeGroup->/P/M"},
    {"ModeDeclarationGroupWithModesInitialModeAndTransitionValue",
     R"(<MODE-DECLARATION-GROUP><SHORT-NAME>M</SHORT-NAME><INITIAL-MODE-REF DEST="MODE-DECLARATION">/P/M/ON</INITIAL-MODE-REF>
        <MODE-DECLARATIONS><MODE-DECLARATION><SHORT-NAME>OFF</SHORT-NAME><VALUE>0</VALUE>
        <VALUE>5</VALUE></MODE-DECLARATION><MODE-DECLARATION><SHORT-NAME>ON</SHORT-NAME></MODE-DECLARATION>
        </MODE-DECLARATIONS><ON-TRANSITION-VALUE>7</ON-TRANSITION-VALUE><ON-TRANSITION-VALUE>8</ON-TRANSITION-VALUE>
        </MODE-DECLARATION-GROUP>)",
     "packagedElement: arplatform.common.ModeDeclarationGroup \"M\" InitialMode->/P/M/ON OnTransitionValue=7\n"
     "  Mode: arplatform.common.ModeDeclaration \"OFF\" Value=0\n"
     "  Mode: arplatform.common.ModeDeclaration \"ON\""},
    {"ModeSwitchNvDataAndParameterInterfaces",
     R"(<MODE-SWITCH-INTERFACE><SHORT-NAME>Ms</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><MODE-GROUP>
        <SHORT-NAME>g</SHORT-NAME><TYPE-TREF DEST="MODE-DECLARATION-GROUP">/P/M</TYPE-TREF></MODE-GROUP>
        </MODE-SWITCH-INTERFACE>
        <NV-DATA-INTERFACE><SHORT-NAME>Nv</SHORT-NAME><NV-DATAS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>n</SHORT-NAME>
        <TYPE-TREF DEST="IMPLEMENTATION-DATA-TYPE">/P/T</TYPE-TREF></VARIABLE-DATA-PROTOTYPE></NV-DATAS>
        </NV-DATA-INTERFACE>
        <PARAMETER-INTERFACE><SHORT-NAME>Pi</SHORT-NAME><PARAMETERS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>p</SHORT-NAME>
        <INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>v</SHORT-LABEL><VALUE>3</VALUE>
        </NUMERICAL-VALUE-SPECIFICATION></INIT-VALUE></PARAMETER-DATA-PROTOTYPE></PARAMETERS></PARAMETER-INTERFACE>
        <MODE-DECLARATION-GROUP><SHORT-NAME>M</SHORT-NAME></MODE-DECLARATION-GROUP>)",
     "packagedElement: arplatform.interface.ModeSwitchInterface \"Ms\" IsService=false\n"
     "  ModeGroup: arplatform.interface.ModeDeclarationGroupElement \"g\" ModeGroup->/P/M\n"
     "packagedElement: arplatform.interface.NvDataInterface \"Nv\"\n"
     "  DataElements: arplatform.interface.FlowData \"n\" Type->?/P/T\n"
     "packagedElement: arplatform.interface.ParameterInterface \"Pi\"\n"
     "  DataElements: arplatform.interface.ParameterData \"p\" Kind=Other\n"
     "    InitValue: types.LiteralReal \"v\" Value=3"},
    {"TriggersWithCodesAndFactors",
     R"(<TRIGGER-INTERFACE><SHORT-NAME>Ti</SHORT-NAME><TRIGGERS><TRIGGER><SHORT-NAME>t</SHORT-NAME>
        <CSE-CODE>1000</CSE-CODE><CSE-CODE-FACTOR>2</CSE-CODE-FACTOR><CSE-CODE>3</CSE-CODE></TRIGGER>
        <TRIGGER><SHORT-NAME>u</SHORT-NAME></TRIGGER></TRIGGERS></TRIGGER-INTERFACE>)",
     "packagedElement: arplatform.interface.TriggerInterface \"Ti\"\n"
     "  Triggers: arplatform.interface.Trigger \"t\" CseCode=CSE1000 CseCodeFactor=2\n"
     "  Triggers: arplatform.interface.Trigger \"u\""},
    {"DataPrototypeUnderAnUnlistedHolderLeavesItsInterfaceIntact",
     R"(<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE>
        <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>stray</SHORT-NAME><CATEGORY>C</CATEGORY><IS-SERVICE>true</IS-SERVICE>
        <DESC><L-2 L="EN">x</L-2></DESC></VARIABLE-DATA-PROTOTYPE>
        <DATA-ELEMENTS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>d</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
        </SENDER-RECEIVER-INTERFACE>)",
     "packagedElement: arplatform.interface.SenderReceiverInterface \"Sr\" IsService=false\n"
     "  DataElements: arplatform.interface.FlowData \"d\"\n"},
};
// Each case becomes a test of its own, so one failing import does not hide the others. The
// generator returns the case's name in place of the running number that would otherwise identify
// it.
INSTANTIATE_TEST_SUITE_P(Cases, InterfaceDump, ::testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// IS-SERVICE: "true" only for the texts true and 1; an interface of the two kinds that must say so is
// reported without it, the others are not.
struct ServiceCase {
    // The bare tag, without angle brackets, since the test builds both the opening and the closing
    // tag from it and also compares it to decide whether a warning is due.
    const char* element;
    // Goes into the XML as it stands, tags included. An empty text leaves the element out and
    // selects the branch that checks for the missing flag.
    const char* isService;  // the dump's text, or "" for none
    // Read as the flag's expected value: true looks for IsService=true in the dump, false for
    // IsService=false. Rows without a flag do not use it; whether they expect a warning follows
    // from the element's tag.
    bool warned;
};

// Runs each row as its own import, so the messages counted belong to that row alone.
TEST(InterfaceService, FlagTextsAndTheMissingFlagWarning) {
    // The TRUE row shows that the text is compared with its case: it is read as false, not as
    // true, and gives no message, because a value was present.
    const ServiceCase cases[] = {
        {"SENDER-RECEIVER-INTERFACE", "<IS-SERVICE>1</IS-SERVICE>", true},
        {"SENDER-RECEIVER-INTERFACE", "<IS-SERVICE>TRUE</IS-SERVICE>", false},
        {"SENDER-RECEIVER-INTERFACE", "", false},
        {"CLIENT-SERVER-INTERFACE", "", false},
        {"CLIENT-SERVER-INTERFACE", "<IS-SERVICE>true</IS-SERVICE>", true},
        {"PARAMETER-INTERFACE", "", false},
        {"MODE-SWITCH-INTERFACE", "", false},
        {"NV-DATA-INTERFACE", "", false},
        {"TRIGGER-INTERFACE", "", false},
    };
    for (const ServiceCase& c : cases) {
        const std::string tag = c.element;
        const std::string flag = c.isService;
        // The interface is written on one line, so the position in the warning is the same
        // wherever in the interface the reader raises it. That line is the fifth of the document,
        // which is where the 5 in the expected text comes from.
        const readertest::Import import =
            importText(inPackage("<" + tag + "><SHORT-NAME>I</SHORT-NAME>" + flag + "</" + tag + ">\n"));
        const std::string dump = import.dump();
        // Derived from the tag and not stored in the row, so a new row for another interface kind
        // without the flag expects silence unless its tag is added here.
        const bool mustSay = tag == "SENDER-RECEIVER-INTERFACE" || tag == "CLIENT-SERVER-INTERFACE";
        SCOPED_TRACE(tag + flag);
        if (flag.empty()) {
            // A missing flag has to leave the attribute out altogether. An IsService=false in the
            // dump would fail here, as the model keeps "not given" apart from "given as false".
            EXPECT_EQ(dump.find("IsService"), std::string::npos) << dump;
            // An ASSERT, because the next check reads messages[0] and that needs a message to be
            // there. A wrong count ends the whole test, including the rows not yet run.
            ASSERT_EQ(import.messages.size(), mustSay ? 1u : 0u);
            if (mustSay) {
                EXPECT_TRUE(endsWith(arxmlhost::formatMessage(import.messages[0]),
                                     ".arxml:5: warning: QDK:autosar:undefinedIsServiceAttribute: Interface '/P/I' "
                                     "has no IS-SERVICE value"));
            }
        } else {
            EXPECT_NE(dump.find(c.warned ? "IsService=true" : "IsService=false"), std::string::npos) << dump;
            // A flag that is present silences the warning whatever its value; the TRUE row counts
            // as present too.
            EXPECT_TRUE(import.messages.empty());
        }
    }
}

// Puts both situations into one import, which shows that the check is made per interface: a flag
// on B neither excuses A nor gets B reported.
TEST(InterfaceService, OnlyTheInterfaceWithoutTheFlagIsReported) {
    const readertest::Import import = importText(
        inPackage("<CLIENT-SERVER-INTERFACE><SHORT-NAME>A</SHORT-NAME></CLIENT-SERVER-INTERFACE>\n"
                  "<CLIENT-SERVER-INTERFACE><SHORT-NAME>B</SHORT-NAME><IS-SERVICE>false</IS-SERVICE>"
                  "</CLIENT-SERVER-INTERFACE>\n"));
    // Comparing the list of keys checks the number and the kind of message at once, and as an
    // ASSERT it guards the access to messages[0] below.
    ASSERT_EQ(import.keys(), std::vector<std::string>{"undefinedIsServiceAttribute"});
    EXPECT_NE(arxmlhost::formatMessage(import.messages[0]).find("'/P/A'"), std::string::npos);
}

// The CSE codes are compared as texts with the table's numbers.
TEST(InterfaceTriggers, CseCodeTable) {
    // The rejected numbers lie right beside accepted ones: 11 after 10, 29 after 28, 103 after
    // 102, 996 before 997 and 1001 after 1000. A lookup by range or by nearest value would fail on
    // them. "05" and "+5" would parse as a number, so they show that the text is not converted
    // first.
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {{"0", "CSE0"},     {"10", "CSE10"},   {"20", "CSE20"},   {"28", "CSE28"},  {"100", "CSE100"},
                 {"102", "CSE102"}, {"997", "CSE997"}, {"1000", "CSE1000"}, {"11", "None"},  {"29", "None"},
                 {"103", "None"},   {"996", "None"},   {"1001", "None"},  {"05", "None"},   {"+5", "None"}};
    for (const auto& c : cases) {
        const readertest::Import import = importText(inPackage(
            std::string("<TRIGGER-INTERFACE><SHORT-NAME>Ti</SHORT-NAME><TRIGGERS><TRIGGER><SHORT-NAME>t</SHORT-NAME>"
                        "<CSE-CODE>") +
            c.text + "</CSE-CODE></TRIGGER></TRIGGERS></TRIGGER-INTERFACE>\n"));
        SCOPED_TRACE(c.text);
        // The line break at the end makes the match exact. Without it a wrong CSE100 would pass
        // for the expected CSE10, because the shorter text is a prefix of the longer. It also
        // requires that no attribute follows the code. For an unknown code the attribute is still
        // written, with the value None.
        EXPECT_NE(import.dump().find(std::string("\"t\" CseCode=") + c.literal + "\n"), std::string::npos);
        if (std::string(c.literal) == "None") {
            // Exactly one message is required before it is read by index; an unknown code has to
            // give a warning and not end the import.
            ASSERT_EQ(import.keys(), std::vector<std::string>{"autosarInvalidCseCode"});
            // The message names the code and no position.
            EXPECT_EQ(arxmlhost::formatMessage(import.messages[0]),
                      std::string("warning: QDK:autosar:autosarInvalidCseCode: CSE code '") + c.text +
                          "' is not a known code; the trigger gets none");
        } else {
            EXPECT_TRUE(import.messages.empty());
        }
    }
}

// DIRECTION texts; IN arguments of the two block operations read as OUT (names compared exactly).
TEST(InterfaceOperations, DirectionTable) {
    // The swap depends on operation and direction together: ReadBlock turns IN into Out but leaves
    // INOUT as InOut. The row readBlock, with a small r, stays In and so guards the exact
    // comparison of names.
    const struct {
        const char* operation;
        const char* text;
        const char* literal;
    } cases[] = {{"Op", "IN", "In"},
                 {"Op", "OUT", "Out"},
                 {"Op", "INOUT", "InOut"},
                 {"ReadBlock", "IN", "Out"},
                 {"RestoreBlockDefaults", "IN", "Out"},
                 {"ReadBlock", "INOUT", "InOut"},
                 {"readBlock", "IN", "In"}};
    for (const auto& c : cases) {
        // IS-SERVICE is given so that the interface raises no missing-flag warning; without it the
        // check for an empty message list would fail for a reason unrelated to directions.
        const readertest::Import import = importText(inPackage(
            std::string("<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>0</IS-SERVICE><OPERATIONS>"
                        "<CLIENT-SERVER-OPERATION><SHORT-NAME>") +
            c.operation + "</SHORT-NAME><ARGUMENTS><ARGUMENT-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME><DIRECTION>" +
            c.text + "</DIRECTION></ARGUMENT-DATA-PROTOTYPE></ARGUMENTS></CLIENT-SERVER-OPERATION></OPERATIONS>"
                     "</CLIENT-SERVER-INTERFACE>\n"));
        SCOPED_TRACE(std::string(c.operation) + " " + c.text);
        // In is the beginning of InOut, so the closing line break is what tells the two apart.
        EXPECT_NE(import.dump().find(std::string("\"a\" Direction=") + c.literal + "\n"), std::string::npos);
        EXPECT_TRUE(import.messages.empty());
    }
}

TEST(InterfaceOperations, ArgumentWithoutDirectionIsReportedAtItsEnd) {
    const readertest::Import import = importText(
        inPackage("<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>0</IS-SERVICE><OPERATIONS>\n"
                  "<CLIENT-SERVER-OPERATION><SHORT-NAME>Op</SHORT-NAME><ARGUMENTS>\n"
                  "<ARGUMENT-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME>\n"
                  "</ARGUMENT-DATA-PROTOTYPE></ARGUMENTS></CLIENT-SERVER-OPERATION></OPERATIONS>"
                  "</CLIENT-SERVER-INTERFACE>\n"));
    // The interface has its IS-SERVICE, so the one message left is the one about the direction.
    ASSERT_EQ(import.messages.size(), 1u);
    EXPECT_TRUE(endsWith(arxmlhost::formatMessage(import.messages[0]),
                         ".arxml:8: error: QDK:autosar:needsDirectionValue: Argument '/P/Cs/Op/a' has no DIRECTION"))
        << arxmlhost::formatMessage(import.messages[0]);
    // The argument stays in the model in spite of the error. The line break directly after its
    // name shows that no Direction attribute was set, not even a default.
    EXPECT_NE(import.dump().find("Arguments: arplatform.interface.ArgumentData \"a\"\n"), std::string::npos);
}

// Texts outside the tables the schema gives end the import with the reader's assertion.
TEST(InterfaceAssertions, DirectionAndCalibrationAccessOutsideTheirTables) {
    // The lambda runs the import and assertionMessage hands back the text of the assertion it
    // raises. The value holds "%s" on purpose: it has to come back unchanged in the message, which
    // would not happen if the text from the file were used as a format string.
    const std::string direction = quarrin::testing::assertionMessage([] {
        importText(inPackage("<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><OPERATIONS>"
                             "<CLIENT-SERVER-OPERATION><SHORT-NAME>Op</SHORT-NAME><ARGUMENTS><ARGUMENT-DATA-PROTOTYPE>"
                             "<SHORT-NAME>a</SHORT-NAME><DIRECTION>in %s</DIRECTION></ARGUMENT-DATA-PROTOTYPE>"
                             "</ARGUMENTS></CLIENT-SERVER-OPERATION></OPERATIONS></CLIENT-SERVER-INTERFACE>\n"));
    });
    EXPECT_EQ(direction, "Invalid DIRECTION value: in %s should be IN, OUT or INOUT");
    // The value differs from the accepted READ-ONLY just by its case, so this also pins down that
    // the texts of this table are compared with their case.
    const std::string access = quarrin::testing::assertionMessage([] {
        importText(inPackage("<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><DATA-ELEMENTS>"
                             "<VARIABLE-DATA-PROTOTYPE><SHORT-NAME>d</SHORT-NAME><SW-DATA-DEF-PROPS>"
                             "<SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>"
                             "<SW-CALIBRATION-ACCESS>read-only</SW-CALIBRATION-ACCESS>"
                             "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
                             "</VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS></SENDER-RECEIVER-INTERFACE>\n"));
    });
    EXPECT_EQ(access,
              "Invalid SW-CALIBRATION-ACCESS value: read-only should be NOT-ACCESSIBLE or READ-ONLY or READ-WRITE");
}

// What the reader keeps for the passes after reading: the invalidation policies by data element
// (the first one read decides, an incomplete one records nothing) and the queued data elements.
TEST(InterfaceReaderState, InvalidationPoliciesAndQueuedDataElements) {
    // Besides the model this import gives access to the reader's state. The elements cover the
    // three situations of the implementation policy: q is QUEUED, s is STANDARD and n has none.
    // The policy list adds a second entry for q, one for s without HANDLE-INVALID and one without
    // a data element reference.
    const InspectedImport import(inPackage(
        R"(<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>
        <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>q</SHORT-NAME><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>
        <SW-DATA-DEF-PROPS-CONDITIONAL><SW-IMPL-POLICY>QUEUED</SW-IMPL-POLICY></SW-DATA-DEF-PROPS-CONDITIONAL>
        </SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></VARIABLE-DATA-PROTOTYPE>
        <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>
        <SW-DATA-DEF-PROPS-CONDITIONAL><SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY></SW-DATA-DEF-PROPS-CONDITIONAL>
        </SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></VARIABLE-DATA-PROTOTYPE>
        <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>n</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
        <INVALIDATION-POLICYS>
        <INVALIDATION-POLICY><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/q</DATA-ELEMENT-REF>
          <HANDLE-INVALID>KEEP</HANDLE-INVALID></INVALIDATION-POLICY>
        <INVALIDATION-POLICY><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/q</DATA-ELEMENT-REF>
          <HANDLE-INVALID>REPLACE</HANDLE-INVALID></INVALIDATION-POLICY>
        <INVALIDATION-POLICY><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/s</DATA-ELEMENT-REF>
          </INVALIDATION-POLICY>
        <INVALIDATION-POLICY><HANDLE-INVALID>KEEP</HANDLE-INVALID></INVALIDATION-POLICY>
        <INVALIDATION-POLICY><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/n</DATA-ELEMENT-REF>
          <HANDLE-INVALID>DONT-INVALIDATE</HANDLE-INVALID></INVALIDATION-POLICY>
        </INVALIDATION-POLICYS></SENDER-RECEIVER-INTERFACE>
        <NV-DATA-INTERFACE><SHORT-NAME>Nv</SHORT-NAME><NV-DATAS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>v</SHORT-NAME>
        <SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
        <SW-IMPL-POLICY>QUEUED</SW-IMPL-POLICY></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>
        </SW-DATA-DEF-PROPS></VARIABLE-DATA-PROTOTYPE></NV-DATAS></NV-DATA-INTERFACE>)"));
    // The whole map is compared, so unwanted entries fail as well. For q, KEEP stays although
    // REPLACE follows; s is absent because its entry has no HANDLE-INVALID, and the entry without
    // a reference has no path to be stored under.
    const std::map<std::u16string, std::u16string> policies{{u"/P/Sr/q", u"KEEP"}, {u"/P/Sr/n", u"DONT-INVALIDATE"}};
    EXPECT_EQ(import.state().invalidationPolicies, policies);
    // A present entry says whether the policy was QUEUED; no entry at all means that no policy was
    // read. The checks below keep these two apart, so false and missing are not interchangeable.
    const std::map<std::u16string, bool>& queued = import.state().swImplPolicyElements;
    // The count comes first because at() throws for a missing key. A missing q then gives false
    // and fails the comparison instead of ending the test with an exception.
    EXPECT_EQ(queued.count(u"/P/Sr/q") ? queued.at(u"/P/Sr/q") : false, true);
    // The value is negated: s passes when it has an entry and that entry is false. A missing entry
    // fails, as for q.
    EXPECT_EQ(queued.count(u"/P/Sr/s") ? !queued.at(u"/P/Sr/s") : false, true);
    EXPECT_EQ(queued.count(u"/P/Sr/n"), 0u);
    // An NV data element's policy is not read.
    EXPECT_EQ(queued.count(u"/P/Nv/v"), 0u);
}

using readertest::Emitted;
using readertest::replay;

// A mode declaration group reaches the model as one block at its end: the group element, its name
// and what its children give in file order (the initial mode reference, each mode declaration as
// element, content and end, the on-transition value), and the group's end. Nothing leaves the
// reader before.
TEST(InterfaceModeGroups, AGroupIsOneBlockAtItsEnd) {
    readertest::Reader r(false);
    // The replay records, for each start and end of an element, the tag and the contexts returned
    // for it, in order. This shows when something leaves the reader, which a dump of the finished
    // model could not tell.
    const std::vector<Emitted> emitted = replay(r, inPackage(R"(<MODE-DECLARATION-GROUP><SHORT-NAME>G</SHORT-NAME>
        <INITIAL-MODE-REF DEST="MODE-DECLARATION">/P/G/On</INITIAL-MODE-REF><MODE-DECLARATIONS>
        <MODE-DECLARATION><SHORT-NAME>Off</SHORT-NAME><VALUE>0</VALUE></MODE-DECLARATION>
        <MODE-DECLARATION><SHORT-NAME>On</SHORT-NAME><VALUE>1</VALUE></MODE-DECLARATION></MODE-DECLARATIONS>
        <ON-TRANSITION-VALUE>7</ON-TRANSITION-VALUE></MODE-DECLARATION-GROUP>)"));
    // From the group's start to its end, no rule returns a Context; its end returns the block.
    const auto start = std::find_if(emitted.begin(), emitted.end(),
                                    [](const Emitted& e) { return e.tag == "MODE-DECLARATION-GROUP" && !e.end; });
    // Searches from the beginning again; the input has a single group, so this is the end that
    // belongs to the start found above.
    const auto end = std::find_if(emitted.begin(), emitted.end(),
                                  [](const Emitted& e) { return e.tag == "MODE-DECLARATION-GROUP" && e.end; });
    // Both searches give emitted.end() when nothing is found, and that must not be dereferenced.
    // The order is checked too, since the loop below walks from start until it meets end.
    ASSERT_TRUE(start != emitted.end() && end != emitted.end() && start < end);
    // The end itself is left out of the walk, as it is the one entry that carries the block. The
    // ends of the children are included, so a mode declaration sent on at its own end would fail
    // here and be printed with a slash before its tag.
    for (auto i = start; i != end; ++i)
        EXPECT_TRUE(i->contexts.empty()) << (i->end ? "/" : "") << i->tag;
    const Emitted* block = &*end;
    // Each mode is closed before the next one starts, so the attributes between belong to one
    // mode: Value=0 to Off, Value=1 to On. The reference to /P/G/On comes before the mode On
    // itself, because file order is kept and not rearranged by dependency.
    const std::vector<std::string> expected = {
        "start packagedElement", "attr Name=G", "ref InitialMode=/P/G/On",
        "start Mode", "attr Name=Off", "attr Value=0", "end Mode",
        "start Mode", "attr Name=On", "attr Value=1", "end Mode",
        "attr OnTransitionValue=7", "end packagedElement"};
    // Compares the complete sequence, so a missing, doubled or extra entry fails, as does a change
    // of order.
    EXPECT_EQ(readertest::contextLines(block->contexts), expected);
}

} // namespace
