// Software component types, ports, com specs, annotations, data filters and compositions of an
// AUTOSAR 4.0 import: what each becomes in the model, the enumeration texts the reader maps, and
// the messages and assertions bad content gives.
#include "ReaderTestSupport.hpp"

#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::endsWith;
using readertest::importText;
using readertest::inPackage;
using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

// The interfaces the components below use, and a constant.
const std::string kInterfaces = R"(
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>
  <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME></VARIABLE-DATA-PROTOTYPE>
  <VARIABLE-DATA-PROTOTYPE><SHORT-NAME>b</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>
</SENDER-RECEIVER-INTERFACE>
<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><OPERATIONS>
  <CLIENT-SERVER-OPERATION><SHORT-NAME>op</SHORT-NAME></CLIENT-SERVER-OPERATION></OPERATIONS>
</CLIENT-SERVER-INTERFACE>
<PARAMETER-INTERFACE><SHORT-NAME>Pi</SHORT-NAME><PARAMETERS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>p</SHORT-NAME>
  </PARAMETER-DATA-PROTOTYPE></PARAMETERS></PARAMETER-INTERFACE>
<NV-DATA-INTERFACE><SHORT-NAME>Nv</SHORT-NAME><NV-DATAS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>n</SHORT-NAME>
  </VARIABLE-DATA-PROTOTYPE></NV-DATAS></NV-DATA-INTERFACE><TRIGGER-INTERFACE><SHORT-NAME>Ti</SHORT-NAME>
  </TRIGGER-INTERFACE>
)";

// A component of the kind with the ports, after the interfaces.
std::string component(const std::string& tag, const std::string& content) {
    // The interfaces come first, so their paths, such as /P/Sr and /P/Cs/op, are there for the
    // component to refer to. They also push the component down the document: a line added to or
    // taken from kInterfaces moves the line numbers that kMessageCases expects, such as
    // ".arxml:19". The tag is used for both the opening and the closing element, so it must be a
    // bare element name without attributes.
    return inPackage(kInterfaces + "<" + tag + "><SHORT-NAME>C</SHORT-NAME>" + content + "</" + tag + ">\n");
}
// Wraps the ports in an application component named C inside package P. A port with the short name
// s therefore has the path /P/C/s, which the message texts and the record lookups further down
// spell out.
std::string withPorts(const std::string& ports) {
    return component("APPLICATION-SW-COMPONENT-TYPE", "<PORTS>" + ports + "</PORTS>");
}

// One import and the piece of the dump it must yield. The file is an owned string because it is
// put together by withPorts, component or inPackage when the table is initialised; the other two
// members point to string literals.
struct DumpCase {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores and must not repeat within the table.
    const char* name;
    // The complete ARXML text handed to the reader, package and interfaces included, not just the
    // part a case is about.
    std::string file;
    // The dump lines below the package, two blanks more per level, joined by "\n".
    const char* lines;
};

// Holds no state of its own: each case runs its own import, so the order of the cases does not
// matter.
class ComponentDump : public ::testing::TestWithParam<DumpCase> {};

// The expected lines are looked for as one unbroken piece of the dump. An additional line between
// two of them fails the case, while elements before or after them do not count. That is why a case
// may start at a port line and leave out the packagedElement line above it, or stop before the
// component's last children.
TEST_P(ComponentDump, ElementsArriveWithTheirContent) {
    const readertest::Import import = importText(GetParam().file, false);
    // Kept in a variable because it is used twice: for the search, and as the whole text printed
    // on failure, from which a changed line can be read off.
    const std::string dump = import.dump();
    // packageDumpLines turns the case's lines into the form they have inside the package, so the
    // table can be written without the levels around it.
    EXPECT_NE(dump.find(readertest::packageDumpLines(GetParam().lines)), std::string::npos) << dump;
}

