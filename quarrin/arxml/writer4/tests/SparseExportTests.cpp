// Exports of valid files that hold less than they could: what an import of a schema-valid file leaves
// in the model never ends the export. The element is written with what it holds, and a warning names
// it and what it lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace writer4test {
namespace {

// One import and export: the messages of both, in order, and what ended either, if anything did.
struct Trip {
    bool written = false;
    std::string failure;  // the text of an exception that ended the import or the export
    std::string messages;  // one a line
};

Trip roundTrip(const std::string& input, const std::string& output) {
    Trip trip;
    try {
        const Krel::ClassObject domain = arxmlhost::createDomain();
        {
            arxmlhost::MessageCollector messages;
            arxmlhost::importFiles({input}, domain, true);
            for (const Krel::UserMessage& message : messages.messages())
                trip.messages += arxmlhost::formatMessage(message) + "\n";
        }
        arxmlhost::ExportRequest request;
        request.output = output;
        const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, request);
        trip.written = result.written;
        for (const Krel::UserMessage& message : result.messages)
            trip.messages += arxmlhost::formatMessage(message) + "\n";
    } catch (const Krel::Exception& e) {
        trip.failure = e.getMessage();
    } catch (const std::exception& e) {
        trip.failure = e.what();
    }
    return trip;
}

const std::string kIncomplete = "warning: QDK:autosar:xmlWriterIncompleteElement: Element '";
const std::string kMissing = ": warning: QDK:autosar:xmlReaderMissingRef: Missing reference: ";

// A component of class `tag` named C whose internal behavior Ib holds the text.
std::string component(const char* tag, const std::string& behavior) {
    return std::string("<") + tag + "><SHORT-NAME>C</SHORT-NAME><INTERNAL-BEHAVIORS><SWC-INTERNAL-BEHAVIOR>" +
           "<SHORT-NAME>Ib</SHORT-NAME>" + behavior + "</SWC-INTERNAL-BEHAVIOR></INTERNAL-BEHAVIORS></" + tag + ">";
}

