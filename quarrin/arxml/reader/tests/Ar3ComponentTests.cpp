// The AUTOSAR 2.x/3.x component types, internal behaviours and ports: the component kinds, the
// placeholder an INTERNAL-BEHAVIOR is read into and the behaviour it moves into its component, and
// what a port records for the port made after reading: its port infos grouped by data element or
// operation, each com spec kind with its children, data filters, the invalidation texts of the data
// elements and the messages with their positions.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using mmArplatform::Transforms::ArxmlReadTransformer;
using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;

// A 3.1.4 file of one package P around the elements.
std::string inPackage(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" +
           elements + "\n</ELEMENTS></AR-PACKAGE></TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// An application component C of package P with the ports.
std::string withPorts(const std::string& ports) {
    return inPackage("<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS>\n" + ports +
                     "\n</PORTS></APPLICATION-SOFTWARE-COMPONENT-TYPE>");
}

// An import by the 2.x/3.x reader whose state stays with the factory, with its messages.
struct Import3 {
    explicit Import3(const std::vector<std::string>& paths, bool useUuid = false, bool compositions = true) {
        read(paths, useUuid, compositions);
    }
    explicit Import3(const std::string& text, bool useUuid = false, bool compositions = true) : file(text) {
        read({file.path()}, useUuid, compositions);
    }
    void read(const std::vector<std::string>& paths, bool useUuid, bool compositions) {
        arxmlhost::MessageCollector collector;
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        for (const std::string& path : paths) files.append(Krel::String(path));
        mmArplatform::ArxmlImporterOptions options(false, useUuid);
        options.importCompositions = compositions;
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()),
                                           factory, options);
        for (const Krel::UserMessage& m : collector.messages()) messages.push_back(arxmlhost::formatMessage(m));
    }
    const Impl& state() const {
        return dynamic_cast<ArxmlReadTransformer&>(*factory.getTransformers().back()).implementation();
    }
    std::string dump() const { return arxmlhost::dump(model.getTopObject()); }
    // The recorded Contexts of the port at the path, a line each, the class of each element start
    // after its role.
    std::vector<std::string> recorded(const std::u16string& port) const {
        const auto& proxies = state().portProxies;
        if (proxies.count(port) == 0) return {"no record"};
        const Krel::Serializer::ContextSequence contents = proxies.at(port).contents.contexts();
        std::vector<std::string> lines = readertest::contextLines(contents);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Krel::Serializer::Context& c = contents[i];
            if (!c.isElement() || c.isEndElement()) continue;
            const std::string type = c.typeName().to_string();
            lines[i] += " " + type.substr(type.rfind('.') + 1);
        }
        return lines;
    }
    // The messages that are not about references left unresolved, nor about the ports made after
    // reading, whose interfaces these fixtures leave out (their records are what is looked at).
    std::vector<std::string> ownMessages() const {
        std::vector<std::string> own;
        for (const std::string& m : messages)
            if (m.find("unresolvedReference") == std::string::npos && m.find("xmlReaderElementsNotRead") == std::string::npos &&
                m.find("xmlReaderCreatePortFailedIntf") == std::string::npos)
                own.push_back(m);
        return own;
    }
    readertest::TempFile file{""};
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
    std::vector<std::string> messages;
};

// Each message holds "<file>:<line of the marker>: <its beginning>".
void expectAt(const std::string& file, const std::vector<std::string>& messages,
              const std::vector<std::pair<std::string, std::string>>& expected) {
    ASSERT_EQ(messages.size(), expected.size()) << ::testing::PrintToString(messages);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string end =
            ".arxml:" + std::to_string(readertest::lineOfMarker(file, expected[i].first)) + ": " + expected[i].second;
        EXPECT_NE(messages[i].find(end), std::string::npos) << messages[i] << "\nexpected: " << end;
    }
}

// --- Component types ------------------------------------------------------------------------------

