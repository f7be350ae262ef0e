// The RTE events of AUTOSAR 2.x/3.x internal behaviours: the block each of the six kinds gives, the
// activation and period texts, the instance references pooled per behaviour (shared by events and
// disabled modes of one behaviour, apart from those of another), and the messages about missing
// parts with their positions.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <sstream>

#include "quarrin/testing/TestSupport.hpp"

namespace {

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// A 3.1.4 file of one package P with an application component C and its behaviour B, whose EVENTS
// are given.
std::string withEvents(const std::string& events, const std::string& more = std::string()) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n"
           "<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>\n"
           "<INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>\n"
           "<COMPONENT-REF DEST=\"APPLICATION-SOFTWARE-COMPONENT-TYPE\">/P/C</COMPONENT-REF>\n<EVENTS>\n" +
           events + "\n</EVENTS></INTERNAL-BEHAVIOR>\n" + more +
           "</ELEMENTS></AR-PACKAGE></TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// An import of files by the 2.x/3.x reader: the model's dump, and the messages other than those
// about references left unresolved (the fixtures name no interfaces) and elements not read.
struct Import3 {
    explicit Import3(const std::string& text) : file(text) { read({file.path()}); }
    explicit Import3(const std::vector<std::string>& paths) : file("") { read(paths); }
    void read(const std::vector<std::string>& paths) {
        arxmlhost::MessageCollector collector;
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        for (const std::string& path : paths) files.append(Krel::String(path));
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()),
                                           factory, mmArplatform::ArxmlImporterOptions(false, true));
        for (const Krel::UserMessage& m : collector.messages()) {
            const std::string text = arxmlhost::formatMessage(m);
            if (text.find("unresolvedReference") == std::string::npos &&
                text.find("xmlReaderElementsNotRead") == std::string::npos)
                messages.push_back(text);
        }
        dump = arxmlhost::dump(model.getTopObject());
    }
    std::string of(const std::string& path) const {
        const Krel::ClassObject object = readertest::findByPath(model.getTopObject(), path);
        return object.isValid() ? arxmlhost::dump(object) : "no " + path;
    }
    readertest::TempFile file;
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
    std::vector<std::string> messages;
    std::string dump;
};

// The lines of a dump that hold the text, without their indentation.
std::vector<std::string> linesOf(const std::string& dump, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line.substr(line.find_first_not_of(' ')));
    return lines;
}

const char* const kPortOperation = R"(<OPERATION-IREF><P-PORT-PROTOTYPE-REF DEST="P-PORT-PROTOTYPE">/P/C/pp</P-PORT-PROTOTYPE-REF>
    <OPERATION-PROTOTYPE-REF DEST="OPERATION-PROTOTYPE">/P/I/op</OPERATION-PROTOTYPE-REF></OPERATION-IREF>)";
const char* const kPortData = R"(<DATA-IREF><R-PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/rp</R-PORT-PROTOTYPE-REF>
    <DATA-ELEMENT-PROTOTYPE-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/S/de</DATA-ELEMENT-PROTOTYPE-REF></DATA-IREF>)";
const char* const kPortGroupMode = R"(<R-PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/mp</R-PORT-PROTOTYPE-REF>
    <MODE-DECLARATION-GROUP-PROTOTYPE-REF DEST="MODE-DECLARATION-GROUP-PROTOTYPE">/P/MI/g</MODE-DECLARATION-GROUP-PROTOTYPE-REF>
    <MODE-DECLARATION-REF DEST="MODE-DECLARATION">/P/MG/on</MODE-DECLARATION-REF>)";