TEST(SparseExport, AnElementWithoutWhatItUsuallyHoldsIsWrittenWithWhatItHasAndNamed) {
    struct Case {
        const char* what;
        std::string elements;  // the ELEMENTS of package /P
        const char* written;   // expected in the output, at any indentation
        std::string message;   // expected among the messages of import and export, one a line
    };
    const Case cases[] = {
        {"a mode switch interface without its mode group",
         "<MODE-SWITCH-INTERFACE><SHORT-NAME>Msi</SHORT-NAME><IS-SERVICE>false</IS-SERVICE></MODE-SWITCH-INTERFACE>",
         "<SHORT-NAME>Msi</SHORT-NAME>\n<IS-SERVICE>false</IS-SERVICE>\n</MODE-SWITCH-INTERFACE>",
         kIncomplete + "/P/Msi' is written without its MODE-GROUP, which the model does not hold\n"},
        {"a delegation connector with only its name",
         "<COMPOSITION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><CONNECTORS>"
         "<DELEGATION-SW-CONNECTOR><SHORT-NAME>D</SHORT-NAME></DELEGATION-SW-CONNECTOR>"
         "</CONNECTORS></COMPOSITION-SW-COMPONENT-TYPE>",
         "<SHORT-NAME>D</SHORT-NAME>\n</DELEGATION-SW-CONNECTOR>",
         kIncomplete + "/P/C/D' is written without its INNER-PORT-IREF, which the model does not hold\n"},
        {"an assembly connector with only its name",
         "<COMPOSITION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><CONNECTORS>"
         "<ASSEMBLY-SW-CONNECTOR><SHORT-NAME>A</SHORT-NAME></ASSEMBLY-SW-CONNECTOR>"
         "</CONNECTORS></COMPOSITION-SW-COMPONENT-TYPE>",
         "<SHORT-NAME>A</SHORT-NAME>\n</ASSEMBLY-SW-CONNECTOR>",
         kIncomplete + "/P/C/A' is written without its PROVIDER-IREF, which the model does not hold\n"},
        {"a structure element of category TYPE_REFERENCE without its reference",
         "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>R</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>"
         "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>E</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>"
         "</IMPLEMENTATION-DATA-TYPE-ELEMENT></SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>",
         "<SHORT-NAME>E</SHORT-NAME>\n<CATEGORY>TYPE_REFERENCE</CATEGORY>\n</IMPLEMENTATION-DATA-TYPE-ELEMENT>",
         kIncomplete + "/P/R/E' is written without its IMPLEMENTATION-DATA-TYPE-REF, which the model does not hold\n"},
        // Import makes no type for it, and names the element.
        {"a structure element of category VALUE without base type",
         "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>R</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>"
         "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>E</SHORT-NAME><CATEGORY>VALUE</CATEGORY>"
         "</IMPLEMENTATION-DATA-TYPE-ELEMENT></SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>",
         "<SHORT-NAME>E</SHORT-NAME>\n<CATEGORY>TYPE_REFERENCE</CATEGORY>\n</IMPLEMENTATION-DATA-TYPE-ELEMENT>",
         ": error: QDK:autosar:noBaseTypeRef: Implementation data type '/P/R/E' has no base type reference\n" +
             kIncomplete + "/P/R/E' is written without its IMPLEMENTATION-DATA-TYPE-REF, which the model does not hold\n"},
        {"a component prototype without its type",
         "<COMPOSITION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><COMPONENTS>"
         "<SW-COMPONENT-PROTOTYPE><SHORT-NAME>Proto</SHORT-NAME></SW-COMPONENT-PROTOTYPE>"
         "</COMPONENTS></COMPOSITION-SW-COMPONENT-TYPE>",
         "<SHORT-NAME>Proto</SHORT-NAME>\n</SW-COMPONENT-PROTOTYPE>",
         kIncomplete + "/P/C/Proto' is written without its TYPE-TREF, which the model does not hold\n"},
        {"an operation invoked event whose operation reference has no port",
         "<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><OPERATIONS><CLIENT-SERVER-OPERATION>"
         "<SHORT-NAME>Op</SHORT-NAME></CLIENT-SERVER-OPERATION></OPERATIONS></CLIENT-SERVER-INTERFACE>" +
             component("APPLICATION-SW-COMPONENT-TYPE",
                       "<EVENTS><OPERATION-INVOKED-EVENT><SHORT-NAME>Ev</SHORT-NAME><OPERATION-IREF>"
                       "<TARGET-PROVIDED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op"
                       "</TARGET-PROVIDED-OPERATION-REF></OPERATION-IREF></OPERATION-INVOKED-EVENT></EVENTS>"),
         "<OPERATION-IREF>\n<TARGET-PROVIDED-OPERATION-REF DEST=\"CLIENT-SERVER-OPERATION\">/P/Cs/Op"
         "</TARGET-PROVIDED-OPERATION-REF>\n</OPERATION-IREF>",
         kIncomplete + "/P/C/Ib/Ev' is written without its CONTEXT-P-PORT-REF, which the model does not hold\n"},
        // The import keeps a mode switch point as one, and leaves out a mode access point that holds
        // nothing; both say what is missing.
        {"a mode switch point without its mode group",
         component("APPLICATION-SW-COMPONENT-TYPE",
                   "<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>Run</SHORT-NAME><MODE-SWITCH-POINTS><MODE-SWITCH-POINT>"
                   "<SHORT-NAME>Sw</SHORT-NAME></MODE-SWITCH-POINT></MODE-SWITCH-POINTS></RUNNABLE-ENTITY></RUNNABLES>"),
         "<MODE-SWITCH-POINTS>\n<MODE-SWITCH-POINT UUID=",
         kMissing + "'MODE-SWITCH-POINT' has no MODE-DECLARATION-GROUP-PROTOTYPE\n"},
        {"an empty mode access point",
         component("APPLICATION-SW-COMPONENT-TYPE",
                   "<RUNNABLES><RUNNABLE-ENTITY><SHORT-NAME>Run</SHORT-NAME><MODE-ACCESS-POINTS><MODE-ACCESS-POINT/>"
                   "</MODE-ACCESS-POINTS></RUNNABLE-ENTITY></RUNNABLES>"),
         "<CAN-BE-INVOKED-CONCURRENTLY>false</CAN-BE-INVOKED-CONCURRENTLY>\n</RUNNABLE-ENTITY>",
         kMissing + "'MODE-ACCESS-POINT' has no MODE-DECLARATION-GROUP-PROTOTYPE\n"},
    };
    TempDir dir;
    std::vector<std::string> inputs, outputs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        inputs.push_back(dir.path("in" + std::to_string(i) + ".arxml"));
        outputs.push_back(dir.path("out" + std::to_string(i) + ".arxml"));
        writeFile(inputs.back(), kXmlDeclaration + kRootStart +
                                     ">\n<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>" + c.elements +
                                     "</ELEMENTS></AR-PACKAGE></AR-PACKAGES>\n</AUTOSAR>\n");
        const Trip trip = roundTrip(inputs.back(), outputs.back());
        ASSERT_EQ(trip.failure, "");
        ASSERT_TRUE(trip.written);
        // Compared without indentation.
        std::string text, line;
        std::istringstream lines(readFile(outputs.back()));
        while (std::getline(lines, line)) text += line.substr(line.find_first_not_of(' ')) + "\n";
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        EXPECT_NE(trip.messages.find(c.message), std::string::npos) << trip.messages;
    }
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    const std::map<std::string, bool> inputValid = xmllint(inputs, kSchema403, dir);
    const std::map<std::string, bool> outputValid = xmllint(outputs, kSchema403, dir);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(inputValid.at(inputs[i]));
        EXPECT_TRUE(outputValid.at(outputs[i])) << readFile(outputs[i]);
    }
}

