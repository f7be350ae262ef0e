// The release-3.1.4 writers of component types, implementations, compositions, port interfaces,
// data prototypes, modes and operations: on models built in the test, and on AUTOSAR 4.0 samples
// exported as release 3.1.4 and validated against the 3.2.1 schema.
#include <gtest/gtest.h>

#include <locale>
#include <regex>

#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Writer3TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer3test {
namespace {

namespace component = mm::arplatform::component;

// /A/B/C, an atomic component of the kind.
struct ComponentModel : ArModel {
    // Members are initialised in the order they are declared, so a, b and swc must stay in this
    // order: each is created inside the one before it.
    Krel::ClassObject a = package(root, "A");
    Krel::ClassObject b = package(a, "B");
    Krel::ClassObject swc = element(b, "arplatform.component.AtomicComponent", "C");
    // The number is cast without a range check, so a test can also pass a value that has no
    // component tag. The default 0 gives an application software component.
    explicit ComponentModel(int kind = 0) { component::AtomicComponent(swc).setKind(component::AtomicComponentKind(kind)); }
};

// The release-3.1.4 export of the model with the writer configured first.
std::string exportWith(const ArModel& m, const std::function<void(ArxmlWriteTransformer&)>& configure) {
    // The UUIDs are fixed before the write because the expected texts contain them, as u-C for the
    // element C. The log capture keeps what the export logs out of the test output.
    FixedHost host;
    fixUuids(m);
    Krel::testing::LogCapture log;
    TempDir dir;
    // The pointer is kept beside the harness so that configure can still reach the writer. It has
    // to run before write, or its settings would come too late for the exported text.
    auto* writer = new ArxmlWriteTransformer;
    Harness harness(writer);
    configure(*writer);
    harness.write(m.model, dir.path("out.arxml"));
    // The file is read into the returned string while dir still exists, so the result does not
    // depend on the temporary directory.
    return readFile(dir.path("out.arxml"));
}

// Kinds with a tag are compared as whole elements; the others must stop the write with an
// assertion.
TEST(ComponentTypes314, EachKindItsTagAndAKindWithoutOneEndsTheExport) {
    // The index is the numeric value of the component kind. A null entry, at 3 and 5, marks a kind
    // for which release 3.1.4 has no tag, so inserting or reordering entries changes which kind is
    // tested against which tag.
    const char* const tags[] = {"APPLICATION-SOFTWARE-COMPONENT-TYPE", "COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE",
                                "ECU-ABSTRACTION-COMPONENT-TYPE",      nullptr,
                                "SENSOR-ACTUATOR-SOFTWARE-COMPONENT-TYPE", nullptr,
                                "SERVICE-COMPONENT-TYPE"};
    // The loop goes one past the seven table entries: kind 7 stands for a number outside the table
    // and has to fail like 3 and 5.
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        ComponentModel m(kind);
        // The range test comes first so that tags is not indexed with 7.
        if (kind < 7 && tags[kind]) {
            // Without ports there is no PORTS; the behaviour is never written inside.
            m.make("arplatform.behavior.ApplicationComponentBehavior", m.swc, "Behavior", "Ib");
            // The indentation removed is 12 here because C lies two packages deep; an element
            // directly in a top-level package has 8. The expected text ends right after
            // SHORT-NAME, which proves that neither PORTS nor the behaviour made above is written.
            EXPECT_EQ(dedent(element(exportWith(m, [](ArxmlWriteTransformer&) {}), std::string("<") + tags[kind]), 12),
                      std::string("<") + tags[kind] + " UUID=\"u-C\">\n  <SHORT-NAME>C</SHORT-NAME>\n</" + tags[kind] +
                          ">\n");
        } else {
            // This branch compares no exported text, so it fixes no UUIDs and sets up the harness
            // itself; just the assertion's message counts.
            Krel::testing::LogCapture log;
            FixedHost host;
            TempDir dir;
            Harness harness(new ArxmlWriteTransformer);
            EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }), "Invalid component type");
        }
    }
}