// The initialisers call withPorts and component, which read kInterfaces. Within one source file
// such objects are initialised in the order of their definitions, so kInterfaces has to stay above
// this table. In the expected lines a "?" before a path marks a reference whose target the file
// does not hold: /P/A gives "Type->?/P/A", while /P/C/x gives a plain path. A reference to an
// element further down resolves too, as /P/M does. Ports are listed by their role in the model,
// not by file order: client port c is first in its file, yet server port s is dumped before it.
const DumpCase kDumpCases[] = {
    // Port infos come in the order the file has their data elements: the later annotation of /P/Sr/b
    // joins its com spec, before /P/Sr/a. A com spec and an annotation of one data element are two
    // infos, in reading order.
    {"SenderPortInfosByDataElement", withPorts(R"(<P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><PROVIDED-COM-SPECS>
        <NONQUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF>
          <TIMEOUT>0.5</TIMEOUT><USES-END-TO-END-PROTECTION>1</USES-END-TO-END-PROTECTION></NONQUEUED-SENDER-COM-SPEC>
        <QUEUED-SENDER-COM-SPEC><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</DATA-ELEMENT-REF>
          </QUEUED-SENDER-COM-SPEC></PROVIDED-COM-SPECS>
        <SENDER-RECEIVER-ANNOTATIONS><SENDER-ANNOTATION><COMPUTED>true</COMPUTED>
          <DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF><LIMIT-KIND>MAX</LIMIT-KIND>
          <PROCESSING-KIND>FILTERED</PROCESSING-KIND></SENDER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
        <PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>)"),
     "packagedElement: arplatform.component.AtomicComponent \"C\" Kind=Application\n"
     "  SenderPorts: arplatform.port.DataSenderPort \"s\" Type->/P/Sr\n"
     "    info: arplatform.port.DataSenderPortInfo DataElements->/P/Sr/b\n"
     "      comSpec: arplatform.port.DataSenderNonqueuedPortComSpec UsesEndToEndProtection=true "
     "transAcqRequestTimeout=0.5\n"
     "    info: arplatform.port.DataSenderPortInfo DataElements->/P/Sr/b\n"
     "      annotation: arplatform.port.DataSenderPortAnnotation computed=true limitKind=max "
     "processingKind=filtered\n"
     "    info: arplatform.port.DataSenderPortInfo DataElements->/P/Sr/a\n"
     "      comSpec: arplatform.port.DataSenderQueuedPortComSpec\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef"},
    {"ReceiverComSpecsFilterAndAnnotation", withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME>
        <REQUIRED-COM-SPECS><NONQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</DATA-ELEMENT-REF>
          <ALIVE-TIMEOUT>2</ALIVE-TIMEOUT><ENABLE-UPDATE>yes</ENABLE-UPDATE>
          <FILTER><DATA-FILTER-TYPE>MASKED-NEW-EQUALS-X</DATA-FILTER-TYPE><MASK>255</MASK><X>3</X></FILTER>
          <HANDLE-NEVER-RECEIVED>1</HANDLE-NEVER-RECEIVED></NONQUEUED-RECEIVER-COM-SPEC>
        <QUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF>
          <QUEUE-LENGTH>4</QUEUE-LENGTH></QUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS>
        <SENDER-RECEIVER-ANNOTATIONS><RECEIVER-ANNOTATION><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF>
          <SIGNAL-AGE>0.25</SIGNAL-AGE></RECEIVER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
        <REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)"),
     "  ReceiverPorts: arplatform.port.DataReceiverPort \"r\" Type->/P/Sr\n"
     "    info: arplatform.port.DataReceiverPortInfo DataElements->/P/Sr/a\n"
     "      comSpec: arplatform.port.DataReceiverNonqueuedPortComSpec AliveTimeout=2 EnableUpdate=false "
     "HandleNeverReceived=true\n"
     "        filter: arplatform.port.DataFilter DataFilterKind=maskedNewEqualsX mask=255 x=3\n"
     "    info: arplatform.port.DataReceiverPortInfo DataElements->/P/Sr/b\n"
     "      comSpec: arplatform.port.DataReceiverQueuedPortComSpec QueueLength=4\n"
     "    info: arplatform.port.DataReceiverPortInfo DataElements->/P/Sr/b\n"
     "      annotation: arplatform.port.DataReceiverPortAnnotation signalAge=0.25"},
    {"ClientServerAndNvPorts", withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>c</SHORT-NAME><REQUIRED-COM-SPECS>
        <CLIENT-COM-SPEC><OPERATION-REF DEST="CLIENT-SERVER-OPERATION">/P/Cs/op</OPERATION-REF></CLIENT-COM-SPEC>
        <SERVER-COM-SPEC><OPERATION-REF DEST="CLIENT-SERVER-OPERATION">/P/Cs/op</OPERATION-REF></SERVER-COM-SPEC>
        </REQUIRED-COM-SPECS><REQUIRED-INTERFACE-TREF DEST="CLIENT-SERVER-INTERFACE">/P/Cs</REQUIRED-INTERFACE-TREF>
        </R-PORT-PROTOTYPE>
        <P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><PROVIDED-COM-SPECS><SERVER-COM-SPEC>
        <OPERATION-REF DEST="CLIENT-SERVER-OPERATION">/P/Cs/op</OPERATION-REF><QUEUE-LENGTH>10</QUEUE-LENGTH>
        </SERVER-COM-SPEC></PROVIDED-COM-SPECS>
        <PROVIDED-INTERFACE-TREF DEST="CLIENT-SERVER-INTERFACE">/P/Cs</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
        <P-PORT-PROTOTYPE><SHORT-NAME>nv</SHORT-NAME><PROVIDED-COM-SPECS><NV-PROVIDE-COM-SPEC>
        <RAM-BLOCK-INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>i</SHORT-LABEL><VALUE>1</VALUE>
        </NUMERICAL-VALUE-SPECIFICATION></RAM-BLOCK-INIT-VALUE>
        <VARIABLE-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Nv/n</VARIABLE-REF></NV-PROVIDE-COM-SPEC></PROVIDED-COM-SPECS>
        <PROVIDED-INTERFACE-TREF DEST="NV-DATA-INTERFACE">/P/Nv</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>)"),
     // A server com spec in a required port is not read.
     "  ServerPorts: arplatform.port.ServerPort \"s\" Type->/P/Cs\n"
     "    info: arplatform.port.ServerPortInfo Operations->/P/Cs/op\n"
     "      comSpec: arplatform.port.ServerPortComSpec QueueLength=10\n"
     "  ClientPorts: arplatform.port.ClientPort \"c\" Type->/P/Cs\n"
     "    info: arplatform.port.ClientPortInfo Operations->/P/Cs/op\n"
     "      comSpec: arplatform.port.ClientPortComSpec\n"
     "  NvSenderPorts: arplatform.port.NvDataSenderPort \"nv\" Type->/P/Nv\n"
     "    Info: arplatform.port.NvDataSenderPortInfo DataElements->/P/Nv/n\n"
     "      ComSpec: arplatform.port.NvDataSenderPortComSpec\n"
     "        InitValue: types.LiteralReal \"i\" Value=1"},
    // Receiver com specs on a parameter interface become parameter com specs: the initial value
    // stays, the other values and the filter go.
    {"ReceiverComSpecOnAParameterInterface", withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME>
        <REQUIRED-COM-SPECS><NONQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/Pi/p</DATA-ELEMENT-REF>
          <ALIVE-TIMEOUT>2</ALIVE-TIMEOUT><FILTER><DATA-FILTER-TYPE>ALWAYS</DATA-FILTER-TYPE>
          </FILTER><INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>v</SHORT-LABEL><VALUE>7</VALUE>
          </NUMERICAL-VALUE-SPECIFICATION></INIT-VALUE></NONQUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS>
        <SENDER-RECEIVER-ANNOTATIONS><RECEIVER-ANNOTATION><DATA-ELEMENT-REF DEST="PARAMETER-DATA-PROTOTYPE">/P/Pi/p</DATA-ELEMENT-REF>
          <COMPUTED>1</COMPUTED></RECEIVER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
        <REQUIRED-INTERFACE-TREF DEST="PARAMETER-INTERFACE">/P/Pi</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)"),
     "  ParameterReceiverPorts: arplatform.port.ParameterReceiverPort \"r\" Type->/P/Pi\n"
     "    info: arplatform.port.ParameterReceiverPortInfo DataElements->/P/Pi/p\n"
     "      comSpec: arplatform.port.ParameterReceiverPortComSpec\n"
     "        InitValue: types.LiteralReal \"v\" Value=7\n"
     "    info: arplatform.port.ParameterReceiverPortInfo DataElements->/P/Pi/p\n"
     "      annotation: arplatform.port.ParameterReceiverPortAnnotation computed=true\n"},
    {"BehaviourDataPrototypes", component("SENSOR-ACTUATOR-SW-COMPONENT-TYPE", R"(<INTERNAL-BEHAVIORS>
        <SWC-INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>
        <EXPLICIT-INTER-RUNNABLE-VARIABLES><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>e</SHORT-NAME>
          </VARIABLE-DATA-PROTOTYPE></EXPLICIT-INTER-RUNNABLE-VARIABLES>
        <IMPLICIT-INTER-RUNNABLE-VARIABLES><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>i</SHORT-NAME>
          </VARIABLE-DATA-PROTOTYPE></IMPLICIT-INTER-RUNNABLE-VARIABLES>
        <RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>run</SHORT-NAME><SYMBOL>run</SYMBOL></RUNNABLE-ENTITY></RUNNABLES>
        <CONSTANT-MEMORYS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>k</SHORT-NAME></PARAMETER-DATA-PROTOTYPE>
          </CONSTANT-MEMORYS>
        <STATIC-MEMORYS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>s</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></STATIC-MEMORYS>
        <PER-INSTANCE-PARAMETERS><PARAMETER-DATA-PROTOTYPE><SHORT-NAME>pp</SHORT-NAME></PARAMETER-DATA-PROTOTYPE>
          </PER-INSTANCE-PARAMETERS>
        <SUPPORTS-MULTIPLE-INSTANTIATION>1</SUPPORTS-MULTIPLE-INSTANTIATION>
        </SWC-INTERNAL-BEHAVIOR></INTERNAL-BEHAVIORS>)"),
     // The runnable among the data prototypes leaves them as they were.
     "packagedElement: arplatform.component.AtomicComponent \"C\" Kind=SensorActuator\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "  Behavior: arplatform.behavior.ApplicationComponentBehavior \"B\" isMultiInstantiable=true\n"
     "    Runnables: arplatform.behavior.Runnable \"run\" symbol=\"run\"\n"
     "    StaticMemory: arplatform.interface.VariableData \"s\"\n"
     "    IRV: arplatform.behavior.IrvData \"e\" Kind=Explicit\n"
     "    IRV: arplatform.behavior.IrvData \"i\" Kind=Implicit\n"
     "    Parameters: arplatform.interface.ParameterData \"k\" Kind=Const\n"
     "    Parameters: arplatform.interface.ParameterData \"pp\" Kind=Pim\n"},
    {"ParameterComponentAndOtherKinds",
     inPackage(R"(<PARAMETER-SW-COMPONENT-TYPE><SHORT-NAME>Pc</SHORT-NAME><DATA-TYPE-MAPPING-REFS>
        <DATA-TYPE-MAPPING-REF DEST="DATA-TYPE-MAPPING-SET">/P/M</DATA-TYPE-MAPPING-REF></DATA-TYPE-MAPPING-REFS>
        </PARAMETER-SW-COMPONENT-TYPE><DATA-TYPE-MAPPING-SET><SHORT-NAME>M</SHORT-NAME></DATA-TYPE-MAPPING-SET>
        <COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE><SHORT-NAME>a</SHORT-NAME></COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE>
        <ECU-ABSTRACTION-SW-COMPONENT-TYPE><SHORT-NAME>b</SHORT-NAME></ECU-ABSTRACTION-SW-COMPONENT-TYPE>
        <NV-BLOCK-SW-COMPONENT-TYPE><SHORT-NAME>c</SHORT-NAME></NV-BLOCK-SW-COMPONENT-TYPE>
        <SERVICE-PROXY-SW-COMPONENT-TYPE><SHORT-NAME>d</SHORT-NAME></SERVICE-PROXY-SW-COMPONENT-TYPE>
        <SERVICE-SW-COMPONENT-TYPE><SHORT-NAME>e</SHORT-NAME></SERVICE-SW-COMPONENT-TYPE>)"),
     "packagedElement: arplatform.component.ParameterComponent \"Pc\" DataTypeMapping->/P/M\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "packagedElement: arplatform.common.DataTypeMappingSet \"M\"\n"
     "packagedElement: arplatform.component.AtomicComponent \"a\" Kind=ComplexDeviceDriver\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "packagedElement: arplatform.component.AtomicComponent \"b\" Kind=EcuAbstraction\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "packagedElement: arplatform.component.AtomicComponent \"c\" Kind=NvBlock\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "packagedElement: arplatform.component.AtomicComponent \"d\" Kind=ServiceProxy\n"
     "  instanceMapping: arplatform.instance.ComponentInstanceRef\n"
     "packagedElement: arplatform.component.AtomicComponent \"e\" Kind=Service\n"},
    {"CompositionPrototypesAndConnectors",
     component("COMPOSITION-SW-COMPONENT-TYPE", R"(<PORTS><P-PORT-PROTOTYPE><SHORT-NAME>o</SHORT-NAME>
        <PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
        <R-PORT-PROTOTYPE><SHORT-NAME>i</SHORT-NAME>
        <REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>
        </PORTS><COMPONENTS><SW-COMPONENT-PROTOTYPE><SHORT-NAME>x</SHORT-NAME>
        <TYPE-TREF DEST="APPLICATION-SW-COMPONENT-TYPE">/P/A</TYPE-TREF></SW-COMPONENT-PROTOTYPE></COMPONENTS>
        <CONNECTORS><ASSEMBLY-SW-CONNECTOR><SHORT-NAME>as</SHORT-NAME><PROVIDER-IREF>
          <CONTEXT-COMPONENT-REF DEST="SW-COMPONENT-PROTOTYPE">/P/C/x</CONTEXT-COMPONENT-REF>
          <TARGET-P-PORT-REF DEST="P-PORT-PROTOTYPE">/P/A/p</TARGET-P-PORT-REF></PROVIDER-IREF>
          <REQUESTER-IREF><CONTEXT-COMPONENT-REF DEST="SW-COMPONENT-PROTOTYPE">/P/C/x</CONTEXT-COMPONENT-REF>
          <TARGET-R-PORT-REF DEST="R-PORT-PROTOTYPE">/P/A/r</TARGET-R-PORT-REF></REQUESTER-IREF>
        </ASSEMBLY-SW-CONNECTOR>
        <DELEGATION-SW-CONNECTOR><SHORT-NAME>de</SHORT-NAME><INNER-PORT-IREF><P-PORT-IN-COMPOSITION-INSTANCE-REF>
          <CONTEXT-COMPONENT-REF DEST="SW-COMPONENT-PROTOTYPE">/P/C/x</CONTEXT-COMPONENT-REF>
          <TARGET-P-PORT-REF DEST="P-PORT-PROTOTYPE">/P/A/p</TARGET-P-PORT-REF></P-PORT-IN-COMPOSITION-INSTANCE-REF>
          </INNER-PORT-IREF><OUTER-PORT-REF DEST="P-PORT-PROTOTYPE">/P/C/o</OUTER-PORT-REF></DELEGATION-SW-CONNECTOR>
        <PASS-THROUGH-SW-CONNECTOR><SHORT-NAME>pt</SHORT-NAME>
          <PROVIDED-OUTER-PORT-REF DEST="P-PORT-PROTOTYPE">/P/C/o</PROVIDED-OUTER-PORT-REF>
          <REQUIRED-OUTER-PORT-REF DEST="R-PORT-PROTOTYPE">/P/C/i</REQUIRED-OUTER-PORT-REF></PASS-THROUGH-SW-CONNECTOR>
        <DELEGATION-SW-CONNECTOR><SHORT-NAME>empty</SHORT-NAME><INNER-PORT-IREF><R-PORT-IN-COMPOSITION-INSTANCE-REF>
          </R-PORT-IN-COMPOSITION-INSTANCE-REF></INNER-PORT-IREF></DELEGATION-SW-CONNECTOR>
        </CONNECTORS>)") +
         "",
     "packagedElement: arplatform.composition.CompositionComponent \"C\"\n"
     "  SenderPorts: arplatform.port.DataSenderPort \"o\" Type->/P/Sr\n"
     "  ReceiverPorts: arplatform.port.DataReceiverPort \"i\" Type->/P/Sr\n"
     "  Components: arplatform.composition.ComponentPrototype \"x\" Type->?/P/A\n"
     "  Connectors: arplatform.composition.AssemblyConnector \"as\"\n"
     "    Provider: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/C/x ProvidedPort->?/P/A/p\n"
     "    Requester: arplatform.instance.CompositionRPortInstanceRef ComponentPrototype->/P/C/x "
     "RequiredPort->?/P/A/r\n"
     "  Connectors: arplatform.composition.DelegationConnector \"de\" OuterPort->/P/C/o\n"
     "    InnerPort: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/C/x "
     "ProvidedPort->?/P/A/p\n"
     "  Connectors: arplatform.composition.PassThroughConnector \"pt\" ProvidedOuterPort->/P/C/o "
     "RequiredOuterPort->/P/C/i\n"
     "  Connectors: arplatform.composition.DelegationConnector \"empty\"\n"},
};
// The lambda names each test after its case instead of its index, giving for example
// Cases/ComponentDump.ElementsArriveWithTheirContent/ClientServerAndNvPorts. GoogleTest rejects a
// name that is used twice in one instantiation or that holds a blank or a hyphen.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentDump, ::testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The component reader's messages, each with the position the reader gives it, and the import
// going on after it.
struct MessageCase {
    // Test name suffix under the same rules as in DumpCase. ReceiverComSpecOnAParameterInterface
    // may stand in both tables because names need to be unique just within one suite.
    const char* name;
    // Line breaks in these texts are part of the test. They put the opening tag, the content and
    // the closing tag of an element on different lines, so that the expected number pins down
    // which place the reader reports.
    std::string file;
    // Starts at ".arxml:", which leaves the name of the imported file open but still fixes the
    // line, the severity, the message id and the full wording.
    const char* message;  // the end of the formatted message
    // Where the text ends with "\n", it also fixes the end of the dump line, so an additional
    // attribute there would fail the case. In ConnectorEndWithoutItsComponent, for example, the
    // Provider line must stop after ProvidedPort, with no ComponentPrototype before it.
    const char* stillThere;  // a dump line the import made all the same
};

