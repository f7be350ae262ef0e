// The AUTOSAR 4.0 writers of port prototypes, on ports built in the test: the thirteen port kinds
// with their wrappers and interface references, com specs of every class, data filters, port
// annotations and variation points.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPortAnnotation.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// The text of one dispatch of the object with the empty role under /P/C/, indented from 0.
std::string write(const PortModel& m, const Krel::ClassObject& object) {
    // Has to come before the writing, since the UUID attributes are part of the text; the expected
    // values such as u-Port rely on it.
    fixUuids(m);
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        // Puts the object below component path P/C for the time of the visit.
        PathScope owner(w.getImpl().fPathStack, u"P/C");
        w.writeAutosarVisit(object, parent, Krel::String());
    });
    std::istringstream lines(text);
    // Each line loses the two spaces that writeOne's output has in front, so "  <FILTER>" becomes
    // "<FILTER>". The min keeps substr within a line shorter than two characters, where a start
    // past the end would throw.
    std::string result, line;
    while (std::getline(lines, line)) result += line.substr(std::min<std::size_t>(2, line.size())) + "\n";
    return result;
}

// --- Port kinds ------------------------------------------------------------------------------------------

TEST(Ports, EachKindWithItsElementWrappersAndInterfaceReference) {
    // One row for each port kind: which property of the component holds the port, what its info
    // carries, and the outline that should come out.
    struct Case {
        const char* cls;
        const char* role;
        const char* info;
        // The com spec and the annotation hang below the info, not below the port itself.
        const char* comSpec;     // nullptr: none in the info
        const char* annotation;  // nullptr: none in the info
        const char* interface;
        std::string expected;    // outline after SHORT-NAME; the first word is the element
    };
    // A com spec class does not have to fit the port. The mode sender writes the client com spec
    // it is given under its provided wrapper, while the trigger receiver drops it, wrapper
    // included. Where an annotation wrapper such as CALIBRATION-PORT-ANNOTATIONS is listed with no
    // path below it, the wrapper is expected although the annotation gives no element.
    const Case cases[] = {
        {"ClientPort", "ClientPorts", "ClientPortInfo", "ClientPortComSpec", "DataReceiverPortAnnotation",
         "ClientServerInterface",
         "R-PORT-PROTOTYPE REQUIRED-COM-SPECS REQUIRED-COM-SPECS/CLIENT-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=CLIENT-SERVER-INTERFACE"},
        {"ServerPort", "ServerPorts", "ServerPortInfo", "ServerPortComSpec", "DataSenderPortAnnotation",
         "ClientServerInterface",
         "P-PORT-PROTOTYPE PROVIDED-COM-SPECS PROVIDED-COM-SPECS/SERVER-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=CLIENT-SERVER-INTERFACE"},
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverQueuedPortComSpec",
         "DataReceiverPortAnnotation", "SenderReceiverInterface",
         "R-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/RECEIVER-ANNOTATION "
         "REQUIRED-COM-SPECS REQUIRED-COM-SPECS/QUEUED-RECEIVER-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE"},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec",
         "DataSenderPortAnnotation", "SenderReceiverInterface",
         "P-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/SENDER-ANNOTATION "
         "PROVIDED-COM-SPECS PROVIDED-COM-SPECS/QUEUED-SENDER-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE"},
        {"DataSenderReceiverPort", "SenderReceiverPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec",
         "DataSenderPortAnnotation", "SenderReceiverInterface",
         "PR-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/SENDER-ANNOTATION "
         "PROVIDED-COM-SPECS PROVIDED-COM-SPECS/QUEUED-SENDER-COM-SPEC "
         "PROVIDED-REQUIRED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE"},
        {"ParameterReceiverPort", "ParameterReceiverPorts", "ParameterReceiverPortInfo",
         "ParameterReceiverPortComSpec", "ParameterReceiverPortAnnotation", "ParameterInterface",
         "R-PORT-PROTOTYPE CALIBRATION-PORT-ANNOTATIONS REQUIRED-COM-SPECS "
         "REQUIRED-COM-SPECS/PARAMETER-REQUIRE-COM-SPEC REQUIRED-INTERFACE-TREF=PARAMETER-INTERFACE"},
        {"ParameterSenderPort", "ParameterSenderPorts", "ParameterSenderPortInfo", "ParameterSenderPortComSpec",
         "ParameterSenderPortAnnotation", "ParameterInterface",
         "P-PORT-PROTOTYPE CALIBRATION-PORT-ANNOTATIONS PROVIDED-COM-SPECS "
         "PROVIDED-COM-SPECS/PARAMETER-PROVIDE-COM-SPEC PROVIDED-INTERFACE-TREF=PARAMETER-INTERFACE"},
        {"NvDataReceiverPort", "NvReceiverPorts", "NvDataReceiverPortInfo", "NvDataReceiverPortComSpec",
         "NvDataReceiverPortAnnotation", "NvDataInterface",
         "R-PORT-PROTOTYPE NV-DATA-PORT-ANNOTATIONS REQUIRED-COM-SPECS REQUIRED-COM-SPECS/NV-REQUIRE-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=NV-DATA-INTERFACE"},
        {"NvDataSenderPort", "NvSenderPorts", "NvDataSenderPortInfo", "NvDataSenderPortComSpec",
         "NvDataSenderPortAnnotation", "NvDataInterface",
         "P-PORT-PROTOTYPE NV-DATA-PORT-ANNOTATIONS PROVIDED-COM-SPECS PROVIDED-COM-SPECS/NV-PROVIDE-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=NV-DATA-INTERFACE"},
        {"NvDataSenderReceiverPort", "NvSenderReceiverPorts", "NvDataReceiverPortInfo", "NvDataReceiverPortComSpec",
         "NvDataReceiverPortAnnotation", "NvDataInterface",
         "PR-PORT-PROTOTYPE NV-DATA-PORT-ANNOTATIONS REQUIRED-COM-SPECS REQUIRED-COM-SPECS/NV-REQUIRE-COM-SPEC "
         "PROVIDED-REQUIRED-INTERFACE-TREF=NV-DATA-INTERFACE"},
        {"ModeReceiverPort", "ModeReceiverPorts", "ModeReceiverPortInfo", nullptr, "ModeReceiverPortAnnotation",
         "ModeSwitchInterface",
         "R-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS REQUIRED-INTERFACE-TREF=MODE-SWITCH-INTERFACE"},
        {"ModeSenderPort", "ModeSenderPorts", "ModeSenderPortInfo", "ClientPortComSpec", nullptr,
         "ModeSwitchInterface",
         "P-PORT-PROTOTYPE PROVIDED-COM-SPECS PROVIDED-COM-SPECS/CLIENT-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=MODE-SWITCH-INTERFACE"},
        {"TriggerReceiverPort", "TriggerReceiverPorts", "TriggerReceiverPortInfo", "ClientPortComSpec",
         "TriggerReceiverPortAnnotation", "TriggerInterface",
         "R-PORT-PROTOTYPE TRIGGER-PORT-ANNOTATIONS REQUIRED-INTERFACE-TREF=TRIGGER-INTERFACE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // A new model for each kind, so that one port, one info and one interface are all there is
        // to write.
        PortModel m;
        const Krel::ClassObject port = m.port(c.cls, c.role);
        const Krel::ClassObject info = m.info(port, c.info);
        if (c.comSpec) m.comSpec(info, c.comSpec);
        if (c.annotation) m.annotation(info, c.annotation);
        const Krel::ClassObject interface = m.interface(c.interface);
        // The data element keeps this a sender-receiver interface beyond doubt. The DEST depends
        // on the contents: with mode groups only, the reference would name a
        // MODE-SWITCH-INTERFACE, as the next test shows.
        if (std::string(c.interface) == "SenderReceiverInterface")
            m.make("arplatform.interface.FlowData", interface, "DataElements", "D");
        port.set("Type", interface);
        // Started after the model is built, so the count at the end covers only lines logged by
        // the writing.
        Krel::testing::LogCapture log;
        const std::string text = write(m, port);
        // The element, then its children; the reference with its DEST.
        std::string got = text.substr(1, text.find_first_of(" >") - 1);
        // The outline lists the children by path, separated by spaces, with a grandchild written
        // as WRAPPER/CHILD. It holds no attributes, so the DEST is taken from the text further
        // down.
        std::string children = outline(text);
        // An assertion and not an expectation, because the next line cuts these eleven characters
        // off unseen.
        ASSERT_EQ(children.compare(0, 11, "SHORT-NAME "), 0) << text;
        children = children.substr(11);
        // The leading part of the tag is left out of the search, so the one string finds the
        // REQUIRED, PROVIDED and PROVIDED-REQUIRED references alike.
        const std::size_t tref = text.find("-INTERFACE-TREF DEST=\"");
        ASSERT_NE(tref, std::string::npos) << text;
        // The search string is 22 characters long, so this is the first character of the DEST
        // value, which then runs up to the next quote.
        const std::size_t dest = tref + 22;
        // The "=" and the DEST go at the very end, which matches the table only because the
        // interface reference is the last child of a port. A client port gives "R-PORT-PROTOTYPE
        // REQUIRED-COM-SPECS ... REQUIRED-INTERFACE-TREF=CLIENT-SERVER-INTERFACE".
        got += " " + children + "=" + text.substr(dest, text.find('"', dest) - dest);
        EXPECT_EQ(got, c.expected) << text;
        // The path is checked apart from the DEST, since the outline string holds only the latter.
        EXPECT_NE(text.find(">/If/I</"), std::string::npos) << text;
        // The NV annotations have no writer: one skip line each.
        const bool nvAnnotation = c.annotation && std::string(c.annotation).rfind("NvData", 0) == 0;
        // Two lines for one annotation, because the object is written in two passes. For the other
        // kinds any error line is a failure, also where an annotation wrapper stays empty.
        EXPECT_EQ(log.texts(Krel::LogError).size(), nvAnnotation ? 2u : 0u);
    }
}

