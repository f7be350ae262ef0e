// The AUTOSAR 2.x/3.x compositions: component prototypes, assembly and delegation connectors with
// their port instance references, an instance reference that lacks one of its references, and the
// kind of a delegation connector's inner port by the DEST of its port reference.
#include "ReaderTestSupport.hpp"

#include <map>

namespace {

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// A release-3.1.4 file with a composition /P/Top around the prototypes and connectors.
std::string inComposition(const std::string& prototypes, const std::string& connectors) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n"
           "<COMPOSITION-TYPE><SHORT-NAME>Top</SHORT-NAME>\n<COMPONENTS>" +
           prototypes + "</COMPONENTS>\n<CONNECTORS>\n" + connectors +
           "</CONNECTORS></COMPOSITION-TYPE>\n</ELEMENTS></AR-PACKAGE></TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// The files read together by the 2.x/3.x reader, into a fresh domain.
readertest::Import import3(const std::vector<std::string>& paths) {
    readertest::Import import;
    import.domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, import.domain, mmArplatform::ArxmlImporterOptions(false, false));
    import.messages = messages.messages();
    return import;
}

// The dump of the import, a reference left unresolved (to a port no fixture has) written as any other.
std::string dumpOf(const readertest::Import& import) {
    std::string dump = import.dump();
    for (std::size_t at = dump.find("->?"); at != std::string::npos; at = dump.find("->?", at)) dump.erase(at + 2, 1);
    return dump;
}

// The dump lines that hold the text, trimmed.
std::vector<std::string> linesOf(const std::string& dump, const std::string& text) {
    std::vector<std::string> result;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(text) != std::string::npos) result.push_back(line.substr(line.find_first_not_of(' ')));
    return result;
}

const char* const kPrototype =
    "<COMPONENT-PROTOTYPE><SHORT-NAME>a</SHORT-NAME>"
    "<TYPE-TREF DEST=\"APPLICATION-SOFTWARE-COMPONENT-TYPE\">/P/A</TYPE-TREF></COMPONENT-PROTOTYPE>\n";
const std::string kComponentRef = "<COMPONENT-PROTOTYPE-REF DEST=\"COMPONENT-PROTOTYPE\">/P/Top/a</COMPONENT-PROTOTYPE-REF>";

