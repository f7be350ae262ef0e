// `arxml-host compare` on a small fixture and copies of it edited one way per case, and the
// comparison of real files: every sample against itself, and two pairs of sample files that differ
// in known places.
#include "../../arxml/reader/tests/ReaderTestSupport.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "../../arxml/core/tests/ArModel.hpp"
#include "HostCompare.hpp"
#include "HostImport.hpp"
#include "Krel/Exception.hpp"
#include "Tamsk/XmlReader.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::findByPath;
using readertest::runHost;
using readertest::TempFile;

// The slash at the end is needed: the tests append relative paths to this text, and the length of
// the whole is cut off again to print short file names.
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";
const std::string kFixture = std::string(QUARRIN_FIXTURES_DIR) + "/compare.arxml";

// Binary mode keeps the line ends as they are in the file, since some of the searched texts span a
// line break. A file that cannot be opened gives an empty text, on which replaced() throws.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first occurrence is replaced. A text that is not found throws, so a case cannot quietly
// run on an unedited copy.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the fixture has no " + from);
    return text.replace(at, from.size(), to);
}

// Has to match the fixture byte for byte, indentation and line end included, or the removal
// throws. The package has a sub-package, so the case also shows that only the removed top is
// reported.
const char* const kGone =
    "    <AR-PACKAGE UUID=\"c0a1e000-0000-4000-8000-000000000004\"><SHORT-NAME>Gone</SHORT-NAME><AR-PACKAGES>"
    "<AR-PACKAGE UUID=\"c0a1e000-0000-4000-8000-000000000005\"><SHORT-NAME>Sub</SHORT-NAME></AR-PACKAGE>"
    "</AR-PACKAGES></AR-PACKAGE>\n";
// X and Y stop after the short name, so swapping these texts swaps UUID and name together. The
// swap takes three steps, X to "@", Y to X and "@" to Y, because after a direct replacement both
// places would read the same. No other "@" may come earlier in the fixture.
const char* const kX = "<AR-PACKAGE UUID=\"c0a1e000-0000-4000-8000-000000000006\"><SHORT-NAME>X</SHORT-NAME>";
const char* const kY = "<AR-PACKAGE UUID=\"c0a1e000-0000-4000-8000-000000000007\"><SHORT-NAME>Y</SHORT-NAME>";

// Where a case's edit goes: into the copy only, or into both files (for what the fixture itself
// lacks).
enum class Edited { Copy, Both };

// One edit and the complete result of the command: its exit status, 0 for no difference and 1 for
// some, and its exact output. The last two members have defaults, so most rows leave them out and
// compare the plain fixture with an edited copy.
struct FixtureCase {
    const char* edit;
    const char* options;
    std::function<std::string(const std::string&)> change;
    int status;
    std::string output;
    Edited edited = Edited::Copy;
    // The edit of the first file, when it has one of its own.
    std::function<std::string(const std::string&)> firstChange = nullptr;
};

// The place where the long name is inserted; it follows directly after this element.
const char* const kSpeedName = "<SHORT-NAME>Speed</SHORT-NAME>";

std::string withLongName(const std::string& text) {
    // The short name is replaced by itself plus the new element, which leaves everything else in
    // the fixture as it was.
    return replaced(text, kSpeedName, std::string(kSpeedName) + "<LONG-NAME><L-4 L=\"EN\">Speed</L-4></LONG-NAME>");
}

