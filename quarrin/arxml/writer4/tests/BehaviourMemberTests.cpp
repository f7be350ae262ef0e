// The AUTOSAR 4.0 writers of the members of internal behaviours, on behaviours built in the test:
// events, runnables with their access lists, access points, parameter accesses, per-instance
// memories, port API options and service dependencies.
#include <gtest/gtest.h>

#include <limits>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Writer4TestSupport.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

namespace writer4test {
namespace {

// /P/C with a required and a provided port and the behaviour Ib.
struct MemberModel : ArModel {
    // Members are built in the order they are declared, and each takes the one before it as its
    // parent: the package needs the root of ArModel, the component the package, and the ports and
    // the behaviour the component. Moving a line above its parent would pass an object that is not
    // built yet.
    Krel::ClassObject pkg = package(root, "P");
    Krel::ClassObject swc = element(pkg, "arplatform.component.AtomicComponent", "C");
    Krel::ClassObject required = make("arplatform.port.ClientPort", swc, "ClientPorts", "Rp");
    Krel::ClassObject provided = make("arplatform.port.ServerPort", swc, "ServerPorts", "Pp");
    Krel::ClassObject ib = make("arplatform.behavior.ApplicationComponentBehavior", swc, "Behavior", "Ib");

    // Puts a new object under Ib in the given role. Leaving out the name makes it unnamed, which
    // decides the written form of some classes: a ModeSwitch without a name becomes a
    // MODE-ACCESS-POINT.
    Krel::ClassObject member(const char* cls, const char* role, const char* name = nullptr) const {
        return make((std::string("arplatform.") + cls).c_str(), ib, role, name);
    }
    // Makes an instance reference with no parent, role or name. It only takes part in the output
    // once the caller sets it on an event, access or point.
    Krel::ClassObject iref(const char* cls) const {
        return make((std::string("arplatform.instance.") + cls).c_str());
    }
};

// Writes one object by itself and returns its text starting at column zero. The UUIDs are fixed at
// each call, so objects made between two writes get predictable ones too: a runnable named Run is
// expected with u-Run. The role is empty unless a test wants to show that it does not change the
// element.
std::string write(const MemberModel& m, const Krel::ClassObject& object, const char16_t* role = u"") {
    fixUuids(m);
    Krel::testing::LogCapture log;
    return dedent(writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                      // The object is written without the package, component and behaviour around
                      // it, so their path is put on the stack by hand. The scope has to live until
                      // the visit below is done.
                      PathScope owner(w.getImpl().fPathStack, u"P/C/Ib");
                      w.writeAutosarVisit(object, parent, Krel::String(role));
                  }),
                  2);
}

// --- Events ----------------------------------------------------------------------------------------

TEST(BehaviourEvents, EachKindWithTheCommonPartAndItsOwnChildren) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    struct Case {
        const char* cls;
        const char* iref;  // the class of its instanceRef, or null
        std::string expected;
    };
    // The expected text is the element's tag, a colon and its child tags in order. The last four
    // kinds get no instance reference and are still written, ModeSwitchEvent with an ACTIVATION
    // that nobody set.
    const Case cases[] = {
        {"DataReceiveErrorEvent", "FlowDataPortInstanceRef", "DATA-RECEIVE-ERROR-EVENT: SHORT-NAME START-ON-EVENT-REF DATA-IREF"},
        {"DataReceivedEvent", "FlowDataPortInstanceRef", "DATA-RECEIVED-EVENT: SHORT-NAME START-ON-EVENT-REF DATA-IREF"},
        {"OperationInvokedEvent", "OperationPortInstanceRef", "OPERATION-INVOKED-EVENT: SHORT-NAME START-ON-EVENT-REF OPERATION-IREF"},
        {"ExternalTriggerOccurredEvent", "TriggerInstanceRef",
         "EXTERNAL-TRIGGER-OCCURRED-EVENT: SHORT-NAME START-ON-EVENT-REF TRIGGER-IREF"},
        {"DataSendCompletedEvent", nullptr, "DATA-SEND-COMPLETED-EVENT: SHORT-NAME START-ON-EVENT-REF"},
        {"ModeSwitchEvent", nullptr, "SWC-MODE-SWITCH-EVENT: SHORT-NAME START-ON-EVENT-REF ACTIVATION"},
        {"TimingEvent", nullptr, "TIMING-EVENT: SHORT-NAME START-ON-EVENT-REF PERIOD"},
        {"InitEvent", nullptr, "INIT-EVENT: SHORT-NAME START-ON-EVENT-REF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // All these events are named E and pile up in the same behaviour. That does no harm,
        // because only the event passed to write ends up in the text.
        const Krel::ClassObject event = m.member((std::string("behavior.") + c.cls).c_str(), "Events", "E");
        event.set("StartOnEvent", run);
        // Only kinds that name a reference class get one. For DataReceivedEvent, for one, it may
        // not be left out: the export would end, as a later test shows.
        if (c.iref) event.set("instanceRef", m.iref(c.iref));
        // The role X is no real role. The tag still comes out right, so it follows from the class
        // of the event.
        const std::string text = write(m, event, u"X");
        // The tag is cut out between the opening bracket and the first space. For an INIT-EVENT
        // element the space is at index 11, so 10 characters are taken from index 1. This relies
        // on an attribute following the tag, as the UUID does.
        EXPECT_EQ(text.substr(1, text.find(' ') - 1) + ": " + childTags(text), c.expected) << text;
        EXPECT_NE(text.find("<START-ON-EVENT-REF DEST=\"RUNNABLE-ENTITY\">/P/C/Ib/Run</START-ON-EVENT-REF>"),
                  std::string::npos);
    }
    // This kind of event gives no element and no error, just empty text.
    const Krel::ClassObject written = m.member("behavior.DataWriteCompletedEvent", "Events", "W");
    EXPECT_EQ(write(m, written), "");
}