// The tag lookup is static and needs no export. It also covers types that are not atomic
// components, and for an object that is no component, here the package B, it answers UNDEFINED
// instead of asserting.
TEST(ComponentTypes314, TagOfAnyComponentType) {
    ComponentModel m;
    EXPECT_EQ(ArxmlWriteTransformer::getComponentString(m.element(m.b, "arplatform.composition.CompositionComponent", "K")),
              u"COMPOSITION-TYPE");
    EXPECT_EQ(ArxmlWriteTransformer::getComponentString(m.element(m.b, "arplatform.component.ParameterComponent", "P")),
              u"CALPRM-COMPONENT-TYPE");
    EXPECT_EQ(ArxmlWriteTransformer::getComponentString(m.swc), u"APPLICATION-SOFTWARE-COMPONENT-TYPE");
    EXPECT_EQ(ArxmlWriteTransformer::getComponentString(m.b), u"UNDEFINED");
}

// Each case runs a full export with the component mapped and compares the implementation; the last
// check leaves the mapping out.
TEST(Implementations314, WrittenForAMappedComponentWithItsFilesLabelledByNameOrPath) {
    struct Case {
        const char* what;
        // An unset list and an empty one differ in the output: unset writes no XFILES at all,
        // empty writes an empty XFILES element.
        std::vector<const char16_t*> files;  // {nullptr}: the list is not set
        std::string xfiles;
    };
    // The label and the URL are separate arguments because only the label is altered; the URL
    // keeps the file as it was given.
    auto xfile = [](const char* name, const char* url) {
        return std::string("<XFILE>\n  <SHORT-NAME>") + name + "</SHORT-NAME>\n  <CATEGORY>GeneratedFile</CATEGORY>\n"
               "  <URL>" + url + "</URL>\n  <TOOL>Pellucor</TOOL>\n  <TOOL-VERSION>9.1</TOOL-VERSION>\n</XFILE>\n";
    };
    // A label is the file name with its dot turned into an underscore, so a/x.h gives x_h. Two
    // files named x.c would both give x_c, so each takes its whole path instead: a_x_c and b_x_c.
    // A leading underscore is dropped, so _tmp.c gives tmp_c.
    const Case cases[] = {
        {"unset", {nullptr}, ""},
        {"empty", {}, "<XFILES/>\n"},
        {"one name in two folders", {u"a/x.c", u"b/x.c", u"a/x.h"},
         "<XFILES>\n" + indent(xfile("a_x_c", "a/x.c") + xfile("b_x_c", "b/x.c") + xfile("x_h", "a/x.h"), 2) +
             "</XFILES>\n"},
        {"leading underscore", {u"_tmp.c"}, "<XFILES>\n" + indent(xfile("tmp_c", "_tmp.c"), 2) + "</XFILES>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentModel m;
        m.make("arplatform.behavior.ApplicationComponentBehavior", m.swc, "Behavior", "Ib");
        const std::string text = exportWith(m, [&](ArxmlWriteTransformer& w) {
            // An empty list is tested first, since files[0] may not be read then. It still reaches
            // the setter; only the list holding a single null leaves the setting untouched.
            if (c.files.empty() || c.files[0]) {
                Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>();
                for (const char16_t* file : c.files) files.append(Krel::String(file));
                w.setCodeDescriptorFiles(files);
            }
            // This mapping is what makes the writer produce an implementation for C; the export at
            // the end of the test has none without it.
            w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(m.swc), u"/A/B/C", Krel::String());
        });
        // The implementation's UUID is made from the component's; the behaviour's path is its writer's.
        const std::string implementation =
            std::regex_replace(std::regex_replace(dedent(element(text, "<SWC-IMPLEMENTATION"), 12),
                                                  std::regex(" UUID=\"[^\"]*\""), ""),
                               std::regex("(INTERNAL-BEHAVIOR\">)[^<]*"), "$1");
        // The inner replacement removed every UUID attribute and the outer one emptied the text
        // after the INTERNAL-BEHAVIOR tag, so BEHAVIOR-REF is compared by its DEST alone.
        EXPECT_EQ(implementation,
                  "<SWC-IMPLEMENTATION>\n"
                  "  <SHORT-NAME>C</SHORT-NAME>\n"
                  "  <CODE-DESCRIPTORS>\n"
                  "    <CODE>\n"
                  "      <SHORT-NAME>Code</SHORT-NAME>\n"
                  "      <TYPE>SRC</TYPE>\n" +
                      indent(c.xfiles, 6) +
                      "    </CODE>\n"
                      "  </CODE-DESCRIPTORS>\n"
                      "  <CODE-GENERATOR>Pellucor 9.1 (R1) 01-Jan-2025</CODE-GENERATOR>\n"
                      "  <PROGRAMMING-LANGUAGE>C</PROGRAMMING-LANGUAGE>\n"
                      "  <BEHAVIOR-REF DEST=\"INTERNAL-BEHAVIOR\"></BEHAVIOR-REF>\n"
                      "</SWC-IMPLEMENTATION>\n");
    }
    // Not mapped: no implementation.
    ComponentModel m;
    // The name is searched without an angle bracket, so a start tag, an end tag or a DEST naming
    // it would each be counted.
    EXPECT_EQ(count(exportWith(m, [](ArxmlWriteTransformer&) {}), "SWC-IMPLEMENTATION"), 0u);
}

