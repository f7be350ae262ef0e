// The release-3.1.4 writers of internal behaviours: the behaviour with its wrappers, the events,
// runnables and their access points, the behaviour's other elements and the instance references,
// on behaviours built in the test; and AUTOSAR 4.0 samples with behaviours exported as release
// 3.1.4, counted and validated against the 3.2.1 schema.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Writer3TestSupport.hpp"

namespace writer3test {
namespace {

namespace behavior = mm::arplatform::behavior;

// /P/C, an atomic component with a provided and a required port and the behaviour Ib, and /If with
// the interfaces and mode declaration group the instance references name.
struct BehaviourModel : ArModel {
    // The fields are initialised in declaration order and build on one another: swc needs pkg, the
    // two ports and ib need swc, data needs sr, and mode needs modes. Moving a field above one
    // that it uses would hand it a parent that is not made yet.
    Krel::ClassObject pkg = package(root, "P");
    Krel::ClassObject ifs = package(root, "If");
    Krel::ClassObject swc = element(pkg, "arplatform.component.AtomicComponent", "C");
    // The tests use the two ports for their side. The expected texts write this server port as
    // P-PORT-PROTOTYPE and the client port below as R-PORT-PROTOTYPE. Neither has an interface set
    // here, so data references can name them as well as operation references.
    Krel::ClassObject provided = make("arplatform.port.ServerPort", swc, "ServerPorts", "Pp");
    Krel::ClassObject required = make("arplatform.port.ClientPort", swc, "ClientPorts", "Rp");
    Krel::ClassObject ib = make("arplatform.behavior.ApplicationComponentBehavior", swc, "Behavior", "Ib");
    Krel::ClassObject sr = element(ifs, "arplatform.interface.SenderReceiverInterface", "Sr");
    Krel::ClassObject data = make("arplatform.interface.FlowData", sr, "DataElements", "D");
    Krel::ClassObject cs = element(ifs, "arplatform.interface.ClientServerInterface", "Cs");
    Krel::ClassObject operation = make("arplatform.interface.Operation", cs, "Operations", "Op");
    Krel::ClassObject modes = element(ifs, "arplatform.common.ModeDeclarationGroup", "Mdg");
    Krel::ClassObject mode = make("arplatform.common.ModeDeclaration", modes, "Mode", "On");