// Each kind is its class in the behaviour's Events, with what it reads: the first START-ON-EVENT-REF,
// the period, the source of a send-completed event, the activation and the disabled modes; the
// instance references of the operation, data and mode events stand in the component's instance
// mapping, one per distinct target set: the two data events and the mode switch event with its
// disabled mode share theirs.
TEST(Ar3Events, EachKindGivesItsBlockAndEqualInstanceReferencesAreOne) {
    const Import3 import(withEvents(std::string(R"(
<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME><START-ON-EVENT-REF DEST="RUNNABLE-ENTITY">/P/B/run</START-ON-EVENT-REF>
  <START-ON-EVENT-REF DEST="RUNNABLE-ENTITY">/P/B/other</START-ON-EVENT-REF><PERIOD>0.1</PERIOD></TIMING-EVENT>
<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME>)") + kPortOperation + R"(</OPERATION-INVOKED-EVENT>
<DATA-RECEIVED-EVENT><SHORT-NAME>d</SHORT-NAME>)" + kPortData + R"(</DATA-RECEIVED-EVENT>
<DATA-RECEIVE-ERROR-EVENT><SHORT-NAME>e</SHORT-NAME>)" + kPortData + R"(</DATA-RECEIVE-ERROR-EVENT>
<DATA-SEND-COMPLETED-EVENT><SHORT-NAME>s</SHORT-NAME>
  <EVENT-SOURCE-REF DEST="DATA-SEND-POINT">/P/B/run/send</EVENT-SOURCE-REF></DATA-SEND-COMPLETED-EVENT>
<MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME>
  <DEPENDENT-ON-MODE-IREFS><DEPENDENT-ON-MODE-IREF>)" + kPortGroupMode + R"(</DEPENDENT-ON-MODE-IREF></DEPENDENT-ON-MODE-IREFS>
  <ACTIVATION>EXIT</ACTIVATION><MODE-IREF>)" + kPortGroupMode + R"(</MODE-IREF></MODE-SWITCH-EVENT>)"));
    EXPECT_TRUE(import.messages.empty()) << ::testing::PrintToString(import.messages);
    const std::string component = import.of("/P/C");
    EXPECT_EQ(linesOf(component, "Events: "),
              (std::vector<std::string>{
                  "Events: arplatform.behavior.TimingEvent \"t\" StartOnEvent->?/P/B/run Period=0.1",
                  "Events: arplatform.behavior.OperationInvokedEvent \"o\" "
                  "instanceRef->#arplatform.instance.OperationPortInstanceRef",
                  "Events: arplatform.behavior.DataReceivedEvent \"d\" "
                  "instanceRef->#arplatform.instance.FlowDataPortInstanceRef",
                  "Events: arplatform.behavior.DataReceiveErrorEvent \"e\" "
                  "instanceRef->#arplatform.instance.FlowDataPortInstanceRef",
                  "Events: arplatform.behavior.DataSendCompletedEvent \"s\" dataAccess->?/P/B/run/send",
                  "Events: arplatform.behavior.ModeSwitchEvent \"m\" "
                  "DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef activation=OnExit "
                  "instanceRef->#arplatform.instance.ModeDeclarationInstanceRef",
              }))
        << component;
    EXPECT_EQ(linesOf(component, "instance: "),
              (std::vector<std::string>{
                  "instance: arplatform.instance.FlowDataPortInstanceRef DataElements->?/P/S/de Port->?/P/C/rp",
                  "instance: arplatform.instance.ModeDeclarationInstanceRef Port->?/P/C/mp groupElement->?/P/MI/g "
                  "Mode->?/P/MG/on",
                  "instance: arplatform.instance.OperationPortInstanceRef Port->?/P/C/pp Operations->?/P/I/op",
              }))
        << component;
}

// ENTRY and EXIT are the two activations; any other text (the 4.0 words, another case) is
// schema-invalid and ends the import with the text in the assertion.
TEST(Ar3Events, ActivationTexts) {
    for (const auto& row : {std::make_pair("ENTRY", "activation=OnEntry"), std::make_pair("EXIT", "activation=OnExit")}) {
        const Import3 import(withEvents(std::string("<MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>") +
                                        row.first + "</ACTIVATION><MODE-IREF>" + kPortGroupMode +
                                        "</MODE-IREF></MODE-SWITCH-EVENT>"));
        EXPECT_EQ(linesOf(import.dump, row.second).size(), 1u) << import.dump;
    }
    for (const char* text : {"entry", "ON-ENTRY", "%s"}) {
        const std::string file = withEvents(std::string("<MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>") +
                                            text + "</ACTIVATION></MODE-SWITCH-EVENT>");
        EXPECT_EQ(quarrin::testing::assertionMessage([&] { Import3 import(file); }),
                  std::string("Invalid ACTIVATION value: ") + text + " should be ENTRY or EXIT");
    }
}

// The period as written; a negative one, or a text that is no number, is reported and becomes 1.
TEST(Ar3Events, PeriodTexts) {
    struct Row {
        const char* text;
        const char* period;
        std::vector<std::string> messages;
    };
    for (const Row& row : std::vector<Row>{
             {"0", "Period=0", {}},
             {"1e-3", "Period=0.001", {}},
             {"-0.5", "Period=1", {"error: QDK:autosar:xmlReaderBadPeriod: PERIOD '-0.5' is not a number"}},
             {"fast",
              "Period=1",
              {"error: QDK:autosar:xmlReaderBadRealNumber: 'fast' is not a real number",
               "error: QDK:autosar:xmlReaderBadPeriod: PERIOD 'fast' is not a number"}},
         }) {
        SCOPED_TRACE(row.text);
        const std::string file =
            withEvents(std::string("<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>\n<PERIOD>") + row.text + "</PERIOD></TIMING-EVENT>");
        const Import3 import(file);
        EXPECT_EQ(linesOf(import.dump, "TimingEvent \"t\" " + std::string(row.period)).size(), 1u) << import.dump;
        ASSERT_EQ(import.messages.size(), row.messages.size()) << ::testing::PrintToString(import.messages);
        for (std::size_t i = 0; i < row.messages.size(); ++i)
            EXPECT_NE(import.messages[i].find(".arxml:" + std::to_string(readertest::lineOfMarker(file, "<PERIOD>")) +
                                              ": " + row.messages[i]),
                      std::string::npos)
                << import.messages[i];
    }
}

// Two behaviours, each with an event on the same port and operation: each component holds its own
// instance reference, named after its own event.
TEST(Ar3Events, InstanceReferencesAreSharedWithinABehaviourOnly) {
    const auto event = [](const std::string& name) {
        return "<OPERATION-INVOKED-EVENT><SHORT-NAME>" + name + "</SHORT-NAME>" + kPortOperation +
               "</OPERATION-INVOKED-EVENT>\n";
    };
    const Import3 import(withEvents(event("o") + event("o2"),
                                    R"(<SERVICE-COMPONENT-TYPE><SHORT-NAME>S</SHORT-NAME></SERVICE-COMPONENT-TYPE>
<INTERNAL-BEHAVIOR><SHORT-NAME>BS</SHORT-NAME><COMPONENT-REF DEST="SERVICE-COMPONENT-TYPE">/P/S</COMPONENT-REF>
<EVENTS>)" + event("o") + "</EVENTS></INTERNAL-BEHAVIOR>\n"));
    EXPECT_TRUE(import.messages.empty()) << ::testing::PrintToString(import.messages);
    for (const char* path : {"/P/C", "/P/S"}) {
        SCOPED_TRACE(path);
        const std::string component = import.of(path);
        EXPECT_EQ(linesOf(component, "instance: arplatform.instance.OperationPortInstanceRef").size(), 1u) << component;
    }
    EXPECT_EQ(linesOf(import.of("/P/C"), "OperationInvokedEvent").size(), 2u) << import.dump;
}

// A missing port or mode group is reported and the instance reference made without it; an
// operation or data event without its operation or data element is reported as incomplete and left
// out, reading going on; a mode without MODE-DECLARATION-REF is left out of the instance reference
// without a message, also when another one is pooled after it.
TEST(Ar3Events, MissingPartsAreReportedWithTheirPositions) {
    struct Row {
        const char* name;
        std::string events;
        std::vector<std::pair<std::string, std::string>> messages;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows{
        {"OperationWithoutPort",
         R"(<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME><OPERATION-IREF>
    <OPERATION-PROTOTYPE-REF DEST="OPERATION-PROTOTYPE">/P/I/op</OPERATION-PROTOTYPE-REF></OPERATION-IREF>
</OPERATION-INVOKED-EVENT><!--end-->)",
         {{"<!--end-->",
           "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: 'OPERATION-INVOKED-EVENT' has no PORT-PROTOTYPE"}},
         {"instance: arplatform.instance.OperationPortInstanceRef Operations->?/P/I/op"}},
        {"EventWithoutOperation",
         R"(<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME><OPERATION-IREF>
    <P-PORT-PROTOTYPE-REF DEST="P-PORT-PROTOTYPE">/P/C/pp</P-PORT-PROTOTYPE-REF></OPERATION-IREF>
</OPERATION-INVOKED-EVENT><!--end-->
<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME></TIMING-EVENT>)",
         {{"<!--end-->", "error: QDK:autosar:xmlReaderIncompleteDefinition: OPERATION-INVOKED-EVENT '/P/B/B/o' is "
                         "incomplete: it has no OPERATION-PROTOTYPE-REF"}},
         {"Events: arplatform.behavior.TimingEvent \"t\""}},
        {"EventWithoutDataElement",
         R"(<DATA-RECEIVE-ERROR-EVENT><SHORT-NAME>e</SHORT-NAME><DATA-IREF>
    <R-PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/rp</R-PORT-PROTOTYPE-REF></DATA-IREF>
</DATA-RECEIVE-ERROR-EVENT><!--end-->)",
         {{"<!--end-->", "error: QDK:autosar:xmlReaderIncompleteDefinition: DATA-RECEIVE-ERROR-EVENT '/P/B/B/e' is "
                         "incomplete: it has no DATA-ELEMENT-PROTOTYPE-REF"}},
         {}},
        {"ModeWithoutGroupAndMode",
         R"(<MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>ENTRY</ACTIVATION><MODE-IREF>
    <R-PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/mp</R-PORT-PROTOTYPE-REF></MODE-IREF>
</MODE-SWITCH-EVENT><!--end-->
<DATA-RECEIVED-EVENT><SHORT-NAME>d</SHORT-NAME>)" + std::string(kPortData) + R"(</DATA-RECEIVED-EVENT>)",
         {{"<!--end-->", "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: 'MODE-SWITCH-EVENT' has no "
                         "MODE-DECLARATION-GROUP-PROTOTYPE"}},
         {"instance: arplatform.instance.FlowDataPortInstanceRef DataElements->?/P/S/de Port->?/P/C/rp",
          "instance: arplatform.instance.ModeDeclarationInstanceRef Port->?/P/C/mp"}},
        {"DisabledModeWithoutPort",
         R"(<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME><DEPENDENT-ON-MODE-IREFS><DEPENDENT-ON-MODE-IREF>
    <MODE-DECLARATION-GROUP-PROTOTYPE-REF DEST="MODE-DECLARATION-GROUP-PROTOTYPE">/P/MI/g</MODE-DECLARATION-GROUP-PROTOTYPE-REF>
    <MODE-DECLARATION-REF DEST="MODE-DECLARATION">/P/MG/on</MODE-DECLARATION-REF>
</DEPENDENT-ON-MODE-IREF><!--end--></DEPENDENT-ON-MODE-IREFS></TIMING-EVENT>)",
         {{"<!--end-->",
           "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: 'MODE-SWITCH-EVENT' has no PORT-PROTOTYPE"}},
         {"instance: arplatform.instance.ModeDeclarationInstanceRef groupElement->?/P/MI/g Mode->?/P/MG/on"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = withEvents(row.events);
        const Import3 import(file);
        ASSERT_EQ(import.messages.size(), row.messages.size()) << ::testing::PrintToString(import.messages);
        for (std::size_t i = 0; i < row.messages.size(); ++i)
            EXPECT_NE(import.messages[i].find(".arxml:" + std::to_string(readertest::lineOfMarker(file, row.messages[i].first)) +
                                              ": " + row.messages[i].second),
                      std::string::npos)
                << import.messages[i];
        const std::string component = import.of("/P/C");
        std::vector<std::string> lines = linesOf(component, "instance: ");
        for (const std::string& line : linesOf(component, "Events: ")) lines.push_back(line);
        for (const std::string& expected : row.lines) {
            bool found = false;
            for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
            EXPECT_TRUE(found) << expected << "\n" << component;
        }
        if (row.lines.empty()) EXPECT_TRUE(lines.empty()) << component;
    }
}

// The text of a sample with its namespace rewritten to release 3.1.4.
std::string rewritten314(const std::string& sample) { return readertest::rewrittenTo314(kSamples + sample); }

// The simple RTE library: its timing, operation and data events, with the runnables they start
// (passed over here) as paths, and the LED system's timing event.
TEST(Ar3EventSamples, RteSimpleLibraryAndLedSystemEvents) {
    const Import3 import(rewritten314("openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_lib.arxml"));
    EXPECT_EQ(linesOf(import.dump, "Events: arplatform.behavior.TimingEvent").size(), 3u) << import.dump;
    EXPECT_EQ(linesOf(import.dump, " Period=0.1").size(), 3u) << import.dump;
    EXPECT_EQ(linesOf(import.dump, "Events: arplatform.behavior.OperationInvokedEvent").size(), 1u) << import.dump;
    EXPECT_EQ(linesOf(import.dump, "Events: arplatform.behavior.DataReceivedEvent").size(), 1u) << import.dump;
    EXPECT_EQ(linesOf(import.dump, "StartOnEvent->?/rte_simple_lib/TesterKit/TesterBehavior/FreqReqRunnable").size(),
              1u)
        << import.dump;
    EXPECT_NE(import.of("/rte_simple_lib/TesterKit/Tester")
                  .find("instance: arplatform.instance.FlowDataPortInstanceRef "
                        "DataElements->/rte_simple_lib/Interfaces/FreqReqIf/freq Port->/rte_simple_lib/TesterKit/Tester/FreqReq"),
              std::string::npos)
        << import.dump;
    const Import3 led(rewritten314("openAUTOSAR-classic-platform/boards/mpc5516it/examples/led_rte/led_rte_system.arxml"));
    EXPECT_EQ(linesOf(led.dump, "Events: ").size(), 1u) << led.dump;
    EXPECT_EQ(linesOf(led.dump, "Events: arplatform.behavior.TimingEvent").size(), 1u) << led.dump;
    EXPECT_EQ(linesOf(led.dump, " Period=0.5").size(), 1u) << led.dump;
}

} // namespace