// An interface package "If" and a package "Swc" with a component C.
struct InterfaceModel : ArModel {
    // The packages come before the component because swc is created in swcs.
    Krel::ClassObject ifs = package(root, "If");
    Krel::ClassObject swcs = package(root, "Swc");
    Krel::ClassObject swc = element(swcs, "arplatform.component.AtomicComponent", "C");
    // The class is given by its last part, such as SenderReceiverInterface; the package prefix is
    // added here.
    Krel::ClassObject interface(const char* cls, const char* name) const {
        return element(ifs, (std::string("arplatform.interface.") + cls).c_str(), name);
    }
    // A receiver port of C on the interface with a com spec of the class for the data element.
    void receiver(const Krel::ClassObject& interface, const Krel::ClassObject& data, const char* comSpec) const {
        // The com spec does not hang on the data element itself: the port owns an info, the info
        // refers to the element and owns the com spec. The writer has to follow this chain to
        // learn whether the element is queued.
        const Krel::ClassObject port = make("arplatform.port.DataReceiverPort", swc, "ReceiverPorts", "R");
        port.set("Type", interface);
        const Krel::ClassObject info = make("arplatform.port.DataReceiverPortInfo", port, "info");
        info.set("DataElements", data);
        make((std::string("arplatform.port.") + comSpec).c_str(), info, "comSpec");
    }
};