TEST(Ports, InterfaceDestFollowsTheElementTheInterfaceIsWrittenAs) {
    // The two counts say how many data elements and mode groups the interface gets.
    struct Case {
        const char* interface;
        int dataElements;
        int modeGroups;
        const char* dest;  // nullptr: no reference
    };
    // Only a sender-receiver interface changes its DEST with its contents, and only when it has
    // mode groups and no data elements. With neither (0/0) or with both (1/1) it stays
    // SENDER-RECEIVER-INTERFACE.
    const Case cases[] = {
        {"SenderReceiverInterface", 1, 0, "SENDER-RECEIVER-INTERFACE"},
        {"SenderReceiverInterface", 0, 0, "SENDER-RECEIVER-INTERFACE"},
        {"SenderReceiverInterface", 0, 2, "MODE-SWITCH-INTERFACE"},
        {"SenderReceiverInterface", 1, 1, "SENDER-RECEIVER-INTERFACE"},
        {"ModeSwitchInterface", 0, 0, "MODE-SWITCH-INTERFACE"},
        {"ClientServerInterface", 0, 0, "CLIENT-SERVER-INTERFACE"},
        {"ParameterInterface", 0, 0, "PARAMETER-INTERFACE"},
        {"NvDataInterface", 0, 0, "NV-DATA-INTERFACE"},
        {"TriggerInterface", 0, 0, "TRIGGER-INTERFACE"},
        {nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interface ? c.interface : "no interface") + " " + std::to_string(c.dataElements) +
                     "/" + std::to_string(c.modeGroups));
        PortModel m;
        // The port is a data receiver in every row, whatever the interface, so a difference in
        // DEST can only come from the interface.
        const Krel::ClassObject port = m.port("DataReceiverPort", "ReceiverPorts");
        // In the last row Type stays unset, as on a port that has not been given an interface yet.
        if (c.interface) {
            const Krel::ClassObject interface = m.interface(c.interface);
            for (int i = 0; i < c.dataElements; ++i) m.make("arplatform.interface.FlowData", interface, "DataElements");
            for (int i = 0; i < c.modeGroups; ++i)
                m.make("arplatform.interface.ModeDeclarationGroupElement", interface, "ModeGroup");
            port.set("Type", interface);
        }
        // Collects the messages meant for the user while the port is written. The check at the end
        // of the loop wants none, which means that a port without an interface is passed over
        // silently.
        Krel::testing::CollectingMessageStream messages;
        Krel::testing::ScopedMessageStream scope(&messages);
        const std::string text = write(m, port);
        const std::string expected = c.dest ? std::string("  <REQUIRED-INTERFACE-TREF DEST=\"") + c.dest +
                                                  "\">/If/I</REQUIRED-INTERFACE-TREF>\n"
                                            : std::string();
        // The port has no info, so apart from its short name the reference is the only child.
        // Without an interface just that line is missing and the port is still written.
        EXPECT_EQ(text, "<R-PORT-PROTOTYPE UUID=\"u-Port\">\n  <SHORT-NAME>Port</SHORT-NAME>\n" + expected +
                            "</R-PORT-PROTOTYPE>\n");
        EXPECT_TRUE(messages.messages.empty());
    }
}