TEST(Ar3Components, EachComponentTypeIsItsClassWithTheKindOfItsTag) {
    const std::string file = inPackage(R"(
<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>a</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>
<COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE><SHORT-NAME>b</SHORT-NAME></COMPLEX-DEVICE-DRIVER-COMPONENT-TYPE>
<ECU-ABSTRACTION-COMPONENT-TYPE><SHORT-NAME>c</SHORT-NAME></ECU-ABSTRACTION-COMPONENT-TYPE>
<SENSOR-ACTUATOR-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>d</SHORT-NAME></SENSOR-ACTUATOR-SOFTWARE-COMPONENT-TYPE>
<SERVICE-COMPONENT-TYPE><SHORT-NAME>e</SHORT-NAME></SERVICE-COMPONENT-TYPE>
<CALPRM-COMPONENT-TYPE><SHORT-NAME>f</SHORT-NAME></CALPRM-COMPONENT-TYPE>
<COMPOSITION-TYPE><SHORT-NAME>g</SHORT-NAME>
  <COMPONENTS><COMPONENT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME></COMPONENT-PROTOTYPE></COMPONENTS>
</COMPOSITION-TYPE>)");
    const std::string components =
        "      packagedElement: arplatform.component.AtomicComponent \"a\" Kind=Application\n"
        "      packagedElement: arplatform.component.AtomicComponent \"b\" Kind=ComplexDeviceDriver\n"
        "      packagedElement: arplatform.component.AtomicComponent \"c\" Kind=EcuAbstraction\n"
        "      packagedElement: arplatform.component.AtomicComponent \"d\" Kind=SensorActuator\n"
        "      packagedElement: arplatform.component.AtomicComponent \"e\" Kind=Service\n"
        "      packagedElement: arplatform.component.ParameterComponent \"f\"\n";
    const Import3 import(file);
    // The prototype is not read yet: the composition holds nothing.
    EXPECT_NE(import.dump().find(components + "      packagedElement: arplatform.composition.CompositionComponent \"g\"\n"),
              std::string::npos)
        << import.dump();
    EXPECT_TRUE(import.ownMessages().empty()) << ::testing::PrintToString(import.ownMessages());
    // Without the option a composition makes nothing.
    const Import3 without(file, false, false);
    EXPECT_NE(without.dump().find(components), std::string::npos) << without.dump();
    EXPECT_EQ(without.dump().find("CompositionComponent"), std::string::npos) << without.dump();
}

// --- Internal behaviours --------------------------------------------------------------------------

const char* const kBehaviour = R"(
<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>
<INTERNAL-BEHAVIOR UUID="ib-1"><SHORT-NAME>B</SHORT-NAME>
  <LONG-NAME><L-4 L="EN">the behaviour</L-4></LONG-NAME>
  <DESC><L-2 L="EN">what it does</L-2></DESC>
  <CATEGORY>cat</CATEGORY>
  <COMPONENT-REF DEST="APPLICATION-SOFTWARE-COMPONENT-TYPE">/P/C</COMPONENT-REF>
  <RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>r</SHORT-NAME><DESC><L-2 L="EN">not mine</L-2></DESC></RUNNABLE-ENTITY></RUNNABLES>
  <SUPPORTS-MULTIPLE-INSTANTIATION>1</SUPPORTS-MULTIPLE-INSTANTIATION>
</INTERNAL-BEHAVIOR>)";

