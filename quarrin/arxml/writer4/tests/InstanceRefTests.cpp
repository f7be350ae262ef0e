// The AUTOSAR 4.0 writers of instance references, on references built in the test: the element of
// the role, the references of each class in their order, the two role-dependent renderings, the
// port references by port kind, and the mended forms of operation, trigger and event references.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// /P/C with a provided, a required and a provided-required port, and /P/I, an interface holding the
// targets.
struct IRefModel : ArModel {
    // Members are initialized in the order of their declaration, and each line uses objects made
    // above it. Moving a line above its owner would hand make() an object that is not yet
    // constructed. The names are short because they form the expected paths, such as /P/C/Pp.
    Krel::ClassObject pkg = package(root, "P");
    Krel::ClassObject swc = element(pkg, "arplatform.component.AtomicComponent", "C");
    // The classes of the three ports decide the DEST values expected below: the server port is
    // written as P-PORT-PROTOTYPE, the client port as R-PORT-PROTOTYPE and the sender-receiver
    // port as PR-PORT-PROTOTYPE. No interface is set on them, so the tests combine them freely
    // with data, modes, operations and triggers.
    Krel::ClassObject provided = make("arplatform.port.ServerPort", swc, "ServerPorts", "Pp");
    Krel::ClassObject required = make("arplatform.port.ClientPort", swc, "ClientPorts", "Rp");
    Krel::ClassObject both = make("arplatform.port.DataSenderReceiverPort", swc, "SenderReceiverPorts", "PRp");
    Krel::ClassObject sr = element(pkg, "arplatform.interface.SenderReceiverInterface", "I");
    // Data, mode group, operation, trigger and parameter each lie in an interface, so their paths
    // have three parts, such as /P/I/D for this one.
    Krel::ClassObject data = make("arplatform.interface.FlowData", sr, "DataElements", "D");
    Krel::ClassObject group = make("arplatform.interface.ModeDeclarationGroupElement", sr, "ModeGroup", "G");
    Krel::ClassObject cs = element(pkg, "arplatform.interface.ClientServerInterface", "Cs");
    Krel::ClassObject operation = make("arplatform.interface.Operation", cs, "Operations", "Op");
    Krel::ClassObject ti = element(pkg, "arplatform.interface.TriggerInterface", "Ti");
    Krel::ClassObject trigger = make("arplatform.interface.Trigger", ti, "Triggers", "T");
    Krel::ClassObject modes = element(pkg, "arplatform.common.ModeDeclarationGroup", "Mdg");
    // The mode lies in its own declaration group and not in the interface, so a mode reference
    // points to /P/Mdg/On while its group points to /P/I/G.
    Krel::ClassObject mode = make("arplatform.common.ModeDeclaration", modes, "Mode", "On");
    Krel::ClassObject parameters = element(pkg, "arplatform.interface.ParameterInterface", "Pi");
    Krel::ClassObject parameter = make("arplatform.interface.ParameterData", parameters, "DataElements", "K");
    Krel::ClassObject composition = element(pkg, "arplatform.composition.CompositionComponent", "Top");
    // The prototype supplies the component context of the two composition port references, written
    // as /P/Top/Inner.
    Krel::ClassObject prototype = make("arplatform.composition.ComponentPrototype", composition, "Components", "Inner");

    // An instance reference of the class with the (role, target) pairs set.
    Krel::ClassObject iref(const char* cls, std::initializer_list<std::pair<const char*, Krel::ClassObject>> set) const {
        // The reference is made without an owner, because the tests hand it straight to the
        // writer. With an empty list it has no property set, which the tests of missing targets
        // use.
        const Krel::ClassObject reference = make((std::string("arplatform.instance.") + cls).c_str());
        for (const auto& property : set) reference.set(property.first, property.second);
        return reference;
    }
};