// Covers what a single info cannot show: the order within the lists, the split of a PR port's com
// specs into two lists, and the place of the variation point.
TEST(Ports, ListsInInfoOrderPrSplitByClassAndVariationPointBeforeTheComSpecs) {
    PortModel m;
    const Krel::ClassObject port = m.port("DataSenderReceiverPort", "SenderReceiverPorts");
    const Krel::ClassObject interface = m.interface("SenderReceiverInterface");
    const Krel::ClassObject data = m.make("arplatform.interface.FlowData", interface, "DataElements", "D");
    port.set("Type", interface);
    // Receiver, sender, a parameter com spec (neither class), another receiver; two annotations.
    const char* const classes[][2] = {{"DataReceiverPortInfo", "DataReceiverQueuedPortComSpec"},
                                      {"DataSenderPortInfo", "DataSenderNonqueuedPortComSpec"},
                                      {"DataReceiverPortInfo", "ParameterReceiverPortComSpec"},
                                      {"DataReceiverPortInfo", "DataReceiverNonqueuedPortComSpec"}};
    // Kept so that annotations can be added to the first two infos after the loop.
    std::vector<Krel::ClassObject> infos;
    for (const auto& pair : classes) {
        infos.push_back(m.info(port, pair[0]));
        // All four infos describe the same data element, so nothing but the com spec classes tells
        // the entries apart.
        infos.back().set("DataElements", data);
        m.comSpec(infos.back(), pair[1]);
    }
    m.annotation(infos[0], "DataReceiverPortAnnotation");
    m.annotation(infos[1], "DataSenderPortAnnotation");
    // The variation point is made last but expected between the annotations and the com specs: its
    // place comes from the writer, not from the order of creation.
    const Krel::ClassObject point = m.make("arplatform.variant.VariationPoint", port, "variationPoint", "");
    // The condition is what gives the SW-SYSCOND child; the variation point without one in a later
    // test has only its SHORT-LABEL.
    m.make("arplatform.variant.ConditionByFormula", point, "Condition");
    // The provided list comes first although the first info is a receiver's. Within the required
    // list the info order holds: queued from the first info, nonqueued from the fourth. The
    // parameter com spec sits in a receiver info and still appears in neither list, so the split
    // goes by the class of the com spec and not by that of the info.
    EXPECT_EQ(outline(write(m, port)),
              "SHORT-NAME SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/RECEIVER-ANNOTATION "
              "SENDER-RECEIVER-ANNOTATIONS/SENDER-ANNOTATION VARIATION-POINT VARIATION-POINT/SHORT-LABEL "
              "VARIATION-POINT/SW-SYSCOND PROVIDED-COM-SPECS PROVIDED-COM-SPECS/NONQUEUED-SENDER-COM-SPEC "
              "REQUIRED-COM-SPECS REQUIRED-COM-SPECS/QUEUED-RECEIVER-COM-SPEC "
              "REQUIRED-COM-SPECS/NONQUEUED-RECEIVER-COM-SPEC PROVIDED-REQUIRED-INTERFACE-TREF");
}

TEST(Ports, ADataElementSomePortLeavesWithoutAComSpecIsWrittenWithoutAPolicy) {
    // Import gives every sender-receiver port without a com spec for an element with a policy a
    // default one: a policy written for B would add one to R on the next import.
    PortModel m;
    // Both ports below share this one interface, so whether an element may carry a policy depends
    // on every port that uses it.
    const Krel::ClassObject interface = m.interface("SenderReceiverInterface");
    const Krel::ClassObject a = m.make("arplatform.interface.FlowData", interface, "DataElements", "A");
    const Krel::ClassObject b = m.make("arplatform.interface.FlowData", interface, "DataElements", "B");
    const Krel::ClassObject receiver = m.port("DataReceiverPort", "ReceiverPorts", "R");
    const Krel::ClassObject sender = m.port("DataSenderPort", "SenderPorts", "S");
    receiver.set("Type", interface);
    sender.set("Type", interface);
    // Adds an info for one data element to a port; a null com spec class leaves the info without a
    // com spec.
    const auto describe = [&](const Krel::ClassObject& port, const char* info, const Krel::ClassObject& data,
                              const char* comSpec) {
        const Krel::ClassObject made = m.info(port, info);
        made.set("DataElements", data);
        if (comSpec) m.comSpec(made, comSpec);
    };
    // A has a queued com spec on both ports, so its policy can be written. B has one on S only,
    // and the gap on R is enough to hold the policy back.
    describe(receiver, "DataReceiverPortInfo", a, "DataReceiverQueuedPortComSpec");
    describe(receiver, "DataReceiverPortInfo", b, nullptr);  // an info without a com spec describes nothing
    describe(sender, "DataSenderPortInfo", a, "DataSenderQueuedPortComSpec");
    describe(sender, "DataSenderPortInfo", b, "DataSenderNonqueuedPortComSpec");
    // A full export is needed here: the policy belongs to the data elements of the interface,
    // which the text of a single port does not contain.
    const std::string text = exportFixed(m);
    const std::string policy = "<SW-IMPL-POLICY>";
    EXPECT_NE(element(text, "<VARIABLE-DATA-PROTOTYPE UUID=\"u-A\">").find(policy + "QUEUED"), std::string::npos)
        << text;
    const std::string written = element(text, "<VARIABLE-DATA-PROTOTYPE UUID=\"u-B\">");
    // Shows that B was found and its properties were written, so the missing policy checked next
    // is not just the effect of an empty text.
    EXPECT_NE(written.find("<SW-CALIBRATION-ACCESS>"), std::string::npos) << text;
    // Nothing is written for B in place of the policy, not even the one that its nonqueued com
    // spec on S would suggest.
    EXPECT_EQ(written.find(policy), std::string::npos) << written;
}