    // Makes a child of the behaviour under the given role. The class is passed without its
    // "arplatform." prefix, so "behavior.Runnable" becomes "arplatform.behavior.Runnable". A null
    // name is for members that are written without a SHORT-NAME, such as the port API option.
    Krel::ClassObject member(const char* cls, const char* role, const char* name = nullptr) const {
        return make((std::string("arplatform.") + cls).c_str(), ib, role, name);
    }
    // The kind decides where the parameter ends up: "Shared" puts it into SHARED-CALPRMS and "Pim"
    // into PER-INSTANCE-CALPRMS, although both have the same class and the same role in the
    // behaviour.
    Krel::ClassObject parameter(const char* name, const char* kind) const {
        const Krel::ClassObject parameter = member("interface.ParameterData", "Parameters", name);
        parameter.setFromText("Kind", kind);
        return parameter;
    }
    // The kind, "Explicit" or "Implicit", decides the COMMUNICATION-APPROACH of the variable and
    // also its place, as the implicit variables are written before the explicit ones.
    Krel::ClassObject irv(const char* name, const char* kind) const {
        const Krel::ClassObject variable = member("behavior.IrvData", "IRV", name);
        variable.setFromText("Kind", kind);
        return variable;
    }
    // An instance reference of the class with the (role, target) pairs set.
    Krel::ClassObject iref(const char* cls, std::initializer_list<std::pair<const char*, Krel::ClassObject>> set) const {
        // The reference is made without a parent or a name. It belongs to nothing until the caller
        // sets it on an event, an access or a mode switch point.
        const Krel::ClassObject reference = make((std::string("arplatform.instance.") + cls).c_str());
        for (const auto& property : set) reference.set(property.first, property.second);
        return reference;
    }
    // Points at the data element D of /If/Sr through the given port, so that a test varies the
    // port and nothing else.
    Krel::ClassObject dataIref(const Krel::ClassObject& port) const {
        return iref("FlowDataPortInstanceRef", {{"Port", port}, {"DataElements", data}});
    }
};

// The release-3.1.4 export of the model: its file text, and the lines it logged.
struct Export {
    std::string text;
    std::vector<std::string> log;
};
// The capture has to exist before the export runs, since it gathers the lines logged during its
// own lifetime. The lines are then filtered to the error level, which is the level at which the
// writer reports skipped elements.
Export export314Logged(const ArModel& m) {
    Krel::testing::LogCapture log;
    Export result;
    result.text = export314(m);
    result.log = log.texts(Krel::LogError);
    return result;
}

// The lines of the element that starts with `from`, indented from 0.
std::string own(const std::string& text, const std::string& from) {
    // The first line's own indent is the amount taken off, so an element cut from any depth
    // compares equal to a literal that starts at column 0. Callers may put blanks into `from` to
    // match an indented line.
    const std::string lines = element(text, from);
    return dedent(lines, lines.find_first_not_of(' '));
}

// Runs a whole export on each call, so the model has to be complete by then, and a change made
// afterwards needs another call. The blank after the tag matches the start tag with its UUID
// attribute. The logged lines are dropped.
std::string behaviourOf(const BehaviourModel& m) { return own(export314Logged(m).text, "<INTERNAL-BEHAVIOR "); }

// The SHORT-NAMEs or reference texts of the children `tag` of the element, blank-separated.
std::string textsOf(const std::string& element, const std::string& tag) {
    std::string result;
    // The tag is matched as a prefix, because a start tag may go on with attributes. Where a
    // wrapper shares the name, the caller adds a blank: "READ-VARIABLE-REF " matches the
    // references with a DEST but not READ-VARIABLE-REFS.
    const std::string open = "<" + tag;
    // The search runs through the whole text and not just the top level, so names of nested
    // elements are collected too, in document order.
    for (std::size_t at = element.find(open); at != std::string::npos; at = element.find(open, at + 1)) {
        // The text runs from the end of the start tag to the next '<'. For <PARAMETER-REF
        // DEST="...">/P/Ib/Pim1</PARAMETER-REF> that gives /P/Ib/Pim1.
        const std::size_t begin = element.find('>', at) + 1;
        result += (result.empty() ? "" : " ") + element.substr(begin, element.find('<', begin) - begin);
    }
    return result;
}

// --- The behaviour ---------------------------------------------------------------------------------

TEST(InternalBehaviour314, ComponentReferenceByKindAndTheFixedChildren) {
    // The index is the numeric value of AtomicComponentKind, so the order of the entries matters.
    // Kinds 3 and 5 have no expected DEST here and are passed over, which leaves five kinds to
    // export.
    const char* const dests[] = {"APPLICATION-SOFTWARE-COMPONENT-TYPE", "COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE",
                                 "ECU-ABSTRACTION-COMPONENT-TYPE", nullptr, "SENSOR-ACTUATOR-SOFTWARE-COMPONENT-TYPE",
                                 nullptr, "SERVICE-COMPONENT-TYPE"};
    for (int kind = 0; kind < 7; ++kind) {
        if (!dests[kind]) continue;
        SCOPED_TRACE(kind);
        BehaviourModel m;
        mm::arplatform::component::AtomicComponent(m.swc).setKind(mm::arplatform::component::AtomicComponentKind(kind));
        // The whole element is compared, which also shows that a behaviour without members writes
        // no empty wrappers: after the name come just the component reference and the
        // instantiation flag, which is written even when false.
        EXPECT_EQ(behaviourOf(m), std::string("<INTERNAL-BEHAVIOR UUID=\"u-Ib\">\n"
                                              "  <SHORT-NAME>Ib</SHORT-NAME>\n"
                                              "  <COMPONENT-REF DEST=\"") +
                                      dests[kind] +
                                      "\">/P/C</COMPONENT-REF>\n"
                                      "  <SUPPORTS-MULTIPLE-INSTANTIATION>false</SUPPORTS-MULTIPLE-INSTANTIATION>\n"
                                      "</INTERNAL-BEHAVIOR>\n");
    }
    BehaviourModel m;
    // The loop above covers the default, false; this covers the other value of the flag.
    behavior::ApplicationComponentBehavior(m.ib).setIsMultiInstantiable(true);
    EXPECT_NE(behaviourOf(m).find("<SUPPORTS-MULTIPLE-INSTANTIATION>true<"), std::string::npos);
}

TEST(InternalBehaviour314, TenWrappersInTheSchemaOrderWhateverTheModelOrder) {
    BehaviourModel m;
    // Members made in the reverse order of their wrappers; parameters and variables of both kinds
    // interleaved.
    m.parameter("Shared1", "Shared");
    m.member("behavior.ServiceDependency", "ServiceDependency", "Need");
    m.member("behavior.Runnable", "Runnables", "Run");
    m.member("behavior.PortAPIOption", "PortAPIOptions");
    m.member("behavior.PerInstanceMemory", "PIM", "Mem");
    m.parameter("Pim1", "Pim");
    m.irv("Explicit1", "Explicit");
    m.irv("Implicit1", "Implicit");
    m.parameter("Shared2", "Shared");
    m.irv("Implicit2", "Implicit");
    m.parameter("Pim2", "Pim");
    m.member("behavior.ExclusiveArea", "exclusiveArea", "Area");
    m.member("behavior.TimingEvent", "Events", "Tick");
    // Every parameter has an initial value, so that each writes its assignment.
    const Krel::ClassObject type = m.element(m.ifs, "types.Integer", "Int");
    // The initial value is the literal V inside the constant K, not the constant itself. All four
    // parameters share it, since the test looks at which parameter an assignment names and not at
    // the value.
    const Krel::ClassObject constant = m.element(m.ifs, "types.ConstantSpecification", "K");
    const Krel::ClassObject value = m.make("types.LiteralReal", constant, "ConstantValue", "V");
    // Wrapping a member as ParameterData and asking isValid() serves as the class test. It picks
    // out the four parameters and passes over the events, runnables, variables and other children
    // of the behaviour.
    for (const Krel::ClassObject& member : m.ib.getContent())
        if (mm::arplatform::interface::ParameterData(member).isValid()) {
            member.set("Type", type);
            member.set("DefaultValue", value);
        }
    const std::string text = behaviourOf(m);
    // The ten wrappers stand between COMPONENT-REF and SUPPORTS-MULTIPLE-INSTANTIATION. After
    // SHORT-NAME the tags run in alphabetical order, which is a quick way to find the place of a
    // new one.
    EXPECT_EQ(childTags(text),
              "SHORT-NAME COMPONENT-REF EVENTS EXCLUSIVE-AREAS INIT-VALUES INTER-RUNNABLE-VARIABLES "
              "PER-INSTANCE-CALPRMS PER-INSTANCE-MEMORYS PORT-API-OPTIONS RUNNABLES SERVICE-NEEDSS SHARED-CALPRMS "
              "SUPPORTS-MULTIPLE-INSTANTIATION");
    // The assignments: all per-instance parameters, then all shared ones.
    EXPECT_EQ(textsOf(own(text, "<INIT-VALUES>"), "PARAMETER-REF"), "/P/Ib/Pim1 /P/Ib/Pim2 /P/Ib/Shared1 /P/Ib/Shared2");
    // Explicit1 was made first and still comes last, so the kind outranks the model order. Within
    // one kind the model order stays, as Implicit1 before Implicit2 shows.
    EXPECT_EQ(textsOf(own(text, "<INTER-RUNNABLE-VARIABLES>"), "SHORT-NAME"), "Implicit1 Implicit2 Explicit1");
    // Shared1, Pim1, Shared2 and Pim2 were made interleaved. Each wrapper takes the parameters of
    // its own kind and keeps their model order.
    EXPECT_EQ(textsOf(own(text, "<PER-INSTANCE-CALPRMS>"), "SHORT-NAME"), "Pim1 Pim2");
    EXPECT_EQ(textsOf(own(text, "<SHARED-CALPRMS>"), "SHORT-NAME"), "Shared1 Shared2");
    // The option has no name and no port set, so its element is empty but is still written, and
    // its wrapper with it.
    EXPECT_EQ(own(text, "<PORT-API-OPTIONS>"), "<PORT-API-OPTIONS>\n  <PORT-API-OPTION/>\n</PORT-API-OPTIONS>\n");
}

TEST(InternalBehaviour314, MembersWithoutAFormHereAreLoggedAndTheExportGoesOn) {
    BehaviourModel m;
    m.member("behavior.InitEvent", "Events", "Start");
    m.member("behavior.ExternalTriggerOccurredEvent", "Events", "Trigger");
    m.member("behavior.DataWriteCompletedEvent", "Events", "Written");
    m.member("behavior.TimingEvent", "Events", "Tick");
    m.member("interface.VariableData", "StaticMemory", "Static");
    m.member("interface.VariableData", "ArTypedPIM", "Typed");
    m.member("variant.VariationPointProxy", "variationPointProxy", "Proxy");
    const Export out = export314Logged(m);
    // The wrapper and the other members stay; a data write completed event is left out unsaid.
    EXPECT_EQ(childTags(own(out.text, "<EVENTS>")), "TIMING-EVENT");
    // A set, because a class can be logged more than once: Static and Typed are both VariableData,
    // and an export may report the same element in more than one pass. The test asks which classes
    // were reported, not how often.
    std::set<std::string> skipped;
    // rfind with position 0 matches at the start of the line only, so it acts as a prefix test.
    // The prefix is 45 characters long, blank included, and substr(45) leaves the bare class name,
    // for example "InitEvent". A change to the message needs a change to this number.
    for (const std::string& line : out.log)
        if (line.rfind("writeAutosar skipping element of meta-class: ", 0) == 0) skipped.insert(line.substr(45));
    // DataWriteCompletedEvent is missing from the set on purpose: the event is dropped without a
    // line of this form, and the check for "Written" below shows that nothing of it reaches the
    // file.
    EXPECT_EQ(skipped, (std::set<std::string>{"InitEvent", "ExternalTriggerOccurredEvent", "VariableData",
                                              "VariationPointProxy"}));
    EXPECT_EQ(out.text.find("Written"), std::string::npos);
    EXPECT_EQ(out.text.find("Static"), std::string::npos);
}

// --- Events ----------------------------------------------------------------------------------------

TEST(Events314, EachKindWithAndWithoutDisabledModesAndStart) {
    struct Case {
        const char* cls;
        const char* iref;  // the class of its instanceRef, or null
        const char* outline;  // with disabled modes and the runnable it starts
    };
    // The outlines list an event's children in order and, as parent/child, the level below them;
    // anything deeper is not listed, so the single DEPENDENT-ON-MODE-IREF elements do not appear.
    // The part after '=' is the DEST of a reference. PERIOD and ACTIVATION are expected although
    // the test sets neither, so both are written from their defaults.
    const Case cases[] = {
        {"DataReceiveErrorEvent", "FlowDataPortInstanceRef",
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY "
         "DATA-IREF DATA-IREF/R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE DATA-IREF/DATA-ELEMENT-PROTOTYPE-REF=DATA-ELEMENT-PROTOTYPE"},
        {"DataReceivedEvent", "FlowDataPortInstanceRef",
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY "
         "DATA-IREF DATA-IREF/R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE DATA-IREF/DATA-ELEMENT-PROTOTYPE-REF=DATA-ELEMENT-PROTOTYPE"},
        {"OperationInvokedEvent", "OperationPortInstanceRef",
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY "
         "OPERATION-IREF OPERATION-IREF/P-PORT-PROTOTYPE-REF=P-PORT-PROTOTYPE "
         "OPERATION-IREF/OPERATION-PROTOTYPE-REF=OPERATION-PROTOTYPE"},
        {"DataSendCompletedEvent", nullptr,
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY "
         "EVENT-SOURCE-REF=DATA-SEND-POINT"},
        {"TimingEvent", nullptr,
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY PERIOD"},
        {"ModeSwitchEvent", nullptr,
         "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY ACTIVATION"},
    };
    for (const Case& c : cases) {
        for (const bool withModes : {true, false}) {
            SCOPED_TRACE(std::string(c.cls) + (withModes ? " with modes" : " without"));
            // A new model for each run, so that the event is the sole child of EVENTS and no
            // disabled mode is left over from the run before.
            BehaviourModel m;
            // The runnable is made in both runs, because the send access below needs it as its
            // parent even when the event starts nothing.
            const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
            const Krel::ClassObject event = m.member((std::string("behavior.") + c.cls).c_str(), "Events", "E");
            if (c.iref) {
                // An operation is invoked on the provided port, while the data events receive on
                // the required one. This is why the outlines name P-PORT-PROTOTYPE for
                // OperationInvokedEvent and R-PORT-PROTOTYPE for the two data events.
                const bool operation = std::string(c.iref) == "OperationPortInstanceRef";
                event.set("instanceRef", operation ? m.iref(c.iref, {{"Port", m.provided}, {"Operations", m.operation}})
                                                   : m.dataIref(m.required));
            }
            // This event has no instance reference and names the access whose sending completed.
            // The access needs the kind ExplicitWrite, the kind that is written as a
            // DATA-SEND-POINT, since that tag is the DEST expected for EVENT-SOURCE-REF.
            if (std::string(c.cls) == "DataSendCompletedEvent") {
                const Krel::ClassObject send = m.make("arplatform.behavior.FlowDataAccess", run, "dataAccess", "Send");
                send.setFromText("Kind", "ExplicitWrite");
                send.set("instanceRef", m.dataIref(m.provided));
                event.set("dataAccess", send);
            }
            if (withModes) {
                for (int i = 0; i < 2; ++i)
                    event.set("DisabledMode", m.iref("ModeDeclarationInstanceRef", {{"Port", m.required}, {"Mode", m.mode}}));
                event.set("StartOnEvent", run);
            }
            // The inner call cuts out the EVENTS wrapper and takes off its indent. The single
            // event then stands two blanks in, so "  <" finds it whatever its tag is, and the
            // table needs no column for the tag.
            const std::string written = own(own(behaviourOf(m), "<EVENTS>"), "  <");
            std::string expected = c.outline;
            if (!withModes) {
                const std::string common =
                    "SHORT-NAME MODE-DEPENDENCY MODE-DEPENDENCY/DEPENDENT-ON-MODE-IREFS START-ON-EVENT-REF=RUNNABLE-ENTITY";
                // Without modes and start, the two middle children drop out and the rest stays.
                // The text in `common` has to be the exact beginning of each outline; the
                // remainder keeps its leading blank, so TimingEvent gives "SHORT-NAME" + " PERIOD"
                // = "SHORT-NAME PERIOD".
                expected = "SHORT-NAME" + expected.substr(common.size());
            }
            EXPECT_EQ(outline(written, true), expected);
        }
    }
}

// The table test above sees one MODE-DEPENDENCY but not how many references it holds. Here two
// different ones are written out in full, in the order in which they were set.
TEST(Events314, ModeDependencyHoldsEveryDisabledMode) {
    BehaviourModel m;
    const Krel::ClassObject event = m.member("behavior.TimingEvent", "Events", "Tick");
    const Krel::ClassObject group = m.make("arplatform.interface.ModeDeclarationGroupElement", m.sr, "ModeGroup", "G");
    event.set("DisabledMode",
              m.iref("ModeDeclarationInstanceRef", {{"Port", m.required}, {"groupElement", group}, {"Mode", m.mode}}));
    // Only a port is set, so the reference holds just the port: the missing group and mode leave
    // out their elements instead of writing empty ones. The provided port also changes the tag
    // from R-PORT to P-PORT.
    event.set("DisabledMode", m.iref("ModeDeclarationInstanceRef", {{"Port", m.provided}}));
    // A period of zero is a value and not an absence, so the element is expected as
    // <PERIOD>0</PERIOD>, without a decimal point.
    behavior::TimingEvent(event).setPeriod(Krel::Double(0.0));
    EXPECT_EQ(own(behaviourOf(m), "<TIMING-EVENT "),
              "<TIMING-EVENT UUID=\"u-Tick\">\n"
              "  <SHORT-NAME>Tick</SHORT-NAME>\n"
              "  <MODE-DEPENDENCY>\n"
              "    <DEPENDENT-ON-MODE-IREFS>\n"
              "      <DEPENDENT-ON-MODE-IREF>\n"
              "        <R-PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</R-PORT-PROTOTYPE-REF>\n"
              "        <MODE-DECLARATION-GROUP-PROTOTYPE-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/If/Sr/G</MODE-DECLARATION-GROUP-PROTOTYPE-REF>\n"
              "        <MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">/If/Mdg/On</MODE-DECLARATION-REF>\n"
              "      </DEPENDENT-ON-MODE-IREF>\n"
              "      <DEPENDENT-ON-MODE-IREF>\n"
              "        <P-PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</P-PORT-PROTOTYPE-REF>\n"
              "      </DEPENDENT-ON-MODE-IREF>\n"
              "    </DEPENDENT-ON-MODE-IREFS>\n"
              "  </MODE-DEPENDENCY>\n"
              "  <PERIOD>0</PERIOD>\n"
              "</TIMING-EVENT>\n");
}

TEST(Events314, ModeSwitchEventActivationAndItsFirstModeOnly) {
    struct Case {
        const char* activation;
        int modes;
        const char* expected;  // the event's children after SHORT-NAME; null: no event
    };
    const Case cases[] = {
        {"OnEntry", 3, "ACTIVATION:ENTRY MODE-IREF"},
        {"OnExit", 0, "ACTIVATION:EXIT"},
        {"OnTransition", 1, nullptr},
    };
    // OnEntry with three modes shows that one is written, OnExit without a mode that the
    // activation stands alone, and OnTransition that a kind with a null expectation drops the
    // event even though a mode is set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activation);
        BehaviourModel m;
        const Krel::ClassObject event = m.member("behavior.ModeSwitchEvent", "Events", "Switch");
        event.setFromText("activation", c.activation);
        const Krel::ClassObject first = m.make("arplatform.common.ModeDeclaration", m.modes, "Mode", "First");
        // The first reference names First and the later ones name On, so the path in the text
        // tells which of them was taken.
        for (int i = 0; i < c.modes; ++i)
            event.set("instanceRef", m.iref("ModeDeclarationInstanceRef",
                                            {{"Port", m.required}, {"Mode", i == 0 ? first : m.mode}}));
        const std::string text = behaviourOf(m);
        // The search text leaves out the closing '>' because an empty wrapper is written in the
        // short form <EVENTS/>, which "<EVENTS>" would not match.
        if (!c.expected) {
            // Nothing of the event, and its wrapper stays empty.
            EXPECT_EQ(own(text, "<EVENTS"), "<EVENTS/>\n");
            continue;
        }
        const std::string written = own(text, "<MODE-SWITCH-EVENT ");
        std::string children;
        for (const std::string& tag : {std::string("ACTIVATION"), std::string("MODE-IREF")}) {
            // Counting the start tags makes a surplus element visible. For OnEntry one activation
            // and one reference give "ACTIVATION:ENTRY MODE-IREF"; if all three modes were
            // written, MODE-IREF would stand there three times and the comparison would fail.
            const std::size_t n = count(written, "<" + tag + ">");
            for (std::size_t i = 0; i < n; ++i)
                children += (children.empty() ? "" : " ") + tag +
                            (tag == "ACTIVATION" ? ":" + textsOf(written, "ACTIVATION") : "");
        }
        EXPECT_EQ(children, c.expected);
        // The '<' after the path closes the match, so a longer name that begins with First would
        // not pass. OnExit has no reference to look into and is left out of this check.
        if (c.modes > 0) EXPECT_NE(own(written, "  <MODE-IREF>").find("/If/Mdg/First<"), std::string::npos);
    }
}

// XML Schema spells infinite doubles INF and -INF, whereas the usual C++ formatting gives "inf".
// One sign is tested on the period and the other on the time-out of a call. The call has no
// operation reference here and still writes its time-out.
TEST(Events314, InfinitePeriodAndTimeoutAreTheSchemaTexts) {
    BehaviourModel m;
    behavior::TimingEvent(m.member("behavior.TimingEvent", "Events", "Tick"))
        .setPeriod(Krel::Double(std::numeric_limits<double>::infinity()));
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    const Krel::ClassObject call = m.make("arplatform.behavior.OperationBlockingAccess", run, "operationBlockingCall", "Call");
    behavior::OperationBlockingAccess(call).setTimeout(Krel::Double(-std::numeric_limits<double>::infinity()));
    const std::string text = behaviourOf(m);
    EXPECT_NE(text.find("<PERIOD>INF</PERIOD>"), std::string::npos);
    EXPECT_NE(text.find("<TIMEOUT>-INF</TIMEOUT>"), std::string::npos);
}

// --- Runnables and access points -------------------------------------------------------------------

TEST(Runnables314, ChildrenInTheSchemaOrderWithAccessesGroupedByKind) {
    BehaviourModel m;
    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    // The accesses are children of the runnable and not of the behaviour, so
    // BehaviourModel::member does not fit. A null name serves the parameter and variable accesses,
    // which are not written as elements of their own.
    auto access = [&](const char* cls, const char* role, const char* name) {
        return m.make((std::string("arplatform.behavior.") + cls).c_str(), run, role, name);
    };
    // In the model: the asynchronous call before the synchronous one, the write before the read.
    access("OperationNonBlockingAccess", "OperationNonBlockingCall", "Async")
        .set("instanceRef", m.iref("OperationPortInstanceRef", {{"Port", m.required}, {"Operations", m.operation}}));
    const Krel::ClassObject sync = access("OperationBlockingAccess", "operationBlockingCall", "Sync");
    // The same operation is set twice, so that a writer that stopped at the first reference or
    // merged equal ones would show up in the outline checked below.
    for (int i = 0; i < 2; ++i)
        sync.set("instanceRef", m.iref("OperationPortInstanceRef", {{"Port", m.required}, {"Operations", m.operation}}));
    behavior::OperationBlockingAccess(sync).setTimeout(Krel::Double(0.5));
    // The kinds are listed in an order that differs from the order of their wrappers. ImplicitRead
    // goes to DATA-READ-ACCESSS, ExplicitReadByArg to DATA-RECEIVE-POINTS, ExplicitWrite to
    // DATA-SEND-POINTS and ImplicitWrite to DATA-WRITE-ACCESSS. ExplicitReadByValue has no wrapper
    // here, so its access is left out.
    const char* const kinds[][2] = {{"ImplicitWrite", "Write"}, {"ExplicitReadByValue", "ByValue"},
                                    {"ExplicitWrite", "Send"},  {"ExplicitReadByArg", "Receive"},
                                    {"ImplicitRead", "Read"}};
    for (const auto& kind : kinds) {
        const Krel::ClassObject data = access("FlowDataAccess", "dataAccess", kind[1]);
        data.setFromText("Kind", kind[0]);
        data.set("instanceRef", m.dataIref(m.required));
    }
    const Krel::ClassObject area = m.member("behavior.ExclusiveArea", "exclusiveArea", "Area");
    // One area is set under both roles, so that each role has to lead to its own wrapper: the
    // first to CAN-ENTER-EXCLUSIVE-AREA-REFS, the second to RUNS-INSIDE-EXCLUSIVE-AREA-REFS.
    run.set("canEnterExclusiveArea", area);
    run.set("runInsideExclusiveArea", area);
    // Component parameter accesses: to a shared parameter twice, to a per-instance one once.
    const Krel::ClassObject shared = m.parameter("Shared", "Shared");
    const Krel::ClassObject pim = m.parameter("Pim", "Pim");
    // The accesses share one class and one role; the kind of the parameter they reach decides the
    // wrapper. The shared parameter comes twice with the other in between, so the result shows
    // that repeated references are kept and not merged.
    for (const Krel::ClassObject& target : {shared, pim, shared})
        access("ComponentParameterAccess", "compParamRead", nullptr)
            .set("instanceRef", m.iref("ParameterDataCompInstanceRef", {{"DataElements", target}}));
    const Krel::ClassObject variable = m.irv("V", "Explicit");
    // For variables the role of the access, irvRead or irvWrite, and not the kind of the variable,
    // decides between READ-VARIABLE-REFS and WRITTEN-VARIABLE-REFS.
    access("IrvAccess", "irvRead", nullptr).set("instanceRef", m.iref("FlowDataCompInstanceRef", {{"DataElements", variable}}));
    access("IrvAccess", "irvWrite", nullptr).set("instanceRef", m.iref("FlowDataCompInstanceRef", {{"DataElements", variable}}));
    access("IrvAccess", "irvWrite", nullptr);  // reaches no variable: left out
    run.setFromText("symbol", "Run_Entry");

    const std::string text = own(behaviourOf(m), "<RUNNABLE-ENTITY ");
    // As in the behaviour, the tags after SHORT-NAME run in alphabetical order. The three S in
    // DATA-READ-ACCESSS and DATA-WRITE-ACCESSS belong to the tag: the wrapper adds an S to the
    // name of its element.
    EXPECT_EQ(childTags(text),
              "SHORT-NAME CAN-BE-INVOKED-CONCURRENTLY CAN-ENTER-EXCLUSIVE-AREA-REFS DATA-READ-ACCESSS "
              "DATA-RECEIVE-POINTS DATA-SEND-POINTS DATA-WRITE-ACCESSS PER-INSTANCE-CALPRM-ACCESS-REFS "
              "READ-VARIABLE-REFS RUNS-INSIDE-EXCLUSIVE-AREA-REFS SERVER-CALL-POINTS SHARED-CALPRM-ACCESS-REFS "
              "SYMBOL WRITTEN-VARIABLE-REFS");
    // Each data access in the wrapper of its kind, under the tag of its kind.
    EXPECT_EQ(childTags(own(text, "  <DATA-READ-ACCESSS>")), "DATA-READ-ACCESS");
    EXPECT_EQ(childTags(own(text, "  <DATA-RECEIVE-POINTS>")), "DATA-RECEIVE-POINT");
    EXPECT_EQ(childTags(own(text, "  <DATA-SEND-POINTS>")), "DATA-SEND-POINT");
    EXPECT_EQ(childTags(own(text, "  <DATA-WRITE-ACCESSS>")), "DATA-WRITE-ACCESS");
    // The name appears nowhere in the runnable, so the access read by value is neither written
    // under a tag of its own nor moved to the receive points.
    EXPECT_EQ(text.find("ByValue"), std::string::npos);
    EXPECT_EQ(outline(own(text, "    <DATA-READ-ACCESS "), true),
              "SHORT-NAME DATA-ELEMENT-IREF DATA-ELEMENT-IREF/R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE "
              "DATA-ELEMENT-IREF/DATA-ELEMENT-PROTOTYPE-REF=DATA-ELEMENT-PROTOTYPE");
    // The synchronous call first, with every operation reference and its time-out; neither is named.
    EXPECT_EQ(childTags(own(text, "  <SERVER-CALL-POINTS>")), "SYNCHRONOUS-SERVER-CALL-POINT ASYNCHRONOUS-SERVER-CALL-POINT");
    const std::string call = own(text, "    <SYNCHRONOUS-SERVER-CALL-POINT ");
    // Called without the second argument, the outline leaves out the DEST parts. The two
    // OPERATION-IREF entries are the two references set on the one call, and the time-out follows
    // them.
    EXPECT_EQ(outline(call), "SHORT-NAME OPERATION-IREFS OPERATION-IREFS/OPERATION-IREF OPERATION-IREFS/OPERATION-IREF TIMEOUT");
    EXPECT_NE(call.find("<TIMEOUT>0.5</TIMEOUT>"), std::string::npos);
    // The parameters and variables themselves, not the accesses.
    EXPECT_EQ(textsOf(text, "SHARED-CALPRM-ACCESS-REF "), "/P/Ib/Shared /P/Ib/Shared");
    EXPECT_EQ(textsOf(text, "PER-INSTANCE-CALPRM-ACCESS-REF "), "/P/Ib/Pim");
    EXPECT_EQ(textsOf(text, "READ-VARIABLE-REF "), "/P/Ib/V");
    EXPECT_EQ(textsOf(text, "WRITTEN-VARIABLE-REF "), "/P/Ib/V");
    EXPECT_EQ(textsOf(text, "RUNS-INSIDE-EXCLUSIVE-AREA-REF "), "/P/Ib/Area");
    EXPECT_EQ(textsOf(text, "CAN-BE-INVOKED-CONCURRENTLY"), "false");
    EXPECT_EQ(textsOf(text, "SYMBOL"), "Run_Entry");
}

// This is the smallest runnable: no access, no area and no symbol. No empty wrapper and no empty
// SYMBOL may appear, but the flag is written with its default, false.
TEST(Runnables314, AnEmptyRunnableHoldsItsConcurrencyFlagOnly) {
    BehaviourModel m;
    m.member("behavior.Runnable", "Runnables", "Run");
    EXPECT_EQ(own(behaviourOf(m), "<RUNNABLE-ENTITY "),
              "<RUNNABLE-ENTITY UUID=\"u-Run\">\n"
              "  <SHORT-NAME>Run</SHORT-NAME>\n"
              "  <CAN-BE-INVOKED-CONCURRENTLY>false</CAN-BE-INVOKED-CONCURRENTLY>\n"
              "</RUNNABLE-ENTITY>\n");
}

// --- The behaviour's other elements -----------------------------------------------------------------

TEST(BehaviourElements314, VariableMemoryAndNvBlockNeedsWithTheirReferences) {
    // The elements refer to one another, so the targets are made before the members that name
    // them: type and constant for the variable, memory and parameter for the service dependency.
    BehaviourModel m;
    const Krel::ClassObject variable = m.irv("V", "Implicit");
    variable.set("Type", m.element(m.ifs, "types.Integer", "Int"));
    const Krel::ClassObject constant = m.element(m.ifs, "types.ConstantSpecification", "K");
    variable.set("DefaultValue", m.make("types.LiteralReal", constant, "ConstantValue", "Value"));
    const Krel::ClassObject memory = m.member("behavior.PerInstanceMemory", "PIM", "Mem");
    memory.setFromText("typeStr", "uint8");
    const Krel::ClassObject block = m.parameter("Defaults", "Pim");
    const Krel::ClassObject needs = m.member("behavior.ServiceDependency", "ServiceDependency", "Needs");
    needs.set("UsedParameterElement", block);
    needs.set("PIM", memory);
    // A second dependency without references, to show that DEFAULT-BLOCK-REF and MIRROR-BLOCK-REF
    // are left out when there is nothing to name.
    m.member("behavior.ServiceDependency", "ServiceDependency", "Bare");
    const std::string text = behaviourOf(m);
    // The test sets just the kind, the type and the initial value. The category and the data
    // properties come from the writer. INIT-VALUE-REF names the literal inside the constant, hence
    // the path /If/K/Value and the DEST REAL-LITERAL.
    EXPECT_EQ(own(text, "<INTER-RUNNABLE-VARIABLE "),
              "<INTER-RUNNABLE-VARIABLE UUID=\"u-V\">\n"
              "  <SHORT-NAME>V</SHORT-NAME>\n"
              "  <CATEGORY>VALUE</CATEGORY>\n"
              "  <SW-DATA-DEF-PROPS>\n"
              "    <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
              "    <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n"
              "  </SW-DATA-DEF-PROPS>\n"
              "  <TYPE-TREF DEST=\"INTEGER-TYPE\">/If/Int</TYPE-TREF>\n"
              "  <COMMUNICATION-APPROACH>IMPLICIT</COMMUNICATION-APPROACH>\n"
              "  <INIT-VALUE-REF DEST=\"REAL-LITERAL\">/If/K/Value</INIT-VALUE-REF>\n"
              "</INTER-RUNNABLE-VARIABLE>\n");
    // The type text is copied from typeStr. No definition was set, and TYPE-DEFINITION is still
    // written, as an empty element.
    EXPECT_EQ(own(text, "<PER-INSTANCE-MEMORY "),
              "<PER-INSTANCE-MEMORY UUID=\"u-Mem\">\n"
              "  <SHORT-NAME>Mem</SHORT-NAME>\n"
              "  <TYPE>uint8</TYPE>\n"
              "  <TYPE-DEFINITION/>\n"
              "</PER-INSTANCE-MEMORY>\n");
    // Both dependencies become SWC-NV-BLOCK-NEEDS, so the UUID is part of the search to pick the
    // right one. UsedParameterElement becomes the default block and PIM the mirror block.
    EXPECT_EQ(own(text, "<SWC-NV-BLOCK-NEEDS UUID=\"u-Needs\""),
              "<SWC-NV-BLOCK-NEEDS UUID=\"u-Needs\">\n"
              "  <SHORT-NAME>Needs</SHORT-NAME>\n"
              "  <DEFAULT-BLOCK-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/Ib/Defaults</DEFAULT-BLOCK-REF>\n"
              "  <MIRROR-BLOCK-REF DEST=\"PER-INSTANCE-MEMORY\">/P/Ib/Mem</MIRROR-BLOCK-REF>\n"
              "</SWC-NV-BLOCK-NEEDS>\n");
    EXPECT_EQ(childTags(own(text, "<SWC-NV-BLOCK-NEEDS UUID=\"u-Bare\"")), "SHORT-NAME");
    // GTEST_SKIP leaves the test at once, so it has to come after the text checks. On a machine
    // without xmllint those have already run, and just the schema validation is passed over.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    EXPECT_TRUE(valid321(export314Logged(m).text));
}

// --- Instance references and the side of their ports ---------------------------------------------------

TEST(InstanceRefs314, PortSideFromTheKeptDestFirstThenTheClass) {
    struct Case {
        const char* what;
        const char* cls;         // the port's class
        const char* role;        // its role in the component
        const char16_t* keptKind;  // the kind its kept DEST was read under, or null
        const char16_t* kept;      // that DEST
        const char* sideRef;     // the expected port reference
        bool modeGroup;          // a mode switch point on it names its mode group
    };
    // The first two cases have no kept DEST, so the class of the port decides. In the others a
    // kept DEST contradicts the class or, for PR-PORT-PROTOTYPE, names both sides; it wins over
    // the class, and the port that is both is written as a provided one.
    const Case cases[] = {
        {"provided", "DataSenderPort", "SenderPorts", nullptr, nullptr, "P-PORT-PROTOTYPE-REF=P-PORT-PROTOTYPE", true},
        {"required", "DataReceiverPort", "ReceiverPorts", nullptr, nullptr, "R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE",
         false},
        {"stand-in of a required class, kept provided", "DataReceiverPort", "ReceiverPorts", u"REFERENCE-DEST-3",
         u"P-PORT-PROTOTYPE", "P-PORT-PROTOTYPE-REF=P-PORT-PROTOTYPE", true},
        {"stand-in of a provided class, kept required", "DataSenderPort", "SenderPorts", u"REFERENCE-DEST-3",
         u"R-PORT-PROTOTYPE", "R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE", false},
        // Read from an AUTOSAR 4.0 file: its port tags are this release's too.
        {"stand-in from an AUTOSAR 4.0 file, kept required", "DataSenderPort", "SenderPorts", u"REFERENCE-DEST",
         u"R-PORT-PROTOTYPE", "R-PORT-PROTOTYPE-REF=R-PORT-PROTOTYPE", false},
        {"stand-in from an AUTOSAR 4.0 file, kept provided-required", "DataSenderPort", "SenderPorts",
         u"REFERENCE-DEST", u"PR-PORT-PROTOTYPE", "P-PORT-PROTOTYPE-REF=P-PORT-PROTOTYPE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BehaviourModel m;
        const Krel::ClassObject port = m.make((std::string("arplatform.port.") + c.cls).c_str(), m.swc, c.role, "X");
        // The kept DEST is stored as tool information on the port, under a key such as
        // ARXML_REFERENCE-DEST-3. The two pointers are null together, and the test on c.kept keeps
        // a null keptKind from being made into a string, which would be undefined behaviour.
        if (c.kept) port.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_" + std::u16string(c.keptKind), c.kept));
        const Krel::ClassObject group = m.make("arplatform.interface.ModeDeclarationGroupElement", m.sr, "ModeGroup", "G");
        // One port is reached in three ways: by an event, by a mode switch point and by a
        // parameter access. All three have to agree on its side, though they write it differently.
        m.member("behavior.DataReceivedEvent", "Events", "Received").set("instanceRef", m.dataIref(port));
        const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
        m.make("arplatform.behavior.ModeSwitch", run, "ModeSwitchPoint", "Switch")
            .set("InstanceRef", m.iref("ModeDeclarationInstanceRef", {{"Port", port}, {"groupElement", group}}));
        const Krel::ClassObject access = m.make("arplatform.behavior.PortParameterAccess", run, "portParamRead", "Read");
        // Just the port is set, without a data element, so the access is expected to hold the port
        // reference alone.
        access.set("instanceRef", m.iref("ParameterDataPortInstanceRef", {{"Port", port}}));
        const std::string text = behaviourOf(m);
        EXPECT_EQ(outline(own(text, "<DATA-RECEIVED-EVENT "), true),
                  std::string("SHORT-NAME DATA-IREF DATA-IREF/") + c.sideRef +
                      " DATA-IREF/DATA-ELEMENT-PROTOTYPE-REF=DATA-ELEMENT-PROTOTYPE");
        const std::string point = own(text, "<MODE-SWITCH-POINT ");
        // A mode switch point names its mode group through a provided port only. On the required
        // side the whole reference is left out and the point keeps its name, although the model
        // has the group set in both cases.
        EXPECT_EQ(outline(point, true), c.modeGroup ? std::string("SHORT-NAME MODE-GROUP-IREF MODE-GROUP-IREF/") +
                                                          c.sideRef +
                                                          " MODE-GROUP-IREF/MODE-DECLARATION-GROUP-PROTOTYPE-REF="
                                                          "MODE-DECLARATION-GROUP-PROTOTYPE"
                                                    : std::string("SHORT-NAME"));
        // A calibration access names the port PORT-PROTOTYPE-REF whatever its side.
        const std::string dest = std::string(c.sideRef).substr(std::string(c.sideRef).find('=') + 1);
        // The DEST still tells the side and is taken from the part of sideRef after '=':
        // "P-PORT-PROTOTYPE-REF=P-PORT-PROTOTYPE" gives "P-PORT-PROTOTYPE".
        EXPECT_EQ(outline(own(text, "<CALPRM-ACCESS "), true),
                  "SHORT-NAME CALPRM-ACCESS-IREF CALPRM-ACCESS-IREF/PORT-PROTOTYPE-REF=" + dest);
    }
}

TEST(InstanceRefs314, EventInCompositionNamesTheElementItsEventIsWrittenAs) {
    BehaviourModel m;
    const Krel::ClassObject invoked = m.member("behavior.OperationInvokedEvent", "Events", "Invoked");
    invoked.set("instanceRef", m.iref("OperationPortInstanceRef", {{"Port", m.provided}, {"Operations", m.operation}}));
    const Krel::ClassObject switched = m.member("behavior.ModeSwitchEvent", "Events", "Switched");
    // The reference is not part of the behaviour, so an export would not reach it. The script
    // calls the writer's visit for it directly and hangs the results under a TEST element made for
    // the purpose.
    const std::string text = runScript(m.model, [&](ScriptedWriter& w) {
        AutosarElement test = w.addElement(Krel::String(u"TEST"));
        // Two events of different classes go through the same call, so the DEST has to follow from
        // the class of each event and cannot be a fixed text for all events.
        for (const Krel::ClassObject& event : {invoked, switched})
            w.writeAutosarIRefVisit(m.iref("InstanceEventInCompositionInstanceRef", {{"RteEvent", event}}), test.getTop(),
                                    Krel::String(u"EVENT-IREF"));
    });
    EXPECT_EQ(count(text, "<RTE-EVENT-REF DEST=\"OPERATION-INVOKED-EVENT\">"), 1u);
    EXPECT_EQ(count(text, "<RTE-EVENT-REF DEST=\"MODE-SWITCH-EVENT\">"), 1u);
}

// --- Samples ---------------------------------------------------------------------------------------

const char kCoguData[] = "cogu-autosar-master/examples/xml/component/data/";

TEST(BehaviourSamples314, CoguComponentDataWithItsBehaviours) {
    // The files are exported together as one model, since the components refer to port interfaces,
    // types and constants that may stand in another file of the list.
    std::vector<std::string> files;
    for (const char* file : {"CompositionComponent.arxml", "ReceiverComponent.arxml", "SenderComponent.arxml",
                             "TimerComponent.arxml", "constants.arxml", "platform.arxml", "portinterfaces.arxml"})
        files.push_back(std::string(kCoguData) + file);
    std::vector<std::string> log;
    const std::string text = exportSamples(files, nullptr, &log);
    struct Count {
        const char* element;
        std::size_t count;
    };
    // The ending of each search text matters: a blank for tags with attributes, '>' for tags
    // without, and "/>" for empty elements. "<EXCLUSIVE-AREA " thus does not count
    // EXCLUSIVE-AREAS. The numbers also fit together: the two timing and two operation invoked
    // events account for the four START-ON-EVENT-REF elements.
    for (const Count& c : {Count{"<INTERNAL-BEHAVIOR ", 3}, Count{"<COMPONENT-REF ", 3}, Count{"<RUNNABLE-ENTITY ", 7},
                           Count{"<TIMING-EVENT ", 2}, Count{"<OPERATION-INVOKED-EVENT ", 2},
                           Count{"<START-ON-EVENT-REF ", 4}, Count{"<DATA-SEND-POINT ", 2},
                           Count{"<DATA-RECEIVE-POINT ", 2}, Count{"<SYNCHRONOUS-SERVER-CALL-POINT ", 2},
                           Count{"<TIMEOUT>", 2}, Count{"<OPERATION-IREF>", 4}, Count{"<EXCLUSIVE-AREA ", 1},
                           Count{"<PORT-API-OPTION/>", 6}}) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(count(text, c.element), c.count);
    }
    // The three init events have no form in this release: each is logged, once in each of the two passes.
    EXPECT_EQ(std::count(log.begin(), log.end(), "writeAutosar skipping element of meta-class: InitEvent"), 6);
    // As above, the skip comes last, so the counts and the logged lines are checked even without
    // xmllint.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    EXPECT_TRUE(valid321(text));
}

TEST(BehaviourSamples314, PyArmodelSoftwareComponentsWithTheirModes) {
    const std::string folder = "py-armodel/tests/integration_tests/test_files/";
    const std::string text = exportSamples({folder + "SoftwareComponents.arxml", folder + "BswMMode.arxml"});
    struct Count {
        const char* element;
        std::size_t count;
    };
    // The six mode references share one MODE-DEPENDENCY. "<DEPENDENT-ON-MODE-IREF>" with its '>'
    // leaves out the wrapper, whose name has a final S. Six runnables stand against six symbols,
    // and the single variable is the one with the EXPLICIT approach.
    for (const Count& c : {Count{"<MODE-DEPENDENCY>", 1}, Count{"<DEPENDENT-ON-MODE-IREF>", 6},
                           Count{"<MODE-SWITCH-EVENT ", 2}, Count{"<ACTIVATION>ENTRY</ACTIVATION>", 2},
                           Count{"<RUNNABLE-ENTITY ", 6}, Count{"<SYMBOL>", 6},
                           Count{"<SYNCHRONOUS-SERVER-CALL-POINT ", 6}, Count{"<DATA-RECEIVE-POINT ", 2},
                           Count{"<DATA-SEND-POINT ", 2}, Count{"<DATA-WRITE-ACCESS ", 1},
                           Count{"<READ-VARIABLE-REF ", 3}, Count{"<WRITTEN-VARIABLE-REF ", 3},
                           Count{"<PER-INSTANCE-CALPRM-ACCESS-REF ", 1}, Count{"<INTER-RUNNABLE-VARIABLE ", 1},
                           Count{"<COMMUNICATION-APPROACH>EXPLICIT<", 1}, Count{"<PER-INSTANCE-MEMORY ", 1},
                           Count{"<SWC-NV-BLOCK-NEEDS ", 1}}) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(count(text, c.element), c.count);
    }
}

TEST(BehaviourSamples314, RunnableWithInitEventKeepsItsEmptyEvents) {
    const std::string text =
        exportSamples({"cogu-autosar-0.4/tests/arxml/expected_gen/behavior/ar4_runnable_with_init_event.arxml"});
    const std::string ib = own(text, "<INTERNAL-BEHAVIOR ");
    EXPECT_NE(ib.find("<SHORT-NAME>MyApplication_InternalBehavior</SHORT-NAME>"), std::string::npos);
    // The init event was the behaviour's sole event and has no form in this release. The wrapper
    // stays in its short form, so the search text again ends before the '>'.
    EXPECT_EQ(own(ib, "  <EVENTS"), "<EVENTS/>\n");
    // The names are collected at every depth, so exactly two mean the behaviour and its runnable:
    // the runnable outlives the event that started it, and no name of the event is left behind.
    EXPECT_EQ(textsOf(ib, "SHORT-NAME"), "MyApplication_InternalBehavior MyApplication_Init");
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    EXPECT_TRUE(valid321(text));
}

} // namespace
} // namespace writer3test