TEST(BehaviourEvents, DisabledModesActivationModesAndPeriod) {
    MemberModel m;
    const Krel::ClassObject event = m.member("behavior.ModeSwitchEvent", "Events", "E");
    // Setting this role twice adds a second reference and does not replace the first; two
    // DISABLED-MODE-IREF elements are expected below.
    for (int i = 0; i < 2; ++i) event.set("DisabledMode", m.iref("ModeDeclarationInstanceRef"));
    // The same class of reference lands in MODE-IREFS here, because the role decides the list. In
    // the previous test a mode switch event without this reference had no MODE-IREFS at all.
    event.set("instanceRef", m.iref("ModeDeclarationInstanceRef"));
    const std::string text = write(m, event);
    EXPECT_EQ(childTags(text), "SHORT-NAME DISABLED-MODE-IREFS ACTIVATION MODE-IREFS");
    // The references have no port or mode set, so each is written as an empty element. No
    // StartOnEvent was set either, which is why START-ON-EVENT-REF is missing from the child tags
    // above.
    EXPECT_EQ(element(text, "<DISABLED-MODE-IREFS>"),
              "  <DISABLED-MODE-IREFS>\n    <DISABLED-MODE-IREF/>\n    <DISABLED-MODE-IREF/>\n  </DISABLED-MODE-IREFS>\n");
    EXPECT_EQ(element(text, "<MODE-IREFS>"), "  <MODE-IREFS>\n    <MODE-IREF/>\n  </MODE-IREFS>\n");
    const struct {
        const char* value;
        const char* text;
    } activations[] = {{"OnEntry", "ON-ENTRY"}, {"OnExit", "ON-EXIT"}, {"OnTransition", "ON-TRANSITION"}};
    for (const auto& a : activations) {
        // A single value is replaced, in contrast to DisabledMode above, so one event serves for
        // all three activations.
        event.setFromText("activation", a.value);
        EXPECT_NE(write(m, event).find(std::string("<ACTIVATION>") + a.text + "</ACTIVATION>"), std::string::npos);
    }
    const Krel::ClassObject timing = m.member("behavior.TimingEvent", "Events", "T");
    // The values show the number format: 0 gets no decimals, 0.1 no rounding digits, and infinity
    // becomes inf. make_pair turns the literals of different length into plain character pointers,
    // which gives the three pairs the one type that the braced list needs.
    for (const auto& p : {std::make_pair(0.0, "0"), std::make_pair(0.1, "0.1"),
                          std::make_pair(std::numeric_limits<double>::infinity(), "inf")}) {
        // The typed class wraps the same object and does not copy it, so the period set through it
        // shows up when timing is written.
        mm::arplatform::behavior::TimingEvent(timing).setPeriod(p.first);
        EXPECT_NE(write(m, timing).find(std::string("<PERIOD>") + p.second + "</PERIOD>"), std::string::npos) << p.second;
    }
}