// The behaviour and its instance mapping move from the placeholder into the component its
// COMPONENT-REF names; the INTERNAL-BEHAVIOR's own texts are the behaviour's, those of its content
// (passed over) land nowhere.
TEST(Ar3Behaviour, TheBehaviourMovesIntoItsComponentWithItsTexts) {
    for (const bool useUuid : {false, true}) {
        SCOPED_TRACE(useUuid);
        const Import3 import(inPackage(kBehaviour), useUuid);
        const std::string dump = import.dump();
        const Krel::ClassObject component = readertest::findByPath(import.model.getTopObject(), "/P/C");
        ASSERT_TRUE(component.isValid()) << dump;
        const std::string inComponent = arxmlhost::dump(component);
        EXPECT_NE(inComponent.find("Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\""), std::string::npos)
            << dump;
        EXPECT_NE(inComponent.find("isMultiInstantiable=true"), std::string::npos) << dump;
        EXPECT_NE(inComponent.find("instanceMapping: arplatform.instance.ComponentInstanceRef"), std::string::npos)
            << dump;
        EXPECT_NE(inComponent.find("the behaviour"), std::string::npos) << dump;
        EXPECT_NE(inComponent.find("what it does"), std::string::npos) << dump;
        EXPECT_NE(inComponent.find("cat"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("not mine"), std::string::npos) << dump;
        // The placeholder holds nothing any more and is marked to go after reading; with UUIDs its
        // id is the UUID with the suffix.
        const Impl& state = import.state();
        const Krel::ClassObject holder = readertest::findByPath(import.model.getTopObject(), "/P/B");
        if (holder.isValid()) {
            EXPECT_TRUE(holder.getContent().empty()) << dump;
            EXPECT_EQ(state.objectsToDeleteIds.count(holder.identity()), 1u);
            if (useUuid)
                EXPECT_EQ(mmArplatform::ToolInfoHelper::getToolInfo(holder, u"").getExternalId(),
                          Krel::String(u"ib-1_InternalBehaviorDummyComponent_For_ARXML"));
        }
        EXPECT_EQ(state.internalBehaviorComponents, (std::map<std::u16string, std::u16string>{{u"/P/B", u"/P/C"}}));
        // Paths written with the behaviour's own path lead into the behaviour object.
        EXPECT_EQ(state.updateReference(u"/P/B/r"), u"/P/B/B/r");
    }
}

// Two behaviours of one path: the first one's component stays; the second starts without the
// first one's COMPONENT-REF, so that without its own it moves nowhere.
TEST(Ar3Behaviour, EachBehaviourHasItsOwnComponent) {
    const Import3 import(inPackage(R"(
<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>
<SERVICE-COMPONENT-TYPE><SHORT-NAME>S</SHORT-NAME></SERVICE-COMPONENT-TYPE>
<INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>
  <COMPONENT-REF DEST="APPLICATION-SOFTWARE-COMPONENT-TYPE">/P/C</COMPONENT-REF></INTERNAL-BEHAVIOR>
<INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>
  <COMPONENT-REF DEST="SERVICE-COMPONENT-TYPE">/P/S</COMPONENT-REF></INTERNAL-BEHAVIOR>
<INTERNAL-BEHAVIOR><SHORT-NAME>D</SHORT-NAME></INTERNAL-BEHAVIOR>)"));
    EXPECT_EQ(import.state().internalBehaviorComponents,
              (std::map<std::u16string, std::u16string>{{u"/P/B", u"/P/C"}, {u"/P/D", u""}}));
    const Krel::ClassObject service = readertest::findByPath(import.model.getTopObject(), "/P/S");
    ASSERT_TRUE(service.isValid());
    EXPECT_NE(arxmlhost::dump(service).find("Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\""),
              std::string::npos)
        << import.dump();
    // D's behaviour stays in its placeholder.
    const Krel::ClassObject holder = readertest::findByPath(import.model.getTopObject(), "/P/D");
    ASSERT_TRUE(holder.isValid()) << import.dump();
    EXPECT_NE(arxmlhost::dump(holder).find("ApplicationComponentBehavior \"D\""), std::string::npos) << import.dump();
}

// An INTERNAL-BEHAVIOR without a SHORT-NAME makes nothing, and the next element keeps its own id.
TEST(Ar3Behaviour, ABehaviourWithoutNameMakesNothing) {
    const Import3 import(inPackage(R"(<INTERNAL-BEHAVIOR UUID="ib-1">
  <COMPONENT-REF DEST="APPLICATION-SOFTWARE-COMPONENT-TYPE">/P/C</COMPONENT-REF></INTERNAL-BEHAVIOR>
<APPLICATION-SOFTWARE-COMPONENT-TYPE UUID="c-1"><SHORT-NAME>C</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>)"),
                         true);
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"P\"\n"
                             "      packagedElement: arplatform.component.AtomicComponent \"C\" Kind=Application\n");
    const Krel::ClassObject component = readertest::findByPath(import.model.getTopObject(), "/P/C");
    ASSERT_TRUE(component.isValid());
    EXPECT_EQ(mmArplatform::ToolInfoHelper::getToolInfo(component, u"").getExternalId(), Krel::String(u"c-1"));
    EXPECT_TRUE(import.state().objectsToDelete.empty());
}

// A COMPONENT-REF may name the atomic kinds only (the schema's list); another DEST is schema-invalid
// and ends the import with the DEST in the assertion's text.
TEST(Ar3Behaviour, AComponentReferenceOfAnotherKindEndsTheImport) {
    const std::string file = inPackage(R"(<INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>
  <COMPONENT-REF DEST="COMPOSITION-TYPE %s">/P/C</COMPONENT-REF></INTERNAL-BEHAVIOR>)");
    EXPECT_EQ(quarrin::testing::assertionMessage([&] { Import3 import(file); }),
              "Did not recognize component type COMPOSITION-TYPE %s reference in internal behavior");
}

// --- Ports ------------------------------------------------------------------------------------------

// The record of a port: its id, name, interface and side; its port infos, each com spec in the
// order of its children, with the reference to its data element after the com spec's end.
TEST(Ar3Ports, APortRecordsItsInterfaceAndItsComSpecs) {
    const Import3 import(withPorts(R"(<P-PORT-PROTOTYPE UUID="u-1"><SHORT-NAME>p</SHORT-NAME>
  <LONG-NAME><L-4 L="EN">dropped</L-4></LONG-NAME>
  <PROVIDED-COM-SPECS><QUEUED-SENDER-COM-SPEC>
    <DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/D</DATA-ELEMENT-REF>
    <DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/second</DATA-ELEMENT-REF>
    <TIMEOUT>0.5</TIMEOUT></QUEUED-SENDER-COM-SPEC></PROVIDED-COM-SPECS>
  <PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/If</PROVIDED-INTERFACE-TREF>
</P-PORT-PROTOTYPE>)"),
                         true);
    const auto& proxies = import.state().portProxies;
    ASSERT_EQ(proxies.count(u"/P/C/p"), 1u);
    const Impl::PortProxy& proxy = proxies.at(u"/P/C/p");
    EXPECT_EQ(proxy.elementId, u"u-1");
    EXPECT_EQ(proxy.name, u"p");
    EXPECT_EQ(proxy.interfacePath, u"/P/If");
    EXPECT_EQ(proxy.interfaceDest, u"SENDER-RECEIVER-INTERFACE");
    EXPECT_EQ(proxy.kind, Impl::PortKind::ProvidedPort);
    EXPECT_EQ(import.recorded(u"/P/C/p"),
              (std::vector<std::string>{"start info DataSenderPortInfo", "start comSpec DataSenderQueuedPortComSpec",
                                        "attr transAcqRequestTimeout=0.5", "end comSpec", "ref DataElements=/P/If/D",
                                        "end info"}));
    // No port is made while the record waits for its interface, and its long name is not kept.
    EXPECT_EQ(import.dump().find("dropped"), std::string::npos) << import.dump();
}

// The infos of one data element become one, whose class is that of the last read, holding every
// com spec and annotation of it and its first reference; the infos follow their paths' order.
TEST(Ar3Ports, InfosOfOneDataElementAreOneInPathOrder) {
    const Import3 import(withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME>
  <REQUIRED-COM-SPECS>
    <UNQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/B</DATA-ELEMENT-REF>
      <ALIVE-TIMEOUT>2</ALIVE-TIMEOUT></UNQUEUED-RECEIVER-COM-SPEC>
    <QUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/A</DATA-ELEMENT-REF>
      <QUEUE-LENGTH>4</QUEUE-LENGTH></QUEUED-RECEIVER-COM-SPEC>
  </REQUIRED-COM-SPECS>
  <SENDER-RECEIVER-ANNOTATIONS><RECEIVER-ANNOTATION>
    <DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/B</DATA-ELEMENT-REF>
    <COMPUTED>1</COMPUTED><LIMIT-KIND>MAX</LIMIT-KIND><PROCESSING-KIND>RAW</PROCESSING-KIND>
    <SIGNAL-AGE>0.25</SIGNAL-AGE></RECEIVER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
  <REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/If</REQUIRED-INTERFACE-TREF>
</R-PORT-PROTOTYPE>)"));
    EXPECT_EQ(import.recorded(u"/P/C/r"),
              (std::vector<std::string>{
                  "start info DataReceiverPortInfo", "start comSpec DataReceiverQueuedPortComSpec", "attr QueueLength=4",
                  "end comSpec", "ref DataElements=/P/If/A", "end info",
                  // /P/If/B: the com spec, its reference, then the annotation, in one info.
                  "start info DataReceiverPortInfo", "start comSpec DataReceiverNonqueuedPortComSpec",
                  "attr AliveTimeout=2", "end comSpec", "ref DataElements=/P/If/B",
                  "start annotation DataReceiverPortAnnotation", "attr computed=true", "attr limitKind=max",
                  "attr processingKind=raw", "attr signalAge=0.25", "end annotation", "end info"}));
    EXPECT_EQ(import.state().portProxies.at(u"/P/C/r").kind, Impl::PortKind::RequiredPort);
}

struct ComSpecCase {
    const char* name;
    bool provided;
    const char* comSpec;
    std::vector<std::string> expected;
};

// Each com spec kind of its side with its children, as recorded.
TEST(Ar3Ports, EachComSpecKindWithItsChildren) {
    const std::vector<ComSpecCase> cases = {
        {"QueuedSender", true,
         "<QUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/If/d</DATA-ELEMENT-REF>"
         "<TIMEOUT>1.5</TIMEOUT></QUEUED-SENDER-COM-SPEC>",
         {"start info DataSenderPortInfo", "start comSpec DataSenderQueuedPortComSpec", "attr transAcqRequestTimeout=1.5",
          "end comSpec", "ref DataElements=/P/If/d", "end info"}},
        {"UnqueuedSender", true,
         "<UNQUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/If/d</DATA-ELEMENT-REF>"
         "<TIMEOUT>2</TIMEOUT><USES-END-TO-END-PROTECTION>1</USES-END-TO-END-PROTECTION>"
         "<CAN-INVALIDATE>true</CAN-INVALIDATE>"
         "<INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/V</INIT-VALUE-REF></UNQUEUED-SENDER-COM-SPEC>",
         {"start info DataSenderPortInfo", "start comSpec DataSenderNonqueuedPortComSpec", "attr transAcqRequestTimeout=2",
          "attr UsesEndToEndProtection=true", "ref InitialValue=/P/K/V", "end comSpec", "ref DataElements=/P/If/d",
          "end info"}},
        {"Server", true,
         "<SERVER-COM-SPEC><OPERATION-REF DEST=\"OPERATION-PROTOTYPE\">/P/Cs/op</OPERATION-REF>"
         "<QUEUE-LENGTH>3</QUEUE-LENGTH></SERVER-COM-SPEC>",
         {"start info ServerPortInfo", "start comSpec ServerPortComSpec", "attr QueueLength=3", "end comSpec",
          "ref Operations=/P/Cs/op", "end info"}},
        {"ParameterProvide", true,
         "<PARAMETER-PROVIDE-COM-SPEC><PARAMETER-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/Cp/k</PARAMETER-REF>"
         "<INIT-VALUE-REF DEST=\"REAL-LITERAL\">/P/K/V</INIT-VALUE-REF></PARAMETER-PROVIDE-COM-SPEC>",
         {"start info ParameterSenderPortInfo", "start comSpec ParameterSenderPortComSpec", "ref InitialValue=/P/K/V",
          "end comSpec", "ref DataElements=/P/Cp/k", "end info"}},
        {"QueuedReceiver", false,
         "<QUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/If/d</DATA-ELEMENT-REF>"
         "<QUEUE-LENGTH>0x10</QUEUE-LENGTH></QUEUED-RECEIVER-COM-SPEC>",
         {"start info DataReceiverPortInfo", "start comSpec DataReceiverQueuedPortComSpec", "attr QueueLength=16",
          "end comSpec", "ref DataElements=/P/If/d", "end info"}},
        {"UnqueuedReceiver", false,
         "<UNQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/If/d</DATA-ELEMENT-REF>"
         "<FILTER><NEW-IS-WITHIN><MAX>5</MAX><MIN>1</MIN></NEW-IS-WITHIN></FILTER>"
         "<INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/V</INIT-VALUE-REF><ALIVE-TIMEOUT>0.1</ALIVE-TIMEOUT>"
         "<USES-END-TO-END-PROTECTION>TRUE</USES-END-TO-END-PROTECTION><ENABLE-UPDATE>true</ENABLE-UPDATE>"
         "<HANDLE-NEVER-RECEIVED>0</HANDLE-NEVER-RECEIVED><HANDLE-INVALID>KEEP</HANDLE-INVALID>"
         "</UNQUEUED-RECEIVER-COM-SPEC>",
         {"start info DataReceiverPortInfo", "start comSpec DataReceiverNonqueuedPortComSpec",
          "start filter DataFilter", "attr max=5", "attr min=1", "attr DataFilterKind=newIsWithin", "end filter",
          "ref InitialValue=/P/K/V", "attr AliveTimeout=0.1", "attr UsesEndToEndProtection=false",
          "attr EnableUpdate=true", "attr HandleNeverReceived=false", "end comSpec", "ref DataElements=/P/If/d",
          "end info"}},
        {"Client", false,
         "<CLIENT-COM-SPEC><OPERATION-REF DEST=\"OPERATION-PROTOTYPE\">/P/Cs/op</OPERATION-REF></CLIENT-COM-SPEC>",
         {"start info ClientPortInfo", "start comSpec ClientPortComSpec", "end comSpec", "ref Operations=/P/Cs/op",
          "end info"}},
        {"ParameterRequire", false,
         "<PARAMETER-REQUIRE-COM-SPEC><PARAMETER-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/Cp/k</PARAMETER-REF>"
         "<INIT-VALUE-REF DEST=\"REAL-LITERAL\">/P/K/V</INIT-VALUE-REF></PARAMETER-REQUIRE-COM-SPEC>",
         {"start info ParameterReceiverPortInfo", "start comSpec ParameterReceiverPortComSpec",
          "ref InitialValue=/P/K/V", "end comSpec", "ref DataElements=/P/Cp/k", "end info"}},
        // A com spec of the other side, and an NV com spec, have no rule.
        {"SenderOnRequiredPort", false,
         "<SERVER-COM-SPEC><OPERATION-REF DEST=\"OPERATION-PROTOTYPE\">/P/Cs/op</OPERATION-REF></SERVER-COM-SPEC>"
         "<NV-REQUIRE-COM-SPEC><NV-DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/Nv/n</NV-DATA-ELEMENT-REF>"
         "</NV-REQUIRE-COM-SPEC>",
         {}},
    };
    for (const ComSpecCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string side = c.provided ? "P" : "R";
        const std::string tref = c.provided ? "PROVIDED-INTERFACE-TREF" : "REQUIRED-INTERFACE-TREF";
        const std::string comSpecs = c.provided ? "PROVIDED-COM-SPECS" : "REQUIRED-COM-SPECS";
        const Import3 import(withPorts("<" + side + "-PORT-PROTOTYPE><SHORT-NAME>x</SHORT-NAME><" + comSpecs + ">" +
                                       c.comSpec + "</" + comSpecs + "><" + tref +
                                       " DEST=\"SENDER-RECEIVER-INTERFACE\">/P/If</" + tref + "></" + side +
                                       "-PORT-PROTOTYPE>"));
        EXPECT_EQ(import.recorded(u"/P/C/x"), c.expected);
        EXPECT_TRUE(import.ownMessages().empty()) << ::testing::PrintToString(import.ownMessages());
    }
}

// The filter's element names its kind; its parameters are integers in the order read.
TEST(Ar3Ports, EveryDataFilterKindByItsElement) {
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"ALWAYS", "always"},
        {"NEVER", "never"},
        {"MASKED-NEW-EQUALS-X", "maskedNewEqualsX"},
        {"MASKED-NEW-DIFFERS-X", "maskedNewDiffersX"},
        {"MASKED-NEW-EQUALS-MASKED-OLD", "maskedNewEqualsMaskedOld"},
        {"MASKED-NEW-DIFFERS-MASKED-OLD", "maskedNewDiffersMaskedOld"},
        {"NEW-IS-EQUAL", "newIsEqual"},
        {"NEW-IS-DIFFERENT", "newIsDifferent"},
        {"NEW-IS-WITHIN", "newIsWithin"},
        {"NEW-IS-OUTSIDE", "newIsOutside"},
        {"NEW-IS-GREATER", "newIsGreater"},
        {"NEW-IS-LESS-OR-EQUAL", "newIsLessOrEqual"},
        {"NEW-IS-LESS", "newIsLess"},
        {"NEW-IS-GREATER-OR-EQUAL", "newIsGreaterOrEqual"},
        {"ONE-EVERY-N", "oneEveryN"},
    };
    std::string filters;
    std::vector<std::string> expected = {"start info DataReceiverPortInfo",
                                         "start comSpec DataReceiverNonqueuedPortComSpec"};
    for (const auto& kind : kinds) {
        filters += std::string("<FILTER><") + kind.first + "><OFFSET>1</OFFSET><PERIOD>2</PERIOD></" + kind.first +
                   "></FILTER>";
        for (const std::string line : {"start filter DataFilter", "attr offset=1", "attr Period=2"})
            expected.push_back(line);
        expected.push_back(std::string("attr DataFilterKind=") + kind.second);
        expected.push_back("end filter");
    }
    for (const std::string line : {"end comSpec", "ref DataElements=/P/If/d", "end info"}) expected.push_back(line);
    const Import3 import(withPorts(
        "<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-COM-SPECS><UNQUEUED-RECEIVER-COM-SPEC>"
        "<DATA-ELEMENT-REF DEST=\"DATA-ELEMENT-PROTOTYPE\">/P/If/d</DATA-ELEMENT-REF>" +
        filters +
        "</UNQUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS>"
        "<REQUIRED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/P/If</REQUIRED-INTERFACE-TREF>"
        "</R-PORT-PROTOTYPE>"));
    EXPECT_EQ(import.recorded(u"/P/C/r"), expected);
}

