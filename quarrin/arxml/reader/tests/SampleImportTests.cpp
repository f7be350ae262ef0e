// Real files: every AUTOSAR 4.0 sample imports into a fresh domain and its packages arrive; the
// deliberately broken files give clear errors, through the library and through arxml-host, which
// sends each file to the reader its root names.
#include "ReaderTestSupport.hpp"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "Krel/Sequence.hpp"
#include "Tamsk/XmlReader.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

// Ends in a slash because relative paths are appended to it directly, both the names that
// autosar4Samples() returns and the fixed ones in the tests below.
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";
const std::string kCantools = kSamples + "cantools/tests/files/arxml/";

std::vector<std::string> autosar4Samples() { return readertest::autosar4Samples(kSamples); }

// The qualified names of the AR-PACKAGEs of a file, read from its XML.
std::set<std::string> packagesInFile(const std::string& path) {
    // Works as an oracle for the import: it walks the raw XML events and knows nothing of the
    // model, so comparing its result with packagesInModel checks the reader against the file
    // itself.
    std::set<std::string> result;
    std::vector<std::string> open;  // names of the open packages ("" until the SHORT-NAME is read)
    // Runs in step with open: both are pushed at an AR-PACKAGE start and popped at its end, so
    // back() of each describes the innermost open package.
    std::vector<int> packageDepths;
    bool inShortName = false;
    std::string text;
    Tamsk::XmlReader reader(path);
    while (reader.hasNext()) {
        switch (reader.next()) {
        case Tamsk::XmlReader::StartElement:
            if (reader.getLocalName() == "AR-PACKAGE") {
                open.emplace_back();
                packageDepths.push_back(reader.getDepth());
            }
            // A SHORT-NAME counts when it is a direct child of the innermost package and that
            // package has no name yet. With the package at depth 3, a SHORT-NAME at depth 4 is
            // taken, while one at depth 6, belonging to some element inside the package, is not.
            inShortName = reader.getLocalName() == "SHORT-NAME" && !packageDepths.empty() &&
                          reader.getDepth() == packageDepths.back() + 1 && open.back().empty();
            text.clear();
            break;
        case Tamsk::XmlReader::Characters:
            // Appended rather than assigned, since a parser may hand over one text in several
            // pieces.
            if (inShortName) text += reader.getText().toString();
            break;
        case Tamsk::XmlReader::EndElement:
            // A start tag sets the flag anew, so if it is still set here the element that ends is
            // the SHORT-NAME itself. The path is built from the names of all open packages: with A
            // and B open the entry is "/A/B". A package without a SHORT-NAME gets no entry of its
            // own.
            if (inShortName) {
                open.back() = text;
                std::string qualified;
                for (const std::string& name : open) qualified += "/" + name;
                result.insert(qualified);
                inShortName = false;
            }
            // Relies on an end tag reporting the same depth as its start tag. Popping both stacks
            // here makes the enclosing package current again for whatever follows.
            if (reader.getLocalName() == "AR-PACKAGE" && !packageDepths.empty() &&
                reader.getDepth() == packageDepths.back()) {
                open.pop_back();
                packageDepths.pop_back();
            }
            break;
        default:
            break;
        }
    }
    return result;
}

// The qualified names of the packages of the model, each as often as a package carries it.
std::multiset<std::string> packageObjects(const Krel::ClassObject& domain);

// Drops the counts of packageObjects so that the result compares with packagesInFile, where an
// AR-PACKAGE repeated under one path is also a single entry.
std::set<std::string> packagesInModel(const Krel::ClassObject& domain) {
    const std::multiset<std::string> objects = packageObjects(domain);
    return std::set<std::string>(objects.begin(), objects.end());
}