TEST(BehaviourEvents, AnInstanceReferenceEventWithoutItsReferenceEndsTheExport) {
    MemberModel m;
    const Krel::ClassObject event = m.member("behavior.DataReceivedEvent", "Events", "E");
    // The missing reference is not skipped or written as an empty element; the visit of the null
    // object raises an assertion, whose message is compared here.
    EXPECT_EQ(assertionMessage([&] { write(m, event); }), "Visitation on null object");
}

// --- Runnables -------------------------------------------------------------------------------------------

TEST(BehaviourRunnables, FixedChildrenAndTheListsInTheirOrder) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    // A bare runnable still gets its start interval and concurrency flag, with 0 and false. Lists
    // without entries leave no wrapper element, and an unset symbol no SYMBOL.
    EXPECT_EQ(write(m, run, u"X"),
              "<RUNNABLE-ENTITY UUID=\"u-Run\">\n"
              "  <SHORT-NAME>Run</SHORT-NAME>\n"
              "  <MINIMUM-START-INTERVAL>0</MINIMUM-START-INTERVAL>\n"
              "  <CAN-BE-INVOKED-CONCURRENTLY>false</CAN-BE-INVOKED-CONCURRENTLY>\n"
              "</RUNNABLE-ENTITY>\n");
    // All data accesses share the role dataAccess, and only Kind sorts them into the five lists
    // for reading, receiving by argument or value, sending and writing. With ImplicitRead, for
    // example, an access goes to DATA-READ-ACCESSS.
    const auto access = [&](const char* name, const char* kind) {
        const Krel::ClassObject a = m.make("arplatform.behavior.FlowDataAccess", run, "dataAccess", name);
        a.setFromText("Kind", kind);
        a.set("instanceRef", m.iref("FlowDataPortInstanceRef"));
    };
    // Made in another order than written.
    m.make("arplatform.behavior.OperationNonBlockingAccess", run, "OperationNonBlockingCall", "Async")
        .set("instanceRef", m.iref("OperationPortInstanceRef"));
    m.make("arplatform.behavior.OperationBlockingAccess", run, "operationBlockingCall", "Sync")
        .set("instanceRef", m.iref("OperationPortInstanceRef"));
    // The two parameter references are kept in variables because their parameters are only made
    // and set further down, after the references are already attached to the accesses.
    const Krel::ClassObject componentParameter = m.iref("ParameterDataCompInstanceRef");
    m.make("arplatform.behavior.ComponentParameterAccess", run, "compParamRead", "Comp")
        .set("instanceRef", componentParameter);
    const Krel::ClassObject portParameter = m.iref("ParameterDataPortInstanceRef");
    m.make("arplatform.behavior.PortParameterAccess", run, "portParamRead", "Port").set("instanceRef", portParameter);
    access("Write", "ImplicitWrite");
    access("Send", "ExplicitWrite");
    access("ByValue", "ExplicitReadByValue");
    access("ByArg", "ExplicitReadByArg");
    access("Read", "ImplicitRead");
    m.make("arplatform.behavior.IrvAccess", run, "irvWrite", "IrvW").set("instanceRef", m.iref("FlowDataCompInstanceRef"));
    m.make("arplatform.behavior.IrvAccess", run, "irvRead", "IrvR").set("instanceRef", m.iref("FlowDataCompInstanceRef"));
    m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint", "Switch");
    // This mode access has neither a name nor a reference, and that is enough for
    // MODE-ACCESS-POINTS to appear.
    m.make("arplatform.behavior.ModeAccess", run, "ModeAccessPoint");
    run.setFromText("symbol", "Run_Symbol");
    run.setFromText("canBeInvokedConcurrently", "true");
    // The exclusive area belongs to the behaviour and the address method to the package. The
    // runnable only refers to them, so both appear as REF elements.
    run.set("runInsideExclusiveArea", m.member("behavior.ExclusiveArea", "exclusiveArea", "Area"));
    run.set("SwAddrMethod", m.element(m.pkg, "arplatform.common.SwAddrMethod", "Code"));
    // The parameter accesses need their parameter for its type.
    const Krel::ClassObject parameters = m.element(m.pkg, "arplatform.interface.ParameterInterface", "Pi");
    const Krel::ClassObject parameter = m.make("arplatform.interface.ParameterData", parameters, "DataElements", "K");
    portParameter.set("DataElements", parameter);
    // A component parameter lives in the behaviour itself, while the port parameter above belongs
    // to a parameter interface in the package.
    componentParameter.set("DataElements", m.member("interface.ParameterData", "Parameters", "L"));
    const std::string text = write(m, run);
    // The three S in names such as DATA-READ-ACCESSS are intended: the list tag is the tag of its
    // entries plus an S. From CAN-BE-INVOKED-CONCURRENTLY on, the children are in alphabetical
    // order, so SYMBOL stands between two lists.
    EXPECT_EQ(childTags(text),
              "SHORT-NAME MINIMUM-START-INTERVAL RUNS-INSIDE-EXCLUSIVE-AREA-REFS SW-ADDR-METHOD-REF "
              "CAN-BE-INVOKED-CONCURRENTLY DATA-READ-ACCESSS DATA-RECEIVE-POINT-BY-ARGUMENTS "
              "DATA-RECEIVE-POINT-BY-VALUES DATA-SEND-POINTS DATA-WRITE-ACCESSS MODE-ACCESS-POINTS MODE-SWITCH-POINTS "
              "PARAMETER-ACCESSS READ-LOCAL-VARIABLES SERVER-CALL-POINTS SYMBOL WRITTEN-LOCAL-VARIABLES")
        << text;
    const std::string parameterList = element(text, "<PARAMETER-ACCESSS>");
    // Comp was made before Port, so the order within this list comes from the kind of access and
    // not from the order of creation.
    EXPECT_LT(parameterList.find("<SHORT-NAME>Port<"), parameterList.find("<SHORT-NAME>Comp<"));
    const std::string calls = element(text, "<SERVER-CALL-POINTS>");
    // Async was made first and is still written last. The opening bracket in the search text
    // matters: without it, SYNCHRONOUS would also be found inside ASYNCHRONOUS.
    EXPECT_LT(calls.find("<SYNCHRONOUS-SERVER-CALL-POINT"), calls.find("<ASYNCHRONOUS-SERVER-CALL-POINT"));
    EXPECT_NE(text.find("<CAN-BE-INVOKED-CONCURRENTLY>true<"), std::string::npos);
}

