// The elements of an AUTOSAR 2.x/3.x internal behaviour besides its events and runnables: exclusive
// areas, per-instance memories, NV block needs, inter-runnable variables and calibration parameters
// with their roles, the init value assignments kept for the pass after reading, and port API
// options with and without their contents.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"

#include "Krel/Log.hpp"
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

namespace {

using mmArplatform::Transforms::ArxmlReadTransformer;
using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;

const char* const kDropWarning = "PortApiOptions are parsed but the metamodel does not have a place for their contents yet.";

// A 3.1.4 file of package P with component C, type Int and the behaviour B of C around the content
// (the behaviour's first content line is line 7).
std::string behaviour(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/3.1.4\">\n"
           "<TOP-LEVEL-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n"
           "<APPLICATION-SOFTWARE-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME></APPLICATION-SOFTWARE-COMPONENT-TYPE>\n"
           "<INTEGER-TYPE><SHORT-NAME>Int</SHORT-NAME><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>9</UPPER-LIMIT></INTEGER-TYPE>\n"
           "<INTERNAL-BEHAVIOR><SHORT-NAME>B</SHORT-NAME>"
           "<COMPONENT-REF DEST=\"APPLICATION-SOFTWARE-COMPONENT-TYPE\">/P/C</COMPONENT-REF>\n" +
           content + "\n</INTERNAL-BEHAVIOR>\n</ELEMENTS></AR-PACKAGE></TOP-LEVEL-PACKAGES>\n</AUTOSAR>\n";
}

// How many lines of the dump are the text after their indentation.
std::size_t linesOf(const std::string& dump, const std::string& text) {
    std::size_t count = 0;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) count += line.substr(std::min(line.find_first_not_of(' '), line.size())) == text;
    return count;
}

// An import by the 2.x/3.x reader whose state stays with the factory, with its messages and what
// the framework log got.
struct Import3 {
    explicit Import3(const std::string& text, bool argumentValues = false) : file(text) { read(file.path(), argumentValues); }
    explicit Import3(const char* path) : file("") { read(path, false); }
    void read(const std::string& path, bool argumentValues) {
        arxmlhost::MessageCollector collector;
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        files.append(Krel::String(path));
        mmArplatform::ArxmlImporterOptions options(false, false);
        options.portApiOptionContents = argumentValues;
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()),
                                           factory, options);
        for (const Krel::UserMessage& m : collector.messages()) messages.push_back(arxmlhost::formatMessage(m));
        warnings = log.texts(Krel::LogWarning);
    }
    const Impl& state() const {
        return dynamic_cast<ArxmlReadTransformer&>(*factory.getTransformers().back()).implementation();
    }
    std::string dump() const { return arxmlhost::dump(model.getTopObject()); }
    std::size_t messagesWith(const std::string& text) const {
        std::size_t count = 0;
        for (const std::string& m : messages) count += m.find(text) != std::string::npos;
        return count;
    }
    std::size_t dropWarnings() const {
        std::size_t count = 0;
        for (const std::string& w : warnings) count += w.find(kDropWarning) != std::string::npos;
        return count;
    }
    Krel::testing::LogCapture log;
    readertest::TempFile file;
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
};