// Like ComponentDump it has no state; a separate suite is needed because the parameter type
// differs.
class ComponentMessages : public ::testing::TestWithParam<MessageCase> {};

// Checks both halves of a recoverable problem on one import: exactly one message is given, and the
// model still has what was read around the faulty element. This holds for the cases reported as
// errors as well as for the warnings.
TEST_P(ComponentMessages, ReportedWithTheirPositions) {
    // The result is kept because both its messages and its dump are needed; importing twice could
    // hide that the two belong to the same run.
    const readertest::Import import = importText(GetParam().file, false);
    std::vector<std::string> messages;
    for (const Krel::UserMessage& m : import.messages) {
        // The formatted text carries position, severity, id and wording together, so one
        // comparison covers them all.
        const std::string text = arxmlhost::formatMessage(m);
        // References to elements outside the file are a side effect of keeping the cases small:
        // the connector case names /P/A/p, but no component A exists. Messages about such
        // references are dropped before counting, so that the count applies to the component
        // reader's own messages.
        if (text.find("unresolvedReference") == std::string::npos) messages.push_back(text);
    }
    // A fatal check, since messages[0] below must not be read from an empty vector. It also
    // catches a problem that is reported twice. The printed list shows which messages came
    // instead.
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_TRUE(endsWith(messages[0], GetParam().message)) << messages[0];
    // The dump is searched after the message check to show that the import did not stop there. In
    // ProvidedTriggerPort the provided port t gives the error, and the required port u that
    // follows it must still arrive.
    EXPECT_NE(import.dump().find(GetParam().stillThere), std::string::npos) << import.dump();
}

