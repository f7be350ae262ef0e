// Port interfaces and mode declaration groups of 2.x/3.x files: IS-SERVICE per interface kind,
// operations with their arguments and errors, data elements, calibration parameters and mode group
// prototypes with what they keep, IS-QUEUED, the modes of a group, and the interfaces of real files.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "Krel/Exception.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

namespace {

using mmArplatform::Transforms::ArxmlReadTransformer;

// The closing slash lets the tests join sample paths with a plain +; without it the first folder
// of a path would run into "samples".
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// Both flags stay false for the 2.x/3.x files here; the 4.0 case of
// AxisSetSaysNothingOfItsParameter passes true as the first one. Each call builds a new object, so
// no test can change the options of another.
mmArplatform::ArxmlImporterOptions options3() { return mmArplatform::ArxmlImporterOptions(false, false); }

// A release-3.1.4 file with the elements in the package /P.
std::string inPackage3(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES>\n<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" +
           elements + "</ELEMENTS></AR-PACKAGE>\n</TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// The files read together by the 2.x/3.x reader, into a fresh domain.
readertest::Import importFiles3(const std::vector<std::string>& paths) {
    readertest::Import import;
    import.domain = arxmlhost::createDomain();
    // The collector is set up before the import starts and read only once importFiles has
    // returned, so that the messages raised in between are in it.
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, import.domain, options3());
    import.messages = messages.messages();
    return import;
}

// The messages of an import but the count of what is not read and the references to elements
// no file defines, as "key line".
std::vector<std::string> keysAndLines(const readertest::Import& import) {
    std::vector<std::string> result;
    // keys and import.messages run in parallel: entry i of both is the same message. The line is
    // therefore fetched with i, not with the position in result, which falls behind as soon as an
    // entry is dropped.
    const std::vector<std::string> keys = import.keys();
    // These two keys are dropped because the fixtures name types that they do not define and hold
    // elements the reader passes over. An empty result thus does not say that every reference was
    // resolved; a test that cares about that has to look at import.keys() or the dump.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != "xmlReaderElementsNotRead" && keys[i] != "unresolvedReference")
            result.push_back(keys[i] + " " + std::to_string(import.messages[i].getLine()));
    return result;
}

// Counts the matches of a regular expression that do not overlap, not of a plain text: a dot in a
// pattern such as "arplatform.interface.FlowData " matches any one character, and quotes or
// brackets need the escapes of both C++ and the expression.
std::size_t count(const std::string& dump, const std::string& pattern) {
    // The expression needs a name of its own, since the iterators keep a pointer to it and it must
    // live until the distance is taken.
    const std::regex re(pattern);
    // A default-made iterator marks the end, so a dump without a match gives a distance of 0.
    return std::distance(std::sregex_iterator(dump.begin(), dump.end(), re), std::sregex_iterator());
}

// Runs one interface through the reader for each kind, with and without IS-SERVICE. "true" and "1"
// read as true, while "false", "TRUE" and "yes" read as false without a message. A missing element
// leaves the attribute unset and is reported, except for a CALPRM-INTERFACE.
TEST(Ar3Interfaces, IsServicePerInterfaceKind) {
    struct Case {
        const char* tag;
        const char* isService;  // null: none
        const char* dumpLine;
        bool warned;
    };
    const Case cases[] = {
        {"CLIENT-SERVER-INTERFACE", "true", "ClientServerInterface \"I\" IsService=true", false},
        {"CLIENT-SERVER-INTERFACE", nullptr, "ClientServerInterface \"I\"", true},
        {"SENDER-RECEIVER-INTERFACE", "1", "SenderReceiverInterface \"I\" IsService=true", false},
        {"SENDER-RECEIVER-INTERFACE", "TRUE", "SenderReceiverInterface \"I\" IsService=false", false},
        {"SENDER-RECEIVER-INTERFACE", nullptr, "SenderReceiverInterface \"I\"", true},
        {"NV-DATA-INTERFACE", "false", "NvDataInterface \"I\" IsService=false", false},
        {"NV-DATA-INTERFACE", nullptr, "NvDataInterface \"I\"", true},
        {"CALPRM-INTERFACE", "yes", "ParameterInterface \"I\" IsService=false", false},
        {"CALPRM-INTERFACE", nullptr, "ParameterInterface \"I\"", false},
    };
    for (const Case& c : cases) {
        const std::string tag = c.tag;
        // isService may be null, and a std::string must not be made from a null pointer, so the
        // null is replaced here and tested again where the file is put together.
        SCOPED_TRACE(tag + " " + (c.isService ? c.isService : "(none)"));
        const std::string file =
            inPackage3("<" + tag + "><SHORT-NAME>I</SHORT-NAME>\n" +
                       (c.isService ? "<IS-SERVICE>" + std::string(c.isService) + "</IS-SERVICE>\n" : "") + "</" +
                       tag + ">\n");
        const readertest::Import import = readertest::importText(file, options3());
        // The six leading spaces and the line break pin the whole dump line. For a case without
        // IS-SERVICE the break directly after "I" proves that no IsService was set, where a search
        // for the bare name would also accept IsService=false.
        EXPECT_NE(import.dump().find("      packagedElement: arplatform.interface." + std::string(c.dumpLine) + "\n"),
                  std::string::npos)
            << import.dump();
        if (!c.warned) {
            EXPECT_EQ(keysAndLines(import), std::vector<std::string>{});
            continue;
        }
        // At the interface's end, with its path.
        EXPECT_EQ(keysAndLines(import), std::vector<std::string>{"undefinedIsServiceAttribute " +
                                                                 std::to_string(readertest::lineOfMarker(file, "</" + tag))});
        // front() is the first message of the whole import, not of the list filtered by
        // keysAndLines, so the fixture must cause no other message ahead of this one.
        EXPECT_TRUE(readertest::endsWith(readertest::formattedMessages(import).front(),
                                         "Interface '/P/I' has no IS-SERVICE value"))
            << readertest::formattedMessages(import).front();
    }
}

// Each interface is judged by its own IS-SERVICE, of which only the first counts: that of a
// calibration interface, which is never reported, does not stand for the next interface's.
TEST(Ar3Interfaces, IsServiceBelongsToItsInterface) {
    // The order of the three is the point: A has a value, B has none, C has one again. If the
    // value of A were carried over, B would show IsService=true and its message would be gone.
    const std::string file = inPackage3(R"(<CALPRM-INTERFACE><SHORT-NAME>A</SHORT-NAME>
<IS-SERVICE>true</IS-SERVICE><IS-SERVICE>false</IS-SERVICE></CALPRM-INTERFACE>
<NV-DATA-INTERFACE><SHORT-NAME>B</SHORT-NAME></NV-DATA-INTERFACE>
<CLIENT-SERVER-INTERFACE><SHORT-NAME>C</SHORT-NAME><IS-SERVICE>1</IS-SERVICE></CLIENT-SERVER-INTERFACE>
)");
    const readertest::Import import = readertest::importText(file, options3());
    EXPECT_EQ(keysAndLines(import),
              std::vector<std::string>{"undefinedIsServiceAttribute " +
                                       std::to_string(readertest::lineOfMarker(file, "</NV-DATA-INTERFACE>"))});
    const std::string dump = import.dump();
    // A gives true and then false; the dump shows true, so the second text did not overwrite the
    // first.
    EXPECT_NE(dump.find("ParameterInterface \"A\" IsService=true\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("NvDataInterface \"B\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ClientServerInterface \"C\" IsService=true\n"), std::string::npos) << dump;
}

// An AUTOSAR 4.0 NV data interface, read by the same body, is not reported without IS-SERVICE.
TEST(Ar3Interfaces, Autosar4NvDataInterfaceNeedsNoIsService) {
    // The sender-receiver interface is the counter-check: it lacks IS-SERVICE too and is reported,
    // so the silence about N comes from its kind and not from a check that is off for the whole
    // file.
    const readertest::Import import = readertest::importText(
        readertest::inPackage("<NV-DATA-INTERFACE><SHORT-NAME>N</SHORT-NAME></NV-DATA-INTERFACE>\n"
                              "<SENDER-RECEIVER-INTERFACE><SHORT-NAME>S</SHORT-NAME></SENDER-RECEIVER-INTERFACE>\n"),
        false);
    // The keys are compared unfiltered here, so this also states that nothing was left unread or
    // unresolved.
    EXPECT_EQ(import.keys(), std::vector<std::string>{"undefinedIsServiceAttribute"});
    EXPECT_NE(readertest::formattedMessages(import).front().find("'/P/S'"), std::string::npos);
}

// Operations with their arguments, the errors they may raise and the interface's application errors.
TEST(Ar3Interfaces, OperationsArgumentsAndErrors) {
    // Argument b and error E1 each carry a second value that must lose against the first, d has no
    // DIRECTION, and E2 gives its code in hexadecimal. The element d has its start and end on one
    // line, so the marker on its SHORT-NAME also finds the line of its end.
    const std::string file = inPackage3(R"(<CLIENT-SERVER-INTERFACE><SHORT-NAME>CS</SHORT-NAME><IS-SERVICE>true</IS-SERVICE>
  <APPLICATION-ERRORS>
    <APPLICATION-ERROR><SHORT-NAME>E1</SHORT-NAME><ERROR-CODE>3</ERROR-CODE><ERROR-CODE>4</ERROR-CODE></APPLICATION-ERROR>
    <APPLICATION-ERROR><SHORT-NAME>E2</SHORT-NAME><ERROR-CODE>0x10</ERROR-CODE></APPLICATION-ERROR>
  </APPLICATION-ERRORS>
  <OPERATIONS>
    <OPERATION-PROTOTYPE><SHORT-NAME>Op</SHORT-NAME>
      <ARGUMENTS>
        <ARGUMENT-PROTOTYPE><SHORT-NAME>a</SHORT-NAME>
          <SW-DATA-DEF-PROPS><SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS></SW-DATA-DEF-PROPS>
          <TYPE-TREF DEST="INTEGER-TYPE">/T/UInt8</TYPE-TREF><DIRECTION>IN</DIRECTION></ARGUMENT-PROTOTYPE>
        <ARGUMENT-PROTOTYPE><SHORT-NAME>b</SHORT-NAME><DIRECTION>OUT</DIRECTION><DIRECTION>IN</DIRECTION></ARGUMENT-PROTOTYPE>
        <ARGUMENT-PROTOTYPE><SHORT-NAME>c</SHORT-NAME><DIRECTION>INOUT</DIRECTION></ARGUMENT-PROTOTYPE>
        <ARGUMENT-PROTOTYPE><SHORT-NAME>d</SHORT-NAME></ARGUMENT-PROTOTYPE>
      </ARGUMENTS>
      <POSSIBLE-ERROR-REFS>
        <POSSIBLE-ERROR-REF DEST="APPLICATION-ERROR">/P/CS/E1</POSSIBLE-ERROR-REF>
        <POSSIBLE-ERROR-REF DEST="APPLICATION-ERROR">/P/CS/E2</POSSIBLE-ERROR-REF>
      </POSSIBLE-ERROR-REFS>
    </OPERATION-PROTOTYPE>
    <OPERATION-PROTOTYPE><SHORT-NAME>ReadBlock</SHORT-NAME>
      <ARGUMENTS><ARGUMENT-PROTOTYPE><SHORT-NAME>x</SHORT-NAME><DIRECTION>IN</DIRECTION></ARGUMENT-PROTOTYPE></ARGUMENTS>
    </OPERATION-PROTOTYPE>
  </OPERATIONS>
</CLIENT-SERVER-INTERFACE>
)");
    const readertest::Import import = readertest::importText(file, options3());
    // The argument without DIRECTION stays, reported at its end. A second DIRECTION or ERROR-CODE
    // is not read; the error argument stands for every error the operation names; the IN argument
    // of ReadBlock stays IN (an AUTOSAR 4.0 rule).
    EXPECT_EQ(keysAndLines(import), std::vector<std::string>{"needsDirectionValue " +
                                                             std::to_string(readertest::lineOfMarker(file, "<SHORT-NAME>d<"))});
    EXPECT_TRUE(readertest::endsWith(readertest::formattedMessages(import).front(), "Argument '/P/CS/Op/d' has no DIRECTION"));
    // One search for the whole block fixes order and nesting, and leaves no room for extra lines
    // in between. Op names two errors but gets a single ERR argument, placed after the declared
    // ones; ReadBlock names none and gets no ERR. The codes show the first text of E1, 3 and not
    // 4, and 0x10 read as 16. The errors are printed after the operations although the file has
    // them first.
    EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                  "packagedElement: arplatform.interface.ClientServerInterface \"CS\" IsService=true\n"
                  "  Operations: arplatform.interface.Operation \"Op\" PossibleError->/P/CS/E1 PossibleError->/P/CS/E2\n"
                  "    Arguments: arplatform.interface.ArgumentData \"a\" Type->?/T/UInt8 SwCalibrationAccess=ReadOnly "
                  "Direction=In\n"
                  "    Arguments: arplatform.interface.ArgumentData \"b\" Direction=Out\n"
                  "    Arguments: arplatform.interface.ArgumentData \"c\" Direction=InOut\n"
                  "    Arguments: arplatform.interface.ArgumentData \"d\"\n"
                  "    Arguments: arplatform.interface.ArgumentData \"ERR\" Direction=Error\n"
                  "  Operations: arplatform.interface.Operation \"ReadBlock\"\n"
                  "    Arguments: arplatform.interface.ArgumentData \"x\" Direction=In\n"
                  "  PossibleError: arplatform.common.ApplicationError \"E1\" errorCode=3\n"
                  "  PossibleError: arplatform.common.ApplicationError \"E2\" errorCode=16\n")),
              std::string::npos)
        << import.dump();
}