TEST(Ports, NoWrapperWithoutMembersAndNamesBelowThePort) {
    PortModel m;
    // No Type is set either, so the expected text has no interface reference.
    const Krel::ClassObject port = m.port("DataReceiverPort", "ReceiverPorts");
    m.info(port, "DataReceiverPortInfo");  // neither com spec nor annotation
    const Krel::ClassObject point = m.make("arplatform.variant.VariationPoint", port, "variationPoint");
    // An info alone opens no wrapper. The variation point is written even without a condition,
    // with an empty SHORT-LABEL.
    EXPECT_EQ(write(m, port), "<R-PORT-PROTOTYPE UUID=\"u-Port\">\n"
                              "  <SHORT-NAME>Port</SHORT-NAME>\n"
                              "  <VARIATION-POINT>\n"
                              "    <SHORT-LABEL/>\n"
                              "  </VARIATION-POINT>\n"
                              "</R-PORT-PROTOTYPE>\n");
    (void)point;
}

// --- Com specs ---------------------------------------------------------------------------------------------

TEST(ComSpecs, EachClassWithEverythingAndWithNothingSet) {
    // Each class is written twice, once as created and once with its properties filled in. The
    // first text shows which children have a default that is always written and which are left out
    // when unset.
    struct Case {
        const char* port;
        const char* role;
        const char* info;
        const char* comSpec;
        // An empty function means that there is nothing to set; the second round is then skipped
        // and the last string not used.
        std::function<void(const PortModel&, const Krel::ClassObject& spec)> everything;
        std::string nothing;     // the com spec's lines (indented from 0) with nothing set
        std::string everything_;  // and with everything
    };
    // The path is the same in all rows because the loop below always makes an element D in an
    // interface I.
    const std::string ref = "  <DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</DATA-ELEMENT-REF>\n";
    // Indented for a place inside INIT-VALUE, hence the four spaces in front.
    const std::string constantRef = "    <CONSTANT-REFERENCE>\n"
                                    "      <SHORT-LABEL>Four</SHORT-LABEL>\n"
                                    "      <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/P/K</CONSTANT-REF>\n"
                                    "    </CONSTANT-REFERENCE>\n";
    // Gives the com spec an initial value that belongs to a constant, plus a value of its own that
    // has to lose against it. Used by each class whose row expects a CONSTANT-REFERENCE.
    const auto reference = [](const PortModel& m, const Krel::ClassObject& spec) {
        // Made in the package P, which gives the path /P/K in the expected reference.
        const Krel::ClassObject constant = m.element(m.pkg, "types.ConstantSpecification", "K");
        const Krel::ClassObject value = m.make("types.LiteralReal", constant, "ConstantValue", "Four");
        mm::types::LiteralReal(value).setValue(Krel::Real(4));
        // The property points at the literal and not at the constant around it. The expected text
        // takes its SHORT-LABEL, Four, from the literal and its path from the constant, so the
        // writer has to get from the one to the other. The number 4 itself appears nowhere.
        spec.set("InitialValue", value);
        // Never written: the reference comes first.
        mm::types::LiteralReal(m.make("types.LiteralReal", spec, "InitValue", "V")).setValue(Krel::Real(7));
    };
    // Unset flags and the alive timeout of a nonqueued receiver are written as false and 0, while
    // an unset queue length, filter, acknowledge timeout or initial value leaves its element out.
    // A queue length that is set to 0 counts as set, so the server row expects QUEUE-LENGTH 0.
    const Case cases[] = {
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverNonqueuedPortComSpec",
         [&](const PortModel& m, const Krel::ClassObject& spec) {
             // Each value differs from what the first text shows for it, so a property that was
             // ignored would be noticed.
             spec.setFromText("UsesEndToEndProtection", "true");
             spec.setFromText("AliveTimeout", "0.5");
             spec.setFromText("EnableUpdate", "true");
             spec.setFromText("HandleNeverReceived", "true");
             // This kind takes no parameters, so the FILTER has a single child; the others are
             // covered by the filter test.
             m.make("arplatform.port.DataFilter", spec, "filter").setFromText("DataFilterKind", "never");
             reference(m, spec);
         },
         "<NONQUEUED-RECEIVER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "  <ALIVE-TIMEOUT>0</ALIVE-TIMEOUT>\n"
             "  <ENABLE-UPDATE>false</ENABLE-UPDATE>\n"
             "  <HANDLE-NEVER-RECEIVED>false</HANDLE-NEVER-RECEIVED>\n"
             "  <HANDLE-TIMEOUT-TYPE>NONE</HANDLE-TIMEOUT-TYPE>\n"
             "</NONQUEUED-RECEIVER-COM-SPEC>\n",
         "<NONQUEUED-RECEIVER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>true</USES-END-TO-END-PROTECTION>\n"
             "  <ALIVE-TIMEOUT>0.5</ALIVE-TIMEOUT>\n"
             "  <ENABLE-UPDATE>true</ENABLE-UPDATE>\n"
             "  <FILTER>\n"
             "    <DATA-FILTER-TYPE>NEVER</DATA-FILTER-TYPE>\n"
             "  </FILTER>\n"
             "  <HANDLE-NEVER-RECEIVED>true</HANDLE-NEVER-RECEIVED>\n"
             "  <HANDLE-TIMEOUT-TYPE>NONE</HANDLE-TIMEOUT-TYPE>\n"
             "  <INIT-VALUE>\n" +
             constantRef +
             "  </INIT-VALUE>\n"
             "</NONQUEUED-RECEIVER-COM-SPEC>\n"},
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverQueuedPortComSpec",
         [](const PortModel&, const Krel::ClassObject& spec) { spec.setFromText("QueueLength", "3"); },
         "<QUEUED-RECEIVER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "</QUEUED-RECEIVER-COM-SPEC>\n",
         "<QUEUED-RECEIVER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "  <QUEUE-LENGTH>3</QUEUE-LENGTH>\n"
             "</QUEUED-RECEIVER-COM-SPEC>\n"},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderNonqueuedPortComSpec",
         [&](const PortModel& m, const Krel::ClassObject& spec) {
             // The timeout brings its own parent element: 1.5 becomes TRANSMISSION-ACKNOWLEDGE
             // with a TIMEOUT inside, and without it neither is written.
             spec.setFromText("transAcqRequestTimeout", "1.5");
             // Here InitialValue stays unset, so the com spec's own literal is used and written in
             // place as a NUMERICAL-VALUE-SPECIFICATION of 7. This is the value that gives way to
             // the reference in the rows using the helper above.
             mm::types::LiteralReal(m.make("types.LiteralReal", spec, "InitValue", "V")).setValue(Krel::Real(7));
         },
         "<NONQUEUED-SENDER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "</NONQUEUED-SENDER-COM-SPEC>\n",
         "<NONQUEUED-SENDER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <TRANSMISSION-ACKNOWLEDGE>\n"
             "    <TIMEOUT>1.5</TIMEOUT>\n"
             "  </TRANSMISSION-ACKNOWLEDGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "  <INIT-VALUE>\n"
             "    <NUMERICAL-VALUE-SPECIFICATION>\n"
             "      <SHORT-LABEL>V</SHORT-LABEL>\n"
             "      <VALUE>7</VALUE>\n"
             "    </NUMERICAL-VALUE-SPECIFICATION>\n"
             "  </INIT-VALUE>\n"
             "</NONQUEUED-SENDER-COM-SPEC>\n"},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec",
         [](const PortModel&, const Krel::ClassObject& spec) {
             // A whole number comes out without a decimal part, as 2.
             spec.setFromText("transAcqRequestTimeout", "2");
             spec.setFromText("UsesEndToEndProtection", "true");
         },
         "<QUEUED-SENDER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
             "</QUEUED-SENDER-COM-SPEC>\n",
         "<QUEUED-SENDER-COM-SPEC>\n" + ref +
             "  <HANDLE-OUT-OF-RANGE>NONE</HANDLE-OUT-OF-RANGE>\n"
             "  <TRANSMISSION-ACKNOWLEDGE>\n"
             "    <TIMEOUT>2</TIMEOUT>\n"
             "  </TRANSMISSION-ACKNOWLEDGE>\n"
             "  <USES-END-TO-END-PROTECTION>true</USES-END-TO-END-PROTECTION>\n"
             "</QUEUED-SENDER-COM-SPEC>\n"},
        {"ParameterReceiverPort", "ParameterReceiverPorts", "ParameterReceiverPortInfo",
         "ParameterReceiverPortComSpec", reference,
         "<PARAMETER-REQUIRE-COM-SPEC>\n"
         "  <PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/If/I/D</PARAMETER-REF>\n"
         "</PARAMETER-REQUIRE-COM-SPEC>\n",
         "<PARAMETER-REQUIRE-COM-SPEC>\n"
         "  <INIT-VALUE>\n" +
             constantRef +
             "  </INIT-VALUE>\n"
             "  <PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/If/I/D</PARAMETER-REF>\n"
             "</PARAMETER-REQUIRE-COM-SPEC>\n"},
        {"ParameterSenderPort", "ParameterSenderPorts", "ParameterSenderPortInfo", "ParameterSenderPortComSpec",
         reference,
         "<PARAMETER-PROVIDE-COM-SPEC>\n"
         "  <PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/If/I/D</PARAMETER-REF>\n"
         "</PARAMETER-PROVIDE-COM-SPEC>\n",
         "<PARAMETER-PROVIDE-COM-SPEC>\n"
         "  <INIT-VALUE>\n" +
             constantRef +
             "  </INIT-VALUE>\n"
             "  <PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/If/I/D</PARAMETER-REF>\n"
             "</PARAMETER-PROVIDE-COM-SPEC>\n"},
        {"NvDataReceiverPort", "NvReceiverPorts", "NvDataReceiverPortInfo", "NvDataReceiverPortComSpec", reference,
         "<NV-REQUIRE-COM-SPEC>\n"
         "  <VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</VARIABLE-REF>\n"
         "</NV-REQUIRE-COM-SPEC>\n",
         "<NV-REQUIRE-COM-SPEC>\n"
         "  <INIT-VALUE>\n" +
             constantRef +
             "  </INIT-VALUE>\n"
             "  <VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</VARIABLE-REF>\n"
             "</NV-REQUIRE-COM-SPEC>\n"},
        {"NvDataSenderPort", "NvSenderPorts", "NvDataSenderPortInfo", "NvDataSenderPortComSpec",
         [](const PortModel& m, const Krel::ClassObject& spec) {
             // The same literal as for the nonqueued sender, but this class writes it under
             // RAM-BLOCK-INIT-VALUE and not under INIT-VALUE.
             mm::types::LiteralReal(m.make("types.LiteralReal", spec, "InitValue", "V")).setValue(Krel::Real(7));
         },
         "<NV-PROVIDE-COM-SPEC>\n"
         "  <VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</VARIABLE-REF>\n"
         "</NV-PROVIDE-COM-SPEC>\n",
         "<NV-PROVIDE-COM-SPEC>\n"
         "  <RAM-BLOCK-INIT-VALUE>\n"
         "    <NUMERICAL-VALUE-SPECIFICATION>\n"
         "      <SHORT-LABEL>V</SHORT-LABEL>\n"
         "      <VALUE>7</VALUE>\n"
         "    </NUMERICAL-VALUE-SPECIFICATION>\n"
         "  </RAM-BLOCK-INIT-VALUE>\n"
         "  <VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</VARIABLE-REF>\n"
         "</NV-PROVIDE-COM-SPEC>\n"},
        {"ClientPort", "ClientPorts", "ClientPortInfo", "ClientPortComSpec", {},
         "<CLIENT-COM-SPEC>\n"
         "  <OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/If/I/Op</OPERATION-REF>\n"
         "</CLIENT-COM-SPEC>\n",
         ""},
        {"ServerPort", "ServerPorts", "ServerPortInfo", "ServerPortComSpec",
         [](const PortModel&, const Krel::ClassObject& spec) { spec.setFromText("QueueLength", "0"); },
         "<SERVER-COM-SPEC>\n"
         "  <OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/If/I/Op</OPERATION-REF>\n"
         "</SERVER-COM-SPEC>\n",
         "<SERVER-COM-SPEC>\n"
         "  <OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/If/I/Op</OPERATION-REF>\n"
         "  <QUEUE-LENGTH>0</QUEUE-LENGTH>\n"
         "</SERVER-COM-SPEC>\n"},
    };
    // The com spec of the port's one info, from the port's output (indented from 0).
    const auto comSpecLines = [](const std::string& portText) {
        // Walks the port's text line by line and keeps what stands between the start and end tags
        // of a com spec wrapper. A port without such a wrapper gives an empty string.
        std::istringstream lines(portText);
        std::string line, result;
        bool inside = false;
        while (std::getline(lines, line)) {
            // Matches the wrappers of both directions, REQUIRED and PROVIDED. The com specs
            // themselves end in "-COM-SPEC>" without the S and are not caught.
            if (line.find("-COM-SPECS>") != std::string::npos) {
                // A start tag switches the copying on, an end tag, recognised by "</", switches it
                // off. The wrapper line itself is skipped either way.
                inside = line.find("</") == std::string::npos;
                continue;
            }
            // Four spaces go: two for the child of the port and two for the child of the wrapper.
            // The com spec's own tag then starts at column 0, as in the table.
            if (inside) result += line.substr(4) + "\n";
        }
        return result;
    };
    for (const Case& c : cases) {
        for (bool everything : {false, true}) {
            // Skips the second round for the client com spec, whose function is empty; calling it
            // would throw std::bad_function_call.
            if (everything && !c.everything) continue;
            SCOPED_TRACE(std::string(c.comSpec) + (everything ? " with everything" : " with nothing"));
            PortModel m;
            const Krel::ClassObject port = m.port(c.port, c.role);
            const Krel::ClassObject info = m.info(port, c.info);
            const Krel::ClassObject interface = m.interface("ClientServerInterface");
            // Only the client and server infos refer to operations, and both have one of these
            // words in their name. All others refer to data elements.
            const bool operation = std::string(c.info).find("Client") != std::string::npos ||
                                   std::string(c.info).find("Server") != std::string::npos;
            // D is a ParameterData for every data class, while the expected DEST is
            // VARIABLE-DATA-PROTOTYPE for the sender-receiver and NV com specs. The DEST thus
            // follows the class of the com spec and not that of the element. The com spec gets its
            // reference from the info, so the element is set there.
            if (operation)
                info.set("Operations", m.make("arplatform.interface.Operation", interface, "Operations", "Op"));
            else
                info.set("DataElements", m.make("arplatform.interface.ParameterData", m.interface("ParameterInterface", "I"),
                                                "DataElements", "D"));
            const Krel::ClassObject spec = m.comSpec(info, c.comSpec);
            // Properties are set on the com spec after it has been added to the info, and before
            // anything is written.
            if (everything) c.everything(m, spec);
            // The text is taken from the written port and not from the com spec alone: the
            // reference to D or Op is worked out while the port is handled, as the next test shows
            // from the other side.
            EXPECT_EQ(comSpecLines(write(m, port)), everything ? c.everything_ : c.nothing);
        }
    }
}