// CAN-INVALIDATE and HANDLE-INVALID are filed under the com spec's own data element, the first text
// of a data element staying; a com spec without a data element reference files none, rather than
// under the data element of the com spec before (of this port or another).
TEST(Ar3Ports, InvalidationTextsGoWithTheirOwnDataElement) {
    const std::string file = withPorts(R"(<P-PORT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME><PROVIDED-COM-SPECS>
  <UNQUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/a</DATA-ELEMENT-REF>
    <CAN-INVALIDATE>false</CAN-INVALIDATE></UNQUEUED-SENDER-COM-SPEC>
  <UNQUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/a</DATA-ELEMENT-REF>
    <CAN-INVALIDATE>true</CAN-INVALIDATE></UNQUEUED-SENDER-COM-SPEC>
  <UNQUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/b</DATA-ELEMENT-REF>
    </UNQUEUED-SENDER-COM-SPEC>
  <UNQUEUED-SENDER-COM-SPEC><CAN-INVALIDATE>true</CAN-INVALIDATE>
  </UNQUEUED-SENDER-COM-SPEC><!-- sender end -->
</PROVIDED-COM-SPECS>
<PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/If</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-COM-SPECS>
  <UNQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/c</DATA-ELEMENT-REF>
    <HANDLE-INVALID>KEEP</HANDLE-INVALID></UNQUEUED-RECEIVER-COM-SPEC>
  <UNQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/d</DATA-ELEMENT-REF>
    </UNQUEUED-RECEIVER-COM-SPEC>
  <UNQUEUED-RECEIVER-COM-SPEC><HANDLE-INVALID>REPLACE</HANDLE-INVALID>
  </UNQUEUED-RECEIVER-COM-SPEC><!-- receiver end -->
</REQUIRED-COM-SPECS>
<REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/If</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)");
    const Import3 import(file);
    const Impl& state = import.state();
    EXPECT_EQ(state.canInvalidateByDataElement, (std::map<std::u16string, std::u16string>{{u"/P/If/a", u"false"}}));
    EXPECT_EQ(state.handleInvalidByDataElement, (std::map<std::u16string, std::u16string>{{u"/P/If/c", u"KEEP"}}));
    // The com specs without a data element are discarded, each at its end.
    expectAt(file, import.ownMessages(),
             {{"<!-- sender end -->", "warning: QDK:autosar:xmlReaderDiscardingPortInfo: Discarding comSpec "},
              {"<!-- receiver end -->", "warning: QDK:autosar:xmlReaderDiscardingPortInfo: Discarding comSpec "}});
}