// An empty text is reported where it stands and read as the empty text: an empty IS-SERVICE is
// false and still counts as given, an empty ERROR-CODE sets no code, and an empty POSSIBLE-ERROR-REF
// still makes the error argument.
TEST(Ar3Interfaces, EmptyTextsAreReportedAtTheirElement) {
    // Each empty element stands on a line of its own, at 6, 8, 10 and 15 of the file, so that the
    // line in a message tells which element it is about.
    const std::string file = inPackage3(R"(<CLIENT-SERVER-INTERFACE><SHORT-NAME>CS</SHORT-NAME>
<IS-SERVICE></IS-SERVICE>
<APPLICATION-ERRORS><APPLICATION-ERROR><SHORT-NAME>E</SHORT-NAME>
<ERROR-CODE></ERROR-CODE></APPLICATION-ERROR></APPLICATION-ERRORS>
<OPERATIONS><OPERATION-PROTOTYPE><SHORT-NAME>Op</SHORT-NAME>
<POSSIBLE-ERROR-REFS><POSSIBLE-ERROR-REF DEST="APPLICATION-ERROR"></POSSIBLE-ERROR-REF></POSSIBLE-ERROR-REFS>
</OPERATION-PROTOTYPE></OPERATIONS>
</CLIENT-SERVER-INTERFACE>
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>SR</SHORT-NAME><IS-SERVICE>false</IS-SERVICE>
<DATA-ELEMENTS><DATA-ELEMENT-PROTOTYPE><SHORT-NAME>D</SHORT-NAME>
<IS-QUEUED></IS-QUEUED></DATA-ELEMENT-PROTOTYPE></DATA-ELEMENTS>
</SENDER-RECEIVER-INTERFACE>
)");
    const readertest::Import import = readertest::importText(file, options3());
    std::vector<std::string> expected;
    // The tags are listed in document order, since the lists are compared entry by entry.
    // POSSIBLE-ERROR-REF is searched with a trailing space because it carries a DEST attribute;
    // this also keeps the marker from matching the list element POSSIBLE-ERROR-REFS.
    for (const char* tag : {"<IS-SERVICE>", "<ERROR-CODE>", "<POSSIBLE-ERROR-REF ", "<IS-QUEUED>"})
        expected.push_back("xmlReaderEmptyValueElement " + std::to_string(readertest::lineOfMarker(file, tag)));
    EXPECT_EQ(keysAndLines(import), expected);
    // The missing parts count as much as those present: Op has no PossibleError reference although
    // it has the ERR argument, and E ends after its name, without an errorCode of 0.
    EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                  "packagedElement: arplatform.interface.ClientServerInterface \"CS\" IsService=false\n"
                  "  Operations: arplatform.interface.Operation \"Op\"\n"
                  "    Arguments: arplatform.interface.ArgumentData \"ERR\" Direction=Error\n"
                  "  PossibleError: arplatform.common.ApplicationError \"E\"\n")),
              std::string::npos)
        << import.dump();
}