// The counterpart of the test above: the same kinds of object, but dispatched directly, without
// the port that would look up their references first.
TEST(ComSpecs, NeverGatheredComSpecOrAnnotationWritesNoReference) {
    PortModel m;
    const Krel::ClassObject port = m.port("DataReceiverPort", "ReceiverPorts");
    const Krel::ClassObject info = m.info(port, "DataReceiverPortInfo");
    // The info does name a data element, so a reference could be found in the model. The empty
    // elements below show that the writers do not go looking for it themselves.
    info.set("DataElements",
             m.make("arplatform.interface.FlowData", m.interface("SenderReceiverInterface"), "DataElements", "D"));
    const Krel::ClassObject client = m.comSpec(info, "ClientPortComSpec");
    // This one has no owner at all, while the client com spec and the annotation belong to the
    // info; the outcome is the same.
    const Krel::ClassObject parameter = m.make("arplatform.port.ParameterReceiverPortComSpec");
    const Krel::ClassObject annotation = m.annotation(info, "DataReceiverPortAnnotation");
    // A missing reference still leaves the element itself, self-closing, and does not stop the
    // writing.
    EXPECT_EQ(write(m, client), "<CLIENT-COM-SPEC/>\n");
    EXPECT_EQ(write(m, parameter), "<PARAMETER-REQUIRE-COM-SPEC/>\n");
    EXPECT_EQ(write(m, annotation), "<RECEIVER-ANNOTATION/>\n");
}