// The cases the schema cannot hold after the export, as "kind: removed tags", with the reason.
const std::map<std::string, std::string> kCannotValidate = {};

// The name import gives the type of an element typed in place; it is no path of the file.
const std::string kMadeUpTypeName = "!INLINED_TYPE!";

TEST(SparseExport, EveryOptionalChildOfEveryWrittenElementLeftOutInTurn) {
    // From the schema-valid AUTOSAR 4.0 samples (the larger ones aside, for time) and the fixtures of
    // the behaviour and variant round trips: every element kind
    // the export writes, and each child the 4.0.3 schema lets it leave out, removed in turn from the
    // fullest instance that has it (and all of them from the fullest instance of each kind), made by
    // sparse_cases.py. Each case imports, exports, and validates whenever the unchanged sample's
    // output does.
    QUARRIN_REQUIRE_SAMPLES();
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    FixedHost host;
    Krel::testing::LogCapture log;
    TempDir dir;

    std::vector<std::string> inputs;
    for (const Sample& sample : autosar4Samples())
        if (sample.manifestXmllint.compare(0, 2, "OK") == 0 && sample.size <= 100000 &&
            arxmlhost::chooseSchema(sample.path) == arxmlhost::Schema::Autosar4)
            inputs.push_back(sample.path);
    ASSERT_GT(inputs.size(), 100u);
    for (const char* fixture : {"/accesses.arxml", "/variants.arxml"})
        inputs.push_back(QUARRIN_FIXTURES_DIR + std::string(fixture));
    std::vector<std::string> outputs;
    std::string pairs;
    for (const std::string& input : inputs) {
        const std::string output = dir.path("sample" + std::to_string(outputs.size()) + ".arxml");
        const Trip trip = roundTrip(input, output);
        ASSERT_EQ(trip.failure, "") << input;
        ASSERT_TRUE(trip.written) << input;
        outputs.push_back(output);
        pairs += input + "\t" + output + "\n";
    }
    // Only the samples whose output validates give cases.
    const std::map<std::string, bool> sampleValid = xmllint(outputs, kSchema403, dir);
    std::string validPairs;
    std::istringstream pairLines(pairs);
    for (std::string line; std::getline(pairLines, line);)
        if (sampleValid.at(line.substr(line.find('\t') + 1))) validPairs += line + "\n";
    writeFile(dir.path("pairs.tsv"), validPairs);
    const std::string command = "python3 '" SPARSE_CASES_SCRIPT "' '" + kSchema403 + "' '" + dir.path("pairs.tsv") +
                                "' '" + dir.path("") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& output : outputs) std::remove(output.c_str());

    struct Case {
        std::string input, kind, where, removed, output;
    };
    std::vector<Case> cases;
    std::istringstream index(readFile(dir.path("cases.tsv")));
    for (std::string line; std::getline(index, line);) {
        std::istringstream fields(line);
        std::string number;
        Case c;
        std::getline(fields, number, '\t');
        std::getline(fields, c.input, '\t');
        std::getline(fields, c.kind, '\t');
        std::getline(fields, c.where, '\t');
        std::getline(fields, c.removed, '\t');
        c.input = dir.path("case" + number + ".arxml");
        c.output = dir.path("out" + number + ".arxml");
        cases.push_back(c);
    }
    // Some 500 cases: every kind of the four families, most with several optional children.
    ASSERT_GT(cases.size(), 400u);

    std::vector<std::string> written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.where + " without " + c.removed);
        const Trip trip = roundTrip(c.input, c.output);
        EXPECT_EQ(trip.failure, "");
        EXPECT_TRUE(trip.written);
        // Neither a message nor the file names a type by a name the file does not hold.
        EXPECT_EQ(trip.messages.find(kMadeUpTypeName), std::string::npos) << trip.messages;
        if (trip.written) {
            EXPECT_EQ(readFile(c.output).find(kMadeUpTypeName), std::string::npos);
            written.push_back(c.output);
        }
    }
    const std::map<std::string, bool> valid = xmllint(written, kSchema403, dir);
    std::set<std::string> invalid;
    for (const Case& c : cases) {
        if (!valid.count(c.output)) continue;
        const std::string key = c.kind + ": " + c.removed;
        SCOPED_TRACE(c.kind + " " + c.where + " without " + c.removed);
        EXPECT_EQ(valid.at(c.output), !kCannotValidate.count(key)) << key;
        if (!valid.at(c.output)) invalid.insert(key);
    }
    // Every case named as one that cannot validate is still a case.
    for (const auto& known : kCannotValidate) EXPECT_TRUE(invalid.count(known.first)) << known.first;
}

} // namespace
} // namespace writer4test