// A DIRECTION outside the schema's three ends the import with the reader's assertion.
TEST(Ar3Interfaces, UnknownDirectionEndsTheImport) {
    // The text is "in" in lower case, so the test also shows that the three directions are matched
    // with their case. The file object must stay alive during the import, which opens it by its
    // path.
    readertest::TempFile file(inPackage3(R"(<CLIENT-SERVER-INTERFACE><SHORT-NAME>CS</SHORT-NAME><OPERATIONS>
<OPERATION-PROTOTYPE><SHORT-NAME>Op</SHORT-NAME><ARGUMENTS>
<ARGUMENT-PROTOTYPE><SHORT-NAME>a</SHORT-NAME><DIRECTION>in</DIRECTION></ARGUMENT-PROTOTYPE>
</ARGUMENTS></OPERATION-PROTOTYPE></OPERATIONS></CLIENT-SERVER-INTERFACE>
)"));
    const Krel::ClassObject domain = arxmlhost::createDomain();
    try {
        arxmlhost::importFiles({file.path()}, domain, options3());
        // Reached only when the import returns normally. An exception of a type other than
        // Krel::Exception is not caught below and fails the test through the framework.
        FAIL() << "the import went on";
    } catch (const Krel::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid DIRECTION value: in should be IN, OUT or INOUT"), std::string::npos)
            << e.what();
    }
}

// What the data elements, calibration parameters and mode group prototypes keep, and the modes of a
// group read before the interfaces that use it.
TEST(Ar3Interfaces, ElementsOfDataInterfacesAndModeGroups) {
    // INITIAL-MODE-REF comes before the modes it names, so B has to be found after its reference
    // was read. D1, D2 and D3 cover IS-QUEUED given once, given twice with different values, and
    // not given. /T/UInt8, /T/F and /P/M are defined nowhere in the file, which the expected dump
    // shows as a question mark before the path.
    const std::string file = inPackage3(R"(<MODE-DECLARATION-GROUP><SHORT-NAME>G</SHORT-NAME>
  <INITIAL-MODE-REF DEST="MODE-DECLARATION">/P/G/B</INITIAL-MODE-REF>
  <INITIAL-MODE-REF DEST="MODE-DECLARATION">/P/G/A</INITIAL-MODE-REF>
  <MODE-DECLARATIONS>
    <MODE-DECLARATION><SHORT-NAME>A</SHORT-NAME><DESC><L-2 L="EN">first</L-2></DESC></MODE-DECLARATION>
    <MODE-DECLARATION><SHORT-NAME>B</SHORT-NAME></MODE-DECLARATION>
  </MODE-DECLARATIONS>
</MODE-DECLARATION-GROUP>
<SENDER-RECEIVER-INTERFACE><SHORT-NAME>SR</SHORT-NAME><IS-SERVICE>false</IS-SERVICE>
  <DATA-ELEMENTS>
    <DATA-ELEMENT-PROTOTYPE><SHORT-NAME>D1</SHORT-NAME><LONG-NAME><L-4 L="EN">one</L-4></LONG-NAME>
      <SW-DATA-DEF-PROPS><SW-ADDR-METHOD-REF DEST="SW-ADDR-METHOD">/P/M</SW-ADDR-METHOD-REF>
        <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS><DISPLAY-FORMAT>%d</DISPLAY-FORMAT></SW-DATA-DEF-PROPS>
      <TYPE-TREF DEST="INTEGER-TYPE">/T/UInt8</TYPE-TREF><IS-QUEUED>true</IS-QUEUED></DATA-ELEMENT-PROTOTYPE>
    <DATA-ELEMENT-PROTOTYPE><SHORT-NAME>D2</SHORT-NAME><TYPE-TREF DEST="INTEGER-TYPE">/T/UInt8</TYPE-TREF>
      <IS-QUEUED>1</IS-QUEUED><IS-QUEUED>false</IS-QUEUED></DATA-ELEMENT-PROTOTYPE>
    <DATA-ELEMENT-PROTOTYPE><SHORT-NAME>D3</SHORT-NAME><TYPE-TREF DEST="INTEGER-TYPE">/T/UInt8</TYPE-TREF></DATA-ELEMENT-PROTOTYPE>
  </DATA-ELEMENTS>
  <MODE-DECLARATION-GROUP-PROTOTYPES>
    <MODE-DECLARATION-GROUP-PROTOTYPE><SHORT-NAME>MG</SHORT-NAME><TYPE-TREF DEST="MODE-DECLARATION-GROUP">/P/G</TYPE-TREF></MODE-DECLARATION-GROUP-PROTOTYPE>
  </MODE-DECLARATION-GROUP-PROTOTYPES>
</SENDER-RECEIVER-INTERFACE>
<CALPRM-INTERFACE><SHORT-NAME>CP</SHORT-NAME><CALPRM-ELEMENTS>
  <CALPRM-ELEMENT-PROTOTYPE><SHORT-NAME>K</SHORT-NAME><SW-DATA-DEF-PROPS><SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS></SW-DATA-DEF-PROPS>
    <TYPE-TREF DEST="REAL-TYPE">/T/F</TYPE-TREF></CALPRM-ELEMENT-PROTOTYPE>
</CALPRM-ELEMENTS></CALPRM-INTERFACE>
<NV-DATA-INTERFACE><SHORT-NAME>NV</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><NV-DATAS>
  <DATA-ELEMENT-PROTOTYPE><SHORT-NAME>N</SHORT-NAME><TYPE-TREF DEST="INTEGER-TYPE">/T/UInt8</TYPE-TREF><IS-QUEUED>false</IS-QUEUED></DATA-ELEMENT-PROTOTYPE>
</NV-DATAS></NV-DATA-INTERFACE>
)");
    // The reader stays with the factory, so that what it kept can be looked at after the read.
    readertest::TempFile temp(file);
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    // The factory must outlive the look at the reader further down, as the transformer is fetched
    // from it by reference.
    Krel::Serializer::XmiReaderFactory factory;
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    files.append(Krel::String(temp.path()));
    arxmlhost::MessageCollector messages;
    // The importer is called directly because importFiles takes only paths, domain and options,
    // and so offers no way to hand in a factory and ask it for the reader afterwards.
    mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()), factory,
                                       options3());
    // The pieces are put into the usual Import so that keysAndLines and dump() work as in the
    // other tests. Its domain is the top object of the local model.
    readertest::Import import;
    import.domain = model.getTopObject();
    import.messages = messages.messages();
    EXPECT_EQ(keysAndLines(import), std::vector<std::string>{});
    // The first INITIAL-MODE-REF names the initial mode; the modes keep their own texts.
    EXPECT_NE(import.dump().find(readertest::packageDumpLines(
                  "packagedElement: arplatform.common.ModeDeclarationGroup \"G\" InitialMode->/P/G/B\n"
                  "  Mode: arplatform.common.ModeDeclaration \"A\"\n"
                  "    desc: arplatform.documentation.MultiLanguageOverviewParagraph\n"
                  "      L2: arplatform.documentation.LOverviewParagraph language=\"EN\" body=\"first\"\n"
                  "  Mode: arplatform.common.ModeDeclaration \"B\"\n"
                  "packagedElement: arplatform.interface.SenderReceiverInterface \"SR\" IsService=false\n"
                  "  DataElements: arplatform.interface.FlowData \"D1\" Type->?/T/UInt8 SwAddrMethod->?/P/M "
                  "SwCalibrationAccess=ReadWrite DisplayFormat=\"%d\"\n"
                  "    longName: arplatform.documentation.MultiLanguageLongName\n"
                  "      L4: arplatform.documentation.LLongName language=\"EN\" body=\"one\"\n"
                  "  DataElements: arplatform.interface.FlowData \"D2\" Type->?/T/UInt8\n"
                  "  DataElements: arplatform.interface.FlowData \"D3\" Type->?/T/UInt8\n"
                  "  ModeGroup: arplatform.interface.ModeDeclarationGroupElement \"MG\" ModeGroup->/P/G\n"
                  "packagedElement: arplatform.interface.ParameterInterface \"CP\"\n"
                  "  DataElements: arplatform.interface.ParameterData \"K\" Type->?/T/F SwCalibrationAccess=ReadOnly\n"
                  "packagedElement: arplatform.interface.NvDataInterface \"NV\" IsService=false\n"
                  "  DataElements: arplatform.interface.FlowData \"N\" Type->?/T/UInt8\n")),
              std::string::npos)
        << import.dump();
    // IS-QUEUED is kept by the data element's path, the first of an element; none without one.
    const auto& reader = dynamic_cast<ArxmlReadTransformer&>(*factory.getTransformers().back()).implementation();
    // D2 is true because its first text is 1 and the later false does not count. D3 is left out on
    // purpose: no entry is something else than an entry with false, which N has. Comparing whole
    // maps also catches an entry too many, such as one for the calibration parameter K.
    const std::map<std::u16string, bool> queued = {{u"/P/SR/D1", true}, {u"/P/SR/D2", true}, {u"/P/NV/N", false}};
    EXPECT_EQ(reader.dataElementIsQueued, queued);
}