// A port of a parameter interface takes a receiver com spec as a parameter one that keeps only its
// initial value, with a warning at the com spec; a receiver annotation is converted without one.
TEST(Ar3Ports, ReceiverComSpecOnAParameterPortBecomesAParameterOne) {
    const std::string file = withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>k</SHORT-NAME><REQUIRED-COM-SPECS>
  <UNQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="CALPRM-ELEMENT-PROTOTYPE">/P/Cp/v</DATA-ELEMENT-REF>
    <FILTER><ALWAYS/></FILTER>
    <INIT-VALUE-REF DEST="REAL-LITERAL">/P/K/V</INIT-VALUE-REF><ALIVE-TIMEOUT>3</ALIVE-TIMEOUT>
  </UNQUEUED-RECEIVER-COM-SPEC><!-- com spec end -->
</REQUIRED-COM-SPECS>
<SENDER-RECEIVER-ANNOTATIONS><RECEIVER-ANNOTATION>
  <DATA-ELEMENT-REF DEST="CALPRM-ELEMENT-PROTOTYPE">/P/Cp/w</DATA-ELEMENT-REF><SIGNAL-AGE>1</SIGNAL-AGE>
</RECEIVER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
<REQUIRED-INTERFACE-TREF DEST="CALPRM-INTERFACE">/P/Cp</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)");
    const Import3 import(file);
    EXPECT_EQ(import.recorded(u"/P/C/k"),
              (std::vector<std::string>{"start info ParameterReceiverPortInfo",
                                        "start comSpec ParameterReceiverPortComSpec", "ref InitialValue=/P/K/V",
                                        "end comSpec", "ref DataElements=/P/Cp/v", "end info",
                                        "start info ParameterReceiverPortInfo",
                                        "start annotation ParameterReceiverPortAnnotation", "attr signalAge=1",
                                        "end annotation", "ref DataElements=/P/Cp/w", "end info"}));
    expectAt(file, import.ownMessages(),
             {{"<!-- com spec end -->", "warning: QDK:autosar:xmlReaderCalprmComSpec: NONQUEUED-RECEIVER-COM-SPEC of "
                                        "port '/P/C/k' (data element '/P/Cp/v')"}});
}