// Walks the content tree with an explicit stack instead of recursion. The visiting order does not
// matter, because the multiset sorts its entries.
std::multiset<std::string> packageObjects(const Krel::ClassObject& domain) {
    std::multiset<std::string> result;
    std::vector<Krel::ClassObject> stack{domain};
    while (!stack.empty()) {
        // Copied before pop_back, which destroys the stack's element.
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        if (object.getMetaClass().getQualifiedName().to_string() == "Velmora.metamodel.arplatform.common.Package")
            result.insert(arxmlhost::autosarPath(object));
        // Children are followed below every object, not just below packages, so packages are found
        // whatever kind of object holds them.
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    return result;
}

TEST(Samples, EveryAutosar4FileImportsAndItsPackagesArrive) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::vector<std::string> files = autosar4Samples();
    // Without this an empty listing would let the loop, and with it the test, pass without
    // importing anything. The count is taken before files are skipped by schema.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string path = kSamples + file;
        // The broken roots in the AUTOSAR 4.0 namespace are a case of their own below.
        if (arxmlhost::chooseSchema(path) != arxmlhost::Schema::Autosar4) continue;
        readertest::Import import;
        // A throw ends the whole test, not just this file's turn, so the samples after it stay
        // untried; SCOPED_TRACE names the file in the failure.
        ASSERT_NO_THROW(import = readertest::importFiles({path}));
        const std::set<std::string> packages = packagesInFile(path);
        EXPECT_EQ(packagesInModel(import.domain), packages);
        const std::string dump = import.dump();
        EXPECT_NE(dump.find("RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\""), std::string::npos);
        for (const std::string& package : packages) {
            // The dump shows the short name alone, so "/A/B" is looked up as "B". This finds the
            // line anywhere in the dump; that the package sits under the right parent is covered
            // by the path comparison above.
            const std::string line = "packagedElement: arplatform.common.Package \"" +
                                     package.substr(package.rfind('/') + 1) + "\"";
            EXPECT_NE(dump.find(line), std::string::npos) << package;
        }
        // Imported again into the same domain, the packages are matched, not made twice.
        const std::multiset<std::string> once = packageObjects(import.domain);
        ASSERT_NO_THROW(readertest::importFiles({path}, true, import.domain));
        EXPECT_EQ(packageObjects(import.domain), once);
    }
}