// The calibration access and display format of an axis in a parameter's axis set are not the
// parameter's, in either schema: the axis set is not read.
TEST(Ar3Interfaces, AxisSetSaysNothingOfItsParameter) {
    // The axis gives its own access and format ahead of the parameter's format. A reader that took
    // them for the parameter's would show SwCalibrationAccess=ReadWrite, and %x if the first
    // DISPLAY-FORMAT counted; the expected value is %5.2f.
    const std::string axisSet = R"(<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDEX>1</SW-AXIS-INDEX>
  <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS><DISPLAY-FORMAT>%x</DISPLAY-FORMAT></SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>
<DISPLAY-FORMAT>%5.2f</DISPLAY-FORMAT>)";
    struct Case {
        const char* schema;
        std::string file;
        mmArplatform::ArxmlImporterOptions options;
        const char* dumpLine;
    };
    // The same axis set goes into both schemas: directly under SW-DATA-DEF-PROPS for 3.1.4, and
    // inside the variants and conditional elements for 4.0. The expected lines differ only in the
    // Kind=Other at the end of the 4.0 one.
    const Case cases[] = {
        {"3.1.4",
         inPackage3("<CALPRM-INTERFACE><SHORT-NAME>I</SHORT-NAME><CALPRM-ELEMENTS><CALPRM-ELEMENT-PROTOTYPE>"
                    "<SHORT-NAME>Map</SHORT-NAME><SW-DATA-DEF-PROPS>" +
                    axisSet + "</SW-DATA-DEF-PROPS></CALPRM-ELEMENT-PROTOTYPE></CALPRM-ELEMENTS></CALPRM-INTERFACE>\n"),
         options3(), "DataElements: arplatform.interface.ParameterData \"Map\" DisplayFormat=\"%5.2f\"\n"},
        {"4.0",
         readertest::inPackage("<PARAMETER-INTERFACE><SHORT-NAME>I</SHORT-NAME><PARAMETERS><PARAMETER-DATA-PROTOTYPE>"
                               "<SHORT-NAME>Map</SHORT-NAME><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
                               "<SW-DATA-DEF-PROPS-CONDITIONAL>" +
                               axisSet +
                               "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
                               "</PARAMETER-DATA-PROTOTYPE></PARAMETERS></PARAMETER-INTERFACE>\n"),
         mmArplatform::ArxmlImporterOptions(true, false),
         "DataElements: arplatform.interface.ParameterData \"Map\" DisplayFormat=\"%5.2f\" Kind=Other\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        const readertest::Import import = readertest::importText(c.file, c.options);
        // DisplayFormat follows the name directly in the expected line. The dump prints
        // SwCalibrationAccess ahead of it, as for D1 above, so an access taken from the axis would
        // break the match.
        EXPECT_NE(import.dump().find(c.dumpLine), std::string::npos) << import.dump();
        // The axis set is counted as not read, and nothing else.
        ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
        EXPECT_TRUE(readertest::endsWith(import.messages.front().getText().to_string(), ": SW-CALPRM-AXIS-SET \u00D71"))
            << import.messages.front().getText().to_string();
    }
}

