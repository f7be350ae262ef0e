// RTE events of an AUTOSAR 4.0 import: the block each event kind hands on and its order, the
// instance references events share within their component (a mode instance reference and a
// disabled mode among them), the activation table, the messages and assertions bad content gives,
// hostile nesting, and the events of the real files.
#include "ReaderReplaySupport.hpp"
#include "ReaderTestSupport.hpp"

#include <algorithm>
#include <iterator>
#include <regex>

#include "Krel/Log.hpp"

#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::endsWith;
using readertest::importText;
using readertest::inPackage;
using readertest::linesWith;

// The fixtures below name these elements by absolute path, such as /P/Sr/a or /P/Mdg/on, so
// renaming one here means changing each such path and the expected dump lines as well. The group
// Mdg has two modes so that a test can tell two instance references apart by mode alone while port
// and group stay the same.
const std::string kInterfaces = R"(
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>
  <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
</SENDER-RECEIVER-INTERFACE>
<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><OPERATIONS>
  <CLIENT-SERVER-OPERATION><SHORT-NAME>op</SHORT-NAME></CLIENT-SERVER-OPERATION></OPERATIONS>
</CLIENT-SERVER-INTERFACE>
<MODE-DECLARATION-GROUP><SHORT-NAME>Mdg</SHORT-NAME><MODE-DECLARATIONS>
  <MODE-DECLARATION><SHORT-NAME>on</SHORT-NAME></MODE-DECLARATION>
  <MODE-DECLARATION><SHORT-NAME>off</SHORT-NAME></MODE-DECLARATION></MODE-DECLARATIONS></MODE-DECLARATION-GROUP>
<MODE-SWITCH-INTERFACE><SHORT-NAME>Ms</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><MODE-GROUP><SHORT-NAME>mg</SHORT-NAME>
  <TYPE-TREF DEST="MODE-DECLARATION-GROUP">/P/Mdg</TYPE-TREF></MODE-GROUP></MODE-SWITCH-INTERFACE>
<TRIGGER-INTERFACE><SHORT-NAME>Ti</SHORT-NAME><TRIGGERS><TRIGGER><SHORT-NAME>tg</SHORT-NAME></TRIGGER></TRIGGERS>
</TRIGGER-INTERFACE>
)";

// One port per interface kind, so each kind of instance reference has its own port to name. The
// references in here go to the interfaces and not to the component, so the block can be put
// unchanged into components of different names.
const std::string kPorts = R"(<PORTS>
<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<P-PORT-PROTOTYPE><SHORT-NAME>srv</SHORT-NAME><PROVIDED-INTERFACE-TREF DEST="CLIENT-SERVER-INTERFACE">/P/Cs</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>mr</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="MODE-SWITCH-INTERFACE">/P/Ms</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>tr</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST="TRIGGER-INTERFACE">/P/Ti</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
</PORTS>)";

// The send point has two uses: it is the source that the data send completed event refers to, and
// it names the port r and the element a, the same pair as kDataIref. The pool test relies on that
// equality when it expects a single FlowDataPortInstanceRef. The port path is fixed to component
// C, whatever component the block is put into.
const std::string kRunnable = R"(<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>run</SHORT-NAME><DATA-SEND-POINTS>
<VARIABLE-ACCESS><SHORT-NAME>send</SHORT-NAME><ACCESSED-VARIABLE><AUTOSAR-VARIABLE-IREF>
  <PORT-PROTOTYPE-REF DEST="R-PORT-PROTOTYPE">/P/C/r</PORT-PROTOTYPE-REF>
  <TARGET-DATA-PROTOTYPE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</TARGET-DATA-PROTOTYPE-REF>
</AUTOSAR-VARIABLE-IREF></ACCESSED-VARIABLE></VARIABLE-ACCESS></DATA-SEND-POINTS></RUNNABLE-ENTITY></RUNNABLES>)";

// A component of the name whose behaviour B holds the runnable and the events.
std::string component(const std::string& name, const std::string& events) {
    // Only the component's own SHORT-NAME follows the parameter. The paths in kRunnable, and those
    // in the events handed in, keep pointing into /P/C/, so a caller that wants a self-contained
    // second component has to rewrite them, as the sharing test does. The events stand before the
    // runnables, which makes each START-ON-EVENT-REF a forward reference.
    return "<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>" + name + "</SHORT-NAME>" + kPorts +
           "<INTERNAL-BEHAVIORS><SWC-INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME><EVENTS>" + events + "</EVENTS>" +
           kRunnable + "</SWC-INTERNAL-BEHAVIOR></INTERNAL-BEHAVIORS></APPLICATION-SW-COMPONENT-TYPE>\n";
}
// Most tests need just this: one component C beside the interfaces, so the events end up under
// /P/C/B/.
std::string events(const std::string& content) { return inPackage(kInterfaces + component("C", content)); }

// Resolves to the runnable of component C. It is kept apart from the event texts because several
// cases leave it out to get a shorter dump line or to put other content first.
const std::string kStart = "<START-ON-EVENT-REF DEST=\"RUNNABLE-ENTITY\">/P/C/B/run</START-ON-EVENT-REF>";

// An empty argument leaves its element out altogether instead of writing an empty one, which is
// how the message cases build a reference that lacks one part. For example modeRefs("/P/Mdg/on",
// "", "") yields the target mode alone, and modeRefs("") yields port and group without a mode.
std::string modeRefs(const std::string& mode, const std::string& port = "/P/C/mr",
                     const std::string& group = "/P/Ms/mg") {
    // Each conditional needs its own parentheses: + binds tighter than ?:, so without them the
    // three parts would not be joined independently.
    return (port.empty() ? "" : "<CONTEXT-PORT-REF DEST=\"R-PORT-PROTOTYPE\">" + port + "</CONTEXT-PORT-REF>") +
           (group.empty() ? ""
                          : "<CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">" +
                                group + "</CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF>") +
           (mode.empty() ? ""
                         : "<TARGET-MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">" + mode +
                               "</TARGET-MODE-DECLARATION-REF>");
}
// Passing "" gives a DISABLED-MODE-IREF with nothing in it, which the reader is expected to drop
// silently. A line break appended to the references moves the closing tag onto a line of its own,
// so a message placed there can be told from one at the event's start.
std::string disabled(const std::string& refs) {
    return "<DISABLED-MODE-IREFS><DISABLED-MODE-IREF>" + refs + "</DISABLED-MODE-IREF></DISABLED-MODE-IREFS>";
}
// Takes the same references as disabled() does, so one modeRefs() result can be used in both
// places to check that the two end up as one object.
std::string modeIref(const std::string& refs) { return "<MODE-IREFS><MODE-IREF>" + refs + "</MODE-IREF></MODE-IREFS>"; }
const std::string kOperationIref =
    "<OPERATION-IREF><CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/srv</CONTEXT-P-PORT-REF>"
    "<TARGET-PROVIDED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/op</TARGET-PROVIDED-OPERATION-REF>"
    "</OPERATION-IREF>";