// The numbers count lines of the whole document, so they depend on the text in front of the
// component. With one line break inside the port the expected number is 19; with a com spec or
// connector end spread over two breaks it is 20. The two severities differ in what is lost: a port
// that cannot be made is an error, while a com spec that is discarded or converted, or a connector
// end that is incomplete, is a warning.
const MessageCase kMessageCases[] = {
    {"PortWithoutInterface", withPorts("<P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME>\n</P-PORT-PROTOTYPE>"),
     ".arxml:19: error: QDK:autosar:xmlReaderNoSuchInterface: The interface reference of port '/P/C/s' names no "
     "interface",
     "AtomicComponent \"C\""},
    {"ComSpecWithoutDataElement",
     withPorts("<P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><PROVIDED-COM-SPECS>\n<QUEUED-SENDER-COM-SPEC>\n"
               "</QUEUED-SENDER-COM-SPEC></PROVIDED-COM-SPECS>"
               "<PROVIDED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</PROVIDED-INTERFACE-TREF>"
               "</P-PORT-PROTOTYPE>"),
     ".arxml:20: warning: QDK:autosar:xmlReaderDiscardingPortInfo: Discarding comSpec or annotation of port '/P/C/s': "
     "it names no data element or operation",
     "SenderPorts: arplatform.port.DataSenderPort \"s\" Type->/P/Sr\n"},
    {"ReceiverComSpecOnAParameterInterface",
     withPorts("<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-COM-SPECS>\n<QUEUED-RECEIVER-COM-SPEC>"
               "<DATA-ELEMENT-REF DEST=\"PARAMETER-DATA-PROTOTYPE\">/P/Pi/p</DATA-ELEMENT-REF>\n"
               "</QUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS>"
               "<REQUIRED-INTERFACE-TREF DEST=\"PARAMETER-INTERFACE\">/P/Pi</REQUIRED-INTERFACE-TREF>"
               "</R-PORT-PROTOTYPE>"),
     ".arxml:20: warning: QDK:autosar:xmlReaderCalprmComSpec: QUEUED-RECEIVER-COM-SPEC of port '/P/C/r' (data "
     "element '/P/Pi/p') is read as a parameter com spec: the port's interface is a calibration-parameter interface",
     "comSpec: arplatform.port.ParameterReceiverPortComSpec\n"},
    {"ConnectorEndWithoutItsComponent",
     component("COMPOSITION-SW-COMPONENT-TYPE",
               "<CONNECTORS><ASSEMBLY-SW-CONNECTOR><SHORT-NAME>as</SHORT-NAME><PROVIDER-IREF>\n"
               "<TARGET-P-PORT-REF DEST=\"P-PORT-PROTOTYPE\">/P/A/p</TARGET-P-PORT-REF>\n</PROVIDER-IREF>"
               "</ASSEMBLY-SW-CONNECTOR></CONNECTORS>"),
     ".arxml:20: warning: QDK:autosar:xmlReaderMissingRef: Missing reference: 'ASSEMBLY-SW-CONNECTOR' has no "
     "CONTEXT-COMPONENT",
     "Provider: arplatform.instance.CompositionPPortInstanceRef ProvidedPort->?/P/A/p\n"},
    // Valid AUTOSAR that the model has no port class for ends nothing.
    {"ProvidedTriggerPort",
     component("APPLICATION-SW-COMPONENT-TYPE",
               "<PORTS><P-PORT-PROTOTYPE><SHORT-NAME>t</SHORT-NAME>\n<PROVIDED-INTERFACE-TREF "
               "DEST=\"TRIGGER-INTERFACE\">/P/Ti</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE><R-PORT-PROTOTYPE>"
               "<SHORT-NAME>u</SHORT-NAME><REQUIRED-INTERFACE-TREF DEST=\"TRIGGER-INTERFACE\">/P/Ti"
               "</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE></PORTS>") +
         "",
     ".arxml:19: error: QDK:autosar:xmlReaderInvalidTriggerPort: Port 't' of a trigger interface can only be a "
     "required port; it is left out",
     "TriggerReceiverPorts: arplatform.port.TriggerReceiverPort \"u\" Type->/P/Ti\n"},
};
// The prefix Cases can be used again because the suite name keeps the tests apart. A new row in
// the table becomes a test without further changes here.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Annotation and filter texts: compared exactly; an unknown filter type leaves the kind unset, an
// unknown limit or processing kind ends the import.
TEST(ComponentAnnotations, KindTexts) {
    // Builds a sender port with a single annotation around the given children. The data element
    // reference is always put in, because an annotation that names no data element is discarded
    // with a warning, and then there would be no annotation line to look at.
    const auto annotation = [](const std::string& children) {
        return withPorts("<P-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME><SENDER-RECEIVER-ANNOTATIONS><SENDER-ANNOTATION>"
                         "<DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</DATA-ELEMENT-REF>" +
                         children +
                         "</SENDER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS><PROVIDED-INTERFACE-TREF "
                         "DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>");
    };
    // These two rows cover NONE and MIN, RAW and NONE; the remaining texts MAX and FILTERED are
    // covered by the dump case SenderPortInfosByDataElement. The second row has COMPUTED last in
    // the file but computed first in the dump, so the properties must be written in the dump's
    // order, not in that of the children.
    const struct {
        const char* children;
        // Begins with a blank, because it is joined directly to the class name in the search text
        // below.
        const char* properties;
    } cases[] = {
        {"<LIMIT-KIND>NONE</LIMIT-KIND><PROCESSING-KIND>RAW</PROCESSING-KIND>", " limitKind=none processingKind=raw"},
        {"<LIMIT-KIND>MIN</LIMIT-KIND><PROCESSING-KIND>NONE</PROCESSING-KIND><COMPUTED>0</COMPUTED>",
         " computed=false limitKind=min processingKind=none"},
    };
    for (const auto& c : cases) {
        const std::string dump = importText(annotation(c.children), false).dump();
        // The class name in front and the line end behind make this a match of the complete
        // property list. The first row thus also shows that an absent COMPUTED leaves the property
        // out, whereas a 0 in the second row gives computed=false.
        EXPECT_NE(dump.find(std::string("DataSenderPortAnnotation") + c.properties + "\n"), std::string::npos) << dump;
    }
    // Lower-case max differs from MAX just in case, so this fails if the comparison ever becomes
    // case-insensitive. The import is run inside the callback, and assertionMessage hands back the
    // text of the assertion it ends with.
    EXPECT_EQ(quarrin::testing::assertionMessage(
                  [&] { importText(annotation("<LIMIT-KIND>max</LIMIT-KIND>"), false); }),
              "Invalid LIMIT-KIND value: max should be NONE, MIN or MAX");
    // The "%s" in the value must come out unchanged in the message. It would not if the value from
    // the file were used as a format string instead of as an argument.
    EXPECT_EQ(quarrin::testing::assertionMessage(
                  [&] { importText(annotation("<PROCESSING-KIND>raw %s</PROCESSING-KIND>"), false); }),
              "Invalid PROCESSING-KIND value: raw %s should be NONE, RAW or FILTERED");
}