// The interfaces of real files: the sender-receiver interfaces of the release-3.0.2 examples, read
// together with their data types and constants, and those of a release-3.1.5 library read from a
// copy in the 3.1.4 namespace.
TEST(Ar3Interfaces, InterfacesOfSamples) {
    QUARRIN_REQUIRE_SAMPLES();
    {
        const readertest::Import import = importFiles3({kSamples +
                                                        "cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/"
                                                        "ar3_sender_receiver_interface_single_element.arxml"});
        // The line is left open after Type-> because this file is read alone; the next check asks
        // only that some line ends in the type's path.
        EXPECT_NE(import.dump().find("      packagedElement: arplatform.interface.SenderReceiverInterface "
                                     "\"HeaterPwrStat_I\" IsService=false\n"
                                     "        DataElements: arplatform.interface.FlowData \"HeaterPwrStat\" Type->"),
                  std::string::npos)
            << import.dump();
        EXPECT_NE(import.dump().find("/DataTypes/OffOn_T\n"), std::string::npos);
    }
    {
        const std::string examples = kSamples + "cogu-autosar-0.4/examples/autosar3/";
        // The three files go into one import, sharing one domain, so that the interfaces can refer
        // to types from another file.
        const readertest::Import import =
            importFiles3({examples + "datatypes/DataTypes.arxml", examples + "constants/Constants.arxml",
                          examples + "portinterfaces/PortInterfaces.arxml"});
        const std::string dump = import.dump();
        // The character class keeps a match inside one quoted name, and the line break after false
        // means that nothing else follows on the interface's line. The second pattern wants Type->
        // right after the name, so a data element without a type would lower its count.
        EXPECT_EQ(count(dump, "SenderReceiverInterface \"[^\"]+\" IsService=false\n"), 6u) << dump;
        EXPECT_EQ(count(dump, "DataElements: arplatform.interface.FlowData \"[^\"]+\" Type->"), 6u) << dump;
        EXPECT_EQ(keysAndLines(import), std::vector<std::string>{});
    }
    {
        // The copy is held in a variable because the import below opens it by path; it must not go
        // away before that.
        readertest::TempFile copy(readertest::rewrittenTo314(
            kSamples + "openAUTOSAR-classic-platform/examples/rte_simple/rte_simple_lib.arxml"));
        const readertest::Import import = importFiles3({copy.path()});
        const std::string dump = import.dump();
        // The arguments of Multiply, in order, with their directions (their types are read by the
        // type readers).
        std::vector<std::string> arguments;
        // The first group is the quoted name and the second the direction with its leading space;
        // the type between them is skipped. A dot does not match a line break, so a match stays on
        // one line. An argument without a direction does not match at all and would be missing
        // from the list.
        const std::regex argument("Arguments: arplatform.interface.ArgumentData (\"[^\"]+\").*( Direction=\\w+)\n");
        for (auto it = std::sregex_iterator(dump.begin(), dump.end(), argument); it != std::sregex_iterator(); ++it)
            arguments.push_back((*it)[1].str() + (*it)[2].str());
        EXPECT_EQ(arguments, (std::vector<std::string>{"\"arg1\" Direction=In", "\"arg2\" Direction=In",
                                                       "\"result\" Direction=Out"}))
            << dump;
        // The line break directly after the name means that the operation has no PossibleError
        // reference and, in the next check, that the interface has no IsService.
        EXPECT_EQ(count(dump, "Operation \"Multiply\"\n"), 1u);
        EXPECT_EQ(count(dump, "ClientServerInterface \"CalculatorOperations\"\n"), 1u);
        // The closing space in this pattern and the next ends the class name, so a longer name
        // that begins alike is not counted.
        EXPECT_EQ(count(dump, "arplatform.interface.SenderReceiverInterface "), 3u);
        EXPECT_EQ(count(dump, "arplatform.interface.FlowData "), 4u);
        // None of the four says whether it is a service.
        std::vector<std::string> interfaces;
        // The text is cut at its first quote, which drops the position and key in front, since the
        // path of the temporary copy differs between runs. A message without a quote would make
        // substr throw, so the search relies on the path being quoted.
        for (const std::string& message : readertest::formattedMessages(import))
            if (message.find("undefinedIsServiceAttribute") != std::string::npos)
                interfaces.push_back(message.substr(message.find('\'')));
        EXPECT_EQ(interfaces, (std::vector<std::string>{
                                  "'/rte_simple_lib/Interfaces/CalculatorOperations' has no IS-SERVICE value",
                                  "'/rte_simple_lib/Interfaces/ArgumentIf' has no IS-SERVICE value",
                                  "'/rte_simple_lib/Interfaces/ResultIf' has no IS-SERVICE value",
                                  "'/rte_simple_lib/Interfaces/FreqReqIf' has no IS-SERVICE value"}));
    }
}

} // namespace