// The summary line ends the output in each row, also when nothing differs. An element that is
// merely unmatched is enough for status 1, as the added package shows: all five record counts are
// 0 and unmatched is 1.
const FixtureCase kFixtureCases[] = {
    {"no change", "", [](const std::string& t) { return t; }, 0,
     "modifications 0, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"a category changed", "", [](const std::string& t) { return replaced(t, ">OLD<", ">NEW<"); }, 1,
     "modifications /Lib/Speed category \"OLD\" \"NEW\"\n"
     "modifications 1, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"a package with a UUID renamed", "", [](const std::string& t) { return replaced(t, ">Pkg<", ">Renamed<"); }, 1,
     "modifications /Pkg Name \"Pkg\" \"Renamed\"\n"
     "modifications 1, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"a package renamed, without UUIDs", "--no-uuid",
     [](const std::string& t) { return replaced(t, ">Pkg<", ">Renamed<"); }, 1,
     "additions - packagedElement /Pkg -\n"
     "unmatched /Renamed\n"
     "modifications 0, refModifications 0, additions 1, refDeletions 0, refAdditions 0, unmatched 1\n"},
    {"a package removed that has a sub-package", "", [](const std::string& t) { return replaced(t, kGone, ""); }, 1,
     "additions - packagedElement /Gone -\n"
     "modifications 0, refModifications 0, additions 1, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"two packages swapped", "",
     [](const std::string& t) { return replaced(replaced(replaced(t, kX, "@"), kY, kX), "@", kY); }, 1,
     "modifications / packagedElement /Y /Y\n"
     "modifications 1, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"a category removed", "", [](const std::string& t) { return replaced(t, "<CATEGORY>OLD</CATEGORY>", ""); }, 1,
     "modifications /Lib/Speed category /Lib/Speed /Lib/Speed\n"
     "modifications 1, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n"},
    {"a package added", "",
     [](const std::string& t) {
         // The closing tags are part of the searched text because they mark the end of the
         // outermost package list; they are written back after the new package. It has no UUID and
         // comes last, so the order of the others is unchanged.
         return replaced(t, "  </AR-PACKAGES>\n</AUTOSAR>", "<AR-PACKAGE><SHORT-NAME>New</SHORT-NAME></AR-PACKAGE>\n"
                                                           "  </AR-PACKAGES>\n</AUTOSAR>");
     },
     1,
     "unmatched /New\n"
     "modifications 0, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 1\n"},
    {"a long name in both files: paired by role and class, having no name and no UUID", "", withLongName, 0,
     "modifications 0, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n",
     Edited::Both},
    {"a long name's text changed", "",
     [](const std::string& t) { return replaced(withLongName(t), ">Speed</L-4>", ">Pace</L-4>"); }, 1,
     "modifications /Lib/Speed#arplatform.documentation.LLongName body \"Speed\" \"Pace\"\n"
     "modifications 1, refModifications 0, additions 0, refDeletions 0, refAdditions 0, unmatched 0\n",
     Edited::Copy, withLongName},
    {"a long name added", "", withLongName, 1,
     "refDeletions /Lib/Speed longName - /Lib/Speed#arplatform.documentation.MultiLanguageLongName\n"
     "unmatched /Lib/Speed#arplatform.documentation.MultiLanguageLongName\n"
     "unmatched /Lib/Speed#arplatform.documentation.LLongName\n"
     "modifications 0, refModifications 0, additions 0, refDeletions 1, refAdditions 0, unmatched 2\n"},
};

TEST(CompareCommand, FixtureAgainstAnEditedCopy) {
    const std::string base = readFile(kFixture);
    for (const FixtureCase& c : kFixtureCases) {
        SCOPED_TRACE(c.edit);
        // The temporary files have to outlive the run of the host below, which opens them by path.
        const TempFile copy(c.change(base));
        // An edit of its own for the first file wins, then the shared edit for both files, and
        // otherwise the fixture is used as it is. The row with the changed long name needs the
        // first form: the first file gets "Speed" and the copy "Pace".
        const TempFile first(c.firstChange ? c.firstChange(base) : c.edited == Edited::Both ? c.change(base) : base);
        std::string output;
        // The error stream is dropped, so the exact comparison below sees only what the command
        // prints as its result.
        EXPECT_EQ(runHost(std::string("compare ") + c.options + " " + first.path() + " " + copy.path(), output,
                          "2>/dev/null"),
                  c.status);
        EXPECT_EQ(output, c.output);
    }
}