// Runs one import per filter type, so a row that fails does not affect the others. The offset and
// the period are the same in each row and show that the filter's other values are read whatever
// its type is.
TEST(ComponentFilters, FilterKindTable) {
    // Each pair is the text in the file and the literal name in the dump. The last row has a null
    // pointer for a text the reader does not know: "always" in lower case must not be taken for
    // ALWAYS.
    const char* const kinds[][2] = {{"ALWAYS", "always"},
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
                                    {"always", nullptr}};
    for (const auto& kind : kinds) {
        // The first literal is wrapped in std::string because kind[0] is a plain pointer, and two
        // pointers cannot be joined with +.
        const std::string dump =
            importText(withPorts(std::string("<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME><REQUIRED-COM-SPECS>"
                                             "<NONQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF "
                                             "DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</DATA-ELEMENT-REF><FILTER>"
                                             "<DATA-FILTER-TYPE>") +
                                 kind[0] +
                                 "</DATA-FILTER-TYPE><OFFSET>1</OFFSET><PERIOD>4</PERIOD></FILTER>"
                                 "</NONQUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS><REQUIRED-INTERFACE-TREF "
                                 "DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</REQUIRED-INTERFACE-TREF>"
                                 "</R-PORT-PROTOTYPE>"),
                       false)
                .dump();
        // The null of the last row has to be tested before a string is made from it, since
        // constructing std::string from a null pointer is undefined. That row then expects
        // "DataFilter offset=1 Period=4", a filter without a kind. The text after the kind also
        // keeps similar names apart: "newIsLess offset=1" is not found in "newIsLessOrEqual
        // offset=1".
        const std::string expected = std::string("filter: arplatform.port.DataFilter") +
                                     (kind[1] ? std::string(" DataFilterKind=") + kind[1] : std::string()) +
                                     " offset=1 Period=4\n";
        // The file's text for the kind is printed first, because a loop over rows would otherwise
        // not tell which one failed.
        EXPECT_NE(dump.find(expected), std::string::npos) << kind[0] << "\n" << dump;
    }
}