// Port and data element match those of the send point in kRunnable; changing either here would add
// a second FlowDataPortInstanceRef to the pool and upset the count in EachKindWithItsReferences.
const std::string kDataIref =
    "<DATA-IREF><CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/r</CONTEXT-R-PORT-REF>"
    "<TARGET-DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</TARGET-DATA-ELEMENT-REF></DATA-IREF>";
const std::string kTriggerIref =
    "<TRIGGER-IREF><CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/tr</CONTEXT-R-PORT-REF>"
    "<TARGET-TRIGGER-REF DEST=\"TRIGGER\">/P/Ti/tg</TARGET-TRIGGER-REF></TRIGGER-IREF>";

// One line per Context as readertest::contextLines gives it, a link marked as its end as "/ref",
// and the generated ids (the running number of getUniqueIdentifier) as "#".
std::vector<std::string> blockLines(const Krel::Serializer::ContextSequence& block) {
    // The lines run parallel to the block, one for each Context, so the index i can be used for
    // both. The loop needs the Context itself because the "/" prefix depends on its end flag.
    std::vector<std::string> lines = readertest::contextLines(block);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (block[i].isReference() && block[i].isEndElement()) lines[i] = "/" + lines[i];
        // Only an id generated under behaviour B of component C is replaced, since the pattern
        // wants "_P_C_B_" straight after the equals sign and a number at the very end. "ref
        // StartOnEvent=/P/C/B/run" begins with a slash and stays readable, so a wrong target still
        // shows in the comparison.
        lines[i] = std::regex_replace(lines[i], std::regex("=_P_C_B_.*InstanceRef[0-9]+$"), "=#");
    }
    return lines;
}

// The block the event's end hands on, and that nothing left the reader from its start to its end.
Krel::Serializer::ContextSequence eventBlock(const std::string& file, const std::string& tag) {
    // A fresh reader for each call, so no pooled reference or running number carries over from one
    // case to the next.
    readertest::Reader r(false);
    const std::vector<readertest::Emitted> emitted = readertest::replay(r, file);
    // Takes the first start and the first end of the tag independently of each other. That pairs
    // them correctly as long as the file holds one element of this tag, which is so for the order
    // cases; with a nested or second one the range could span the wrong elements.
    const auto start = std::find_if(emitted.begin(), emitted.end(),
                                    [&](const readertest::Emitted& e) { return e.tag == tag && !e.end; });
    const auto end = std::find_if(emitted.begin(), emitted.end(),
                                  [&](const readertest::Emitted& e) { return e.tag == tag && e.end; });
    // An absent or reversed pair gives an empty block, so the caller's comparison with the
    // expected lines fails visibly and the loop below is not entered with a range that does not
    // reach its end.
    if (start == emitted.end() || end == emitted.end() || end < start) return Krel::Serializer::ContextSequence();
    // The loop stops before the end element, whose contexts are the block itself. EXPECT is used
    // because an ASSERT macro returns without a value and would not compile in a function that
    // returns one.
    for (auto i = start; i != end; ++i) EXPECT_TRUE(i->contexts.empty()) << (i->end ? "/" : "") << i->tag;
    return end->contexts;
}

// ----- The block of each event kind --------------------------------------------------------------

struct OrderCase {
    // Serves as the suffix of the generated test name and, in EachKindWithItsReferences, as the
    // event's SHORT-NAME. It therefore has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Has to be the element that the content opens with, since eventBlock() searches the replay
    // for it.
    const char* tag;
    // Must contain "<SHORT-NAME>e<" literally: EachKindWithItsReferences searches for that text to
    // rename the event.
    std::string content;
    // The complete block in the form blockLines() gives, compared as a whole, so an additional or
    // reordered Context fails the case too.
    std::vector<std::string> lines;
};

// Two cases place it at different points, after the name in Init and after the mode instance
// reference in ModeSwitch. Its six lines move accordingly in the expected block, which shows that
// nested content keeps its document position while selected attributes are moved to the front.
const std::string kLongName = "<LONG-NAME><L-4 L=\"EN\">text</L-4></LONG-NAME>";