// --- Access points --------------------------------------------------------------------------------------

// A mode access is written in the required form and a mode switch point with a name names its mode
// group, whatever the side of the port; a mode switch point without a name is the mode access point
// in the provided form it was read from. The form gives the tag of the port reference (the one the
// schema has there), the port's kind its DEST.
TEST(BehaviourAccessPoints, ModeAccessAndModeSwitchPointsByClassAndPortSide) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    const Krel::ClassObject both = m.make("arplatform.port.DataSenderReceiverPort", m.swc, "SenderReceiverPorts", "PRp");
    const std::string required = "CONTEXT-R-PORT-REF", provided = "CONTEXT-P-PORT-REF";
    // The port reference under the tag with the port's DEST and path.
    const auto port = [](const std::string& tag, const char* dest, const char* path) {
        return "<" + tag + " DEST=\"" + dest + "\">" + path + "</" + tag + ">\n";
    };
    // A MODE-ACCESS-POINT with the form holding the port reference.
    const auto accessPoint = [](const std::string& form, const std::string& reference) {
        // The reference brings its own line break, so the closing tag of the form starts with its
        // indentation right after it.
        return "<MODE-ACCESS-POINT>\n  <MODE-GROUP-IREF>\n    <" + form + ">\n      " + reference + "    </" + form +
               ">\n  </MODE-GROUP-IREF>\n</MODE-ACCESS-POINT>\n";
    };
    const std::string rForm = "R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", pForm = "P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF";
    const auto switchPoint = [](const std::string& reference) {
        // Without a reference a named switch point leaves out MODE-GROUP-IREF completely, while a
        // mode access keeps it as an empty element, as the first case below expects.
        return "<MODE-SWITCH-POINT UUID=\"u-Sw\">\n  <SHORT-NAME>Sw</SHORT-NAME>\n" +
               (reference.empty() ? "" : "  <MODE-GROUP-IREF>\n    " + reference + "  </MODE-GROUP-IREF>\n") +
               "</MODE-SWITCH-POINT>\n";
    };
    struct Case {
        const char* what;
        const char* cls;
        bool named;
        Krel::ClassObject port;  // invalid: no instance reference
        std::string expected;
    };
    // Form and DEST vary independently. A mode access on the provided port Pp keeps the R form and
    // CONTEXT-R-PORT-REF but has the DEST P-PORT-PROTOTYPE; a named switch point on the required
    // port Rp has CONTEXT-P-PORT-REF with R-PORT-PROTOTYPE.
    const Case cases[] = {
        {"mode access without reference", "ModeAccess", false, Krel::ClassObject(),
         "<MODE-ACCESS-POINT>\n  <MODE-GROUP-IREF/>\n</MODE-ACCESS-POINT>\n"},
        {"mode access, required port", "ModeAccess", false, m.required,
         accessPoint(rForm, port(required, "R-PORT-PROTOTYPE", "/P/C/Rp"))},
        {"mode access, provided port", "ModeAccess", false, m.provided,
         accessPoint(rForm, port(required, "P-PORT-PROTOTYPE", "/P/C/Pp"))},
        {"mode access, provided-required port", "ModeAccess", false, both,
         accessPoint(rForm, port(required, "PR-PORT-PROTOTYPE", "/P/C/PRp"))},
        {"switch point without reference", "ModeSwitch", true, Krel::ClassObject(), switchPoint("")},
        {"switch point, provided port", "ModeSwitch", true, m.provided,
         switchPoint(port(provided, "P-PORT-PROTOTYPE", "/P/C/Pp"))},
        {"switch point, required port", "ModeSwitch", true, m.required,
         switchPoint(port(provided, "R-PORT-PROTOTYPE", "/P/C/Rp"))},
        {"switch point without name, provided port", "ModeSwitch", false, m.provided,
         accessPoint(pForm, port(provided, "P-PORT-PROTOTYPE", "/P/C/Pp"))},
        {"switch point without name, required port", "ModeSwitch", false, m.required,
         accessPoint(pForm, port(provided, "R-PORT-PROTOTYPE", "/P/C/Rp"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cls = std::string("arplatform.behavior.") + c.cls;
        const bool isAccess = std::string(c.cls) == "ModeAccess";
        const Krel::ClassObject point =
            m.make(cls.c_str(), run, isAccess ? "ModeAccessPoint" : "ModeSwitchPoint", c.named ? "Sw" : nullptr);
        // A default-constructed port is invalid and marks the cases where the point gets no
        // instance reference at all, which differs from a reference without a port.
        if (c.port.isValid()) {
            const Krel::ClassObject reference = m.iref("ModeDeclarationInstanceRef");
            // Only the port is set, not a mode group, so the port reference is the only child
            // expected inside the form.
            reference.set("Port", c.port);
            point.set("InstanceRef", reference);
        }
        EXPECT_EQ(write(m, point), c.expected);
        // Every role gives the same element.
        EXPECT_EQ(write(m, point, u"MODE-SWITCH-POINTS"), c.expected);
    }
}

// The mode access points and the mode switch points without a name share MODE-ACCESS-POINTS in the
// order they were made (the order of the file they were read from).
TEST(BehaviourAccessPoints, ModeAccessPointsKeepTheOrderTheyWereMadeIn) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint");
    m.make("arplatform.behavior.ModeAccess", run, "ModeAccessPoint");
    m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint", "Named");
    m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint");
    m.make("arplatform.behavior.ModeAccess", run, "ModeAccessPoint");
    // At this point the runnable contains just the five points made above. Each needs a reference
    // for its form to be written, since a mode access without one has an empty MODE-GROUP-IREF.
    for (const Krel::ClassObject& point : run.getContent()) point.set("InstanceRef", m.iref("ModeDeclarationInstanceRef"));
    const std::string text = write(m, run);
    std::string forms;
    // Collects the letter in front of each match, P or R. The references have no port, so each
    // form is an empty element with a single tag and counts once. With a port inside, the closing
    // tag would match as well and double the letters.
    for (std::size_t at = text.find("-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF"); at != std::string::npos;
         at = text.find("-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF", at + 1))
        forms += text[at - 1];
    // The unnamed switch gives P and the access R, twice over. The named switch in the middle adds
    // no letter, because its reference is written without such a form.
    EXPECT_EQ(forms, "PRPR") << text;
    EXPECT_EQ(childTags(text), "SHORT-NAME MINIMUM-START-INTERVAL CAN-BE-INVOKED-CONCURRENTLY MODE-ACCESS-POINTS "
                               "MODE-SWITCH-POINTS")
        << text;
}

// A mode access point through a provided port's mode group is read as a mode switch point without a
// name; it is written back as that access point, since a MODE-SWITCH-POINT needs a SHORT-NAME.
// A port that no file defined stands in with the DEST it was read with, and its side follows that.
TEST(BehaviourAccessPoints, UnnamedModeSwitchIsWrittenAsItsAccessPointAndAStandInPortKeepsItsSide) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    const Krel::ClassObject point = m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint");
    const Krel::ClassObject reference = m.iref("ModeDeclarationInstanceRef");
    reference.set("Port", m.provided);
    point.set("InstanceRef", reference);
    EXPECT_EQ(write(m, point),
              "<MODE-ACCESS-POINT>\n"
              "  <MODE-GROUP-IREF>\n"
              "    <P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>\n"
              "      <CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</CONTEXT-P-PORT-REF>\n"
              "    </P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF>\n"
              "  </MODE-GROUP-IREF>\n"
              "</MODE-ACCESS-POINT>\n");
    // The unnamed switch is the only mode point of the runnable, so the list of switch points must
    // be missing altogether and not just be empty.
    const std::string runnable = write(m, run);
    EXPECT_EQ(runnable.find("<MODE-SWITCH-POINTS>"), std::string::npos) << runnable;
    EXPECT_NE(runnable.find("<MODE-ACCESS-POINTS>"), std::string::npos) << runnable;

    const Krel::ClassObject standIn = m.make("arplatform.port.ServerPort", m.swc, "ServerPorts", "Sp");
    // The port was made as a ServerPort, but the DEST stored here says it is a required one. The
    // two contradict each other on purpose, so that the output shows which of them counts.
    mmArplatform::ToolInfoHelper::setExternalInfo(standIn, Krel::String(mmArplatform::kReferenceDestKind),
                                                  u"R-PORT-PROTOTYPE");
    const Krel::ClassObject call = m.make("arplatform.behavior.OperationBlockingAccess", run, "operationBlockingCall", "Call");
    const Krel::ClassObject operation = m.iref("OperationPortInstanceRef");
    operation.set("Port", standIn);
    const Krel::ClassObject cs = m.element(m.pkg, "arplatform.interface.ClientServerInterface", "Cs");
    // The operation is needed for the second check below: without it no target reference would be
    // written whose tag could show the side.
    operation.set("Operations", m.make("arplatform.interface.Operation", cs, "Operations", "Op"));
    call.set("instanceRef", operation);
    const std::string text = write(m, call);
    // Both the tag and the DEST of the port reference follow the stored kind, and so does the tag
    // of the operation reference. Going by the class ServerPort would give the provided side.
    EXPECT_NE(text.find("<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Sp<"), std::string::npos) << text;
    EXPECT_NE(text.find("<TARGET-REQUIRED-OPERATION-REF "), std::string::npos) << text;
}