// What a port cannot record is reported where it stands, and reading goes on: an annotation without
// its data element, a port without an interface, an empty text.
TEST(Ar3Ports, MessagesAtTheirPositions) {
    const std::string file = withPorts(R"(<P-PORT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME>
  <SENDER-RECEIVER-ANNOTATIONS><SENDER-ANNOTATION><COMPUTED>true</COMPUTED>
  </SENDER-ANNOTATION><!-- annotation end --></SENDER-RECEIVER-ANNOTATIONS>
  <PROVIDED-COM-SPECS><QUEUED-SENDER-COM-SPEC>
    <DATA-ELEMENT-REF DEST="DATA-ELEMENT-PROTOTYPE">/P/If/d</DATA-ELEMENT-REF>
    <TIMEOUT></TIMEOUT><!-- empty timeout --></QUEUED-SENDER-COM-SPEC></PROVIDED-COM-SPECS>
</P-PORT-PROTOTYPE><!-- port end -->
<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME>
  <REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/If</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)");
    const Import3 import(file);
    expectAt(file, import.ownMessages(),
             {{"<!-- empty timeout -->", "error: QDK:autosar:xmlReaderEmptyValueElement: "},
              {"<!-- annotation end -->", "warning: QDK:autosar:xmlReaderDiscardingPortInfo: Discarding annotation "},
              {"<!-- port end -->", "error: QDK:autosar:xmlReaderNoSuchInterface: "}});
    // No record for the port without an interface; the next port is read.
    EXPECT_EQ(import.state().portProxies.count(u"/P/C/p"), 0u);
    EXPECT_EQ(import.state().portProxies.count(u"/P/C/r"), 1u);
}