// Each element kind lands in the behaviour with its role, class and children; references into the
// behaviour written with the INTERNAL-BEHAVIOR's path reach the behaviour object's contents.
TEST(Ar3BehaviourElements, EachKindWithItsRoles) {
    const Import3 import(behaviour(
        "<EXCLUSIVE-AREAS><EXCLUSIVE-AREA><SHORT-NAME>Ea</SHORT-NAME></EXCLUSIVE-AREA></EXCLUSIVE-AREAS>\n"
        "<INTER-RUNNABLE-VARIABLES>"
        "<INTER-RUNNABLE-VARIABLE><SHORT-NAME>Ex</SHORT-NAME><TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF>"
        "<COMMUNICATION-APPROACH>EXPLICIT</COMMUNICATION-APPROACH>"
        "<INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/Seven</INIT-VALUE-REF></INTER-RUNNABLE-VARIABLE>"
        "<INTER-RUNNABLE-VARIABLE><SHORT-NAME>Im</SHORT-NAME>"
        "<COMMUNICATION-APPROACH>IMPLICIT</COMMUNICATION-APPROACH></INTER-RUNNABLE-VARIABLE>"
        "</INTER-RUNNABLE-VARIABLES>\n"
        "<PER-INSTANCE-CALPRMS><CALPRM-ELEMENT-PROTOTYPE><SHORT-NAME>Pp</SHORT-NAME>"
        "<TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF></CALPRM-ELEMENT-PROTOTYPE></PER-INSTANCE-CALPRMS>\n"
        "<PER-INSTANCE-MEMORYS><PER-INSTANCE-MEMORY><SHORT-NAME>Mem</SHORT-NAME><TYPE>uint8</TYPE>"
        "<TYPE-DEFINITION>unsigned char</TYPE-DEFINITION></PER-INSTANCE-MEMORY></PER-INSTANCE-MEMORYS>\n"
        "<SERVICE-NEEDSS><SWC-NV-BLOCK-NEEDS><SHORT-NAME>Nv</SHORT-NAME>"
        "<DEFAULT-BLOCK-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/B/Sp</DEFAULT-BLOCK-REF>"
        "<MIRROR-BLOCK-REF DEST=\"PER-INSTANCE-MEMORY\">/P/B/Mem</MIRROR-BLOCK-REF></SWC-NV-BLOCK-NEEDS></SERVICE-NEEDSS>\n"
        "<SHARED-CALPRMS><CALPRM-ELEMENT-PROTOTYPE><SHORT-NAME>Sp</SHORT-NAME>"
        "<TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF></CALPRM-ELEMENT-PROTOTYPE></SHARED-CALPRMS>\n"
        "<SUPPORTS-MULTIPLE-INSTANTIATION>false</SUPPORTS-MULTIPLE-INSTANTIATION>"));
    const std::string dump = import.dump();
    for (const char* line : {
             "exclusiveArea: arplatform.behavior.ExclusiveArea \"Ea\"",
             "IRV: arplatform.behavior.IrvData \"Ex\" Type->/P/Int DefaultValue->?/P/K/Seven Kind=Explicit",
             "IRV: arplatform.behavior.IrvData \"Im\" Kind=Implicit",
             "Parameters: arplatform.interface.ParameterData \"Pp\" Type->/P/Int Kind=Pim",
             "Parameters: arplatform.interface.ParameterData \"Sp\" Type->/P/Int Kind=Shared",
             "PIM: arplatform.behavior.PerInstanceMemory \"Mem\" typeStr=\"uint8\" typeDefinitionStr=\"unsigned char\"",
             "ServiceDependency: arplatform.behavior.ServiceDependency \"Nv\" UsedParameterElement->/P/C/B/Sp "
             "PIM->/P/C/B/Mem",
         }) {
        SCOPED_TRACE(line);
        EXPECT_EQ(linesOf(dump, line), 1u) << dump;
    }
    // Every element above is read: nothing is reported as passed over.
    EXPECT_EQ(import.messagesWith("xmlReaderElementsNotRead"), 0u) << dump;
}