// The table is filled at start-up from the strings above, and objects of one translation unit are
// initialised in the order of their definition, so it has to stay below them. Operation and data
// references appear as a single link line straight after the element, whereas mode and trigger
// references and disabled modes appear as a link with its own end line. In the Timing row the
// PERIOD is written last but expected second, as "attr Period=0.25".
const OrderCase kOrderCases[] = {
    // The period first, before the name; the disabled modes as link, content, link end; then the
    // runnable, in document order.
    {"Timing", "TIMING-EVENT",
     "<TIMING-EVENT><SHORT-NAME>e</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/on")) + kStart +
         "<PERIOD>0.25</PERIOD></TIMING-EVENT>",
     {"start Events", "attr Period=0.25", "attr Name=e", "ref DisabledMode=#", "/ref DisabledMode=#",
      "ref StartOnEvent=/P/C/B/run", "end Events"}},
    {"Init", "INIT-EVENT", "<INIT-EVENT><SHORT-NAME>e</SHORT-NAME>" + kLongName + kStart + "</INIT-EVENT>",
     {"start Events", "attr Name=e", "start longName", "start L4", "attr language=", "attr body=text", "end ", "end ",
      "ref StartOnEvent=/P/C/B/run", "end Events"}},
    // The instance reference right after the element.
    {"OperationInvoked", "OPERATION-INVOKED-EVENT",
     "<OPERATION-INVOKED-EVENT><SHORT-NAME>e</SHORT-NAME>" + kStart + kOperationIref + "</OPERATION-INVOKED-EVENT>",
     {"start Events", "ref instanceRef=#", "attr Name=e", "ref StartOnEvent=/P/C/B/run", "end Events"}},
    {"DataReceived", "DATA-RECEIVED-EVENT",
     "<DATA-RECEIVED-EVENT><SHORT-NAME>e</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/off")) + kStart + kDataIref +
         "</DATA-RECEIVED-EVENT>",
     {"start Events", "ref instanceRef=#", "attr Name=e", "ref DisabledMode=#", "/ref DisabledMode=#",
      "ref StartOnEvent=/P/C/B/run", "end Events"}},
    {"DataReceiveError", "DATA-RECEIVE-ERROR-EVENT",
     "<DATA-RECEIVE-ERROR-EVENT><SHORT-NAME>e</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/off")) + kStart + kDataIref +
         "</DATA-RECEIVE-ERROR-EVENT>",
     {"start Events", "ref instanceRef=#", "attr Name=e", "ref DisabledMode=#", "/ref DisabledMode=#",
      "ref StartOnEvent=/P/C/B/run", "end Events"}},
    {"DataSendCompleted", "DATA-SEND-COMPLETED-EVENT",
     "<DATA-SEND-COMPLETED-EVENT><SHORT-NAME>e</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/on")) + kStart +
         "<EVENT-SOURCE-REF DEST=\"VARIABLE-ACCESS\">/P/C/B/run/send</EVENT-SOURCE-REF></DATA-SEND-COMPLETED-EVENT>",
     {"start Events", "attr Name=e", "ref DisabledMode=#", "/ref DisabledMode=#", "ref StartOnEvent=/P/C/B/run",
      "ref dataAccess=/P/C/B/run/send", "end Events"}},
    // The activation right after the element; the mode instance reference where it stands.
    {"ModeSwitch", "SWC-MODE-SWITCH-EVENT",
     "<SWC-MODE-SWITCH-EVENT><SHORT-NAME>e</SHORT-NAME>" + kStart + "<ACTIVATION>ON-EXIT</ACTIVATION>" +
         modeIref(modeRefs("/P/Mdg/on")) + kLongName + "</SWC-MODE-SWITCH-EVENT>",
     {"start Events", "attr activation=OnExit", "attr Name=e", "ref StartOnEvent=/P/C/B/run", "ref instanceRef=#",
      "/ref instanceRef=#", "start longName", "start L4", "attr language=", "attr body=text", "end ", "end ",
      "end Events"}},
    {"ExternalTriggerOccurred", "EXTERNAL-TRIGGER-OCCURRED-EVENT",
     "<EXTERNAL-TRIGGER-OCCURRED-EVENT><SHORT-NAME>e</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/on")) + kStart +
         kTriggerIref + "</EXTERNAL-TRIGGER-OCCURRED-EVENT>",
     {"start Events", "attr Name=e", "ref DisabledMode=#", "/ref DisabledMode=#", "ref StartOnEvent=/P/C/B/run",
      "ref instanceRef=#", "/ref instanceRef=#", "end Events"}},
};

// The fixture holds no state; it exists to give the suite its parameter type.
class EventBlocks : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventBlocks, HandedOnAtTheEventsEndInOrder) {
    const OrderCase& c = GetParam();
    // Three steps in one: events() wraps the fragment into a complete file, eventBlock() replays
    // it and picks the block, and blockLines() makes it comparable by masking the generated ids.
    EXPECT_EQ(blockLines(eventBlock(events(c.content), c.tag)), c.lines);
}