// --- Samples ----------------------------------------------------------------------------------------

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// Each component sample alone: its one R port records its unqueued receiver com spec; the interface
// is in no sample, so no port is made.
TEST(Ar3ComponentSamples, EachComponentRecordsItsReceiverPort) {
    const std::string folder = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/component/";
    for (const char* name : {"ar3_application_swc.arxml", "ar3_cdd_swc.arxml", "ar3_service_swc.arxml",
                             "ar3_application_component.arxml"}) {
        SCOPED_TRACE(name);
        const Import3 import(std::vector<std::string>{folder + name});
        const auto& proxies = import.state().portProxies;
        ASSERT_EQ(proxies.size(), 1u);
        const Impl::PortProxy& proxy = proxies.begin()->second;
        EXPECT_EQ(proxy.interfacePath, u"/PortInterfaces/VehicleSpeed_I");
        EXPECT_EQ(proxy.kind, Impl::PortKind::RequiredPort);
        const std::vector<std::string> lines = import.recorded(std::u16string(proxies.begin()->first.view()));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "start info DataReceiverPortInfo");
        EXPECT_EQ(lines[1], "start comSpec DataReceiverNonqueuedPortComSpec");
        EXPECT_EQ(import.dump().find("ReceiverPorts"), std::string::npos) << import.dump();
    }
}