// A calibration parameter elsewhere than under the two holders is passed over with its content,
// and the elements after it are read in their own scope.
TEST(Ar3BehaviourElements, ParameterOfAnotherHolderIsPassedOverAlone) {
    const Import3 import(behaviour(
        "<PER-INSTANCE-MEMORYS><CALPRM-ELEMENT-PROTOTYPE><SHORT-NAME>Odd</SHORT-NAME>"
        "<TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF></CALPRM-ELEMENT-PROTOTYPE>"
        "<PER-INSTANCE-MEMORY><SHORT-NAME>Mem</SHORT-NAME></PER-INSTANCE-MEMORY></PER-INSTANCE-MEMORYS>\n"
        "<EXCLUSIVE-AREAS><EXCLUSIVE-AREA><SHORT-NAME>Ea</SHORT-NAME></EXCLUSIVE-AREA></EXCLUSIVE-AREAS>"));
    const std::string dump = import.dump();
    EXPECT_EQ(dump.find("\"Odd\""), std::string::npos) << dump;
    EXPECT_EQ(linesOf(dump, "PIM: arplatform.behavior.PerInstanceMemory \"Mem\""), 1u) << dump;
    EXPECT_EQ(linesOf(dump, "exclusiveArea: arplatform.behavior.ExclusiveArea \"Ea\""), 1u) << dump;
    EXPECT_EQ(import.messagesWith("CALPRM-ELEMENT-PROTOTYPE ×1"), 1u);
}

// Each assignment is kept by its parameter's path with its value's path and its position; the first
// assignment of a parameter holds. After reading, paths that name nothing are reported at the
// assignment.
TEST(Ar3BehaviourElements, InitValueAssignmentsAreKeptAndUnresolvedOnesReportedWhereTheyStand) {
    const Import3 import(behaviour(
        "<LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENTS>\n"
        "<LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT><INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/One</INIT-VALUE-REF>"
        "<PARAMETER-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/B/Pp</PARAMETER-REF></LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT>\n"
        "<LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT><PARAMETER-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/B/Pp</PARAMETER-REF>"
        "<INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/Two</INIT-VALUE-REF></LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT>\n"
        "<LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT><PARAMETER-REF DEST=\"CALPRM-ELEMENT-PROTOTYPE\">/P/B/Gone</PARAMETER-REF>"
        "<INIT-VALUE-REF DEST=\"INTEGER-LITERAL\">/P/K/Three</INIT-VALUE-REF></LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT>\n"
        "</LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENTS>\n"
        "<PER-INSTANCE-CALPRMS><CALPRM-ELEMENT-PROTOTYPE><SHORT-NAME>Pp</SHORT-NAME>"
        "<TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF></CALPRM-ELEMENT-PROTOTYPE></PER-INSTANCE-CALPRMS>"));
    const auto& assignments = import.state().initValueAssignments;
    ASSERT_EQ(assignments.size(), 2u);
    EXPECT_EQ(assignments.at(u"/P/B/Pp").initValuePath, u"/P/K/One");
    EXPECT_EQ(assignments.at(u"/P/B/Pp").location.getLine(), 8);
    EXPECT_EQ(assignments.at(u"/P/B/Gone").initValuePath, u"/P/K/Three");
    EXPECT_EQ(assignments.at(u"/P/B/Gone").location.getLine(), 10);
    // The parameter is found through the behaviour's path; no value is read here, so each kept
    // assignment reports its value, and the third its parameter too, at its own line.
    const std::string file = import.file.path();
    for (const std::string& expected : {
             file + ":8: error: QDK:autosar:xmlReaderCannotResolve: Reference '/P/K/One' cannot be resolved",
             file + ":10: error: QDK:autosar:xmlReaderCannotResolve: Reference '/P/B/Gone' cannot be resolved",
             file + ":10: error: QDK:autosar:xmlReaderCannotResolve: Reference '/P/K/Three' cannot be resolved",
         }) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(import.messagesWith(expected), 1u);
    }
    EXPECT_EQ(import.messagesWith("xmlReaderCannotResolve"), 3u);
    EXPECT_EQ(import.messagesWith("/P/K/Two"), 0u);
    // No object of its own: the behaviour holds only the parameter.
    EXPECT_EQ(linesOf(import.dump(), "Parameters: arplatform.interface.ParameterData \"Pp\" Type->/P/Int Kind=Pim"), 1u);
}