// An instance reference with one of its two references left out is made with the other and the
// missing one reported at the instance reference's line, naming its connector and what it lacks;
// one with neither is not made and not reported, and its connector is made all the same.
TEST(Ar3Compositions, AnInstanceReferenceLackingAReferenceIsReportedAndMadeWithTheOther) {
    const std::string pPort = "<P-PORT-PROTOTYPE-REF DEST=\"P-PORT-PROTOTYPE\">/P/A/p</P-PORT-PROTOTYPE-REF>";
    const std::string rPort = "<R-PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/A/r</R-PORT-PROTOTYPE-REF>";
    const std::string innerPort = "<PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/A/r</PORT-PROTOTYPE-REF>";
    const auto assembly = [](const std::string& irefs) {
        return "<ASSEMBLY-CONNECTOR-PROTOTYPE><SHORT-NAME>c</SHORT-NAME>\n" + irefs + "</ASSEMBLY-CONNECTOR-PROTOTYPE>\n";
    };
    const auto delegation = [](const std::string& iref) {
        return "<DELEGATION-CONNECTOR-PROTOTYPE><SHORT-NAME>c</SHORT-NAME>\n" + iref +
               "<OUTER-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/Top/o</OUTER-PORT-REF>\n"
               "</DELEGATION-CONNECTOR-PROTOTYPE>\n";
    };
    struct Case {
        const char* name;
        std::string connector;
        const char* message;  // the end of the message, "" for none
        const char* made;     // the instance reference made, "" for none
    };
    const Case cases[] = {
        {"provider without component", assembly("<PROVIDER-IREF>" + pPort + "</PROVIDER-IREF><!-- iref -->\n"),
         "'ASSEMBLY-CONNECTOR-PROTOTYPE' has no CONTEXT-COMPONENT",
         "Provider: arplatform.instance.CompositionPPortInstanceRef ProvidedPort->/P/A/p"},
        {"provider without port", assembly("<PROVIDER-IREF>" + kComponentRef + "</PROVIDER-IREF><!-- iref -->\n"),
         "'ASSEMBLY-CONNECTOR-PROTOTYPE' has no P-PORT-PROTOTYPE-REF",
         "Provider: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/Top/a"},
        {"requester without component", assembly("<REQUESTER-IREF>" + rPort + "</REQUESTER-IREF><!-- iref -->\n"),
         "'ASSEMBLY-CONNECTOR-PROTOTYPE' has no COMPONENT-PROTOTYPE-REF",
         "Requester: arplatform.instance.CompositionRPortInstanceRef RequiredPort->/P/A/r"},
        {"requester without port", assembly("<REQUESTER-IREF>" + kComponentRef + "</REQUESTER-IREF><!-- iref -->\n"),
         "'ASSEMBLY-CONNECTOR-PROTOTYPE' has no R-PORT-PROTOTYPE-REF",
         "Requester: arplatform.instance.CompositionRPortInstanceRef ComponentPrototype->/P/Top/a"},
        {"inner port without component",
         delegation("<INNER-PORT-IREF>" + innerPort + "</INNER-PORT-IREF><!-- iref -->\n"),
         "'DELEGATION-CONNECTOR-PROTOTYPE' has no COMPONENT-PROTOTYPE-REF",
         "InnerPort: arplatform.instance.CompositionRPortInstanceRef RequiredPort->/P/A/r"},
        {"inner port without port", delegation("<INNER-PORT-IREF>" + kComponentRef + "</INNER-PORT-IREF><!-- iref -->\n"),
         "'DELEGATION-CONNECTOR-PROTOTYPE' has no PORT-PROTOTYPE-REF", "InnerPort: "},
        {"provider without either", assembly("<PROVIDER-IREF></PROVIDER-IREF>\n"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = inComposition(kPrototype, c.connector);
        const readertest::TempFile temp(file);
        const readertest::Import import = import3({temp.path()});
        std::vector<std::string> messages;
        for (const std::string& m : readertest::formattedMessages(import))
            if (m.find("xmlReaderMissingRef") != std::string::npos) messages.push_back(m);
        const std::string dump = dumpOf(import);
        EXPECT_EQ(readertest::linesWith(dump, "Connectors: arplatform.composition."), 1u) << dump;
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
            const std::string end = ".arxml:" + std::to_string(readertest::lineOfMarker(file, "<!-- iref -->")) +
                                    ": warning: QDK:autosar:xmlReaderMissingRef: Missing reference: " + c.message;
            EXPECT_TRUE(readertest::endsWith(messages[0], end)) << messages[0] << "\nexpected: " << end;
        } else {
            EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        }
        if (*c.made) {
            EXPECT_EQ(readertest::linesWith(dump, c.made), 1u) << dump;
        } else {
            EXPECT_EQ(dump.find("InstanceRef"), std::string::npos) << dump;
        }
        // Only what was read: the lacking side has no reference of its own.
        EXPECT_EQ(readertest::linesWith(dump, "InstanceRef ComponentPrototype->/P/Top/a ") +
                      readertest::linesWith(dump, "Port->/P/A/p ComponentPrototype") +
                      readertest::linesWith(dump, "Port->/P/A/r ComponentPrototype"),
                  0u)
            << dump;
    }
}

// The DEST of an inner port's reference chooses its kind; one without a DEST, or with one of neither
// port kind, keeps the kind read before it (in a connector before), and the first is provided.
TEST(Ar3Compositions, TheInnerPortIsOfTheKindItsReferenceNames) {
    const auto delegation = [](const char* name, const char* dest) {
        return std::string("<DELEGATION-CONNECTOR-PROTOTYPE><SHORT-NAME>") + name +
               "</SHORT-NAME><INNER-PORT-IREF>" + kComponentRef + "<PORT-PROTOTYPE-REF" + dest + ">/P/A/" + name +
               "</PORT-PROTOTYPE-REF></INNER-PORT-IREF></DELEGATION-CONNECTOR-PROTOTYPE>\n";
    };
    const readertest::TempFile temp(inComposition(
        kPrototype, delegation("first", "") + delegation("required", " DEST=\"R-PORT-PROTOTYPE\"") +
                        delegation("keepsRequired", " DEST=\"PORT-PROTOTYPE\"") +
                        delegation("provided", " DEST=\"P-PORT-PROTOTYPE\"") + delegation("keepsProvided", "")));
    const readertest::Import import = import3({temp.path()});
    EXPECT_EQ(linesOf(dumpOf(import), "InnerPort: "),
              (std::vector<std::string>{
                  "InnerPort: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/Top/a "
                  "ProvidedPort->/P/A/first",
                  "InnerPort: arplatform.instance.CompositionRPortInstanceRef ComponentPrototype->/P/Top/a "
                  "RequiredPort->/P/A/required",
                  "InnerPort: arplatform.instance.CompositionRPortInstanceRef ComponentPrototype->/P/Top/a "
                  "RequiredPort->/P/A/keepsRequired",
                  "InnerPort: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/Top/a "
                  "ProvidedPort->/P/A/provided",
                  "InnerPort: arplatform.instance.CompositionPPortInstanceRef ComponentPrototype->/P/Top/a "
                  "ProvidedPort->/P/A/keepsProvided",
              }))
        << import.dump();
}

// An instance reference inside another is reported and passed over, and the one around it keeps
// what it read; a port reference inside one of its instance reference's references ends the import,
// with the element it stands in as the assertion's argument.
TEST(Ar3Compositions, MisplacedInstanceReferencesAndPortReferences) {
    const std::string rPort = "<R-PORT-PROTOTYPE-REF DEST=\"R-PORT-PROTOTYPE\">/P/A/r</R-PORT-PROTOTYPE-REF>";
    const auto requester = [](const std::string& content) {
        return "<ASSEMBLY-CONNECTOR-PROTOTYPE><SHORT-NAME>c</SHORT-NAME>\n<REQUESTER-IREF>" + content +
               "</REQUESTER-IREF>\n</ASSEMBLY-CONNECTOR-PROTOTYPE>\n";
    };
    const std::string file = inComposition(
        kPrototype, requester(kComponentRef + "\n<PROVIDER-IREF>" + kComponentRef + "</PROVIDER-IREF><!-- inner -->\n" +
                              rPort));
    const readertest::TempFile temp(file);
    const readertest::Import import = import3({temp.path()});
    const std::vector<std::string> messages = readertest::formattedMessages(import);
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find(".arxml:" + std::to_string(readertest::lineOfMarker(file, "<!-- inner -->")) +
                               ": error: QDK:autosar:xmlReaderMisplacedElement: Element 'PROVIDER-IREF'"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(linesOf(dumpOf(import), "InstanceRef"),
              (std::vector<std::string>{"Requester: arplatform.instance.CompositionRPortInstanceRef "
                                        "ComponentPrototype->/P/Top/a RequiredPort->/P/A/r"}))
        << import.dump();

    const readertest::TempFile nested(inComposition(
        kPrototype, requester("<COMPONENT-PROTOTYPE-REF DEST=\"COMPONENT-PROTOTYPE\">" + rPort + "</COMPONENT-PROTOTYPE-REF>")));
    EXPECT_EQ(quarrin::testing::assertionMessage([&] { import3({nested.path()}); }),
              "Unexpected parentRoleName value: COMPONENT-PROTOTYPE-REF");
}

// The simple RTE library with the extract that composes it, rewritten to release 3.1.4: the
// composition's prototypes and connectors, and the sender-receiver ports of the composition.
TEST(Ar3CompositionSamples, RteSimpleComposesItsFourApplications) {
    const std::string folder = kSamples + "openAUTOSAR-classic-platform/examples/rte_simple/";
    const readertest::TempFile lib(readertest::rewrittenTo314(folder + "rte_simple_lib.arxml"));
    const readertest::TempFile extract(readertest::rewrittenTo314(folder + "rte_simple_extract.arxml"));
    const readertest::Import import = import3({lib.path(), extract.path()});
    const Krel::ClassObject composition =
        readertest::findByPath(import.domain, "/rte_simple_extract/rte_simple_extract_toplevelcomposition");
    ASSERT_TRUE(composition.isValid()) << import.dump();
    const std::string dump = arxmlhost::dump(composition);
    std::map<std::string, std::size_t> counts;
    for (const char* text : {"Components: arplatform.composition.ComponentPrototype ",
                             "Connectors: arplatform.composition.AssemblyConnector ",
                             "Connectors: arplatform.composition.DelegationConnector ",
                             "InnerPort: arplatform.instance.CompositionRPortInstanceRef ",
                             "InnerPort: arplatform.instance.CompositionPPortInstanceRef ",
                             "Provider: arplatform.instance.CompositionPPortInstanceRef ",
                             "Requester: arplatform.instance.CompositionRPortInstanceRef ",
                             ": arplatform.port.DataReceiverPort ", ": arplatform.port.DataSenderPort "})
        counts[text] = readertest::linesWith(dump, text);
    EXPECT_EQ(counts, (std::map<std::string, std::size_t>{
                          {"Components: arplatform.composition.ComponentPrototype ", 4},
                          {"Connectors: arplatform.composition.AssemblyConnector ", 3},
                          {"Connectors: arplatform.composition.DelegationConnector ", 4},
                          {"InnerPort: arplatform.instance.CompositionRPortInstanceRef ", 2},
                          {"InnerPort: arplatform.instance.CompositionPPortInstanceRef ", 2},
                          {"Provider: arplatform.instance.CompositionPPortInstanceRef ", 3},
                          {"Requester: arplatform.instance.CompositionRPortInstanceRef ", 3},
                          {": arplatform.port.DataReceiverPort ", 2},
                          {": arplatform.port.DataSenderPort ", 2},
                      }))
        << dump;
    // Each end names its prototype and its port, and each delegation connector its outer port.
    EXPECT_EQ(readertest::linesWith(dump, "InstanceRef ComponentPrototype->/rte_simple_extract/"), 10u) << dump;
    EXPECT_EQ(readertest::linesWith(dump, " OuterPort->/rte_simple_extract/rte_simple_extract_toplevelcomposition/"),
              4u)
        << dump;
    EXPECT_NE(dump.find("\"Calculator_prototype\" Type->/rte_simple_lib/CalculatorKit/Calculator"), std::string::npos)
        << dump;
    for (const std::string& m : readertest::formattedMessages(import))
        EXPECT_EQ(m.find("xmlReaderMissingRef"), std::string::npos) << m;
}

} // namespace