// Without the option importCompositions, a composition and everything in it are not read.
TEST(ComponentCompositions, NotReadWithoutTheOption) {
    mmArplatform::ArxmlImporterOptions options(true, false);
    // The one option changed after construction, so the difference from the composition case in
    // kDumpCases, where C and x do arrive, comes from here.
    options.importCompositions = false;
    const std::string dump = importText(component("COMPOSITION-SW-COMPONENT-TYPE",
                                                  "<COMPONENTS><SW-COMPONENT-PROTOTYPE><SHORT-NAME>x</SHORT-NAME>"
                                                  "</SW-COMPONENT-PROTOTYPE></COMPONENTS>"),
                                        options)
                                 .dump();
    // Searched with its quotes, as the dump writes names. A bare C would also be found in class
    // names such as those of the client-server interface.
    EXPECT_EQ(dump.find("\"C\""), std::string::npos) << dump;
    // The prototype is looked for separately, so that its content cannot turn up in the model
    // without the composition that owns it.
    EXPECT_EQ(dump.find("\"x\""), std::string::npos) << dump;
    // Without this check an empty dump would satisfy the two searches above. The interface stands
    // before the composition in the same package and must be read as usual.
    EXPECT_NE(dump.find("SenderReceiverInterface \"Sr\""), std::string::npos) << dump;
}

