// The release-3.1.4 writers of port prototypes, on ports built in the test: the ten port kinds with
// their wrappers and interface references, the com specs of every class with their children in
// the schema's order, the data filter rows, the sender-receiver annotations, and the kinds this
// schema has no form for.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <sstream>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverNonqueuedPortComSpec.hpp"
#include "Velmora/metamodel/arplatform/port/DataReceiverPort.hpp"
#include "Velmora/metamodel/arplatform/port/DataSenderPort.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Writer3TestSupport.hpp"

namespace writer3test {
namespace {

namespace iface = mm::arplatform::interface;

// A release-3.1.4 writer whose Domain entry runs a script with the writer's own tables in place,
// inside the framework's write (both passes).
class PortWriter : public ArxmlWriteTransformer {
public:
    using Script = std::function<void(PortWriter&)>;
    // The base class constructor has already filled fAutosarTable when fSchema3 copies it, so the
    // real release-3.1.4 table is saved before the body overwrites the pointer. From then on a
    // dispatch through the writer meets the table for Domain, which leads to the override below
    // instead of the schema's own writers.
    explicit PortWriter(Script script) : fScript(std::move(script)), fSchema3(fAutosarTable) {
        fAutosarTable = TableOf<PortWriter, WriteAutosarInvoker, mm::foundation::Domain>::table();
    }
    using ArxmlWriteTransformer::writeAutosar;
    // Runs in place of the schema's Domain writer once per pass. It sets the domain, puts the
    // saved table back so that the script's dispatches reach the real writers, runs the script
    // under the root path, and finally reinstalls the script table. The context and role that the
    // framework passes in are not used.
    void writeAutosar(const mm::foundation::Domain& domain, const Context&, const Krel::String&) {
        setDomain(domain);
        // The script table is remembered before the switch because it has to be back in place when
        // this returns: the framework writes in two passes, and without line-up for the second one
        // the Domain entry would go to the schema's own writer and the script would run once.
        const DispatchTable* const script = fAutosarTable;
        fAutosarTable = fSchema3;
        // The root path has to be on the stack before the script runs, because write() pushes the
        // owner's path P/C on top of it. The scope object pops it again when this method returns.
        PathScope root(getImpl().fPathStack, u"/");
        fScript(*this);
        fAutosarTable = script;
    }

private:
    // Called once per pass, so a script must give the same output both times and must not count on
    // state left over from the first run.
    Script fScript;
    // The table the base class chose, kept as a plain pointer that this class does not delete. It
    // is installed in fAutosarTable while the script runs.
    const DispatchTable* fSchema3;
};

// The ports' model (Writer4TestSupport.hpp), with the data element D of the interface of the
// last port made by portWithComSpec.
struct ComSpecModel : PortModel {
    // A port of the class typed by a sender-receiver interface with the flow data D, with one info
    // of `infoClass` that refers to D (unless not `withData`) and holds the com spec (when given).
    Krel::ClassObject portWithComSpec(const char* cls, const char* role, const char* infoClass,
                                      const char* comSpecClass, Krel::ClassObject* spec = nullptr,
                                      bool withData = true) {
        // The port is typed by the new interface in all cases, including the parameter and NV port
        // classes, and D is flow data for them too. A caller that needs another interface replaces
        // Type afterwards, as the schema test does for the parameter ports.
        const Krel::ClassObject p = port(cls, role);
        const Krel::ClassObject i = interface("SenderReceiverInterface");
        data = make("arplatform.interface.FlowData", i, "DataElements", "D");
        p.set("Type", i);
        const Krel::ClassObject made = info(p, infoClass);
        // Without this link D still exists in the interface, but the info does not name it. The
        // com spec then has no data element to refer to and no invalidation policy to take from
        // one.
        if (withData) made.set("DataElements", data);
        // With a null class the info stays without com spec and *spec is left untouched, so a
        // caller must not pass both a null class and a spec it wants to use.
        if (comSpecClass) {
            const Krel::ClassObject s = comSpec(made, comSpecClass);
            if (spec) *spec = s;
        }
        return p;
    }
    // Unset until portWithComSpec has run, and replaced by each further call. The tests set the
    // invalidation policy through it, since the policy belongs to the data element and not to the
    // com spec.
    Krel::ClassObject data;
};

// The text of one dispatch of the object with the empty role under /P/C/, through the release-3.1.4
// writer, indented from 0.
std::string write(const PortModel& m, const Krel::ClassObject& object) {
    // Gives the objects the predictable UUIDs the expected texts contain, such as u-Port for the
    // object named Port. It has to happen before the write, since the UUID attribute is part of
    // the compared text.
    fixUuids(m);
    TempDir dir;
    // The script captures the model object by reference. That is sound because harness.write runs
    // it before this function returns.
    Harness harness(new PortWriter([&](PortWriter& w) {
        // A dispatch needs an element to write into, so TEST serves as a temporary parent. It is
        // stripped from the text again below.
        AutosarElement test = w.addElement(Krel::String(u"TEST"));
        PathScope owner(w.getImpl().fPathStack, u"P/C");
        w.writeAutosarVisit(object, test.getTop(), Krel::String());
    }));
    harness.write(m.model, dir.path("out.arxml"));
    // Takes the output apart line by line to remove the TEST wrapper and one indent level of two
    // spaces. For example "  <SHORT-NAME>" below TEST's child keeps two spaces of its original
    // four.
    std::istringstream lines(body(readFile(dir.path("out.arxml"))));
    std::string result, line;
    while (std::getline(lines, line))
        if (line != "<TEST>" && line != "</TEST>" && line != "<TEST/>") result += line.substr(2) + "\n";
    return result;
}

// The outline of an element with the DEST of each reference: "SHORT-NAME INTERFACE-TREF=... ...".
std::string outline(const std::string& text) { return writer4test::outline(text, true); }

// --- Port kinds ------------------------------------------------------------------------------------------

TEST(Ports314, EachKindWithItsElementWrappersAndInterfaceReference) {
    // One row describes a port with a single info. The com spec and annotation go into that info,
    // and the interface becomes the port's type.
    struct Case {
        const char* cls;
        const char* role;
        const char* info;
        const char* comSpec;     // nullptr: none in the info
        const char* annotation;  // nullptr: none in the info
        const char* interface;
        std::string expected;    // outline after SHORT-NAME; the first word is the element
        std::size_t skipped;     // log lines of what has no writer (one per pass)
    };
    const Case cases[] = {
        {"ClientPort", "ClientPorts", "ClientPortInfo", "ClientPortComSpec", "DataReceiverPortAnnotation",
         "ClientServerInterface",
         "R-PORT-PROTOTYPE REQUIRED-COM-SPECS REQUIRED-COM-SPECS/CLIENT-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=CLIENT-SERVER-INTERFACE", 0},
        {"ServerPort", "ServerPorts", "ServerPortInfo", "ServerPortComSpec", "DataSenderPortAnnotation",
         "ClientServerInterface",
         "P-PORT-PROTOTYPE PROVIDED-COM-SPECS PROVIDED-COM-SPECS/SERVER-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=CLIENT-SERVER-INTERFACE", 0},
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverQueuedPortComSpec",
         "DataReceiverPortAnnotation", "SenderReceiverInterface",
         "R-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/RECEIVER-ANNOTATION "
         "REQUIRED-COM-SPECS REQUIRED-COM-SPECS/QUEUED-RECEIVER-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE", 0},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec",
         "DataSenderPortAnnotation", "SenderReceiverInterface",
         "P-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS SENDER-RECEIVER-ANNOTATIONS/SENDER-ANNOTATION "
         "PROVIDED-COM-SPECS PROVIDED-COM-SPECS/QUEUED-SENDER-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE", 0},
        {"ParameterReceiverPort", "ParameterReceiverPorts", "ParameterReceiverPortInfo",
         "ParameterReceiverPortComSpec", "ParameterReceiverPortAnnotation", "ParameterInterface",
         "R-PORT-PROTOTYPE CALIBRATION-PORT-ANNOTATIONS REQUIRED-COM-SPECS "
         "REQUIRED-COM-SPECS/PARAMETER-REQUIRE-COM-SPEC REQUIRED-INTERFACE-TREF=CALPRM-INTERFACE", 0},
        {"ParameterSenderPort", "ParameterSenderPorts", "ParameterSenderPortInfo", "ParameterSenderPortComSpec",
         "ParameterSenderPortAnnotation", "ParameterInterface",
         "P-PORT-PROTOTYPE CALIBRATION-PORT-ANNOTATIONS PROVIDED-COM-SPECS "
         "PROVIDED-COM-SPECS/PARAMETER-PROVIDE-COM-SPEC PROVIDED-INTERFACE-TREF=CALPRM-INTERFACE", 0},
        // The NV annotations have no writer: the wrapper stays, empty, with a skip line in each pass.
        {"NvDataReceiverPort", "NvReceiverPorts", "NvDataReceiverPortInfo", "NvDataReceiverPortComSpec",
         "NvDataReceiverPortAnnotation", "NvDataInterface",
         "R-PORT-PROTOTYPE NV-DATA-PORT-ANNOTATIONS REQUIRED-COM-SPECS REQUIRED-COM-SPECS/NV-REQUIRE-COM-SPEC "
         "REQUIRED-INTERFACE-TREF=NV-DATA-INTERFACE", 2},
        {"NvDataSenderPort", "NvSenderPorts", "NvDataSenderPortInfo", "NvDataSenderPortComSpec",
         "NvDataSenderPortAnnotation", "NvDataInterface",
         "P-PORT-PROTOTYPE NV-DATA-PORT-ANNOTATIONS PROVIDED-COM-SPECS PROVIDED-COM-SPECS/NV-PROVIDE-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=NV-DATA-INTERFACE", 2},
        // A mode switch interface is referenced as a sender-receiver interface; the mode receiver's
        // annotation writes nothing.
        {"ModeReceiverPort", "ModeReceiverPorts", "ModeReceiverPortInfo", nullptr, "ModeReceiverPortAnnotation",
         "ModeSwitchInterface",
         "R-PORT-PROTOTYPE SENDER-RECEIVER-ANNOTATIONS REQUIRED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE", 0},
        {"ModeSenderPort", "ModeSenderPorts", "ModeSenderPortInfo", "DataSenderQueuedPortComSpec", nullptr,
         "ModeSwitchInterface",
         "P-PORT-PROTOTYPE PROVIDED-COM-SPECS PROVIDED-COM-SPECS/QUEUED-SENDER-COM-SPEC "
         "PROVIDED-INTERFACE-TREF=SENDER-RECEIVER-INTERFACE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        ComSpecModel m;
        const Krel::ClassObject port = m.port(c.cls, c.role);
        const Krel::ClassObject info = m.info(port, c.info);
        if (c.comSpec) m.comSpec(info, c.comSpec);
        // The client and server rows also get an annotation, one made for data ports. Their
        // expected outlines have no annotation wrapper and no skip line, which pins down that
        // annotations on these two kinds are passed over silently.
        if (c.annotation) m.annotation(info, c.annotation);
        port.set("Type", m.interface(c.interface));
        // Started after the model is built and before the write, so that the count below covers
        // the export alone.
        Krel::testing::LogCapture log;
        const std::string text = write(m, port);
        // Cuts the element's name out of the first tag and puts it before the outline, which
        // leaves out the outermost element. In "<R-PORT-PROTOTYPE UUID=..." the first space is at
        // index 17, so 16 characters from index 1 are taken.
        const std::string got = text.substr(1, text.find_first_of(" >") - 1) + " " + outline(text);
        // The rows omit SHORT-NAME, which is put back after the first word: "P-PORT-PROTOTYPE
        // PROVIDED-COM-SPECS ..." becomes "P-PORT-PROTOTYPE SHORT-NAME PROVIDED-COM-SPECS ...". A
        // new row needs at least one space, or substr would throw on npos.
        const std::size_t space = c.expected.find(' ');
        EXPECT_EQ(got, c.expected.substr(0, space) + " SHORT-NAME" + c.expected.substr(space)) << text;
        // The outline shows a reference's DEST but not its path, so the path to the interface is
        // checked on the full text.
        EXPECT_NE(text.find(">/If/I</"), std::string::npos) << text;
        EXPECT_EQ(log.texts(Krel::LogError).size(), c.skipped);
    }
}

// These kinds have to leave no trace in the XML but must be reported, so both the empty text and
// the log are checked.
TEST(Ports314, KindsWithoutAFormInThisSchemaAreSkippedWithALogLine) {
    for (const auto& kind : {std::make_pair("DataSenderReceiverPort", "SenderReceiverPorts"),
                             std::make_pair("NvDataSenderReceiverPort", "NvSenderReceiverPorts"),
                             std::make_pair("TriggerReceiverPort", "TriggerReceiverPorts")}) {
        SCOPED_TRACE(kind.first);
        ComSpecModel m;
        const Krel::ClassObject port = m.port(kind.first, kind.second);
        Krel::testing::LogCapture log;
        // The empty string means that nothing at all was added below the TEST wrapper, not even an
        // empty element.
        EXPECT_EQ(write(m, port), "");
        const std::vector<std::string> lines = log.texts(Krel::LogError);
        // An ASSERT and not an EXPECT, because the lines below index lines[0], which must not
        // happen on an empty vector.
        ASSERT_EQ(lines.size(), 2u);  // one per pass
        EXPECT_NE(lines[0].find("writeAutosar skipping element of meta-class: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(kind.first), std::string::npos) << lines[0];
    }
}

// Two infos on one port show how the output is grouped: it is ordered by kind first and by info
// second. The annotation belongs to the second info, yet it is written before the com spec of the
// first.
TEST(Ports314, ComSpecsInInfoOrderAfterTheAnnotationsAndNoWrapperWithoutMembers) {
    ComSpecModel m;
    const Krel::ClassObject port = m.port("DataSenderPort", "SenderPorts");
    const Krel::ClassObject interface = m.interface("SenderReceiverInterface");
    port.set("Type", interface);
    // The com spec and annotation objects get no reference of their own. The DATA-ELEMENT-REF they
    // are written with comes from the info that holds them, A for the first and B for the second.
    const Krel::ClassObject first = m.info(port, "DataSenderPortInfo");
    first.set("DataElements", m.make("arplatform.interface.FlowData", interface, "DataElements", "A"));
    m.comSpec(first, "DataSenderQueuedPortComSpec");
    const Krel::ClassObject second = m.info(port, "DataSenderPortInfo");
    second.set("DataElements", m.make("arplatform.interface.FlowData", interface, "DataElements", "B"));
    m.comSpec(second, "DataSenderQueuedPortComSpec");
    m.annotation(second, "DataSenderPortAnnotation");
    EXPECT_EQ(write(m, port), "<P-PORT-PROTOTYPE UUID=\"u-Port\">\n"
                              "  <SHORT-NAME>Port</SHORT-NAME>\n"
                              "  <SENDER-RECEIVER-ANNOTATIONS>\n"
                              "    <SENDER-ANNOTATION>\n"
                              "      <DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/If/I/B</DATA-ELEMENT-REF>\n"
                              "    </SENDER-ANNOTATION>\n"
                              "  </SENDER-RECEIVER-ANNOTATIONS>\n"
                              "  <PROVIDED-COM-SPECS>\n"
                              "    <QUEUED-SENDER-COM-SPEC>\n"
                              "      <DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/If/I/A</DATA-ELEMENT-REF>\n"
                              "    </QUEUED-SENDER-COM-SPEC>\n"
                              "    <QUEUED-SENDER-COM-SPEC>\n"
                              "      <DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/If/I/B</DATA-ELEMENT-REF>\n"
                              "    </QUEUED-SENDER-COM-SPEC>\n"
                              "  </PROVIDED-COM-SPECS>\n"
                              "  <PROVIDED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/If/I</PROVIDED-INTERFACE-TREF>\n"
                              "</P-PORT-PROTOTYPE>\n");

    // Infos without com spec or annotation and no interface: the port's head alone.
    ComSpecModel bare;
    // The info exists but is empty, which distinguishes a wrapper written for its members from one
    // written because there is an info.
    const Krel::ClassObject receiver = bare.port("DataReceiverPort", "ReceiverPorts");
    bare.info(receiver, "DataReceiverPortInfo");
    EXPECT_EQ(write(bare, receiver), "<R-PORT-PROTOTYPE UUID=\"u-Port\">\n"
                                     "  <SHORT-NAME>Port</SHORT-NAME>\n"
                                     "</R-PORT-PROTOTYPE>\n");
}

// --- Com specs ---------------------------------------------------------------------------------------------

TEST(ComSpecs314, ChildrenInTheSchemasOrderWithEverythingAndWithNothingSet) {
    // Each row is run twice on fresh models, once as created and once after `everything` has
    // filled it. The two outlines together show which children have a default and which appear
    // when set.
    struct Case {
        const char* port;
        const char* role;
        const char* info;
        const char* comSpec;
        std::function<void(const ComSpecModel&, const Krel::ClassObject& spec)> everything;
        std::string nothing;  // outline of the com spec's children with nothing set
        std::string all;      // and with everything
    };
    // Makes a constant K whose value is the real literal Four and points the com spec at it. The
    // literal is an object of its own in the model, so the writer emits a reference with DEST
    // REAL-LITERAL and not the number 4.
    const auto initialValue = [](const ComSpecModel& m, const Krel::ClassObject& spec) {
        const Krel::ClassObject constant = m.element(m.pkg, "types.ConstantSpecification", "K");
        const Krel::ClassObject value = m.make("types.LiteralReal", constant, "ConstantValue", "Four");
        mm::types::LiteralReal(value).setValue(Krel::Real(4));
        spec.set("InitialValue", value);
    };
    // The child that the sender-receiver com specs start with, whether or not anything else is
    // set. It is there because portWithComSpec links the info to D.
    const char* const ref = "DATA-ELEMENT-REF=DATA-ELEMENT-PROTOTYPE";
    const Case cases[] = {
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverNonqueuedPortComSpec",
         [&](const ComSpecModel& m, const Krel::ClassObject& spec) {
             spec.setFromText("UsesEndToEndProtection", "true");
             spec.setFromText("AliveTimeout", "0.5");
             spec.setFromText("EnableUpdate", "true");
             spec.setFromText("HandleNeverReceived", "true");
             // The kind "never" takes no parameters, so the outline shows FILTER/NEVER with
             // nothing to add below it.
             m.make("arplatform.port.DataFilter", spec, "filter").setFromText("DataFilterKind", "never");
             // Set on the data element D, not on the com spec: HANDLE-INVALID is derived from the
             // policy of the element the port info names. With nothing set the child is absent.
             iface::FlowData(m.data).setInvalidationPolicy(iface::InvalidationPolicyKind::Keep);
             initialValue(m, spec);
         },
         std::string(ref) + " USES-END-TO-END-PROTECTION ALIVE-TIMEOUT ENABLE-UPDATE HANDLE-NEVER-RECEIVED",
         // FILTER right after the data element, as the schema places it.
         std::string(ref) + " FILTER FILTER/NEVER USES-END-TO-END-PROTECTION ALIVE-TIMEOUT ENABLE-UPDATE "
                            "HANDLE-INVALID HANDLE-NEVER-RECEIVED INIT-VALUE-REF=REAL-LITERAL"},
        {"DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", "DataReceiverQueuedPortComSpec",
         [](const ComSpecModel&, const Krel::ClassObject& spec) { spec.setFromText("QueueLength", "3"); },
         ref, std::string(ref) + " QUEUE-LENGTH"},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderNonqueuedPortComSpec",
         [&](const ComSpecModel& m, const Krel::ClassObject& spec) {
             // The timeout alone brings in TRANSMISSION-ACKNOWLEDGE with TIMEOUT inside. Unset,
             // the wrapper is left out as well, as the "nothing" outline shows.
             spec.setFromText("transAcqRequestTimeout", "1.5");
             // On the sending side the same policy shows up as CAN-INVALIDATE, between the
             // end-to-end flag and the initial value.
             iface::FlowData(m.data).setInvalidationPolicy(iface::InvalidationPolicyKind::Replace);
             initialValue(m, spec);
         },
         std::string(ref) + " USES-END-TO-END-PROTECTION",
         std::string(ref) + " TRANSMISSION-ACKNOWLEDGE TRANSMISSION-ACKNOWLEDGE/TIMEOUT USES-END-TO-END-PROTECTION "
                            "CAN-INVALIDATE INIT-VALUE-REF=REAL-LITERAL"},
        {"DataSenderPort", "SenderPorts", "DataSenderPortInfo", "DataSenderQueuedPortComSpec",
         [](const ComSpecModel&, const Krel::ClassObject& spec) { spec.setFromText("transAcqRequestTimeout", "2"); },
         ref, std::string(ref) + " TRANSMISSION-ACKNOWLEDGE TRANSMISSION-ACKNOWLEDGE/TIMEOUT"},
        {"ParameterReceiverPort", "ParameterReceiverPorts", "ParameterReceiverPortInfo",
         "ParameterReceiverPortComSpec", initialValue, "PARAMETER-REF=CALPRM-ELEMENT-PROTOTYPE",
         "INIT-VALUE-REF=REAL-LITERAL PARAMETER-REF=CALPRM-ELEMENT-PROTOTYPE"},
        {"ParameterSenderPort", "ParameterSenderPorts", "ParameterSenderPortInfo", "ParameterSenderPortComSpec",
         initialValue, "PARAMETER-REF=CALPRM-ELEMENT-PROTOTYPE",
         "INIT-VALUE-REF=REAL-LITERAL PARAMETER-REF=CALPRM-ELEMENT-PROTOTYPE"},
        {"NvDataReceiverPort", "NvReceiverPorts", "NvDataReceiverPortInfo", "NvDataReceiverPortComSpec", initialValue,
         "NV-DATA-ELEMENT-REF=DATA-ELEMENT-PROTOTYPE",
         "INIT-VALUE-REF=REAL-LITERAL NV-DATA-ELEMENT-REF=DATA-ELEMENT-PROTOTYPE"},
        // The NV sender names its data element first.
        {"NvDataSenderPort", "NvSenderPorts", "NvDataSenderPortInfo", "NvDataSenderPortComSpec", initialValue,
         "NV-DATA-ELEMENT-REF=DATA-ELEMENT-PROTOTYPE",
         "NV-DATA-ELEMENT-REF=DATA-ELEMENT-PROTOTYPE RAM-BLOCK-INIT-VALUE-REF=REAL-LITERAL"},
    };
    for (const Case& c : cases) {
        for (const bool all : {false, true}) {
            // An empty std::function would throw when called, so a row without a filler would run
            // just its "nothing" half.
            if (all && !c.everything) continue;
            SCOPED_TRACE(std::string(c.comSpec) + (all ? " with everything" : " with nothing"));
            ComSpecModel m;
            Krel::ClassObject spec;
            // D is flow data in a sender-receiver interface for the parameter rows too. Their
            // expected DEST is still CALPRM-ELEMENT-PROTOTYPE, so that DEST goes with the kind of
            // com spec and not with the class of the target.
            const Krel::ClassObject port = m.portWithComSpec(c.port, c.role, c.info, c.comSpec, &spec);
            if (all) c.everything(m, spec);
            const std::string text = write(m, port);
            // The search text fits the start tag of whichever com spec the row has. The wrappers
            // end in "-COM-SPECS>" and so do not match. The com spec sits two levels below the
            // port, hence the four spaces removed.
            const std::string comSpec = dedent(element(text, "-COM-SPEC>"), 4);
            EXPECT_EQ(outline(comSpec), all ? c.all : c.nothing) << text;
        }
    }
}

// Covers the policy values 0 to 3 for the receiver and the sender. The receiver's output tells 1,
// 2 and 3 apart, while the sender's reduces them to false for 1 and true for 2 and 3. Policy 0 and
// a missing data element both write no element.
TEST(ComSpecs314, ValuesOfTheUnqueuedKindsAndTheirInvalidationPolicy) {
    struct Case {
        const char* comSpec;
        int policy;  // -1: the port info names no data element
        const char* expected;
    };
    const Case cases[] = {
        {"DataReceiverNonqueuedPortComSpec", 0, ""},
        {"DataReceiverNonqueuedPortComSpec", 1, "<HANDLE-INVALID>DONT-INVALIDATE</HANDLE-INVALID>"},
        {"DataReceiverNonqueuedPortComSpec", 2, "<HANDLE-INVALID>KEEP</HANDLE-INVALID>"},
        {"DataReceiverNonqueuedPortComSpec", 3, "<HANDLE-INVALID>REPLACE</HANDLE-INVALID>"},
        {"DataReceiverNonqueuedPortComSpec", -1, ""},
        {"DataSenderNonqueuedPortComSpec", 0, ""},
        {"DataSenderNonqueuedPortComSpec", 1, "<CAN-INVALIDATE>false</CAN-INVALIDATE>"},
        {"DataSenderNonqueuedPortComSpec", 2, "<CAN-INVALIDATE>true</CAN-INVALIDATE>"},
        {"DataSenderNonqueuedPortComSpec", 3, "<CAN-INVALIDATE>true</CAN-INVALIDATE>"},
        {"DataSenderNonqueuedPortComSpec", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.comSpec) + " " + std::to_string(c.policy));
        ComSpecModel m;
        // The class name decides which port, role and info go with the com spec, so a new row
        // needs "Receiver" in its name exactly when it belongs to a receiver port.
        const bool receiver = std::string(c.comSpec).find("Receiver") != std::string::npos;
        const Krel::ClassObject port =
            m.portWithComSpec(receiver ? "DataReceiverPort" : "DataSenderPort", receiver ? "ReceiverPorts" : "SenderPorts",
                              receiver ? "DataReceiverPortInfo" : "DataSenderPortInfo", c.comSpec, nullptr,
                              c.policy >= 0);
        // Policy 0 is left as the data element was created, which tests the untouched default. The
        // number is cast to the enumeration, so the rows depend on its values staying in the order
        // they have.
        if (c.policy > 0) iface::FlowData(m.data).setInvalidationPolicy(iface::InvalidationPolicyKind(c.policy));
        const std::string text = write(m, port);
        // Compares two truth values, so it fails both when a named data element is not referenced
        // and when a reference appears for policy -1.
        EXPECT_EQ(text.find("<DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/If/I/D</DATA-ELEMENT-REF>") !=
                      std::string::npos,
                  c.policy >= 0)
            << text;
        // HANDLE-INVALID or CAN-INVALIDATE
        if (*c.expected) {
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        } else {
            // The fragment "-INVALID" occurs in HANDLE-INVALID as well as in CAN-INVALIDATE, so
            // one search proves that neither was written.
            EXPECT_EQ(text.find("-INVALID"), std::string::npos) << text;
        }
    }
    // The receiver's defaults, and an infinite alive timeout in its compact form.
    ComSpecModel m;
    Krel::ClassObject spec;
    const Krel::ClassObject port = m.portWithComSpec("DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo",
                                                     "DataReceiverNonqueuedPortComSpec", &spec);
    // The four lines are searched as one string, which also proves that nothing stands between
    // them. Their six spaces are the depth of a com spec's child: port 0, wrapper 2, com spec 4,
    // child 6.
    EXPECT_NE(write(m, port).find("<USES-END-TO-END-PROTECTION>false</USES-END-TO-END-PROTECTION>\n"
                                  "      <ALIVE-TIMEOUT>0</ALIVE-TIMEOUT>\n"
                                  "      <ENABLE-UPDATE>false</ENABLE-UPDATE>\n"
                                  "      <HANDLE-NEVER-RECEIVED>false</HANDLE-NEVER-RECEIVED>\n"),
              std::string::npos);
    // Set through the typed class so that a true infinity gets into the model without passing
    // through text parsing. The same model is then written a second time.
    mm::arplatform::port::DataReceiverNonqueuedPortComSpec(spec).setAliveTimeout(
        Krel::Double(std::numeric_limits<double>::infinity()));
    EXPECT_NE(write(m, port).find("<ALIVE-TIMEOUT>inf</ALIVE-TIMEOUT>"), std::string::npos);
}