TEST(BehaviourAccessPoints, ServerCallPointsWriteTheirFirstReferenceAndTimeout) {
    MemberModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    const Krel::ClassObject call = m.make("arplatform.behavior.OperationBlockingAccess", run, "operationBlockingCall", "Call");
    // Without a reference the export ends, as for every missing instance reference.
    EXPECT_EQ(assertionMessage([&] { write(m, call); }), "Visitation on null object");
    const Krel::ClassObject first = m.iref("OperationPortInstanceRef");
    first.set("Port", m.required);
    call.set("instanceRef", first);
    // This second reference has no port. The single OPERATION-IREF with Rp in the expected text
    // shows that the first one is taken and the rest ignored.
    call.set("instanceRef", m.iref("OperationPortInstanceRef"));
    mm::arplatform::behavior::OperationBlockingAccess(call).setTimeout(0.5);
    EXPECT_EQ(write(m, call),
              "<SYNCHRONOUS-SERVER-CALL-POINT UUID=\"u-Call\">\n"
              "  <SHORT-NAME>Call</SHORT-NAME>\n"
              "  <OPERATION-IREF>\n"
              "    <CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-R-PORT-REF>\n"
              "  </OPERATION-IREF>\n"
              "  <TIMEOUT>0.5</TIMEOUT>\n"
              "</SYNCHRONOUS-SERVER-CALL-POINT>\n");
    // The same rule holds for a data access, here even without a Kind.
    const Krel::ClassObject variable = m.make("arplatform.behavior.FlowDataAccess", run, "dataAccess", "Var");
    EXPECT_EQ(assertionMessage([&] { write(m, variable); }), "Visitation on null object");
}