// A port's id is its UUID when the import keeps UUIDs; two ports of one path share the first record.
TEST(ComponentPorts, RecordsByPath) {
    // Both ports are named s and so share the path /P/C/s, but they differ in direction and in
    // interface. Whichever of them the record was taken from can be read off its fields, and a
    // mixture of the two would show as well.
    const std::string file = withPorts(
        R"(<P-PORT-PROTOTYPE UUID="u-1"><SHORT-NAME>s</SHORT-NAME><LONG-NAME><L-4 L="EN">l</L-4></LONG-NAME>
        <PROVIDED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>
        <R-PORT-PROTOTYPE><SHORT-NAME>s</SHORT-NAME>
        <REQUIRED-INTERFACE-TREF DEST="CLIENT-SERVER-INTERFACE">/P/Cs</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)");
    // Keeps the reader's state open for inspection after the import. The references taken below
    // point into it, so it has to live until the end of the test.
    const readertest::InspectedImport inspected(file);
    const auto& proxies = inspected.state().portProxies;
    // Fatal, because at() on the next line throws for a path that has no record.
    ASSERT_EQ(proxies.count(u"/P/C/s"), 1u);
    const auto& proxy = proxies.at(u"/P/C/s");
    // The id is the UUID attribute of the first port. The second port has no UUID, so a later
    // overwrite of the record could not leave u-1 here.
    EXPECT_EQ(proxy.elementId, u"u-1");
    EXPECT_EQ(proxy.name, u"s");
    // The path and the DEST are kept as the texts in the file. Had the second port replaced the
    // first, they would be /P/Cs and CLIENT-SERVER-INTERFACE.
    EXPECT_EQ(proxy.interfacePath, u"/P/Sr");
    EXPECT_EQ(proxy.interfaceDest, u"SENDER-RECEIVER-INTERFACE");
    // The direction comes from the first element too, although an R-PORT-PROTOTYPE with the same
    // path follows.
    EXPECT_EQ(proxy.kind, Impl::PortKind::ProvidedPort);
    // The long name stays out of the record.
    EXPECT_TRUE(proxy.contents.empty());
}

// What a port's record holds for its resolution: a block per com spec or annotation (the port-info
// element, the com spec or annotation with its content in document order, a data filter as element,
// integer attributes, kind and end, then the reference to the data element after the com spec's
// end), the blocks in the order the file has their data elements (of each one's first block) and,
// for one data element, in reading order.
TEST(ComponentPorts, PortInfoBlocksInTheirPinnedOrder) {
    // Arranged so that wrong orders are visible. The annotation precedes the com specs, and b is
    // used before a, though a comes first both by name and in the interface. Read order is
    // annotation of b, com spec of b, com spec of a. Sorting by path would move a to the front,
    // and putting com specs before annotations would swap the two blocks of b.
    const std::string file = withPorts(R"(<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME>
        <SENDER-RECEIVER-ANNOTATIONS><RECEIVER-ANNOTATION>
          <DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF>
          <SIGNAL-AGE>0.25</SIGNAL-AGE></RECEIVER-ANNOTATION></SENDER-RECEIVER-ANNOTATIONS>
        <REQUIRED-COM-SPECS><NONQUEUED-RECEIVER-COM-SPEC>
          <DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/b</DATA-ELEMENT-REF>
          <ALIVE-TIMEOUT>2</ALIVE-TIMEOUT>
          <FILTER><DATA-FILTER-TYPE>MASKED-NEW-EQUALS-X</DATA-FILTER-TYPE><MASK>255</MASK><X>3</X></FILTER>
          <HANDLE-NEVER-RECEIVED>1</HANDLE-NEVER-RECEIVED></NONQUEUED-RECEIVER-COM-SPEC>
        <QUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST="VARIABLE-DATA-PROTOTYPE">/P/Sr/a</DATA-ELEMENT-REF>
          <QUEUE-LENGTH>4</QUEUE-LENGTH></QUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS>
        <REQUIRED-INTERFACE-TREF DEST="SENDER-RECEIVER-INTERFACE">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE>)");
    const readertest::InspectedImport inspected(file);
    const auto& proxies = inspected.state().portProxies;
    // Checked first so that a port without a record ends the test here, rather than with an
    // exception from at() in the comparison.
    ASSERT_EQ(proxies.count(u"/P/C/r"), 1u);
    // Two places differ from the order in the file. The reference to the data element is written
    // after the end of its com spec or annotation, though DATA-ELEMENT-REF is the first child. The
    // filter's kind follows mask and x, though DATA-FILTER-TYPE comes before them. AliveTimeout,
    // the filter and HandleNeverReceived keep their document order.
    const std::vector<std::string> expected = {
        // /P/Sr/b, read first: the annotation, then the com spec.
        "start info", "start annotation", "attr signalAge=0.25", "end annotation", "ref DataElements=/P/Sr/b",
        "end info",
        "start info", "start comSpec", "attr AliveTimeout=2", "start filter", "attr mask=255", "attr x=3",
        "attr DataFilterKind=maskedNewEqualsX", "end filter", "attr HandleNeverReceived=true", "end comSpec",
        "ref DataElements=/P/Sr/b", "end info",
        // /P/Sr/a last, as read, though its path sorts first.
        "start info", "start comSpec", "attr QueueLength=4", "end comSpec", "ref DataElements=/P/Sr/a", "end info"};
    // Compares the whole list, so an event too many, such as one for a value the file does not
    // give, fails just like one in the wrong place.
    EXPECT_EQ(readertest::contextLines(proxies.at(u"/P/C/r").contents), expected);
}