// --- Data filters ------------------------------------------------------------------------------------------

TEST(DataFilters, KindsWithTheirOwnParametersOnly) {
    // The expected text holds only what belongs to the kind, although every filter in the loop
    // carries all six parameters.
    struct Case {
        const char* kind;  // nullptr: unset
        std::string expected;  // the FILTER's children; "-" for no FILTER
    };
    // Shared by the two kinds that compare with X. The kind that compares with the old value has
    // the MASK but no X.
    const std::string all = "  <MASK>1</MASK>\n  <X>2</X>\n";
    // The kinds marked "-" give no FILTER element at all, even though their parameters are set,
    // and neither does a filter without a kind. A PERIOD of 0 is written like any other value.
    const Case cases[] = {
        {"always", "  <DATA-FILTER-TYPE>ALWAYS</DATA-FILTER-TYPE>\n"},
        {"maskedNewEqualsX", "  <DATA-FILTER-TYPE>MASKED-NEW-EQUALS-X</DATA-FILTER-TYPE>\n" + all},
        {"maskedNewDiffersMaskedOld", "  <DATA-FILTER-TYPE>MASKED-NEW-DIFFERS-MASKED-OLD</DATA-FILTER-TYPE>\n"
                                      "  <MASK>1</MASK>\n"},
        {"maskedNewDiffersX", "  <DATA-FILTER-TYPE>MASKED-NEW-DIFFERS-X</DATA-FILTER-TYPE>\n" + all},
        {"never", "  <DATA-FILTER-TYPE>NEVER</DATA-FILTER-TYPE>\n"},
        {"newIsWithin", "  <DATA-FILTER-TYPE>NEW-IS-WITHIN</DATA-FILTER-TYPE>\n  <MAX>-3</MAX>\n  <MIN>-4</MIN>\n"},
        {"newIsOutside", "  <DATA-FILTER-TYPE>NEW-IS-OUTSIDE</DATA-FILTER-TYPE>\n  <MAX>-3</MAX>\n  <MIN>-4</MIN>\n"},
        {"newIsLessOrEqual", "  <DATA-FILTER-TYPE>NEW-IS-LESS-OR-EQUAL</DATA-FILTER-TYPE>\n"},
        {"oneEveryN", "  <DATA-FILTER-TYPE>ONE-EVERY-N</DATA-FILTER-TYPE>\n  <OFFSET>5</OFFSET>\n  <PERIOD>0</PERIOD>\n"},
        {"maskedNewEqualsMaskedOld", "-"}, {"newIsDifferent", "-"}, {"newIsEqual", "-"}, {"newIsGreater", "-"},
        {"newIsLess", "-"}, {"newIsGreaterOrEqual", "-"}, {nullptr, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "unset");
        PortModel m;
        // The filter has no owner; it is handed to the writer directly.
        const Krel::ClassObject filter = m.make("arplatform.port.DataFilter");
        if (c.kind) filter.setFromText("DataFilterKind", c.kind);
        // Sets all six parameters whatever the kind. For "never" the expected text is still the
        // type alone, so any parameter that slips through fails the case.
        for (const auto& [property, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"mask", "1"}, {"x", "2"}, {"max", "-3"}, {"min", "-4"}, {"offset", "5"}, {"Period", "0"}})
            filter.setFromText(property, value);
        // No FILTER means an entirely empty text, not an empty element.
        EXPECT_EQ(write(m, filter), c.expected == "-" ? "" : "<FILTER>\n" + c.expected + "</FILTER>\n");
    }
    // Only the parameters that are set: MIN without MAX.
    PortModel m;
    const Krel::ClassObject filter = m.make("arplatform.port.DataFilter");
    filter.setFromText("DataFilterKind", "newIsWithin");
    // The 7 must appear without a MAX beside it: a limit that is not set is left out and gets no
    // default.
    filter.setFromText("min", "7");
    EXPECT_EQ(write(m, filter), "<FILTER>\n  <DATA-FILTER-TYPE>NEW-IS-WITHIN</DATA-FILTER-TYPE>\n  <MIN>7</MIN>\n</FILTER>\n");
}