TEST(CompareCommand, UsageErrorsAndFilesThatCannotBeImported) {
    QUARRIN_REQUIRE_SAMPLES();
    // The package list is still open when the root is closed on the third line, which is where the
    // ":3:" in the expected message comes from.
    const TempFile broken("<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">\n<AR-PACKAGES>\n</AUTOSAR>\n");
    // Well-formed, but with a foreign root element, so it gets past the parser and fails on the
    // check for AUTOSAR.
    const TempFile other("<other/>\n");
    // The second member is only a fragment of the output, because messages may contain paths that
    // differ from run to run.
    struct Case {
        std::string arguments;
        std::string printed;
    };
    // The first three rows have the wrong arguments: one file, three files, and an output option.
    // In the others the arguments are right and one of the two files is at fault, on either side.
    const Case cases[] = {
        {"compare " + kFixture, "usage: arxml-host"},
        {"compare " + kFixture + " " + kFixture + " " + kFixture, "usage: arxml-host"},
        {"compare " + kFixture + " " + kFixture + " -o out.arxml", "usage: arxml-host"},
        {"compare " + kFixture + " " + broken.path(), broken.path() + ":3: error: mismatched tag"},
        {"compare " + other.path() + " " + kFixture, "error: not an AUTOSAR file (root element \"other\")"},
        {"compare " + kFixture + " " + kSamples + "no-such-file.arxml", "no-such-file.arxml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        // Status 2 keeps errors apart from 1, which means that the comparison ran and found
        // differences.
        EXPECT_EQ(runHost(c.arguments, output), 2);
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
        // Correct arguments with a bad file must report the file alone. The usage text would hide
        // the real reason.
        if (c.printed.rfind("usage", 0) != 0) {
            EXPECT_EQ(output.find("usage:"), std::string::npos) << output;
        }
    }
}

// Calls the formatting function directly, without running the host, so that objects can be tried
// that the fixture does not have.
TEST(CompareCommand, HowRecordsShowObjectsAndValues) {
    const testsupport::ArModel m;
    const Krel::ClassObject a = m.package(m.root, "A");
    const Krel::ClassObject b = m.package(a, "B");
    const Krel::ClassObject longName = m.make("arplatform.documentation.MultiLanguageLongName", b, "longName");
    // Two unnamed levels below B. The text expected for it is the path of the nearest named
    // ancestor and its own class, "/A/B#arplatform.documentation.LLongName"; the long name in
    // between is not mentioned.
    const Krel::ClassObject entry = m.make("arplatform.documentation.LLongName", longName, "L4");
    // The root prints as "/", so an unnamed child of it has the class directly after the slash.
    // The domain above the root has no path at all and shows only its class.
    const Krel::ClassObject rootAdmin = m.make("arplatform.common.AdminData", m.root, "adminData");
    const Krel::ClassObject unnamed = m.package(a, nullptr);
    // Texts are put in quotes, with quotes inside them escaped by a backslash, and the integer is
    // printed bare. This keeps the text "-" apart from the dash for a null object.
    const std::pair<Krel::Object, std::string> cases[] = {
        {Krel::Object(), "-"},
        {m.domain, "#foundation.Domain"},
        {m.root, "/"},
        {b, "/A/B"},
        {longName, "/A/B#arplatform.documentation.MultiLanguageLongName"},
        {entry, "/A/B#arplatform.documentation.LLongName"},
        {rootAdmin, "/#arplatform.common.AdminData"},
        {unnamed, "/A#arplatform.common.Package"},
        {Krel::ValueObject("say \"hi\""), "\"say \\\"hi\\\"\""},
        {Krel::ValueObject(Krel::Integer(7)), "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(arxmlhost::compareItem(c.first), c.second);
    }
}

// --- real files -----------------------------------------------------------------------------------

// The two imports of a comparison (each of one or more files) and what the command prints for them,
// split into lines.
struct Comparison {
    // The imports are kept with the lines so that a test can look up an element in them and tell a
    // reader that is not there yet from a wrong result.
    readertest::Import first, second;
    std::vector<std::string> lines;
    Comparison(const std::vector<std::string>& a, const std::vector<std::string>& b, bool useUuid = true)
        : first(readertest::importFiles(a, useUuid)), second(readertest::importFiles(b, useUuid)) {
        std::ostringstream out;
        // Prints into a string that is then split at the line ends, so the tests check the same
        // text that a user of the command would see.
        arxmlhost::compareDomains(first.domain, second.domain, out);
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // The record lines of one list ("modifications", …, "unmatched").
    std::vector<std::string> of(const std::string& list) const {
        // The summary line also begins with "modifications ", as in "modifications 1,
        // refModifications 0, …". Its commas are what keeps it out of the result. The space after
        // the list name is part of the prefix, so the whole word has to match.
        std::vector<std::string> result;
        for (const std::string& line : lines)
            if (line.rfind(list + " ", 0) == 0 && line.find(',') == std::string::npos) result.push_back(line);
        return result;
    }
    // Compares whole lines; a line that merely contains the text does not count.
    bool holds(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Every sample against itself, as `arxml-host compare F F` compares it: two imports in one process,
// each drawing its own random parts for the names it generates. Nothing may differ, with UUIDs and
// without. A file the import refuses (not AUTOSAR, not well-formed, or of a schema whose reader is
// not built) is passed over with its reason; an AUTOSAR 4.0 file must import.
TEST(CompareRealFiles, EverySampleAgainstItself) {
    QUARRIN_REQUIRE_SAMPLES();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSamples))
        if (entry.is_regular_file() && entry.path().extension() == ".arxml") files.push_back(entry.path().string());
    // The order in which a directory is walked is not specified. Sorting makes the runs and their
    // output repeatable.
    std::sort(files.begin(), files.end());
    // Without this floor an empty or misplaced sample folder would pass, since the loop would have
    // nothing to check.
    ASSERT_GT(files.size(), 200u);
    std::map<std::string, std::string> refused;
    std::size_t compared = 0;
    for (const std::string& file : files) {
        // Empty as long as the file is being compared. The root check, the parser error and the
        // import below can each fill it, and from then on the file counts as refused.
        std::string reason;
        try {
            const arxmlhost::RootInfo root = arxmlhost::inspectRoot(file);
            if (root.schema == arxmlhost::Schema::NotAutosar)
                reason = "not AUTOSAR (root " + root.name + " in \"" + root.namespaceUri + "\")";
        } catch (const Tamsk::XmlReaderException& e) {
            reason = "not well-formed: " + e.getParserMessage();
        }
        for (const bool useUuid : {true, false}) {
            // A reason found before the loop or in the first round ends the work on this file, so
            // it is not tried again without UUIDs.
            if (!reason.empty()) break;
            SCOPED_TRACE(file + (useUuid ? "" : " --no-uuid"));
            // Called by compareFiles for each of the two paths with the domain to fill. It returns
            // false when the file is to be passed over and leaves the reason in the variable of
            // the enclosing loop.
            const arxmlhost::ImportOne import = [&](const std::string& path, Krel::ClassObject& domain) {
                const bool is4p0 = arxmlhost::chooseSchema(path) == arxmlhost::Schema::Autosar4;
                domain = arxmlhost::createDomain();
                const arxmlhost::MessageCollector quiet;
                try {
                    arxmlhost::importFiles({path}, domain, useUuid, is4p0);
                } catch (const Krel::UnImplementedException& e) {
                    // For AUTOSAR 4.0 a missing reader is a failure of the test, so the exception
                    // goes on. For other schemas it only becomes the reason.
                    if (is4p0) throw;
                    reason = std::string("its reader is not built: ") + e.what();
                    return false;
                }
                return true;
            };
            std::ostringstream out, err;
            const int status = arxmlhost::compareFiles({file, file}, import, out, err);
            // Has to come before the status check: after a refused import the status says nothing
            // about a comparison.
            if (!reason.empty()) break;
            EXPECT_EQ(status, 0) << out.str() << err.str();
            // Adds 1 in the round with UUIDs and 0 in the one without, so a file that is compared
            // twice counts once.
            compared += useUuid;
        }
        if (!reason.empty()) refused[file.substr(kSamples.size())] = reason;
    }
    // The second floor: even with many files found, the test would say little if most of them had
    // been refused.
    EXPECT_GT(compared, 150u);
    for (const auto& [file, why] : refused) std::cout << "not compared: " << file << ": " << why << "\n";
}

TEST(CompareRealFiles, ClientServerInterfaceWithAndWithoutService) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string folder = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/portinterface/";
    // The two file names differ only in their ending, no_service against is_service, and so does
    // the content checked below.
    const std::string stem = folder + "ar4_client_server_interface_single_operation_no_return_";
    const Comparison c({stem + "no_service.arxml"}, {stem + "is_service.arxml"});
    const std::string interface = "/PortInterfaces/FreeRunningTimer_I";
    // Looks for the interface in the first import. While it is not read, the list below would be
    // empty and the test would fail for the wrong reason.
    if (!findByPath(c.first.domain, interface).isValid()) GTEST_SKIP() << "waits for the port-interface reader";
    // The whole list is compared, so the changed flag has to be the only modification; the other
    // lists are not checked here.
    EXPECT_EQ(c.of("modifications"),
              (std::vector<std::string>{"modifications " + interface + " IsService false true"}));
}

TEST(CompareRealFiles, ReceiverComponentAgainstItsGeneratedForm) {
    QUARRIN_REQUIRE_SAMPLES();
    // Each component with the port interfaces its ports are typed by: without them the ports are
    // not made.
    const std::string examples = kSamples + "cogu-autosar-master/examples/";
    // Each side is two files, the component and its interfaces, read together as one import.
    const Comparison c({examples + "xml/component/data/ReceiverComponent.arxml",
                        examples + "xml/component/data/portinterfaces.arxml"},
                       {examples + "template/generated/ReceiverComponent.arxml",
                        examples + "template/generated/PortInterfaces.arxml"});
    const std::string component = "/ComponentTypes/ReceiverComponent";
    const std::string behavior = component + "/ReceiverComponent_InternalBehavior/";
    const std::string period = behavior + "TMT_ReceiverComponent_Run";
    const std::string init = behavior + "IT_ReceiverComponent_Init";
    // Only in the second file: unmatched, and in no record.
    const auto onlySecond = [&c](const std::string& path) {
        EXPECT_TRUE(c.holds("unmatched " + path));
        // Lines of the unmatched list are passed over, since that is where the path belongs.
        for (const std::string& line : c.lines)
            if (line.rfind("unmatched ", 0) != 0) {
                EXPECT_EQ(line.find(path + " "), std::string::npos) << line;
            }
    };
    // Each expectation with the element it is about, the import that holds it and the reader it
    // waits for until that element is read.
    struct Expectation {
        // The path is looked up before the check runs, and it labels a failure as well.
        std::string element;
        bool inFirst;
        const char* reader;
        std::function<void()> check;
    };
    const Expectation expectations[] = {
        {period, true, "the internal-behaviour reader (timing events)",
         [&] {
             // The complete line is counted, so the period has to be reported exactly once and
             // with both values, 0.1 from the first file and 0.02 from the second.
             EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), "modifications " + period + " Period 0.1 0.02"), 1);
         }},
        {init, true, "the internal-behaviour reader (init events)",
         [&] {
             // The path is searched with a space on each side, as it stands in "additions - role
             // path -". A longer path that begins the same way, or an element below this one, is
             // not counted.
             const std::vector<std::string> added = c.of("additions");
             EXPECT_EQ(std::count_if(added.begin(), added.end(),
                                     [&](const std::string& line) { return line.find(" " + init + " ") != std::string::npos; }),
                       1);
         }},
        {component + "/EcuM_CurrentMode", false, "the component reader (ports)",
         [&] { onlySecond(component + "/EcuM_CurrentMode"); }},
        {behavior + "MST_ReceiverComponent_Init", false, "the internal-behaviour reader (mode switch events)",
         [&] { onlySecond(behavior + "MST_ReceiverComponent_Init"); }},
    };
    // Collects the expectations that cannot be checked yet, so that one missing reader does not
    // keep the others from being checked.
    std::string waiting;
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.element);
        // Each element is looked up in the import that should hold it: the two events of the first
        // file there, the port and the mode switch event in the second.
        if (findByPath(e.inFirst ? c.first.domain : c.second.domain, e.element).isValid())
            e.check();
        else
            waiting += std::string(waiting.empty() ? "" : "; ") + e.reader + " for " + e.element;
    }
    // Skips only after the loop, when the available elements have been checked. A check that
    // failed there still makes the test fail, since a failure outweighs a skip.
    if (!waiting.empty()) GTEST_SKIP() << "waits for " << waiting;
}

} // namespace