TEST(Samples, BrokenRootsAndNamespacesAreNotAutosarFiles) {
    QUARRIN_REQUIRE_SAMPLES();
    for (const char* file : {"system-bad-root-tag-4.2.arxml", "system-illegal-root-4.2.arxml",
                             "system-illegal-namespace-4.2.arxml", "system-illegal-version-4.2.2.1.0.arxml",
                             "system-DAI-3.1.2.arxml"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(arxmlhost::chooseSchema(kCantools + file), arxmlhost::Schema::NotAutosar);
    }
    // The counterpart to the list above: an older AUTOSAR file is told apart from one that is no
    // AUTOSAR file at all.
    EXPECT_EQ(arxmlhost::chooseSchema(kSamples + "cogu-autosar-0.4/examples/autosar3/datatypes/DataTypes.arxml"),
              arxmlhost::Schema::Autosar3);
}

using readertest::runHost;

TEST(Host, BrokenFilesGiveClearErrorsWithStatusOne) {
    QUARRIN_REQUIRE_SAMPLES();
    struct Case {
        std::string file;
        // Looked for as a part of the output, so a case can pin as much of the message as matters
        // to it.
        std::string expected;
    };
    readertest::TempFile malformed("<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">\n<AR-PACKAGES>\n</AUTOSAR>\n");
    const Case cases[] = {
        {kCantools + "system-bad-root-tag-4.2.arxml", "system-bad-root-tag-4.2.arxml: error: not an AUTOSAR file"},
        {kCantools + "system-illegal-namespace-4.2.arxml", ": error: not an AUTOSAR file"},
        {kCantools + "system-illegal-root-4.2.arxml",
         "system-illegal-root-4.2.arxml: error: not an AUTOSAR file (root element \"AUTOSARGH\")"},
        {kCantools + "system-illegal-version-4.2.2.1.0.arxml",
         ": error: not an AUTOSAR file (unknown namespace \"http://autosar.org/schema/r4.2.2.1.0\")"},
        {malformed.path(), malformed.path() + ":3: error: "},
        {kSamples + "no-such-file.arxml", "no-such-file.arxml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string output;
        EXPECT_EQ(runHost("import " + c.file, output), 1);
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
    }
}

TEST(Host, EachFileGoesToTheReaderItsRootNamesAndBothReadIntoOneDomain) {
    QUARRIN_REQUIRE_SAMPLES();
    readertest::TempFile autosar4(readertest::arxml("<AR-PACKAGE><SHORT-NAME>Four</SHORT-NAME></AR-PACKAGE>\n"
                                                    "<AR-PACKAGE><SHORT-NAME></SHORT-NAME></AR-PACKAGE>\n"));
    readertest::TempFile unknown("<AUTOSAR xmlns=\"http://autosar.org/3.9.9\"><TOP-LEVEL-PACKAGES/></AUTOSAR>\n");
    readertest::TempFile unread("<AUTOSAR xmlns=\"http://autosar.org/3.1.5\"><TOP-LEVEL-PACKAGES/></AUTOSAR>\n");
    const std::string autosar3 = kSamples + "cogu-autosar-0.4/examples/autosar3/datatypes/DataTypes.arxml";
    std::string output;
    // The AUTOSAR 4.0 file by the 4.0 reader (its message is printed), the 3.0.2 file by the
    // 2.x/3.x reader, both into one domain.
    EXPECT_EQ(runHost("import " + autosar4.path() + " " + autosar3, output), 0);
    EXPECT_NE(output.find(autosar4.path() + ":5: error: QDK:autosar:xmlReaderEmptyValueElement: "), std::string::npos)
        << output;
    EXPECT_NE(output.find("\n  /Four\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\n  /DataType\n"), std::string::npos) << output;
    // A namespace outside the accepted ones is named; nothing is read.
    EXPECT_EQ(runHost("dump " + autosar4.path() + " " + unknown.path(), output), 1);
    // The whole output is compared, so the good file named first must leave no trace either,
    // neither its message nor a dump. It also depends on runHost replacing the text of the
    // previous run.
    EXPECT_EQ(output, unknown.path() + ": error: not an AUTOSAR file (unknown namespace \"http://autosar.org/3.9.9\")\n");
    // A release the 2.x/3.x reader knows but does not read goes to that reader, which says so.
    EXPECT_EQ(runHost("dump " + unread.path() + " " + autosar3, output), 0);
    EXPECT_NE(output.find(unread.path() + ":1: error: QDK:autosar:xmlReaderUnsupportedRelease: The namespace "
                                          "'http://autosar.org/3.1.5' is of an AUTOSAR release"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("not an AUTOSAR file"), std::string::npos) << output;
    EXPECT_NE(output.find("packagedElement: arplatform.common.Package \"DataType\""), std::string::npos) << output;
}

TEST(Host, AttributesAndDumpPrintTheReportAndTheTree) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string fixture = std::string(QUARRIN_FIXTURES_DIR) + "/identifiable.arxml";
    std::string output;
    EXPECT_EQ(runHost("attributes " + fixture, output), 0);
    EXPECT_EQ(output, "ns:nsUri=http://autosar.org/schema/r4.0\n"
                      "ns:nsPfx=xsi;nsUri=http://www.w3.org/2001/XMLSchema-instance\n");
    EXPECT_EQ(runHost("attributes " + kSamples + "no-such-file.arxml", output), 1);
    EXPECT_NE(output.find("no-such-file.arxml: error: "), std::string::npos) << output;
    EXPECT_EQ(runHost("dump " + fixture, output), 0);
    // Opened in binary mode so that line ends are not translated and the comparison below is byte
    // for byte.
    std::ifstream expected(std::string(QUARRIN_FIXTURES_DIR) + "/identifiable.dump", std::ios::binary);
    std::stringstream text;
    text << expected.rdbuf();
    EXPECT_EQ(output, text.str());
    // Status 2 sets a command without a file apart from status 1, which a file that cannot be read
    // gives.
    EXPECT_EQ(runHost("dump", output), 2);
}

TEST(Host, ImportPrintsSummaryAndMessagesWithPositions) {
    readertest::TempFile file(readertest::arxml("<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>\n"
                                                "<AR-PACKAGE><SHORT-NAME></SHORT-NAME></AR-PACKAGE>\n"));
    std::string output;
    EXPECT_EQ(runHost("import " + file.path(), output), 0);
    EXPECT_NE(output.find(file.path() + ":5: error: QDK:autosar:xmlReaderEmptyValueElement: "), std::string::npos)
        << output;
    EXPECT_NE(output.find("  /A\n"), std::string::npos) << output;
    // The package with the empty name is reported but still made, so the summary counts two.
    EXPECT_NE(output.find("  arplatform.common.Package 2\n"), std::string::npos) << output;
    EXPECT_EQ(runHost("dump --no-uuid " + file.path(), output), 0);
    EXPECT_NE(output.find("\nDomain: foundation.Domain \"AUTOSAR\"\n"), std::string::npos) << output;
}

} // namespace