// The same data element is exported three times, and only the receiver port's com spec changes
// between the runs. Without a port the element counts as not queued.
TEST(DataPrototypes314, PropertiesTypeAndQueuednessFromTheComSpecs) {
    struct Case {
        const char* comSpec;  // null: no port
        const char* queued;
    };
    for (const Case& c : {Case{"DataReceiverQueuedPortComSpec", "true"}, Case{"DataReceiverNonqueuedPortComSpec", "false"},
                          Case{nullptr, "false"}}) {
        SCOPED_TRACE(c.comSpec ? c.comSpec : "no port");
        InterfaceModel m;
        const Krel::ClassObject sr = m.interface("SenderReceiverInterface", "Sr");
        const Krel::ClassObject data = m.make("arplatform.interface.FlowData", sr, "DataElements", "D");
        data.set("SwAddrMethod", m.element(m.ifs, "arplatform.common.SwAddrMethod", "Am"));
        data.setFromText("DisplayFormat", "%d");
        data.set("Type", m.element(m.ifs, "types.Boolean", "B"));
        if (c.comSpec) m.receiver(sr, data, c.comSpec);
        const std::string text = exportWith(m, [](ArxmlWriteTransformer&) {});
        // The trailing space in the search text keeps longer tags that begin with the same name
        // from matching. CATEGORY, READ-ONLY and STANDARD are expected although the test sets none
        // of them on the element.
        EXPECT_EQ(dedent(element(text, "<DATA-ELEMENT-PROTOTYPE "), 12),
                  "<DATA-ELEMENT-PROTOTYPE UUID=\"u-D\">\n"
                  "  <SHORT-NAME>D</SHORT-NAME>\n"
                  "  <CATEGORY>BOOLEAN</CATEGORY>\n"
                  "  <SW-DATA-DEF-PROPS>\n"
                  "    <SW-ADDR-METHOD-REF DEST=\"SW-ADDR-METHOD\">/If/Am</SW-ADDR-METHOD-REF>\n"
                  "    <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
                  "    <DISPLAY-FORMAT>%d</DISPLAY-FORMAT>\n"
                  "    <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n"
                  "  </SW-DATA-DEF-PROPS>\n"
                  "  <TYPE-TREF DEST=\"BOOLEAN-TYPE\">/If/B</TYPE-TREF>\n"
                  "  <IS-QUEUED>" + std::string(c.queued) + "</IS-QUEUED>\n"
                  "</DATA-ELEMENT-PROTOTYPE>\n");
    }
}

// Both elements have a type set, so the missing reference of Axis comes from the kind of its type
// and not from an empty model.
TEST(DataPrototypes314, CalibrationElementOfAnAxisTypeHasNoTypeReference) {
    InterfaceModel m;
    const Krel::ClassObject calibration = m.interface("ParameterInterface", "Cal");
    const Krel::ClassObject axis = m.make("arplatform.interface.ParameterData", calibration, "DataElements", "Axis");
    axis.set("Type", m.element(m.ifs, "types.SharedAxisType", "Sa"));
    const Krel::ClassObject value = m.make("arplatform.interface.ParameterData", calibration, "DataElements", "Value");
    value.set("Type", m.element(m.ifs, "types.FloatingPoint", "F"));
    const std::string text = exportWith(m, [](ArxmlWriteTransformer&) {});
    EXPECT_EQ(count(text, "<CALPRM-ELEMENT-PROTOTYPE "), 2u);
    EXPECT_EQ(count(text, "<TYPE-TREF DEST=\"REAL-TYPE\">/If/F</TYPE-TREF>"), 1u);
    EXPECT_EQ(count(text, "<CATEGORY>COM_AXIS</CATEGORY>"), 1u);
    // The single reference found above is the one to F, so a total of one shows that Axis wrote
    // none.
    EXPECT_EQ(count(text, "<TYPE-TREF "), 1u) << text;
}