// A copy of the sample whose namespace is rewritten to 3.1.4, in a temporary file.
struct Rewritten314 {
    explicit Rewritten314(const std::string& sample)
        : file(std::make_unique<readertest::TempFile>(readertest::rewrittenTo314(kSamples + sample))) {}
    std::unique_ptr<readertest::TempFile> file;
};

TEST(Ar3ComponentSamples, RteSimpleLibraryHasFourApplicationsWithTheirBehaviours) {
    const Rewritten314 copy("openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_lib.arxml");
    const Import3 import(std::vector<std::string>{copy.file->path()}, true);
    for (const char* path : {"/rte_simple_lib/CalculatorKit/Calculator", "/rte_simple_lib/TesterKit/Tester",
                             "/rte_simple_lib/LoggerKit/Logger", "/rte_simple_lib/Logger2Kit/Logger2"}) {
        SCOPED_TRACE(path);
        const Krel::ClassObject component = readertest::findByPath(import.model.getTopObject(), path);
        ASSERT_TRUE(component.isValid()) << import.dump();
        const std::string dump = arxmlhost::dump(component);
        EXPECT_NE(dump.find("AtomicComponent"), std::string::npos);
        EXPECT_NE(dump.find("Kind=Application"), std::string::npos) << dump;
        EXPECT_EQ(readertest::linesWith(dump, "Behavior: arplatform.behavior.ApplicationComponentBehavior"), 1u)
            << dump;
    }
    EXPECT_EQ(readertest::linesWith(import.dump(), "Kind=Application"), 4u);
    EXPECT_EQ(readertest::linesWith(import.dump(), "Behavior: arplatform.behavior.ApplicationComponentBehavior"), 4u);
}

// The library with the extract that composes it: their ports are recorded by side and interface
// kind, those of the composition among them.
TEST(Ar3ComponentSamples, RteSimpleRecordsEveryPortBySideAndInterfaceKind) {
    const Rewritten314 lib("openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_lib.arxml");
    const Rewritten314 extract("openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_extract.arxml");
    const Import3 import(std::vector<std::string>{lib.file->path(), extract.file->path()}, true);
    std::map<std::string, int> ports;
    for (const auto& entry : import.state().portProxies) {
        const Impl::PortProxy& proxy = entry.second;
        ports[(proxy.kind == Impl::PortKind::ProvidedPort ? "P " : "R ") + proxy.interfaceDest.to_string()]++;
    }
    EXPECT_EQ(ports, (std::map<std::string, int>{{"P CLIENT-SERVER-INTERFACE", 1},
                                                 {"R CLIENT-SERVER-INTERFACE", 1},
                                                 {"P SENDER-RECEIVER-INTERFACE", 4},
                                                 {"R SENDER-RECEIVER-INTERFACE", 6}}));
}

} // namespace