// A port record gives back each Context it kept (kinds, role, type name and URI, value, position),
// whether its texts are the shared constants, texts of the same content made afresh, or so many
// different ones that the shapes found by their texts' addresses are looked up anew; records that
// share one table of shapes keep theirs apart.
TEST(ComponentPorts, RecordsGiveBackTheirContexts) {
    using Krel::Serializer::Context;
    // These three strings are handed in again on each pass of the loop and stand for the shared
    // constants. The fresh copies below have the same content but are built separately.
    const Krel::String role = u"comSpec", type = u"T", uri = u"urn:x";
    // Fills in each part of a Context that a record has to give back. The file name must not be
    // null; an empty one means that no position is set. The column is always 3, so positions
    // differ by file and line.
    const auto make = [](std::uint16_t kinds, const Krel::String& r, const Krel::String& t, const Krel::String& u,
                         const std::string& value, const char* file, unsigned line) {
        Context c;
        c.setKinds(kinds);
        c.setRoleName(r);
        c.setTypeName(t);
        c.setTypeUri(u);
        c.setValue(Krel::String(value));
        // Leaves the default location in place for an empty file name, which is how a Context
        // without a position gets into the data.
        if (*file) c.setLocation(Tamsk::Location(file, line, 3));
        return c;
    };
    // Two sequences, filled in turn: even i goes to the first, odd i to the second. Their entries
    // are similar but not equal, so a record that gave back the other one's data would be noticed.
    std::vector<Krel::Serializer::ContextSequence> sequences(2);
    // Each pass adds five entries, which makes 1500 per sequence. The passes with i divisible by
    // 50 add one more; there are 12 of them, all with even i, so the first sequence ends with 1512
    // and the second with 1500. The differing lengths help to tell the records apart.
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        Krel::Serializer::ContextSequence& sequence = sequences[i % 2];
        // The plain case, built from the shared strings. Apart from the line number it is the same
        // on each pass, so a kept shape is found again many times.
        sequence.addContext(make(Context::ElementKind, role, type, uri, "", "f.arxml", i + 1));
        // The same texts with two kinds combined. Kinds therefore have to be kept in addition to
        // the texts, or this entry would come back equal to the one before.
        sequence.addContext(make(Context::ElementKind | Context::EndElementKind, role, type, uri, "", "f.arxml", i + 2));
        // Differs from the entry before in the file name while the line number stays i + 2, so a
        // position kept as a line alone would be caught.
        sequence.addContext(make(Context::ElementKind, role, type, uri, "", "g.arxml", i + 2));
        // Role and type are new string objects with the content of the shared ones. A lookup by
        // address alone does not recognise them, yet the Context that comes back must have equal
        // texts.
        sequence.addContext(make(Context::ElementKind, Krel::String(std::u16string(u"comSpec")),
                                 Krel::String(std::u16string(u"T")), uri, "fresh", "g.arxml", i + 3));
        // Role and URI are new for each i, for example r7 and u7, giving 600 different
        // combinations and so many texts that a lookup by address cannot rely on the few
        // constants. For i divisible by 3 there is no position, which mixes entries with and
        // without one.
        sequence.addContext(make(Context::AttributeKind, Krel::String("r" + n), type, Krel::String("u" + n), "v" + n,
                                 i % 3 == 0 ? "" : "f.arxml", i + 4));
        // A default Context with nothing set has to survive as an entry of its own; dropping it
        // would shift those that follow.
        if (i % 50 == 0) sequence.addContext(Context());
    }
    // One table for both records, held by shared pointer. The second record adds its shapes to a
    // table the first one already refers to.
    const auto shapes = std::make_shared<mmArplatform::Transforms::PortContextShapes>();
    std::vector<mmArplatform::Transforms::PortContents> records;
    // Both records are built before either is read back. Entries added for the second sequence
    // must not disturb what the first record finds in the table.
    for (const auto& sequence : sequences) records.emplace_back(sequence, shapes);
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Rebuilds the full sequence from the record and the shared table, so the comparison is
        // between new Contexts and the originals.
        const Krel::Serializer::ContextSequence back = records[r].contexts();
        // Fatal, since the loop below indexes both sequences by the same position.
        ASSERT_EQ(back.size(), sequences[r].size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            const Context& a = sequences[r][i];
            const Context& b = back[i];
            // Adds the record and the entry index to a failure, for example "1 42". With some 3000
            // entries compared by the same lines, the source line alone would not tell which one
            // differs.
            SCOPED_TRACE(testing::Message() << r << " " << i);
            // The parts are compared one by one, so a failure names the part that was lost rather
            // than just an unequal Context.
            EXPECT_EQ(b.kinds(), a.kinds());
            EXPECT_EQ(b.roleName(), a.roleName());
            EXPECT_EQ(b.typeName(), a.typeName());
            EXPECT_EQ(b.typeUri(), a.typeUri());
            EXPECT_EQ(b.value(), a.value());
            // Covers the entries without a position as well: they must come back with the default
            // location and not with that of a neighbour of the same shape.
            EXPECT_EQ(b.location(), a.location());
        }
    }
}

} // namespace