// The lambda names each test after its row, so a failure reads as the event kind and not as an
// index. googletest refuses duplicate or malformed names.
INSTANTIATE_TEST_SUITE_P(Kinds, EventBlocks, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind reaches the model with its content, the instance references in the component's mapping.
TEST(EventModel, EachKindWithItsReferences) {
    // The eight fragments go into one behaviour here, unlike in the block tests, so that the
    // pooling across event kinds becomes visible.
    std::string all;
    for (const OrderCase& c : kOrderCases) {
        std::string content = c.content;
        // The 14 characters replaced are "<SHORT-NAME>" (12), the "e" and the opening bracket of
        // the closing tag, which the new text puts back. Without the rename the events would share
        // the name e within one behaviour. If a row lacked the text, find() would return npos and
        // replace() would throw std::out_of_range.
        content.replace(content.find("<SHORT-NAME>e<"), 14, std::string("<SHORT-NAME>") + c.name + "<");
        all += content;
    }
    const readertest::Import import = importText(events(all), false);
    const std::string dump = import.dump();
    // Each text is looked up as part of the dump, and those that end in a line break also demand
    // that nothing follows on that line. A reference to a pooled object shows as "#" and its
    // class, so these lines do not tell which mode was meant; the lines starting with "instance:"
    // and the counts below settle that.
    for (const char* line :
         {"Events: arplatform.behavior.TimingEvent \"Timing\" StartOnEvent->/P/C/B/run "
          "DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef Period=0.25\n",
          "Events: arplatform.behavior.InitEvent \"Init\" StartOnEvent->/P/C/B/run",
          "Events: arplatform.behavior.OperationInvokedEvent \"OperationInvoked\" StartOnEvent->/P/C/B/run "
          "instanceRef->#arplatform.instance.OperationPortInstanceRef",
          "Events: arplatform.behavior.DataReceivedEvent \"DataReceived\" StartOnEvent->/P/C/B/run "
          "DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef "
          "instanceRef->#arplatform.instance.FlowDataPortInstanceRef",
          "Events: arplatform.behavior.DataSendCompletedEvent \"DataSendCompleted\" StartOnEvent->/P/C/B/run "
          "DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef dataAccess->/P/C/B/run/send",
          "Events: arplatform.behavior.ModeSwitchEvent \"ModeSwitch\" StartOnEvent->/P/C/B/run activation=OnExit "
          "instanceRef->#arplatform.instance.ModeDeclarationInstanceRef",
          "Events: arplatform.behavior.ExternalTriggerOccurredEvent \"ExternalTriggerOccurred\" "
          "StartOnEvent->/P/C/B/run DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef "
          "instanceRef->#arplatform.instance.TriggerInstanceRef",
          "instance: arplatform.instance.OperationPortInstanceRef Port->/P/C/srv Operations->/P/Cs/op\n",
          "instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a Port->/P/C/r\n",
          "instance: arplatform.instance.TriggerInstanceRef Port->/P/C/tr Trigger->/P/Ti/tg\n",
          "instance: arplatform.instance.ModeDeclarationInstanceRef Port->/P/C/mr groupElement->/P/Ms/mg "
          "Mode->/P/Mdg/on\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    // The data events and the runnable's send point name one port and data element: one instance
    // reference; the disabled modes and the mode instance reference name two modes: two.
    EXPECT_EQ(linesWith(dump, "instance: arplatform.instance.FlowDataPortInstanceRef"), 1u) << dump;
    // Six uses come down to two objects: /P/Mdg/on is named by the timing, send completed, mode
    // switch and trigger events, /P/Mdg/off by the two data events.
    EXPECT_EQ(linesWith(dump, "instance: arplatform.instance.ModeDeclarationInstanceRef"), 2u) << dump;
    // Eight is the number of rows in kOrderCases. The count also covers the data receive error
    // event, which the list above does not look for by name.
    EXPECT_EQ(linesWith(dump, "Events: "), 8u) << dump;
}

// The event kinds the model has no class for are passed over with their content: their names and
// texts do not land on the behaviour; each is logged with its file and line.
TEST(EventModel, OtherKindsArePassedOverAndLogged) {
    // Has to exist before the import runs, or the lines it is meant to collect would already have
    // gone by.
    Krel::testing::LogCapture log;
    // The line breaks spread the five skipped events over four consecutive lines, the third
    // holding two of them, so a wrong line number in the log shows up. The INIT-EVENT between them
    // checks that reading resumes properly after a skipped element.
    const std::string file =
        events("<BACKGROUND-EVENT><SHORT-NAME>bg</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">background</L-4></LONG-NAME>" +
               kStart + "</BACKGROUND-EVENT>\n<MODE-SWITCHED-ACK-EVENT><SHORT-NAME>ack</SHORT-NAME>" +
               disabled(modeRefs("/P/Mdg/on")) + "</MODE-SWITCHED-ACK-EVENT><INIT-EVENT><SHORT-NAME>i</SHORT-NAME>" +
               "</INIT-EVENT>\n<ASYNCHRONOUS-SERVER-CALL-RETURNS-EVENT><SHORT-NAME>a</SHORT-NAME>"
               "</ASYNCHRONOUS-SERVER-CALL-RETURNS-EVENT><DATA-WRITE-COMPLETED-EVENT><SHORT-NAME>w</SHORT-NAME>"
               "</DATA-WRITE-COMPLETED-EVENT>\n<INTERNAL-TRIGGER-OCCURRED-EVENT><SHORT-NAME>t</SHORT-NAME>"
               "</INTERNAL-TRIGGER-OCCURRED-EVENT>");
    const readertest::Import import = importText(file, false);
    // They are said to be not read.
    ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
    // One message covers the skipped kinds together with a count for each, whereas the log below
    // has a separate entry for each element. The ASSERT before this guards the access to
    // messages[0].
    EXPECT_NE(import.messages[0].getText().to_string().find("exported: BACKGROUND-EVENT \u00D71, MODE-SWITCHED-ACK-EVENT \u00D71"),
              std::string::npos);
    const std::string dump = import.dump();
    // The one event left is the INIT-EVENT.
    EXPECT_EQ(linesWith(dump, "Events: "), 1u) << dump;
    // This text is the long name inside the skipped BACKGROUND-EVENT; finding it would mean that
    // the content had been attached to an enclosing element.
    EXPECT_EQ(dump.find("background"), std::string::npos) << dump;
    // The skipped acknowledge event carries a complete disabled mode, so this shows that its
    // references do not reach the component's pool either.
    EXPECT_EQ(dump.find("ModeDeclarationInstanceRef"), std::string::npos) << dump;
    const std::vector<std::string> logged = log.texts(Krel::LogError);
    // Listed in document order, because the loop compares the log entries with it index by index.
    const char* const kSkipped[] = {"BACKGROUND-EVENT", "MODE-SWITCHED-ACK-EVENT", "ASYNCHRONOUS-SERVER-CALL-RETURNS-EVENT",
                                    "DATA-WRITE-COMPLETED-EVENT", "INTERNAL-TRIGGER-OCCURRED-EVENT"};
    // An ASSERT, since the loop runs to logged.size() and indexes kSkipped with it; going on after
    // a mismatch could read past the array.
    ASSERT_EQ(logged.size(), std::size(kSkipped)) << ::testing::PrintToString(logged);
    for (std::size_t i = 0; i < logged.size(); ++i) {
        const std::size_t at = file.find(std::string("<") + kSkipped[i] + ">");
        const auto line = 1 + std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        // Calling rfind() with position 0 can match only at the very beginning, so a result of 0
        // means that the entry starts with this text. The file name between the bracket and
        // ".arxml:" is left open.
        EXPECT_EQ(logged[i].rfind(std::string("readAutosar skipping element without meta-class: ") + kSkipped[i] + " (", 0),
                  0u)
            << logged[i];
        EXPECT_TRUE(endsWith(logged[i], ".arxml:" + std::to_string(line) + ")")) << logged[i];
    }
}

// ----- Sharing ------------------------------------------------------------------------------------

// A mode instance reference and a disabled mode naming one port, group and mode are one object, and
// so are two operation instance references naming one port and operation; a second component keeps
// its own.
TEST(EventPool, SharedWithinAComponentNotAcrossTwo) {
    // Five events with one link each, which fixes the layout of the links below: m at 0, t at 1
    // and t2 at 2 name the same mode, o1 at 3 and o2 at 4 the same operation. Adding an event here
    // shifts these indices.
    const std::string content =
        "<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>ON-ENTRY</ACTIVATION>" +
        modeIref(modeRefs("/P/Mdg/on")) +
        "</SWC-MODE-SWITCH-EVENT><TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/on")) +
        "<PERIOD>1</PERIOD></TIMING-EVENT><TIMING-EVENT><SHORT-NAME>t2</SHORT-NAME>" +
        disabled(modeRefs("/P/Mdg/on")) + "</TIMING-EVENT>"
        "<OPERATION-INVOKED-EVENT><SHORT-NAME>o1</SHORT-NAME>" + kOperationIref + "</OPERATION-INVOKED-EVENT>"
        "<OPERATION-INVOKED-EVENT><SHORT-NAME>o2</SHORT-NAME>" + kOperationIref + "</OPERATION-INVOKED-EVENT>";
    std::string second = component("C2", content);
    // Points the port references of the second copy at its own component. The loop ends because
    // the replacement "/P/C2/" no longer contains "/P/C/", and a path such as /P/Cs/op is left
    // alone since an "s" follows the C.
    for (std::size_t at; (at = second.find("/P/C/")) != std::string::npos;) second.replace(at, 5, "/P/C2/");
    const std::string file = inPackage(kInterfaces + component("C", content) + second);
    readertest::Reader r(false);
    std::vector<std::string> links;
    // Collects the raw ids in replay order, because equality of ids is what sharing means here and
    // blockLines() would mask them. Link ends are skipped so that a link with its own end line
    // counts once, and ids containing "PortAccess" are left out, which leaves five for each
    // component.
    for (const readertest::Emitted& e : readertest::replay(r, file))
        for (const Krel::Serializer::Context& c : e.contexts)
            if (c.isReference() && !c.isEndElement() &&
                (c.roleName() == u"instanceRef" || c.roleName() == u"DisabledMode") &&
                c.value().to_string().find("PortAccess") == std::string::npos)
                links.push_back(c.value().to_string());
    // An ASSERT because the checks below index up to 9.
    ASSERT_EQ(links.size(), 10u) << ::testing::PrintToString(links);
    // Inside this loop the name component means the index and hides the function of the same name.
    for (std::size_t component = 0; component < 2; ++component) {
        // The first component's links are 0 to 4, the second's 5 to 9.
        const std::size_t first = component * 5;
        // The mode switch event's instance reference, the two disabled modes; the two operations.
        EXPECT_EQ(links[first + 1], links[first]);
        EXPECT_EQ(links[first + 2], links[first]);
        EXPECT_EQ(links[first + 4], links[first + 3]);
        // Guards against the equalities above holding merely because the reader gives one id to
        // everything.
        EXPECT_NE(links[first + 3], links[first]);
    }
    // Index 5 is the first mode link of C2 and index 8 its first operation link, set against their
    // counterparts 0 and 3 in C. Both components name the same group, mode and operation.
    EXPECT_NE(links[5], links[0]);
    EXPECT_NE(links[8], links[3]);

    // The replay above compares ids as they leave the reader; this second import of the same text
    // checks that the model ends up with one object per component for each of the two classes.
    const std::string dump = importText(file, false).dump();
    EXPECT_EQ(linesWith(dump, "instance: arplatform.instance.ModeDeclarationInstanceRef"), 2u) << dump;
    EXPECT_EQ(linesWith(dump, "instance: arplatform.instance.OperationPortInstanceRef"), 2u) << dump;
}

// ----- Activation and period ---------------------------------------------------------------------

TEST(EventValues, ActivationTable) {
    // The order cases go through ON-EXIT only, so the whole table is run here.
    for (const auto& row : {std::make_pair("ON-ENTRY", "OnEntry"), std::make_pair("ON-EXIT", "OnExit"),
                            std::make_pair("ON-TRANSITION", "OnTransition")}) {
        const std::string dump =
            importText(events(std::string("<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>") +
                              row.first + "</ACTIVATION></SWC-MODE-SWITCH-EVENT>"),
                       false)
                .dump();
        // The event has no start reference, so the activation follows the name directly, and the
        // line break rules out further content such as an instance reference.
        EXPECT_NE(dump.find(std::string("ModeSwitchEvent \"m\" activation=") + row.second + "\n"), std::string::npos)
            << dump;
    }
}

// The counterpart to the negative and unreadable periods among the message cases: zero, NaN and
// infinity have to pass. Whoever rewrites the range check should note that NaN compares false with
// every number, so "reject if below zero" and "accept if at least zero" treat it differently.
TEST(EventValues, PeriodAsWrittenNaNPassesOnlyTheFirstIsRead) {
    // Each row pairs the text in the file with the text in the dump, which is the value read and
    // not the spelling: 1e-3 comes back as 0.001.
    for (const auto& row : {std::make_pair("0", "Period=0"), std::make_pair("1e-3", "Period=0.001"),
                            std::make_pair("NaN", "Period=nan"), std::make_pair("INF", "Period=inf")}) {
        const readertest::Import import = importText(
            events(std::string("<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME><PERIOD>") + row.first +
                   "</PERIOD><PERIOD>7</PERIOD></TIMING-EVENT>"),
            false);
        // The second PERIOD is said to be not read.
        EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
        const std::string dump = import.dump();
        // The line break straight after the value shows that the second PERIOD, 7, neither
        // replaced the first nor was added to it.
        EXPECT_NE(dump.find(std::string("TimingEvent \"t\" ") + row.second + "\n"), std::string::npos) << dump;
    }
}

// ----- Messages and assertions -------------------------------------------------------------------

struct MessageCase {
    const char* name;
    std::string content;
    // Each entry pairs a piece of the file's text, at which the message is expected, with the
    // message itself. The cases that expect messages put a line break right before that piece, so
    // its line differs from that of the event's opening tag.
    readertest::ExpectedMessages messages;
    const char* stillThere;  // a dump text the import made all the same ("" for none)
    const char* absent;      // a dump text it must not make ("" for none)
};

// A plain character pointer, so it has to be wrapped in std::string before a literal can be added
// to it. The prefix includes the severity: an absent part of a reference is a warning, while a bad
// value or an incomplete event is an error.
const char* const kMissing = "warning: QDK:autosar:xmlReaderMissingRef: Missing reference: ";

// A rejected period leaves the event in the model with Period=1, and the messages add up as the
// text gets worse: '-0.5' gives one, 'fast' two and an empty value three. For operation and data
// events the part that is absent decides the outcome: without the port there is a warning and the
// instance reference is still made, without the operation or data element the whole event is
// dropped, hence "Events: " as the absent text.
const MessageCase kMessageCases[] = {
    {"NegativePeriod", "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>\n<PERIOD>-0.5</PERIOD></TIMING-EVENT>",
     {{"<PERIOD>", "error: QDK:autosar:xmlReaderBadPeriod: PERIOD '-0.5' is not a number"}},
     "TimingEvent \"t\" Period=1\n", ""},
    {"PeriodThatIsNoNumber", "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>\n<PERIOD>fast</PERIOD></TIMING-EVENT>",
     {{"<PERIOD>", "error: QDK:autosar:xmlReaderBadRealNumber: 'fast' is not a real number"},
      {"<PERIOD>", "error: QDK:autosar:xmlReaderBadPeriod: PERIOD 'fast' is not a number"}},
     "TimingEvent \"t\" Period=1\n", ""},
    {"EmptyPeriod", "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>\n<PERIOD></PERIOD></TIMING-EVENT>",
     {{"<PERIOD>", "error: QDK:autosar:xmlReaderEmptyValueElement: Element 'PERIOD' has an empty value"},
      {"<PERIOD>", "error: QDK:autosar:xmlReaderBadRealNumber: '' is not a real number"},
      {"<PERIOD>", "error: QDK:autosar:xmlReaderBadPeriod: PERIOD '' is not a number"}},
     "TimingEvent \"t\" Period=1\n", ""},
    {"OperationEventWithoutPort",
     "<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME><OPERATION-IREF><TARGET-PROVIDED-OPERATION-REF "
     "DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/op</TARGET-PROVIDED-OPERATION-REF></OPERATION-IREF>\n"
     "</OPERATION-INVOKED-EVENT>",
     {{"</OPERATION-INVOKED-EVENT>", std::string(kMissing) + "'OPERATION-INVOKED-EVENT' has no PORT-PROTOTYPE"}},
     "instance: arplatform.instance.OperationPortInstanceRef Operations->/P/Cs/op\n", ""},
    // A schema-valid event without its operation or data element is reported and left out.
    {"OperationEventWithoutOperation",
     "<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME>" + kStart + "\n</OPERATION-INVOKED-EVENT>",
     {{"</OPERATION-INVOKED-EVENT>",
       "error: QDK:autosar:xmlReaderIncompleteDefinition: OPERATION-INVOKED-EVENT '/P/C/B/o' is incomplete: it has "
       "no TARGET-PROVIDED-OPERATION-REF"}},
     "Runnables: arplatform.behavior.Runnable \"run\"", "Events: "},
    {"DataEventWithoutDataElement",
     "<DATA-RECEIVED-EVENT><SHORT-NAME>d</SHORT-NAME><DATA-IREF><CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/r"
     "</CONTEXT-R-PORT-REF></DATA-IREF>\n</DATA-RECEIVED-EVENT>",
     {{"</DATA-RECEIVED-EVENT>", "error: QDK:autosar:xmlReaderIncompleteDefinition: DATA-RECEIVED-EVENT '/P/C/B/d' is "
                                 "incomplete: it has no TARGET-DATA-ELEMENT-REF"}},
     "", "Events: "},
    {"DataErrorEventWithoutDataElement",
     "<DATA-RECEIVE-ERROR-EVENT><SHORT-NAME>d</SHORT-NAME>\n</DATA-RECEIVE-ERROR-EVENT>",
     {{"</DATA-RECEIVE-ERROR-EVENT>", "error: QDK:autosar:xmlReaderIncompleteDefinition: DATA-RECEIVE-ERROR-EVENT "
                                      "'/P/C/B/d' is incomplete: it has no TARGET-DATA-ELEMENT-REF"}},
     "", "Events: "},
    {"DataErrorEventWithoutPort",
     "<DATA-RECEIVE-ERROR-EVENT><SHORT-NAME>d</SHORT-NAME><DATA-IREF><TARGET-DATA-ELEMENT-REF "
     "DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</TARGET-DATA-ELEMENT-REF></DATA-IREF>\n</DATA-RECEIVE-ERROR-EVENT>",
     {{"</DATA-RECEIVE-ERROR-EVENT>", std::string(kMissing) + "'DATA-RECEIVE-ERROR-EVENT' has no PORT-PROTOTYPE"}},
     "instance: arplatform.instance.FlowDataPortInstanceRef DataElements->/P/Sr/a\n", ""},
    // Each missing part of a disabled mode, named by the element around it, at the disabled mode's end.
    {"DisabledModeWithTheModeOnly",
     "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>" + disabled(modeRefs("/P/Mdg/on", "", "") + "\n") + "</TIMING-EVENT>",
     {{"</DISABLED-MODE-IREF>", std::string(kMissing) + "'DISABLED-MODE-IREFS' has no CONTEXT-PORT"},
      {"</DISABLED-MODE-IREF>",
       std::string(kMissing) + "'DISABLED-MODE-IREFS' has no CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE"}},
     "instance: arplatform.instance.ModeDeclarationInstanceRef Mode->/P/Mdg/on\n", ""},
    {"DisabledModeWithoutTheMode",
     "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>" + disabled(modeRefs("") + "\n") + "</TIMING-EVENT>",
     {{"</DISABLED-MODE-IREF>", std::string(kMissing) + "'DISABLED-MODE-IREFS' has no TARGET-MODE-DECLARATION"}},
     "instance: arplatform.instance.ModeDeclarationInstanceRef Port->/P/C/mr groupElement->/P/Ms/mg\n", ""},
    // Without any reference: nothing, and nothing said.
    {"EmptyDisabledMode", "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME>" + disabled("") + "</TIMING-EVENT>", {},
     "TimingEvent \"t\"\n", "instance: arplatform.instance.ModeDeclarationInstanceRef"},
    {"ModeIrefWithTheModeOnly",
     "<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>ON-ENTRY</ACTIVATION>" +
         modeIref(modeRefs("/P/Mdg/on", "", "") + "\n") + "</SWC-MODE-SWITCH-EVENT>",
     {{"</MODE-IREF>", std::string(kMissing) + "'SWC-MODE-SWITCH-EVENT' has no CONTEXT-PORT"},
      {"</MODE-IREF>",
       std::string(kMissing) + "'SWC-MODE-SWITCH-EVENT' has no CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE"}},
     "instance: arplatform.instance.ModeDeclarationInstanceRef Mode->/P/Mdg/on\n", ""},
    {"EmptyModeIref",
     "<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>ON-ENTRY</ACTIVATION>" + modeIref("") +
         "</SWC-MODE-SWITCH-EVENT>",
     {}, "ModeSwitchEvent \"m\" activation=OnEntry\n", "instance: arplatform.instance.ModeDeclarationInstanceRef"},
    {"TriggerIrefWithoutPort",
     "<EXTERNAL-TRIGGER-OCCURRED-EVENT><SHORT-NAME>x</SHORT-NAME><TRIGGER-IREF><TARGET-TRIGGER-REF DEST=\"TRIGGER\">"
     "/P/Ti/tg</TARGET-TRIGGER-REF>\n</TRIGGER-IREF></EXTERNAL-TRIGGER-OCCURRED-EVENT>",
     {{"</TRIGGER-IREF>", std::string(kMissing) + "'EXTERNAL-TRIGGER-OCCURRED-EVENT' has no CONTEXT-R-PORT-REF"}},
     "instance: arplatform.instance.TriggerInstanceRef Trigger->/P/Ti/tg\n", ""},
    // Its port alone: no message.
    {"TriggerIrefWithThePortOnly",
     "<EXTERNAL-TRIGGER-OCCURRED-EVENT><SHORT-NAME>x</SHORT-NAME><TRIGGER-IREF><CONTEXT-R-PORT-REF "
     "DEST=\"R-PORT-PROTOTYPE\">/P/C/tr</CONTEXT-R-PORT-REF></TRIGGER-IREF></EXTERNAL-TRIGGER-OCCURRED-EVENT>",
     {}, "instance: arplatform.instance.TriggerInstanceRef Port->/P/C/tr\n", ""},
};

// A separate fixture from EventBlocks because the parameter type differs.
class EventMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(EventMessages, ReportedWithTheirPositions) {
    const MessageCase& c = GetParam();
    // The content is wrapped as in the other tests, so the paths in the expected messages, such as
    // '/P/C/B/o', follow from component C and behaviour B.
    readertest::expectMessages(events(c.content), c.messages, c.stillThere, c.absent);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An ACTIVATION outside its table ends the import, an empty one too.
TEST(EventAssertions, ActivationOutsideItsTable) {
    // Unlike a bad PERIOD, which is reported while the import goes on, an unknown activation
    // raises an assertion. assertionMessage() runs the lambda and hands back the text; the
    // import's result is not needed.
    EXPECT_EQ(quarrin::testing::assertionMessage([] {
                  importText(events("<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION>ON-START"
                                    "</ACTIVATION></SWC-MODE-SWITCH-EVENT>"),
                             false);
              }),
              "Invalid ACTIVATION value: ON-START should be ON-ENTRY or ON-EXIT or ON-TRANSITION");
    // The two spaces after the colon in the expected text are intended: the empty value stands
    // between them.
    EXPECT_EQ(quarrin::testing::assertionMessage([] {
                  importText(events("<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><ACTIVATION></ACTIVATION>"
                                    "</SWC-MODE-SWITCH-EVENT>"),
                             false);
              }),
              "Invalid ACTIVATION value:  should be ON-ENTRY or ON-EXIT or ON-TRANSITION");
}

// ----- Hostile input -------------------------------------------------------------------------------

// Elements where they do not belong, repeated or empty: the import goes on and the model holds what
// fits. An event inside another is reported and passed over.
TEST(EventHostileInput, MisplacedNestedRepeatedAndEmptyElements) {
    // Shared between the first case and the closer look after the loop. Its name and period are
    // chosen so that a leak into the outer event would be recognisable in the dump.
    const std::string timing = "<TIMING-EVENT><SHORT-NAME>inner</SHORT-NAME><PERIOD>2</PERIOD></TIMING-EVENT>";
    // Each entry disturbs one expectation of the reader: an event in an event, an instance
    // reference within one of its own kind or of another kind, a name and a period inside a
    // disabled mode whose event has neither, repeated references, events without content, and an
    // empty start reference ahead of a real one.
    const std::vector<std::string> cases = {
        "<INIT-EVENT><SHORT-NAME>outer</SHORT-NAME>" + timing + kStart + "</INIT-EVENT>",
        "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME><DISABLED-MODE-IREFS><DISABLED-MODE-IREF><DISABLED-MODE-IREF>" +
            modeRefs("/P/Mdg/on") + "</DISABLED-MODE-IREF>" + modeRefs("/P/Mdg/off") +
            "</DISABLED-MODE-IREF></DISABLED-MODE-IREFS></TIMING-EVENT>",
        "<SWC-MODE-SWITCH-EVENT><SHORT-NAME>m</SHORT-NAME><MODE-IREFS><MODE-IREF><MODE-IREF>" + modeRefs("/P/Mdg/on") +
            "</MODE-IREF></MODE-IREF>" + disabled(modeIref(modeRefs("/P/Mdg/off"))) +
            "</MODE-IREFS></SWC-MODE-SWITCH-EVENT>",
        "<TIMING-EVENT><DISABLED-MODE-IREFS><DISABLED-MODE-IREF><SHORT-NAME>x</SHORT-NAME><PERIOD>3</PERIOD>" +
            modeRefs("/P/Mdg/on") + "</DISABLED-MODE-IREF></DISABLED-MODE-IREFS></TIMING-EVENT>",
        "<OPERATION-INVOKED-EVENT><SHORT-NAME>o</SHORT-NAME>" + kOperationIref + kOperationIref + kDataIref +
            "</OPERATION-INVOKED-EVENT>",
        "<DATA-RECEIVED-EVENT><SHORT-NAME>d</SHORT-NAME><TRIGGER-IREF>" + kDataIref +
            "</TRIGGER-IREF></DATA-RECEIVED-EVENT>",
        "<EXTERNAL-TRIGGER-OCCURRED-EVENT><SHORT-NAME>x</SHORT-NAME><TRIGGER-IREF>" + kTriggerIref +
            "</TRIGGER-IREF><TRIGGER-IREF></TRIGGER-IREF></EXTERNAL-TRIGGER-OCCURRED-EVENT>",
        "<SWC-MODE-SWITCH-EVENT></SWC-MODE-SWITCH-EVENT><INIT-EVENT/><TIMING-EVENT><PERIOD/></TIMING-EVENT>",
        "<TIMING-EVENT><SHORT-NAME>t</SHORT-NAME><START-ON-EVENT-REF/>" + kStart +
            "<DISABLED-MODE-IREFS/></TIMING-EVENT>",
    };
    // Every fragment is tried in two places. For the second, it is inserted before the runnable's
    // closing tag in a component D, by a replace of length 0. The position comes from another call
    // of component() with the same arguments, which yields the same text. C is kept beside D
    // because the fragments refer to /P/C/.
    for (const std::string& c : cases) {
        // Inside the behaviour's EVENTS, and inside a runnable.
        for (const std::string& file :
             {events(c), inPackage(kInterfaces + component("C", "") + component("D", "").replace(
                                                                        component("D", "").find("</RUNNABLE-ENTITY>"),
                                                                        0, c))}) {
            // "(no assertion)" is what assertionMessage() gives when the import runs through. The
            // loop checks no more than that, since messages and model differ from case to case.
            EXPECT_EQ(quarrin::testing::assertionMessage([&] { importText(file, false); }), "(no assertion)") << c;
        }
    }
    // Looks at the first case in detail. The start reference stands after the nested event, so it
    // proves that the outer event is still being read once the inner one has been passed over.
    const readertest::Import nested = importText(events(std::string("<INIT-EVENT><SHORT-NAME>outer</SHORT-NAME>") +
                                                        timing + kStart + "</INIT-EVENT>"),
                                                 false);
    EXPECT_EQ(nested.keys(), (std::vector<std::string>{"xmlReaderMisplacedElement"}));
    const std::string dump = nested.dump();
    EXPECT_NE(dump.find("Events: arplatform.behavior.InitEvent \"outer\" StartOnEvent->/P/C/B/run\n"), std::string::npos)
        << dump;
    // Together with the outer event's line ending right after its start reference, this shows that
    // neither the name nor the period of the inner event was kept.
    EXPECT_EQ(dump.find("inner"), std::string::npos) << dump;
}

// ----- Real files -----------------------------------------------------------------------------------

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

TEST(EventSamples, SoftwareComponentsWithTheirModes) {
    const std::string dir = kSamples + "py-armodel/tests/integration_tests/test_files/";
    // Both files go into one import, so that references from the components to the modes under
    // /BswMMode are handled together with them.
    const readertest::Import import =
        readertest::importFiles({dir + "SoftwareComponents.arxml", dir + "BswMMode.arxml"}, false);
    const std::string dump = import.dump();
    // Ends in a slash so that a runnable's name can be appended; "Cyclic" and "Shutdown" are added
    // below.
    const std::string counter = "/DemoApplication/SwComponentTypes/SWC_CyclicCounter/IB_SWC_CyclicCounter/";
    EXPECT_NE(dump.find("Events: arplatform.behavior.TimingEvent \"CyclicEvent\" StartOnEvent->" + counter +
                        "Cyclic " +
                        [] {
                            // Builds the six links with single spaces between them. Since the text
                            // before them ends with the runnable's name and the text after them
                            // starts with the period, the search matches exactly six disabled
                            // modes, not five or seven.
                            std::string six;
                            for (int i = 0; i < 6; ++i)
                                six += std::string(i ? " " : "") +
                                       "DisabledMode->#arplatform.instance.ModeDeclarationInstanceRef";
                            return six;
                        }() +
                        " Period=1\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(linesWith(dump, "arplatform.behavior.ModeSwitchEvent"), 2u);
    EXPECT_EQ(linesWith(dump, "ModeSwitchEvent \"ModeSwitchedPrpShutdown\" StartOnEvent->" + counter +
                                  "Shutdown activation=OnEntry instanceRef->#"),
              1u);
    EXPECT_EQ(linesWith(dump, "arplatform.behavior.OperationInvokedEvent"), 2u);
    EXPECT_EQ(linesWith(dump, "arplatform.behavior.DataReceivedEvent \"") , 1u);
    // The total closes the sum: two mode switch, two operation invoked and one data received
    // event, plus the timing event checked above.
    EXPECT_EQ(linesWith(dump, "Events: ") , 6u);
    // A difference of zero means that as many lines name a start runnable as there are events. The
    // operands are unsigned, so an excess on either side gives a non-zero value and fails.
    EXPECT_EQ(linesWith(dump, "Events: ") - linesWith(dump, " StartOnEvent->/DemoApplication/"), 0u);
    // The shutdown mode: one object for the disabled mode and the mode switch event's instance
    // reference, so the cyclic counter pools seven.
    const std::size_t mapping =
        dump.find("instanceMapping: ", dump.find("packagedElement: arplatform.component.AtomicComponent \"SWC_CyclicCounter\""));
    // One check covers both searches: if the component is not found, the inner find() returns
    // npos, and a search starting there finds nothing either. It has to be an ASSERT because
    // mapping is used as an offset next.
    ASSERT_NE(mapping, std::string::npos) << dump;
    // Cuts the pool of this one component out of the dump, from its mapping to the following
    // behaviour, so that the instance references of other components are not counted. Should no
    // behaviour follow, the length becomes huge and substr() stops at the end of the dump.
    const std::size_t mappingEnd = dump.find("Behavior: ", mapping);
    const std::string pool = dump.substr(mapping, mappingEnd - mapping);
    EXPECT_EQ(linesWith(pool, "instance: arplatform.instance.ModeDeclarationInstanceRef"), 7u) << pool;
    // Without sharing, the shutdown mode would show up on two lines of the pool.
    EXPECT_EQ(linesWith(pool, "Mode->/BswMMode/ModeDeclarationGroups/BswMModeGroup/EB_INTGR_BSWM_PRP_SHUTDOWN"), 1u)
        << pool;
}

TEST(EventSamples, CoguExpectedFiles) {
    const std::string dir = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/";
    struct Row {
        const char* file;
        std::vector<std::string> events;
    };
    // Each file is listed with the event kinds it must at least produce; further events in a file
    // do not fail the test.
    const Row rows[] = {
        {"behavior/ar4_runnable_with_init_event.arxml", {"arplatform.behavior.InitEvent"}},
        {"behavior/ar4_runnable_with_require_type_mode_switch_trigger.arxml", {"arplatform.behavior.ModeSwitchEvent"}},
        {"component/ar4_server_component.arxml", {"arplatform.behavior.OperationInvokedEvent"}},
        {"component/ar4_application_swc_data_received_event.arxml",
         {"arplatform.behavior.DataReceivedEvent", "arplatform.behavior.TimingEvent"}},
    };
    for (const Row& row : rows) {
        // Each file is imported on its own, so an event kind found in the dump can only come from
        // the file named in the row.
        const readertest::Import import = readertest::importFiles({dir + row.file}, false);
        const std::string dump = import.dump();
        for (const std::string& kind : row.events)
            EXPECT_GE(linesWith(dump, "Events: " + kind), 1u) << row.file << "\n" << dump;
        // Every event starts its runnable.
        EXPECT_EQ(linesWith(dump, "Events: "), linesWith(dump, " StartOnEvent->")) << row.file << "\n" << dump;
    }
}

} // namespace