// The first half checks the operation reference, which comes from the info's Operations just as
// the data element reference comes from DataElements. The second half dispatches a com spec
// directly, without the port that normally leads to it.
TEST(ComSpecs314, ClientAndServerReferenceTheOperationAndAnUngatheredComSpecEndsTheExport) {
    ComSpecModel m;
    const Krel::ClassObject port = m.port("ServerPort", "ServerPorts");
    const Krel::ClassObject interface = m.interface("ClientServerInterface");
    const Krel::ClassObject operation = m.make("arplatform.interface.Operation", interface, "Operations", "Op");
    port.set("Type", interface);
    const Krel::ClassObject info = m.info(port, "ServerPortInfo");
    info.set("Operations", operation);
    const Krel::ClassObject spec = m.comSpec(info, "ServerPortComSpec");
    spec.setFromText("QueueLength", "12");
    EXPECT_EQ(dedent(element(write(m, port), "<SERVER-COM-SPEC>"), 4),
              "<SERVER-COM-SPEC>\n"
              "  <OPERATION-REF DEST=\"OPERATION-PROTOTYPE\">/If/I/Op</OPERATION-REF>\n"
              "  <QUEUE-LENGTH>12</QUEUE-LENGTH>\n"
              "</SERVER-COM-SPEC>\n");

    // An unqueued com spec written without its port has no data port info to read its policy from.
    ComSpecModel alone;
    Krel::ClassObject unqueued;
    alone.portWithComSpec("DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo",
                          "DataReceiverNonqueuedPortComSpec", &unqueued);
    Krel::testing::LogCapture log;
    // The com spec itself is handed to write(), so the port's writer does not run first. The
    // expected message is that of a method call on an invalid handle, and it passes out through
    // the harness to assertionMessage.
    EXPECT_EQ(assertionMessage([&] { write(alone, unqueued); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
}

// --- Filters -------------------------------------------------------------------------------------------------

TEST(Filters314, EveryKindWithItsParametersInOrder) {
    // The kind picks the element below FILTER, and the parameters are those the kind uses, in the
    // order they are written. An unset kind is a row of its own.
    struct Case {
        const char* kind;  // nullptr: unset
        const char* element;
        const char* parameters;  // outline below the kind element
    };
    const Case cases[] = {
        {"always", "ALWAYS", ""},
        {"maskedNewEqualsMaskedOld", "MASKED-NEW-EQUALS-MASKED-OLD", "MASK"},
        {"maskedNewEqualsX", "MASKED-NEW-EQUALS-X", "MASK X"},
        {"maskedNewDiffersMaskedOld", "MASKED-NEW-DIFFERS-MASKED-OLD", "MASK"},
        {"maskedNewDiffersX", "MASKED-NEW-DIFFERS-X", "MASK X"},
        {"never", "NEVER", ""},
        {"newIsDifferent", "NEW-IS-DIFFERENT", ""},
        {"newIsEqual", "NEW-IS-EQUAL", ""},
        {"newIsWithin", "NEW-IS-WITHIN", "MAX MIN"},
        {"newIsOutside", "NEW-IS-OUTSIDE", "MAX MIN"},
        {"newIsGreater", "NEW-IS-GREATER", ""},
        {"newIsLessOrEqual", "NEW-IS-LESS-OR-EQUAL", ""},
        {"newIsLess", "NEW-IS-LESS", ""},
        {"newIsGreaterOrEqual", "NEW-IS-GREATER-OR-EQUAL", ""},
        {"oneEveryN", "ONE-EVERY-N", "OFFSET PERIOD"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "unset");
        ComSpecModel m;
        Krel::ClassObject spec;
        const Krel::ClassObject port = m.portWithComSpec("DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo",
                                                         "DataReceiverNonqueuedPortComSpec", &spec);
        // The filter is made for the unset row too, so that row tests a filter without a kind and
        // not a com spec without a filter.
        const Krel::ClassObject filter = m.make("arplatform.port.DataFilter", spec, "filter");
        if (c.kind) filter.setFromText("DataFilterKind", c.kind);
        // Every parameter set: each kind writes only its own.
        for (const char* name : {"mask", "x", "max", "min", "offset", "Period"}) filter.setFromText(name, "5");
        // Overrides the 5 from the loop, so that MIN can be told from MAX and a negative number is
        // covered.
        filter.setFromText("min", "-5");
        // The tag is searched without its closing bracket, since an unset kind gives <FILTER/> and
        // the others give <FILTER>. The filter is a com spec's child, six spaces deep.
        const std::string text = dedent(element(write(m, port), "<FILTER"), 6);
        if (!c.kind) {
            EXPECT_EQ(text, "<FILTER/>\n");
            continue;
        }
        // The outline leaves out the outermost element, so the filter is wrapped in X to have
        // FILTER itself listed. It stops two levels down: for maskedNewEqualsX it gives "FILTER
        // FILTER/MASKED-NEW-EQUALS-X" without MASK and X.
        const std::string expected = std::string("FILTER FILTER/") + c.element;
        EXPECT_EQ(outline("<X>\n" + indent(text, 2) + "</X>\n"), expected) << text;
        // Takes the kind element on its own to list the parameters the outline above did not
        // reach. The open-ended tag also fits an empty element such as <NEVER/>, for which the
        // list is empty.
        EXPECT_EQ(outline(dedent(element(text, std::string("<") + c.element), 2)), c.parameters) << text;
        if (std::string(c.parameters).find("MIN") != std::string::npos) {
            EXPECT_NE(text.find("<MIN>-5</MIN>"), std::string::npos) << text;
        }
    }
}

// --- Annotations ---------------------------------------------------------------------------------------------

TEST(Annotations314, ReceiverAnnotationInOrderUpperCasedTheSameUnderATurkishLocale) {
    // No com spec is asked for, so the port has an info that names D and will hold just the
    // annotation.
    ComSpecModel m;
    const Krel::ClassObject port = m.portWithComSpec("DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo", nullptr);
    // portWithComSpec returns the port and not the info, so the info is fetched back as the first
    // of the port's infos.
    const Krel::ClassObject annotation =
        m.annotation(*mm::arplatform::port::DataReceiverPort(port).info().begin(), "DataReceiverPortAnnotation");
    // The processing kind is left unset at first, and the expected text has no PROCESSING-KIND.
    // The data element reference, taken from the info, stands between COMPUTED and LIMIT-KIND.
    annotation.setFromText("computed", "false");
    annotation.setFromText("limitKind", "max");
    annotation.setFromText("signalAge", "0.5");
    const std::string expected = "<SENDER-RECEIVER-ANNOTATIONS>\n"
                                 "  <RECEIVER-ANNOTATION>\n"
                                 "    <COMPUTED>false</COMPUTED>\n"
                                 "    <DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/If/I/D</DATA-ELEMENT-REF>\n"
                                 "    <LIMIT-KIND>MAX</LIMIT-KIND>\n"
                                 "    <SIGNAL-AGE>0.5</SIGNAL-AGE>\n"
                                 "  </RECEIVER-ANNOTATION>\n"
                                 "</SENDER-RECEIVER-ANNOTATIONS>\n";
    EXPECT_EQ(dedent(element(write(m, port), "<SENDER-RECEIVER-ANNOTATIONS>"), 2), expected);
    // "filtered" holds an i, which a Turkish upper-casing turns into a dotted capital.
    annotation.setFromText("processingKind", "filtered");
    // A null second argument queries the locale without changing it. The result is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    const char* const previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // Returns null and changes nothing when the locale is not installed. The check below then
    // still runs under the current locale, and its failure message says so.
    const bool turkish = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    // Just the write runs under the Turkish locale. The saved one is restored before the
    // expectation, so that later tests in the same process are not affected.
    const std::string text = write(m, port);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(text.find("<PROCESSING-KIND>FILTERED</PROCESSING-KIND>"), std::string::npos)
        << text << (turkish ? "" : " (no Turkish locale here)");
}

// --- Schema ----------------------------------------------------------------------------------------------

TEST(Ports314, PortsWithEveryChildValidateAgainstThe321Schema) {
    // Collects ports from separate models into one text, wraps them in a handwritten document and
    // validates that once. The ports are filled with as many children as possible, because a
    // schema can judge the order of just those children that are there.
    if (!haveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string ports;
    const auto add = [&](const ComSpecModel& m, const Krel::ClassObject& port) { ports += write(m, port); };
    // Builds the same constant as the helper in the com spec test, so that the initial value is
    // written as a reference to a real literal.
    const auto constantValue = [](const ComSpecModel& m, const Krel::ClassObject& spec) {
        const Krel::ClassObject constant = m.element(m.pkg, "types.ConstantSpecification", "K");
        const Krel::ClassObject value = m.make("types.LiteralReal", constant, "ConstantValue", "Four");
        mm::types::LiteralReal(value).setValue(Krel::Real(4));
        spec.set("InitialValue", value);
    };
    {
        ComSpecModel m;
        Krel::ClassObject spec;
        const Krel::ClassObject port = m.portWithComSpec("DataReceiverPort", "ReceiverPorts", "DataReceiverPortInfo",
                                                         "DataReceiverNonqueuedPortComSpec", &spec);
        spec.setFromText("AliveTimeout", "0.5");
        spec.setFromText("HandleNeverReceived", "true");
        const Krel::ClassObject filter = m.make("arplatform.port.DataFilter", spec, "filter");
        filter.setFromText("DataFilterKind", "newIsWithin");
        filter.setFromText("max", "9");
        filter.setFromText("min", "-9");
        iface::FlowData(m.data).setInvalidationPolicy(iface::InvalidationPolicyKind::Keep);
        constantValue(m, spec);
        const Krel::ClassObject annotation =
            m.annotation(*mm::arplatform::port::DataReceiverPort(port).info().begin(), "DataReceiverPortAnnotation");
        annotation.setFromText("computed", "true");
        annotation.setFromText("limitKind", "min");
        annotation.setFromText("processingKind", "raw");
        annotation.setFromText("signalAge", "0.25");
        // A second info on the same port refers to the same D but holds a queued com spec.
        // Unqueued and queued com specs therefore end up side by side in one REQUIRED-COM-SPECS
        // wrapper.
        const Krel::ClassObject queued = m.info(port, "DataReceiverPortInfo");
        queued.set("DataElements", m.data);
        m.comSpec(queued, "DataReceiverQueuedPortComSpec").setFromText("QueueLength", "4");
        add(m, port);
    }
    {
        ComSpecModel m;
        Krel::ClassObject spec;
        const Krel::ClassObject port = m.portWithComSpec("DataSenderPort", "SenderPorts", "DataSenderPortInfo",
                                                         "DataSenderNonqueuedPortComSpec", &spec);
        spec.setFromText("transAcqRequestTimeout", "1.5");
        iface::FlowData(m.data).setInvalidationPolicy(iface::InvalidationPolicyKind::Replace);
        constantValue(m, spec);
        m.annotation(*mm::arplatform::port::DataSenderPort(port).info().begin(), "DataSenderPortAnnotation")
            .setFromText("limitKind", "none");
        // The sender gets the same mix, with a timeout on both com specs, so
        // TRANSMISSION-ACKNOWLEDGE is validated inside the unqueued and the queued form.
        const Krel::ClassObject queued = m.info(port, "DataSenderPortInfo");
        queued.set("DataElements", m.data);
        m.comSpec(queued, "DataSenderQueuedPortComSpec").setFromText("transAcqRequestTimeout", "2");
        add(m, port);
    }
    for (const auto& kind : {std::make_pair("ParameterReceiverPort", "ParameterReceiverPortComSpec"),
                             std::make_pair("ParameterSenderPort", "ParameterSenderPortComSpec")}) {
        ComSpecModel m;
        Krel::ClassObject spec;
        const std::string cls = kind.first;
        // Role and info class are built from the port class: "ParameterSenderPort" gives
        // "ParameterSenderPorts" and "ParameterSenderPortInfo". The temporary strings behind
        // c_str() live until the end of the full call, which is long enough.
        const Krel::ClassObject port =
            m.portWithComSpec(kind.first, (cls + "s").c_str(), (cls + "Info").c_str(), kind.second, &spec);
        port.set("Type", m.interface("ParameterInterface", "PI"));
        constantValue(m, spec);
        add(m, port);
    }
    for (const auto& kind : {std::make_pair("ClientPort", "ClientPortComSpec"),
                             std::make_pair("ServerPort", "ServerPortComSpec")}) {
        // Built by hand and not with portWithComSpec, because these ports refer to an operation of
        // a client-server interface and not to a data element.
        ComSpecModel m;
        const std::string cls = kind.first;
        const Krel::ClassObject port = m.port(kind.first, (cls + "s").c_str());
        const Krel::ClassObject interface = m.interface("ClientServerInterface");
        port.set("Type", interface);
        const Krel::ClassObject info = m.info(port, (cls + "Info").c_str());
        info.set("Operations", m.make("arplatform.interface.Operation", interface, "Operations", "Op"));
        const Krel::ClassObject spec = m.comSpec(info, kind.second);
        // The queue length is set for the server's com spec alone, so the client's is validated
        // with its operation reference and nothing further set by the test.
        if (cls == "ServerPort") spec.setFromText("QueueLength", "2");
        add(m, port);
    }
    {
        // A port with a type but no info, so that the short form with just a name and an interface
        // reference is validated as well.
        ComSpecModel m;
        const Krel::ClassObject port = m.port("ModeSenderPort", "ModeSenderPorts");
        port.set("Type", m.interface("ModeSwitchInterface"));
        add(m, port);
    }
    // ENABLE-UPDATE, which 3.2.1 lacks, is among the differences asRelease321 replaces.
    const std::string kept = indent(ports, 12);
    // Guards the validation below against passing for the wrong reason: a child the writer dropped
    // could go unnoticed if the schema does not require it. Tags listed without a closing bracket
    // carry a DEST attribute.
    for (const char* tag : {"<FILTER>", "<CAN-INVALIDATE>", "<HANDLE-INVALID>", "<INIT-VALUE-REF", "<SIGNAL-AGE>",
                            "<QUEUE-LENGTH>", "<OPERATION-REF", "<PARAMETER-REF", "<TIMEOUT>"})
        EXPECT_NE(kept.find(tag), std::string::npos) << tag;
    TempDir dir;
    const std::string file = dir.path("ports.arxml");
    // write() returns bare port elements, so the package and component around them are supplied
    // here. The ports were indented by 12 to sit one level below PORTS, which stands at 10.
    writeFile(file, asRelease321("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
                                 "  <TOP-LEVEL-PACKAGES>\n"
                                 "    <AR-PACKAGE>\n"
                                 "      <SHORT-NAME>P</SHORT-NAME>\n"
                                 "      <ELEMENTS>\n"
                                 "        <APPLICATION-SOFTWARE-COMPONENT-TYPE>\n"
                                 "          <SHORT-NAME>C</SHORT-NAME>\n"
                                 "          <PORTS>\n" +
                                 kept +
                                 "          </PORTS>\n"
                                 "        </APPLICATION-SOFTWARE-COMPONENT-TYPE>\n"
                                 "      </ELEMENTS>\n"
                                 "    </AR-PACKAGE>\n"
                                 "  </TOP-LEVEL-PACKAGES>\n"
                                 "</AUTOSAR>\n"));
    // The schema checks structure and order, not whether paths lead anywhere, so it does not
    // matter that /If/I is absent from this document. On failure the ports' text is printed.
    EXPECT_TRUE(xmllint({file}, kSchema321, dir)[file]) << kept;
}

} // namespace
} // namespace writer3test