// --- Memories, options, dependencies ---------------------------------------------------------------

TEST(BehaviourMemories, PerInstanceMemoryOptionAndServiceDependency) {
    MemberModel m;
    const Krel::ClassObject pim = m.member("behavior.PerInstanceMemory", "PIM", "Pim");
    pim.setFromText("typeStr", "uint8");
    // Only the name and the type were set. The initial value, the type definition and the nested
    // data properties are written as empty elements all the same.
    EXPECT_EQ(write(m, pim),
              "<PER-INSTANCE-MEMORY UUID=\"u-Pim\">\n"
              "  <SHORT-NAME>Pim</SHORT-NAME>\n"
              "  <INIT-VALUE/>\n"
              "  <SW-DATA-DEF-PROPS>\n"
              "    <SW-DATA-DEF-PROPS-VARIANTS>\n"
              "      <SW-DATA-DEF-PROPS-CONDITIONAL/>\n"
              "    </SW-DATA-DEF-PROPS-VARIANTS>\n"
              "  </SW-DATA-DEF-PROPS>\n"
              "  <TYPE>uint8</TYPE>\n"
              "  <TYPE-DEFINITION/>\n"
              "</PER-INSTANCE-MEMORY>\n");
    const Krel::ClassObject option = m.member("behavior.PortAPIOption", "PortAPIOptions");
    option.set("Port", m.required);
    // The port set above leaves no trace in the element, and without a name there is no UUID
    // attribute or SHORT-NAME either.
    EXPECT_EQ(write(m, option), "<PORT-API-OPTION/>\n");

    const Krel::ClassObject need = m.member("behavior.ServiceDependency", "ServiceDependency", "Need");
    // With nothing assigned, the ramBlock entry is still written with its role alone, while
    // defaultData is missing. The name of the dependency is used a second time for the
    // NV-BLOCK-NEEDS inside it.
    EXPECT_EQ(write(m, need),
              "<SWC-SERVICE-DEPENDENCY UUID=\"u-Need\">\n"
              "  <SHORT-NAME>Need</SHORT-NAME>\n"
              "  <ASSIGNED-DATAS>\n"
              "    <ROLE-BASED-DATA-ASSIGNMENT>\n"
              "      <ROLE>ramBlock</ROLE>\n"
              "    </ROLE-BASED-DATA-ASSIGNMENT>\n"
              "  </ASSIGNED-DATAS>\n"
              "  <SERVICE-NEEDS>\n"
              "    <NV-BLOCK-NEEDS>\n"
              "      <SHORT-NAME>Need</SHORT-NAME>\n"
              "    </NV-BLOCK-NEEDS>\n"
              "  </SERVICE-NEEDS>\n"
              "</SWC-SERVICE-DEPENDENCY>\n");
    // The memory and the variable both go into the ramBlock entry, the variable first although it
    // is set second. The parameter is what brings in the defaultData entry. All three belong to
    // Ib, hence the local references with paths below /P/C/Ib.
    need.set("PIM", pim);
    need.set("UsedDataElement", m.member("interface.VariableData", "ArTypedPIM", "Ram"));
    need.set("UsedParameterElement", m.member("interface.ParameterData", "Parameters", "Rom"));
    EXPECT_EQ(element(write(m, need), "<ASSIGNED-DATAS>"),
              "  <ASSIGNED-DATAS>\n"
              "    <ROLE-BASED-DATA-ASSIGNMENT>\n"
              "      <ROLE>ramBlock</ROLE>\n"
              "      <USED-DATA-ELEMENT>\n"
              "        <LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/C/Ib/Ram</LOCAL-VARIABLE-REF>\n"
              "      </USED-DATA-ELEMENT>\n"
              "      <USED-PIM-REF DEST=\"PER-INSTANCE-MEMORY\">/P/C/Ib/Pim</USED-PIM-REF>\n"
              "    </ROLE-BASED-DATA-ASSIGNMENT>\n"
              "    <ROLE-BASED-DATA-ASSIGNMENT>\n"
              "      <ROLE>defaultData</ROLE>\n"
              "      <USED-PARAMETER-ELEMENT>\n"
              "        <LOCAL-PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/C/Ib/Rom</LOCAL-PARAMETER-REF>\n"
              "      </USED-PARAMETER-ELEMENT>\n"
              "    </ROLE-BASED-DATA-ASSIGNMENT>\n"
              "  </ASSIGNED-DATAS>\n");
}

} // namespace
} // namespace writer4test