const char* const kPortApiOptions =
    "<PORT-API-OPTIONS><PORT-API-OPTION><ENABLE-TAKE-ADDRESS>true</ENABLE-TAKE-ADDRESS>"
    "<INDIRECT-API>false</INDIRECT-API><PORT-ARG-VALUES>"
    "<INTEGER-LITERAL><SHORT-NAME>A</SHORT-NAME><TYPE-TREF DEST=\"INTEGER-TYPE\">/P/Int</TYPE-TREF><VALUE>1</VALUE>"
    "</INTEGER-LITERAL><INTEGER-LITERAL><SHORT-NAME>B</SHORT-NAME><VALUE>2</VALUE></INTEGER-LITERAL>"
    "</PORT-ARG-VALUES><PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Rp</PORT-REF></PORT-API-OPTION>\n"
    "<PORT-API-OPTION><PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/C/Other</PORT-REF></PORT-API-OPTION></PORT-API-OPTIONS>\n"
    "<EXCLUSIVE-AREAS><EXCLUSIVE-AREA><SHORT-NAME>Ea</SHORT-NAME></EXCLUSIVE-AREA></EXCLUSIVE-AREAS>";

// Without the import option the options are read and dropped, one log warning each; with it each
// option keeps its port and one argument value per INTEGER-LITERAL, typed by the TYPE-TREF's DEST.
TEST(Ar3BehaviourElements, PortApiOptionsWithAndWithoutTheirContents) {
    const Import3 dropped(behaviour(kPortApiOptions));
    EXPECT_EQ(dropped.dump().find("PortAPIOption"), std::string::npos) << dropped.dump();
    EXPECT_EQ(dropped.dropWarnings(), 2u);
    // The element after the options is read as ever.
    EXPECT_EQ(linesOf(dropped.dump(), "exclusiveArea: arplatform.behavior.ExclusiveArea \"Ea\""), 1u);

    const Import3 kept(behaviour(kPortApiOptions), true);
    const std::string dump = kept.dump();
    EXPECT_EQ(kept.dropWarnings(), 0u);
    EXPECT_EQ(linesOf(dump, "PortAPIOptions: arplatform.behavior.PortAPIOption Port->?/P/C/Rp"), 1u)
        << dump;
    EXPECT_EQ(linesOf(dump, "PortAPIOptions: arplatform.behavior.PortAPIOption Port->?/P/C/Other"), 1u);
    EXPECT_EQ(linesOf(dump, "PortArgValue: arplatform.behavior.PortDefinedArgumentValue Type->/P/Int"),
              1u);
    EXPECT_EQ(linesOf(dump, "PortArgValue: arplatform.behavior.PortDefinedArgumentValue"), 1u);
    EXPECT_EQ(dump.find("enableTakeAddress"), std::string::npos);
    EXPECT_EQ(linesOf(dump, "exclusiveArea: arplatform.behavior.ExclusiveArea \"Ea\""), 1u);
}

// Each component sample alone: its behaviour in its component, not multi-instantiable, and its one
// port API option dropped with one log warning.
TEST(Ar3BehaviourElementSamples, ComponentSamplesDropTheirPortApiOption) {
    const std::string folder =
        std::string(QUARRIN_SHARED_DIR) + "/samples/cogu-autosar-0.4/tests/arxml/expected_gen/component/";
    for (const char* name : {"ar3_application_swc", "ar3_cdd_swc", "ar3_service_swc"}) {
        SCOPED_TRACE(name);
        const Import3 import((folder + name + ".arxml").c_str());
        const std::string dump = import.dump();
        EXPECT_EQ(dump.find("PortAPIOption"), std::string::npos) << dump;
        EXPECT_EQ(import.dropWarnings(), 1u);
        EXPECT_EQ(import.warnings.size(), 1u);
        EXPECT_NE(dump.find("_InternalBehavior\" isMultiInstantiable=false"), std::string::npos) << dump;
    }
}

} // namespace