// The element one dispatch of the reference with the role writes, indented from 0.
std::string write(const IRefModel& m, const Krel::ClassObject& reference, const char16_t* role) {
    // This runs at every write and not once in the model, because the tests make references and
    // events after the model is built.
    fixUuids(m);
    // Catches what the writer logs until this function returns. The captured text is not compared
    // here, so these tests check the output alone.
    Krel::testing::LogCapture log;
    // The element comes back indented by two below TEST. Taking these two blanks away lets
    // wrapped() build its text from column 0.
    return dedent(writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                      w.writeAutosarIRefVisit(reference, parent, Krel::String(role));
                  }),
                  2);
}

// The element `role` holding the lines, each indented by 2.
std::string wrapped(const std::string& role, std::initializer_list<const char*> lines) {
    // A role without lines must give the short form <X-IREF/>, since that is how the writer puts
    // an element without children. An opening and a closing tag on two lines would not match.
    if (lines.size() == 0) return "<" + role + "/>\n";
    std::string text = "<" + role + ">\n";
    // Indents the given line alone, one level deep. That is enough because the children of these
    // references are flat; a nested element would have to bring its own inner indentation.
    for (const char* line : lines) text += std::string("  ") + line + "\n";
    return text + "</" + role + ">\n";
}

TEST(InstanceRefs, EachClassWritesItsReferencesInTheElementOfTheRole) {
    IRefModel m;
    // The role serves twice: it is passed to the writer and it is the outer element expected by
    // wrapped(). The lines are the children in their exact order.
    struct Case {
        const char* what;
        Krel::ClassObject reference;
        const char* role;
        std::initializer_list<const char*> lines;
    };
    // Three cases share this one reference under different roles, so a difference in their
    // expected lines can come only from the role.
    const Krel::ClassObject received = m.iref("FlowDataPortInstanceRef", {{"Port", m.required}, {"DataElements", m.data}});
    // Shared in the same way by a switch point, a mode access and an event. It uses the
    // provided-required port, whose kind settles neither CONTEXT-P-PORT-REF nor
    // CONTEXT-R-PORT-REF, so the tag has to follow the role.
    const Krel::ClassObject modeRef =
        m.iref("ModeDeclarationInstanceRef", {{"Port", m.both}, {"groupElement", m.group}, {"Mode", m.mode}});
    // For received data the exact role DATA-IREF gives CONTEXT-R-PORT-REF with
    // TARGET-DATA-ELEMENT-REF, and the other two roles, Data-IREF among them, give
    // PORT-PROTOTYPE-REF with TARGET-DATA-PROTOTYPE-REF. Mode references have a P form, an R form
    // and, for MODE-IREF and DISABLED-MODE-IREF, a form with CONTEXT-PORT-REF and a longer group
    // tag. A property that is not set drops its own line and leaves the others.
    const Case cases[] = {
        {"data of an event", received, "DATA-IREF",
         {"<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-R-PORT-REF>",
          "<TARGET-DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/I/D</TARGET-DATA-ELEMENT-REF>"}},
        {"data of a variable access", received, "AUTOSAR-VARIABLE-IREF",
         {"<PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</PORT-PROTOTYPE-REF>",
          "<TARGET-DATA-PROTOTYPE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/I/D</TARGET-DATA-PROTOTYPE-REF>"}},
        {"a role that differs from DATA-IREF in case only", received, "Data-IREF",
         {"<PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</PORT-PROTOTYPE-REF>",
          "<TARGET-DATA-PROTOTYPE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/I/D</TARGET-DATA-PROTOTYPE-REF>"}},
        {"component variable", m.iref("FlowDataCompInstanceRef", {{"DataElements", m.data}}), "AUTOSAR-VARIABLE",
         {"<LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/I/D</LOCAL-VARIABLE-REF>"}},
        {"the other component variable class", m.iref("VariableDataCompInstanceRef", {{"DataElements", m.data}}),
         "AUTOSAR-VARIABLE", {"<LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/I/D</LOCAL-VARIABLE-REF>"}},
        {"component parameter", m.iref("ParameterDataCompInstanceRef", {{"DataElements", m.parameter}}),
         "ACCESSED-PARAMETER", {"<LOCAL-PARAMETER-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/Pi/K</LOCAL-PARAMETER-REF>"}},
        {"port parameter",
         m.iref("ParameterDataPortInstanceRef", {{"Port", m.provided}, {"DataElements", m.parameter}}),
         "AUTOSAR-PARAMETER-IREF",
         {"<PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</PORT-PROTOTYPE-REF>",
          "<TARGET-DATA-PROTOTYPE-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/Pi/K</TARGET-DATA-PROTOTYPE-REF>"}},
        // A mode group reference names its port with the tag of its form, and the port's kind in DEST.
        {"mode group of a switch point", modeRef, "MODE-GROUP-IREF",
         {"<CONTEXT-P-PORT-REF DEST=\"PR-PORT-PROTOTYPE\">/P/C/PRp</CONTEXT-P-PORT-REF>",
          "<TARGET-MODE-GROUP-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/I/G</TARGET-MODE-GROUP-REF>",
          "<TARGET-MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">/P/Mdg/On</TARGET-MODE-DECLARATION-REF>"}},
        {"mode group of a mode access", modeRef, "R-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF",
         {"<CONTEXT-R-PORT-REF DEST=\"PR-PORT-PROTOTYPE\">/P/C/PRp</CONTEXT-R-PORT-REF>",
          "<TARGET-MODE-GROUP-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/I/G</TARGET-MODE-GROUP-REF>",
          "<TARGET-MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">/P/Mdg/On</TARGET-MODE-DECLARATION-REF>"}},
        {"mode group in the provided form", m.iref("ModeDeclarationInstanceRef", {{"Port", m.required}, {"groupElement", m.group}}),
         "P-MODE-GROUP-IN-ATOMIC-SWC-INSTANCE-REF",
         {"<CONTEXT-P-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-P-PORT-REF>",
          "<TARGET-MODE-GROUP-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/I/G</TARGET-MODE-GROUP-REF>"}},
        {"mode of an event", modeRef, "MODE-IREF",
         {"<CONTEXT-PORT-REF DEST=\"PR-PORT-PROTOTYPE\">/P/C/PRp</CONTEXT-PORT-REF>",
          "<CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF DEST=\"MODE-DECLARATION-GROUP-PROTOTYPE\">/P/I/G"
          "</CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE-REF>",
          "<TARGET-MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">/P/Mdg/On</TARGET-MODE-DECLARATION-REF>"}},
        {"mode of an event without a group", m.iref("ModeDeclarationInstanceRef", {{"Port", m.required}, {"Mode", m.mode}}),
         "DISABLED-MODE-IREF",
         {"<CONTEXT-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-PORT-REF>",
          "<TARGET-MODE-DECLARATION-REF DEST=\"MODE-DECLARATION\">/P/Mdg/On</TARGET-MODE-DECLARATION-REF>"}},
        {"provided port of a composition",
         m.iref("CompositionPPortInstanceRef", {{"ComponentPrototype", m.prototype}, {"ProvidedPort", m.provided}}),
         "PROVIDER-IREF",
         {"<CONTEXT-COMPONENT-REF DEST=\"SW-COMPONENT-PROTOTYPE\">/P/Top/Inner</CONTEXT-COMPONENT-REF>",
          "<TARGET-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</TARGET-P-PORT-REF>"}},
        {"required port of a composition",
         m.iref("CompositionRPortInstanceRef", {{"ComponentPrototype", m.prototype}, {"RequiredPort", m.required}}),
         "R-PORT-IN-COMPOSITION-INSTANCE-REF",
         {"<CONTEXT-COMPONENT-REF DEST=\"SW-COMPONENT-PROTOTYPE\">/P/Top/Inner</CONTEXT-COMPONENT-REF>",
          "<TARGET-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</TARGET-R-PORT-REF>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The converted role is a temporary, and its c_str() stays valid until the end of this
        // full expression, so the call to write() is covered. Keeping the pointer in a variable
        // first would leave it dangling.
        EXPECT_EQ(write(m, c.reference, bx::i18n::to_ustring(c.role).c_str()), wrapped(c.role, c.lines));
    }
}

// Unlike a long name without entries, a reference without targets does not vanish: the element of
// the role is still written, empty.
TEST(InstanceRefs, AReferenceWithoutItsTargetsIsItsEmptyElement) {
    IRefModel m;
    for (const char* cls : {"FlowDataPortInstanceRef", "FlowDataCompInstanceRef", "VariableDataCompInstanceRef",
                            "ParameterDataPortInstanceRef", "ParameterDataCompInstanceRef", "ModeDeclarationInstanceRef",
                            "CompositionPPortInstanceRef", "CompositionRPortInstanceRef"}) {
        SCOPED_TRACE(cls);
        // X-IREF is none of the roles that choose a form above, so this is the plain case. For the
        // two classes whose tags depend on the role, it shows that an unknown role is accepted.
        EXPECT_EQ(write(m, m.iref(cls, {}), u"X-IREF"), "<X-IREF/>\n");
    }
}

// The role is the same in every case here, so the change between the P, R and PR tags must come
// from the port that is set.
TEST(InstanceRefs, OperationAndTriggerReferencesTakeThePortSideFromThePort) {
    IRefModel m;
    struct Case {
        // The class and the role of the target vary because operations are set under "Operations"
        // and triggers under "Trigger", while the port is set under "Port" for both.
        const char* what;
        const char* cls;
        const char* targetRole;
        Krel::ClassObject target;
        Krel::ClassObject port;  // invalid: none
        std::initializer_list<const char*> lines;
    };
    // The context tag has three forms and the operation tag two: a provided-required port gives
    // CONTEXT-PR-PORT-REF but TARGET-REQUIRED-OPERATION-REF. Only the provided port leads to
    // TARGET-PROVIDED-OPERATION-REF. A trigger has the single tag TARGET-TRIGGER-REF whatever the
    // port, so its side shows in the context line alone.
    const Case cases[] = {
        {"provided operation", "OperationPortInstanceRef", "Operations", m.operation, m.provided,
         {"<CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</CONTEXT-P-PORT-REF>",
          "<TARGET-PROVIDED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op</TARGET-PROVIDED-OPERATION-REF>"}},
        {"required operation", "OperationPortInstanceRef", "Operations", m.operation, m.required,
         {"<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-R-PORT-REF>",
          "<TARGET-REQUIRED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op</TARGET-REQUIRED-OPERATION-REF>"}},
        {"operation on a provided-required port", "OperationPortInstanceRef", "Operations", m.operation, m.both,
         {"<CONTEXT-PR-PORT-REF DEST=\"PR-PORT-PROTOTYPE\">/P/C/PRp</CONTEXT-PR-PORT-REF>",
          "<TARGET-REQUIRED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op</TARGET-REQUIRED-OPERATION-REF>"}},
        // What the reference lacks is left out (and said); outside an operation invoked event the
        // side is the required one.
        {"operation without port", "OperationPortInstanceRef", "Operations", m.operation, Krel::ClassObject(),
         {"<TARGET-REQUIRED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op</TARGET-REQUIRED-OPERATION-REF>"}},
        {"trigger on a required port", "TriggerInstanceRef", "Trigger", m.trigger, m.required,
         {"<CONTEXT-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</CONTEXT-R-PORT-REF>",
          "<TARGET-TRIGGER-REF DEST=\"TRIGGER\">/P/Ti/T</TARGET-TRIGGER-REF>"}},
        {"trigger on a provided port", "TriggerInstanceRef", "Trigger", m.trigger, m.provided,
         {"<CONTEXT-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/C/Pp</CONTEXT-P-PORT-REF>",
          "<TARGET-TRIGGER-REF DEST=\"TRIGGER\">/P/Ti/T</TARGET-TRIGGER-REF>"}},
        {"trigger without anything", "TriggerInstanceRef", "Trigger", Krel::ClassObject(), Krel::ClassObject(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Krel::ClassObject reference = m.iref(c.cls, {});
        // Target and port are set only when the case has them. The property of a missing one thus
        // stays untouched, instead of being set to an invalid object.
        if (c.target.isValid()) reference.set(c.targetRole, c.target);
        if (c.port.isValid()) reference.set("Port", c.port);
        EXPECT_EQ(write(m, reference, u"OPERATION-IREF"), wrapped("OPERATION-IREF", c.lines));
    }
}

TEST(InstanceRefs, AnEventReferenceNamesTheElementOfItsEvent) {
    IRefModel m;
    // The behavior lies below the component C, which makes the expected path of its events
    // /P/C/Ib/E.
    const Krel::ClassObject ib = m.make("arplatform.behavior.ApplicationComponentBehavior", m.swc, "Behavior", "Ib");
    struct Case {
        // The expected DEST also labels the trace of the round. In the row without an event it is
        // no more than that label, as nothing is written there to compare it with.
        const char* cls;  // null: no event
        const char* dest;
    };
    // The values are spelled out and not derived from the class names, since the rule has an
    // exception: ModeSwitchEvent is written as SWC-MODE-SWITCH-EVENT, while TimingEvent is simply
    // TIMING-EVENT.
    const Case cases[] = {
        {"DataReceivedEvent", "DATA-RECEIVED-EVENT"},     {"DataReceiveErrorEvent", "DATA-RECEIVE-ERROR-EVENT"},
        {"DataSendCompletedEvent", "DATA-SEND-COMPLETED-EVENT"}, {"ModeSwitchEvent", "SWC-MODE-SWITCH-EVENT"},
        {"OperationInvokedEvent", "OPERATION-INVOKED-EVENT"}, {"TimingEvent", "TIMING-EVENT"},
        {"ExternalTriggerOccurredEvent", "EXTERNAL-TRIGGER-OCCURRED-EVENT"}, {"InitEvent", "INIT-EVENT"},
        {nullptr, "TIMING-EVENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        const Krel::ClassObject reference = m.iref("InstanceEventInCompositionInstanceRef", {});
        if (!c.cls) {
            // Without its event the reference is left out.
            EXPECT_EQ(write(m, reference, u"EVENT-IREF"), wrapped("EVENT-IREF", {}));
            continue;
        }
        // Every event is named E and stays in the behavior for the rounds that follow. The path is
        // therefore the same in each round, and the DEST value is what tells the events apart.
        reference.set("RteEvent", m.make((std::string("arplatform.behavior.") + c.cls).c_str(), ib, "Events", "E"));
        // The list holds a pointer into a temporary string. It lives until the end of the full
        // expression, and wrapped() copies the text before that; a list stored beforehand would
        // point to freed memory.
        EXPECT_EQ(write(m, reference, u"EVENT-IREF"),
                  wrapped("EVENT-IREF", {("<RTE-EVENT-REF DEST=\"" + std::string(c.dest) + "\">/P/C/Ib/E</RTE-EVENT-REF>").c_str()}));
    }
}

TEST(InstanceRefs, AnObjectOfNoInstanceReferenceClassOrNoneAtAll) {
    IRefModel m;
    // The flag carries the result out of the callback, and it starts false so that a call which
    // returns normally fails the test.
    bool refused = false;
    // The exception is caught inside the callback, right at the call that throws it, so writeOne
    // sees a callback that returns and can finish its output.
    writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        try {
            // A data element is a valid object of the model but of no instance reference class. It
            // must be refused with NoSuchVisitable; any other exception would pass this handler
            // and fail the test.
            w.writeAutosarIRefVisit(m.data, parent, Krel::String(u"X"));
        } catch (const mmArplatform::Transforms::NoSuchVisitable&) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
    // An invalid object takes the other way out: it ends in the assertion for null objects and not
    // in NoSuchVisitable. Callers that handle the refusal above therefore do not handle a missing
    // reference with it.
    EXPECT_EQ(assertionMessage([&] {
                  writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                      w.writeAutosarIRefVisit(Krel::ClassObject(), parent, Krel::String(u"X"));
                  });
              }),
              "Visitation on null object");
}

} // namespace
} // namespace writer4test