// Release 3.1.4 gets the mode switch interface as a sender-receiver interface with MODE-GROUPS.
// The long name is set only to show that it is left out.
TEST(Interfaces314, ModeSwitchInterfaceHoldsOnlyItsModeGroup) {
    InterfaceModel m;
    const Krel::ClassObject modes = m.interface("ModeSwitchInterface", "Ms");
    addLongName(m, modes, {{"EN", "Not written"}});
    const Krel::ClassObject group = m.element(m.ifs, "arplatform.common.ModeDeclarationGroup", "G");
    const Krel::ClassObject prototype =
        m.make("arplatform.interface.ModeDeclarationGroupElement", modes, "ModeGroup", "Mg");
    // The role name occurs at two levels: the interface owns the prototype Mg as its ModeGroup,
    // and Mg refers to the declaration group G through its own ModeGroup, which becomes the
    // TYPE-TREF.
    prototype.set("ModeGroup", group);
    EXPECT_EQ(dedent(element(exportWith(m, [](ArxmlWriteTransformer&) {}), "<SENDER-RECEIVER-INTERFACE "), 8),
              "<SENDER-RECEIVER-INTERFACE UUID=\"u-Ms\">\n"
              "  <SHORT-NAME>Ms</SHORT-NAME>\n"
              "  <IS-SERVICE>false</IS-SERVICE>\n"
              "  <MODE-GROUPS>\n"
              "    <MODE-DECLARATION-GROUP-PROTOTYPE UUID=\"u-Mg\">\n"
              "      <SHORT-NAME>Mg</SHORT-NAME>\n"
              "      <TYPE-TREF DEST=\"MODE-DECLARATION-GROUP\">/If/G</TYPE-TREF>\n"
              "    </MODE-DECLARATION-GROUP-PROTOTYPE>\n"
              "  </MODE-GROUPS>\n"
              "</SENDER-RECEIVER-INTERFACE>\n");
}