// --- Annotations ------------------------------------------------------------------------------------------

TEST(Annotations, OptionalChildrenInOrderWithUpperCasedKinds) {
    // The properties are held as text, so that a null pointer for unset can be told apart from a
    // value such as "false" or "none".
    struct Case {
        const char* cls;
        const char* computed;  // nullptr: unset
        const char* limit;
        const char* processing;
        bool signalAge;  // positive infinity
        std::string expected;
    };
    const std::string ref = "  <DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/I/D</DATA-ELEMENT-REF>\n";
    // An explicit false or none is written, as COMPUTED false and as NONE; only unset properties
    // are left out. The reference to the data element stands between COMPUTED and LIMIT-KIND
    // whether or not they are there.
    const Case cases[] = {
        {"DataReceiverPortAnnotation", nullptr, nullptr, nullptr, false,
         "<RECEIVER-ANNOTATION>\n" + ref + "</RECEIVER-ANNOTATION>\n"},
        {"DataReceiverPortAnnotation", "false", "max", "filtered", true,
         "<RECEIVER-ANNOTATION>\n  <COMPUTED>false</COMPUTED>\n" + ref +
             "  <LIMIT-KIND>MAX</LIMIT-KIND>\n  <PROCESSING-KIND>FILTERED</PROCESSING-KIND>\n"
             "  <SIGNAL-AGE>inf</SIGNAL-AGE>\n</RECEIVER-ANNOTATION>\n"},
        {"DataSenderPortAnnotation", "true", "min", "raw", false,
         "<SENDER-ANNOTATION>\n  <COMPUTED>true</COMPUTED>\n" + ref +
             "  <LIMIT-KIND>MIN</LIMIT-KIND>\n  <PROCESSING-KIND>RAW</PROCESSING-KIND>\n</SENDER-ANNOTATION>\n"},
        {"DataSenderPortAnnotation", nullptr, "none", "none", false,
         "<SENDER-ANNOTATION>\n" + ref +
             "  <LIMIT-KIND>NONE</LIMIT-KIND>\n  <PROCESSING-KIND>NONE</PROCESSING-KIND>\n</SENDER-ANNOTATION>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        PortModel m;
        // A port of this kind can show both annotation classes, so one setup serves all rows.
        const Krel::ClassObject port = m.port("DataSenderReceiverPort", "SenderReceiverPorts");
        // The info is a receiver's also in the sender rows. The element name, RECEIVER-ANNOTATION
        // or SENDER-ANNOTATION, follows the class of the annotation.
        const Krel::ClassObject info = m.info(port, "DataReceiverPortInfo");
        info.set("DataElements",
                 m.make("arplatform.interface.FlowData", m.interface("SenderReceiverInterface"), "DataElements", "D"));
        const Krel::ClassObject annotation = m.annotation(info, c.cls);
        if (c.computed) annotation.setFromText("computed", c.computed);
        if (c.limit) annotation.setFromText("limitKind", c.limit);
        if (c.processing) annotation.setFromText("processingKind", c.processing);
        // Set through the typed class and not as text, which gives a true infinity; it is expected
        // to come out as "inf". Only a receiver row asks for it, and the class used here is the
        // receiver's.
        if (c.signalAge)
            mm::arplatform::port::DataReceiverPortAnnotation(annotation)
                .setSignalAge(Krel::Double(std::numeric_limits<double>::infinity()));
        std::string text = write(m, port);
        // The wrapper's line is 32 characters long with its two spaces and the line break, so the
        // cut starts at the first line inside it.
        const std::size_t begin = text.find("  <SENDER-RECEIVER-ANNOTATIONS>\n") + 32;
        const std::size_t end = text.find("  </SENDER-RECEIVER-ANNOTATIONS>");
        std::string lines;
        std::istringstream in(text.substr(begin, end - begin));
        // Removes the indentation of the port's child and of the wrapper's child, two spaces each,
        // so that the annotation starts at column 0 as in the table.
        for (std::string line; std::getline(in, line);) lines += line.substr(4) + "\n";
        EXPECT_EQ(lines, c.expected) << text;
    }
}

// --- The whole export --------------------------------------------------------------------------------------

TEST(Ports, CompositionWithEveryPortKindValidatesAgainstTheSchema) {
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    PortModel m;
    // The interfaces and their elements are made once and shared by the ports below, unlike in the
    // tests above, where each port has a model to itself.
    const Krel::ClassObject sr = m.interface("SenderReceiverInterface", "SR");
    const Krel::ClassObject d = m.make("arplatform.interface.FlowData", sr, "DataElements", "D");
    const Krel::ClassObject cs = m.interface("ClientServerInterface", "CS");
    const Krel::ClassObject op = m.make("arplatform.interface.Operation", cs, "Operations", "Op");
    const Krel::ClassObject pi = m.interface("ParameterInterface", "PI");
    const Krel::ClassObject p = m.make("arplatform.interface.ParameterData", pi, "DataElements", "Prm");
    // Holds handles to the shared interface and element, so several rows can refer to the same
    // object.
    struct Kind {
        const char* port;
        const char* role;
        const char* info;
        const char* comSpec;
        const char* annotation;
        Krel::ClassObject interface;
        Krel::ClassObject data;
    };
    // The kinds of the schema this export validates against (the PR ports and the calibration
    // annotations are of a later release).
    const Kind kinds[] = {
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverNonqueuedPortComSpec",
         "DataReceiverPortAnnotation", sr, d},
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverQueuedPortComSpec", nullptr, sr, d},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderNonqueuedPortComSpec",
         "DataSenderPortAnnotation", sr, d},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec", nullptr, sr, d},
        {"ClientPort", "ClientPorts", "ClientPortInfo", "ClientPortComSpec", nullptr, cs, op},
        {"ServerPort", "ServerPorts", "ServerPortInfo", "ServerPortComSpec", nullptr, cs, op},
        {"ParameterReceiverPort", "ParameterReceiverPorts", "ParameterReceiverPortInfo",
         "ParameterReceiverPortComSpec", nullptr, pi, p},
        {"ParameterSenderPort", "ParameterSenderPorts", "ParameterSenderPortInfo", "ParameterSenderPortComSpec",
         nullptr, pi, p},
    };
    // Numbers the ports Port0 to Port7 for the eight rows. Without it the ports of one component
    // would share a name, and the check for u-Port0 below would not find its port.
    int n = 0;
    for (const Kind& kind : kinds) {
        const Krel::ClassObject port = m.port(kind.port, kind.role, ("Port" + std::to_string(n++)).c_str());
        port.set("Type", kind.interface);
        const Krel::ClassObject info = m.info(port, kind.info);
        // The row holds only the element; the name of its metaclass tells which property of the
        // info takes it, Operations for Op and DataElements for D and Prm.
        info.set(kind.data.getMetaClass().getName().find("Operation") != std::string::npos ? "Operations"
                                                                                             : "DataElements",
                 kind.data);
        const Krel::ClassObject spec = m.comSpec(info, kind.comSpec);
        // The filter goes on the one com spec class here that writes it, with a kind that uses two
        // parameters, so OFFSET and PERIOD are checked against the schema as well.
        if (std::string(kind.comSpec) == "DataReceiverNonqueuedPortComSpec") {
            const Krel::ClassObject filter = m.make("arplatform.port.DataFilter", spec, "filter");
            filter.setFromText("DataFilterKind", "oneEveryN");
            filter.setFromText("offset", "1");
            filter.setFromText("Period", "2");
        }
        // Sets the three optional properties, so that their order among the children and the
        // upper-cased kinds have to pass the schema too.
        if (kind.annotation) {
            const Krel::ClassObject annotation = m.annotation(info, kind.annotation);
            annotation.setFromText("computed", "true");
            annotation.setFromText("limitKind", "max");
            annotation.setFromText("processingKind", "raw");
        }
    }
    Krel::testing::LogCapture log;
    TempDir dir;
    const std::string file = dir.path("out.arxml");
    writeFile(file, exportFixed(m));
    // Makes sure that the ports got into the file at all, since an export without them might
    // validate just as well.
    EXPECT_NE(readFile(file).find("<R-PORT-PROTOTYPE UUID=\"u-Port0\">"), std::string::npos);
    // On failure the whole file is printed, as the temporary directory belongs to this test alone.
    EXPECT_TRUE(xmllint({file}, kSchema403, dir).at(file)) << readFile(file);
}

} // namespace
} // namespace writer4test