// The counts hang together: 7 assembly connectors give 7 provider and 7 requester references, and
// the type references match the 6 component prototypes one for one.
TEST(Compositions314, BlueprintCompositionsWithPrototypesAndConnectorsAreValid) {
    const std::string text = exportSamples(
        {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_SwComponentTypes_Blueprint.arxml"});
    EXPECT_EQ(count(text, "<COMPOSITION-TYPE "), 7u);
    EXPECT_EQ(count(text, "<COMPONENT-PROTOTYPE "), 6u);
    EXPECT_EQ(count(text, "<TYPE-TREF DEST=\"COMPOSITION-TYPE\">"), 6u);
    EXPECT_EQ(count(text, "<ASSEMBLY-CONNECTOR-PROTOTYPE "), 7u);
    EXPECT_EQ(count(text, "<DELEGATION-CONNECTOR-PROTOTYPE "), 4u);
    EXPECT_EQ(count(text, "<PROVIDER-IREF>"), 7u);
    EXPECT_EQ(count(text, "<REQUESTER-IREF>"), 7u);
    // Each assembly connector names two component prototypes and each delegation connector one, so
    // 7 * 2 + 4 = 18.
    EXPECT_EQ(count(text, "<COMPONENT-PROTOTYPE-REF DEST=\"COMPONENT-PROTOTYPE\">"), 7u * 2 + 4);
    EXPECT_EQ(count(text, "<P-PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">"), 7u);
    EXPECT_EQ(count(text, "<R-PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">"), 7u);
    // The inner port of a delegation connector names its port's kind in DEST only.
    EXPECT_EQ(count(text, "<PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">"), 2u);
    // Together with the two above this makes 4, one inner port for each delegation connector. The
    // opening bracket keeps the P-PORT and R-PORT tags of the assembly connectors out of these
    // counts.
    EXPECT_EQ(count(text, "<PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">"), 2u);
    EXPECT_EQ(count(text, "<SENDER-RECEIVER-INTERFACE "), 10u);
    // The skip leaves the test at this point, so the schema check stays last and the counts are
    // tested on machines without xmllint too.
    if (!haveXmllint()) GTEST_SKIP() << "xmllint not available";
    EXPECT_TRUE(valid321(text));
}

const std::vector<std::string> kInterfaceFiles = {
    "AUTOSAR_Platform.arxml",          "client_server_interface.arxml",    "datatypes.arxml",
    "mode_declarations.arxml",         "mode_switch_interface.arxml",      "parameter_interface.arxml",
    "sender_receiver_interface.arxml", "nv_data_interface.arxml"};

std::vector<std::string> interfaceFiles(bool withNvData) {
    std::vector<std::string> files;
    for (const std::string& file : kInterfaceFiles)
        if (withNvData || file != "nv_data_interface.arxml")
            files.push_back("cogu-autosar-master/examples/xml/port_interface/data/" + file);
    return files;
}

// The mode switch interface is counted among the 3 sender-receiver interfaces and is recognised by
// its MODE-GROUPS.
TEST(Interfaces314, TheFiveKindsWithTheirElements) {
    const std::string text = exportSamples(interfaceFiles(true));
    EXPECT_EQ(count(text, "<SENDER-RECEIVER-INTERFACE "), 3u);
    EXPECT_EQ(count(text, "<MODE-GROUPS>"), 1u);
    EXPECT_EQ(count(text, "<MODE-DECLARATION-GROUP-PROTOTYPE "), 1u);
    EXPECT_EQ(count(text, "<NV-DATA-INTERFACE "), 2u);
    EXPECT_EQ(count(text, "<DATA-ELEMENT-PROTOTYPE "), 6u);
    EXPECT_EQ(count(text, "<CALPRM-INTERFACE "), 2u);
    EXPECT_EQ(count(text, "<CALPRM-ELEMENT-PROTOTYPE "), 3u);
    EXPECT_EQ(count(text, "<CLIENT-SERVER-INTERFACE "), 1u);
    EXPECT_EQ(count(text, "<OPERATION-PROTOTYPE "), 1u);
    EXPECT_EQ(count(text, "<ARGUMENT-PROTOTYPE "), 1u);
    EXPECT_EQ(count(text, "<DIRECTION>OUT</DIRECTION>"), 1u);
    EXPECT_EQ(count(text, "<MODE-DECLARATION-GROUP "), 1u);
    EXPECT_EQ(count(text, "<MODE-DECLARATION "), 5u);
    // One for each interface: 3 sender-receiver, 2 NV data, 2 calibration and 1 client-server.
    EXPECT_EQ(count(text, "<IS-SERVICE>"), 8u);
    // Every data element and calibration element has its SW-DATA-DEF-PROPS, the argument too.
    EXPECT_EQ(count(text, "<SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>"), 6u + 3 + 1);
    EXPECT_EQ(count(text, "<IS-QUEUED>false</IS-QUEUED>"), 6u);
    if (!haveXmllint()) GTEST_SKIP() << "xmllint not available";
    // Release 3.2.1 has no NV data interface.
    EXPECT_TRUE(valid321(exportSamples(interfaceFiles(false))));
}

// A ctype whose upper case of 'i' is not 'I', as under a Turkish locale ("İ").
class DotlessUpperCtype : public std::ctype<char> {
protected:
    char do_toupper(char c) const override { return c == 'i' ? '\xdd' : std::ctype<char>::do_toupper(c); }
    // The facet has a separate virtual function for ranges, so it is overridden as well; otherwise
    // upper-casing a whole buffer would bypass the special 'i'. Like the standard one it returns
    // end.
    const char* do_toupper(char* begin, const char* end) const override {
        for (char* c = begin; c != end; ++c) *c = do_toupper(*c);
        return end;
    }
};

TEST(Interfaces314, DirectionIsTheSameUnderATurkishLocale) {
    // The locale takes ownership of the facet, which is why it is never deleted here. The call
    // returns the locale that was global before.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DotlessUpperCtype));
    const std::string text = exportSamples(interfaceFiles(false));
    // The global locale applies to the whole process, so it is put back before the check and the
    // tests that follow.
    std::locale::global(previous);
    EXPECT_EQ(count(text, "<DIRECTION>OUT</DIRECTION>"), 1u);
}

// The second argument receives the message of the assertion that ended the export, and the
// returned text is not used. The message is the same as for an atomic component kind without a
// tag.
TEST(ComponentTypes314, AnNvBlockComponentEndsTheExport) {
    std::string assertion;
    exportSamples({"cogu-autosar-0.4/tests/arxml/expected_gen/component/ar4_nvblock_swc.arxml"}, &assertion);
    EXPECT_EQ(assertion, "Invalid component type");
}

} // namespace
} // namespace writer3test
