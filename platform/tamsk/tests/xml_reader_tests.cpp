/*
 * Checks an XML pull reader from three sides: sample files against a separate tag scanner, broken
 * inputs against the line and message of the exception, and small documents against their events
 * written out. The reading follows one pattern: hasNext() asks for a further event, next() moves
 * to it, and the getters then describe it. readTags, events and trace turn such a read into a list
 * or a text that can be compared whole. Tests that loop over kModes repeat a file read with and
 * without parsing ahead, and both have to give the same result.
 */
#include "Tamsk/XmlReader.hpp"
#include "quarrin/testing/TestSupport.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tamsk::XmlReader;

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// The bytes of an input the test needs; a missing or unreadable file fails the test (an empty text
// would let the cases built on it pass without their input).
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "input missing or unreadable: " << path;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file under the test's temporary folder, removed again at the end of the test.
class TempFile {
public:
    // The process number in the name keeps test processes that run at the same time off each
    // other's files.
    TempFile(const std::string& name, const std::string& content)
        : fPath(::testing::TempDir() + "tamsk_" + std::to_string(::getpid()) + "_" + name) {
        // The stream is a temporary that ends with this statement, so the content is flushed and
        // the file closed before a reader opens the path.
        std::ofstream(fPath, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(fPath.c_str()); }
    const std::string& path() const { return fPath; }

private:
    std::string fPath;
};

// The two ways a file is read: each batch of events parsed when it is needed, and parsed ahead on
// a thread of its own (which large files get). Tests of file reading run in both.
struct Mode {
    const char* name;
    Tamsk::XmlReaderSettings settings;
};
// The setting is the file size from which parsing ahead starts. UINT64_MAX is beyond any real
// file, while 0 is reached even by an empty one.
const Mode kModes[] = {
    {"parsed in turn", Tamsk::XmlReaderSettings().setParseAheadFrom(UINT64_MAX)},
    {"parsed ahead", Tamsk::XmlReaderSettings().setParseAheadFrom(0)},
};

// What the scanner and the reader are compared on: start or end, and the line, in document order.
// Names are not collected.
struct Tag {
    bool end;
    unsigned line;
    bool operator==(const Tag& o) const { return end == o.end && line == o.line; }
};

std::ostream& operator<<(std::ostream& os, const Tag& t) { return os << (t.end ? "end@" : "start@") << t.line; }

// Lines of start and end tags found by a small scanner of its own (comments, CDATA, processing
// instructions and declarations skipped; CR, LF and CRLF each end a line). The end of an empty
// element is on the line of its "/>".
std::vector<Tag> scanTags(const std::string& doc) {
    std::vector<Tag> tags;
    unsigned line = 1;
    std::size_t i = 0;
    auto advance = [&](std::size_t to) {
        // Counts the line ends among the characters passed over. A CR counts by itself only when
        // no LF follows it; in CRLF the LF is the one counted. So "a\r\nb" adds one line and
        // "a\r\rb" adds two.
        for (; i < to && i < doc.size(); ++i) {
            if (doc[i] == '\n' || (doc[i] == '\r' && (i + 1 >= doc.size() || doc[i + 1] != '\n'))) ++line;
        }
    };
    while (i < doc.size()) {
        const std::size_t lt = doc.find('<', i);
        if (lt == std::string::npos) break;
        advance(lt);
        auto skipPast = [&](const char* end) { advance(doc.find(end, i) + std::strlen(end)); };
        // Comments and CDATA sections have to be recognised before the general "<!" below, which
        // they also start with. Taken as a declaration, either would end at the first ">" inside
        // it, and tags written in its text would be counted.
        if (doc.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (doc.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (doc.compare(i, 2, "<?") == 0 || doc.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (doc.compare(i, 2, "</") == 0) {
            // The line is noted before the tag is passed over, so an end tag spread over two lines
            // belongs to the line of its "</".
            tags.push_back({true, line});
            skipPast(">");
        } else {
            tags.push_back({false, line});
            // Holds the quotation mark of the value being read, or 0 outside a value. A ">" within
            // quotes does not end the tag: in <a b="x>y"> the search runs on to the last
            // character. A quote of the other kind inside a value is plain text.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < doc.size(); ++j) {
                if (quote) {
                    if (doc[j] == quote) quote = 0;
                } else if (doc[j] == '"' || doc[j] == '\'') {
                    quote = doc[j];
                } else if (doc[j] == '>') {
                    break;
                }
            }
            advance(j);
            if (doc[j - 1] == '/') tags.push_back({true, line});
            advance(j + 1);
        }
    }
    return tags;
}

// Reads a file to its end through the reader and collects tags in the form scanTags gives them.
// Nothing is caught here, so an exception of the reader reaches the caller, who decides whether it
// is a failure.
std::vector<Tag> readTags(const std::string& path, int* comments = nullptr, bool* sawCr = nullptr,
                          const Tamsk::XmlReaderSettings& settings = Tamsk::XmlReaderSettings()) {
    std::vector<Tag> tags;
    XmlReader r(path, settings);
    while (r.hasNext()) {
        switch (r.next()) {
        case XmlReader::StartElement: tags.push_back({false, r.getLineNumber()}); break;
        case XmlReader::EndElement: tags.push_back({true, r.getLineNumber()}); break;
        case XmlReader::Characters:
            if (sawCr && r.getText().view().find('\r') != std::string_view::npos) *sawCr = true;
            break;
        default:
            if (comments && r.getOtherKind() == XmlReader::Comment) ++*comments;
            break;
        }
    }
    return tags;
}

// The first column of the sample list: paths relative to kSamples, one for each line after the
// header. A line without a tab is taken whole. If the list cannot be opened the result is empty,
// which the caller has to check.
std::vector<std::string> manifestFiles() {
    std::vector<std::string> files;
    std::ifstream in(kSamples + "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) files.push_back(line.substr(0, line.find('\t')));
    return files;
}

// An HTML page in spite of its ending. The sweep over all samples leaves it out, and
// HtmlPageNamedArxmlIsRejected reads it to see the error.
const char kHtmlPage[] = "openAUTOSAR-classic-platform/examples/blinker_node/blinker_node.arxml";

TEST(XmlReaderSamples, EverySampleIsReadWithTheLinesOfEveryTag) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::vector<std::string> files = manifestFiles();
    // Without this bound a missing or shortened list would let the loop below pass with little or
    // nothing read.
    ASSERT_GT(files.size(), 250u);
    for (const std::string& f : files) {
        if (f == kHtmlPage) continue;
        SCOPED_TRACE(f);
        const std::vector<Tag> expected = scanTags(readFile(kSamples + f));
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(mode.name);
            std::vector<Tag> tags;
            // The list is declared outside the macro so that it can be compared afterwards. An
            // exception ends the whole test here, as the tags would be incomplete.
            ASSERT_NO_THROW(tags = readTags(kSamples + f, nullptr, nullptr, mode.settings));
            EXPECT_EQ(tags, expected);
        }
    }
}

TEST(XmlReaderSamples, EncodingsBomsLineEndsAndCommentsOfRealFiles) {
    QUARRIN_REQUIRE_SAMPLES();
    struct Case {
        const char* file;
        const char* trait;
        bool nonAscii; // the file's text holds non-ASCII characters
    };
    // The trait only labels a failure; what is checked comes from the raw file and from nonAscii.
    // A file can declare ASCII and still yield other characters, as the second one does through
    // character references.
    const Case cases[] = {
        {"canmatrix/tests/files/arxml/ARXMLCompuMethod1.arxml", "'ASCII' declaration", false},
        {"canmatrix/tests/reference/from_dbc/test.arxml", "'ASCII' declaration, character references", true},
        {"canmatrix/tests/files/arxml/ARXML_min_max.arxml", "comments, self-closing", false},
        {"cantools/tests/files/arxml/system-4.2.arxml", "BOM, comments", false},
        {"cantools/tests/files/arxml/system-DAI-3.1.2.arxml", "BOM", false},
        {"cantools/tests/files/arxml/system-float-values.arxml", "CRLF", false},
        {"cogu-autosar-0.4/examples/autosar3/datatypes/DataTypes.arxml", "tabs, CRLF", false},
        {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_u8_adt.arxml", "\"utf-8\", CRLF", false},
        {"cogu-autosar-master/examples/template/generated/DataTypes.arxml", "tiny", false},
        {"openAUTOSAR-classic-platform/examples/simple/simple.arxml", "AUTOSAR 3, CRLF", false},
        {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_PortInterface_Blueprint.arxml",
         "non-ASCII, 0.8 MB", true},
        {"py-armodel/tests/integration_tests/test_files/SoftwareComponents.arxml", "AUTOSAR 4.0.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " (" + c.trait + ")");
        const std::string raw = readFile(kSamples + c.file);
        std::size_t expectedComments = 0;
        // Counts comment openings in the raw bytes, going on behind the four characters of each
        // one found, as the figure the reader's comment events have to match.
        for (std::size_t p = raw.find("<!--"); p != std::string::npos; p = raw.find("<!--", p + 4)) ++expectedComments;

        XmlReader r(kSamples + c.file);
        ASSERT_TRUE(r.hasNext());
        // The first event is the start of the document, before anything of the root element.
        EXPECT_EQ(r.next(), XmlReader::Other);
        EXPECT_EQ(r.getOtherKind(), XmlReader::StartDocument);
        std::size_t comments = 0;
        bool sawRoot = false, sawCr = false, sawNonAscii = false, endDocument = false;
        while (r.hasNext()) {
            const XmlReader::EventType t = r.next();
            if (t == XmlReader::StartElement && !sawRoot) {
                sawRoot = true;
                EXPECT_EQ(r.getLocalName(), "AUTOSAR");
                // The first 19 characters are the part these namespaces share; what follows them
                // differs between schema versions and is not compared.
                EXPECT_EQ(r.getNamespaceUri().view().substr(0, 19), "http://autosar.org/");
                // The depth already includes the element whose start is being read, so the root
                // stands at 1 and not at 0.
                EXPECT_EQ(r.getDepth(), 1);
            } else if (t == XmlReader::Characters) {
                for (char ch : r.getText().view()) {
                    if (ch == '\r') sawCr = true;
                    // The cast matters where char is signed: the bytes of a non-ASCII character
                    // would be negative there and never reach 0x80.
                    if (static_cast<unsigned char>(ch) >= 0x80) sawNonAscii = true;
                }
            } else if (t == XmlReader::Other) {
                if (r.getOtherKind() == XmlReader::Comment) ++comments;
                // Overwritten by each event of type Other, not kept once true. It is therefore
                // true after the loop only when the last of them was the end of the document.
                endDocument = r.getOtherKind() == XmlReader::EndDocument;
            }
        }
        EXPECT_TRUE(sawRoot);
        EXPECT_TRUE(endDocument);
        EXPECT_FALSE(sawCr) << "line ends are normalised to LF";
        EXPECT_EQ(sawNonAscii, c.nonAscii);
        EXPECT_EQ(comments, expectedComments);
    }
}

TEST(XmlReaderSamples, NonAsciiTextComesOutAsUtf8) {
    QUARRIN_REQUIRE_SAMPLES();
    XmlReader r(kSamples + "py-armodel/tests/integration_tests/test_files/"
                           "AUTOSAR_MOD_AISpecification_PortInterface_Blueprint.arxml");
    bool found = false;
    while (r.hasNext() && !found) {
        // The text is found by the line on which it begins. If no text event starts there, found
        // stays false and the test fails instead of passing without a comparison.
        if (r.next() == XmlReader::Characters && r.getLineNumber() == 2855) {
            // The literal is split after \xb1 because a hex escape takes in all hex digits that
            // follow, and the 5 of "5 K" would become part of it. Only the beginning of the
            // event's text is compared, up to the length of this one.
            const std::string_view expected =
                "Example for the accuracy requirement on this signal in a typical series project: \xc2\xb1" "5 K.\n"
                "The accuracy requirement is a \xe2\x80\x9egoal\xe2\x80\x9c.\nProject-specific";
            EXPECT_EQ(r.getText().view().substr(0, expected.size()), expected);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// ---- errors -----------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::string content;
    unsigned line;
    const char* message;
};

// `depth` elements one inside the other, with `deepest` inside the innermost.
std::string nested(int depth, const std::string& deepest = std::string()) {
    // No line breaks are added, so all the elements stand on one line, which the tests rely on for
    // the line they expect in errors. nested(2, "x") gives "<a><a>x</a></a>".
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    s += deepest;
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}

// Joins all texts up to the end of the document. An error of the reader passes through to the
// caller, and the texts gathered so far are lost.
std::string readAll(XmlReader& r) {
    std::string texts;
    while (r.hasNext())
        if (r.next() == XmlReader::Characters) texts += r.getText().toString();
    return texts;
}

// Reads to the end and counts the element starts; the error the read ends with, as
// "<line>: <parser message>", or "" when there is none.
std::pair<int, std::string> startsAndError(XmlReader& r) {
    int starts = 0;
    try {
        while (r.hasNext())
            if (r.next() == XmlReader::StartElement) ++starts;
    } catch (const Tamsk::XmlReaderException& e) {
        return {starts, std::to_string(e.getLocation().getLine()) + ": " + e.getParserMessage()};
    }
    return {starts, ""};
}

TEST(XmlReaderErrors, BrokenInputReportsFileLineAndParserMessage) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string sample = readFile(kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_u8_adt.arxml");
    // The cut falls just before an opening tag, so the input ends with elements still open but
    // with no tag half written. If the tag were not in the sample, the whole file would be used,
    // and the case would fail for want of an error.
    const std::size_t cut = sample.find("<SW-DATA-DEF-PROPS>");
    const std::string truncated = sample.substr(0, cut);
    // The number of the line on which the shortened text stops: 1 plus the LFs before it. The
    // error is expected at the place where the input ends, not where the unclosed element began.
    unsigned truncatedLines = 1;
    for (char c : truncated) truncatedLines += c == '\n';

    // Columns in the messages count from 1: in "<B>caf" and a bad byte, that byte is column 7. The
    // text with a NUL needs an explicit length, or it would end at the NUL. External entities are
    // refused on the line that declares them, 3 and not 5 for "x", whereas a reference to an
    // undefined entity fails where it is used. Each entity from b to h holds the previous one ten
    // times, so &h; would unfold to ten million copies of a. In deep.arxml, <r> adds the one level
    // too many.
    const std::vector<ErrorCase> cases = {
        {"truncated.arxml", truncated, truncatedLines, "no element found"},
        {"cut_in_tag.arxml", "<?xml version=\"1.0\"?>\n<AUTOSAR>\n  <AR-PACK", 3, "unclosed token"},
        {"bad_utf8.arxml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A>\n<B>caf\xe9</B>\n</A>\n", 3,
         "not well-formed (invalid UTF-8 byte sequence at column 7)"},
        {"nul.arxml", std::string("<A>\n<B>a\0b</B>\n</A>\n", 18), 2, "not well-formed (NUL byte at column 5)"},
        {"bad_ascii.arxml", "<?xml version='1.0' encoding='ASCII'?>\n<A>\n\n<B>caf\xc3\xa9</B>\n</A>\n", 4,
         "not well-formed (invalid token)"},
        {"unknown_encoding.arxml", "<?xml version='1.0' encoding='KOI8-R'?>\n<A/>\n", 1, "unknown encoding"},
        {"undefined_entity.arxml", "<A>\n<B>&nbsp;</B>\n</A>\n", 2, "undefined entity"},
        {"after_root.arxml", "<A>\n</A>\n<B/>\n", 3, "junk after document element"},
        {"mismatch.arxml", "<A>\n<B>\n</A>\n", 3, "mismatched tag"},
        {"external_entity.arxml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE A [\n<!ENTITY x SYSTEM \"file:///etc/hostname\">\n]>\n<A>&x;</A>\n", 3,
         "external entity \"x\" is not loaded"},
        {"external_parameter_entity.arxml",
         "<!DOCTYPE A [\n<!ENTITY % p SYSTEM \"http://127.0.0.1/evil.dtd\">\n%p;\n]>\n<A/>\n", 2,
         "external parameter entity \"p\" is not loaded"},
        {"external_dtd.arxml", "<!DOCTYPE A SYSTEM \"defs.dtd\">\n<A>\n&defined_there;</A>\n", 3,
         "undefined entity \"defined_there\" (DTDs are not loaded)"},
        {"laughs.arxml",
         "<!DOCTYPE A [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
         "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n]>\n<A>&h;</A>\n",
         11, "limit on input amplification factor"},
        {"deep.arxml", "<r>\n" + nested(XmlReader::kMaxDepth) + "\n</r>\n", 2, "elements nested deeper than 10000 levels"},
        {"empty.arxml", "", 1, "no element found"},
    };
    for (const ErrorCase& c : cases) {
        // Written once and read in both modes, since the error has to be the same whether it
        // arises in this thread or in the one parsing ahead.
        TempFile file(c.name, c.content);
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(c.name + std::string(", ") + mode.name);
            try {
                // Opening is inside the try as well, so an error may come from the constructor or
                // from any later call. Getting past readAll means that no error came, and the
                // texts read are shown to help find out why.
                XmlReader r(file.path(), mode.settings);
                const std::string texts = readAll(r);
                ADD_FAILURE() << "no error; texts read: " << texts;
            } catch (const Tamsk::XmlReaderException& e) {
                EXPECT_EQ(e.getLocation().getFileName(), file.path());
                EXPECT_EQ(e.getLocation().getLine(), c.line) << e.what();
                EXPECT_NE(e.getParserMessage().find(c.message), std::string::npos) << e.what();
                // Finding the prefix at position 0 tests that the message starts with file, line
                // and a blank, as in "<path>:3: ".
                EXPECT_EQ(std::string(e.what()).rfind(file.path() + ":" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
                // The message must not repeat the address of an external entity; this word occurs
                // in the one declared by external_entity.arxml.
                EXPECT_EQ(std::string(e.what()).find("hostname"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(XmlReaderErrors, HtmlPageNamedArxmlIsRejected) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string path = kSamples + kHtmlPage;
    try {
        XmlReader r(path);
        readAll(r);
        ADD_FAILURE() << "no error";
    } catch (const Tamsk::Exception& e) {
        // The whole message is compared here, read through the base class: file, line and the
        // parser's words, with nothing in front or behind.
        EXPECT_STREQ(e.what(), (path + ":2: syntax error").c_str());
    }
}

TEST(XmlReaderErrors, MissingFileAndFolderAreReported) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string missing = ::testing::TempDir() + "no/such/file.arxml";
    try {
        XmlReader r(missing);
        ADD_FAILURE() << "no error";
    } catch (const Tamsk::XmlReaderException& e) {
        EXPECT_EQ(std::string(e.what()), missing + ":0: cannot open file: No such file or directory");
    }
    // A folder can be opened, and the failure shows only when it is read. The constructor stands
    // outside the expectation, so an exception from it would fail the test.
    XmlReader dir(QUARRIN_SHARED_DIR);
    EXPECT_THROW(readAll(dir), Tamsk::XmlReaderException);
}

TEST(XmlReaderErrors, EventsBeforeTheErrorComeFirst) {
    XmlReader r(u"<A>\n<B>text</B>\n<C>", Tamsk::XmlReaderSettings());
    std::vector<std::string> names;
    try {
        while (r.hasNext())
            if (r.next() == XmlReader::StartElement) names.push_back(r.getLocalName().toString());
        ADD_FAILURE() << "no error";
    } catch (const Tamsk::XmlReaderException& e) {
        EXPECT_EQ(std::string(e.what()), "<memory>:3: no element found");
    }
    // Although the document is broken, all three starts before the fault have been delivered.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // After the first failure hasNext() throws again and does not return false, so a caller cannot
    // take the broken document for a finished one.
    EXPECT_THROW(r.hasNext(), Tamsk::XmlReaderException) << "the error stays";
}

TEST(XmlReaderErrors, NestingUpToTheCapIsRead) {
    // Exactly as many levels as are allowed; deep.arxml above has one more and is refused. The
    // text is plain ASCII, so copying it character by character gives valid UTF-16.
    const std::string doc = nested(XmlReader::kMaxDepth);
    XmlReader r(std::u16string(doc.begin(), doc.end()), Tamsk::XmlReaderSettings());
    int maxDepth = 0;
    while (r.hasNext()) {
        r.next();
        maxDepth = std::max(maxDepth, r.getDepth());
    }
    EXPECT_EQ(maxDepth, XmlReader::kMaxDepth);
}

TEST(XmlReaderErrors, NoFurtherEventThrows) {
    XmlReader r(u"<A/>", Tamsk::XmlReaderSettings());
    while (r.hasNext()) r.next();
    // The last event stays current once the input is used up. hasNext() may then be asked again
    // without harm, but next() has nothing to move to and throws.
    EXPECT_EQ(r.getOtherKind(), XmlReader::EndDocument);
    EXPECT_FALSE(r.hasNext());
    EXPECT_THROW(r.next(), Tamsk::Exception);
}

// ---- events -----------------------------------------------------------------------------

struct Ev {
    XmlReader::EventType type;
    std::string name; // local name, or text for Characters
    unsigned line;
    bool operator==(const Ev& o) const { return type == o.type && name == o.name && line == o.line; }
};

std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{" << e.type << ", \"" << e.name << "\", " << e.line << "}";
}

// Events of type Other are dropped, so a comment or the document's start and end show up only
// through their effect on the texts around them. With coalesce set, neighbouring texts are to come
// as one event.
std::vector<Ev> events(const std::u16string& doc, bool coalesce = false) {
    std::vector<Ev> out;
    XmlReader r(doc, Tamsk::XmlReaderSettings().setCoalesceCharacters(coalesce));
    while (r.hasNext()) {
        const XmlReader::EventType t = r.next();
        if (t == XmlReader::Characters)
            out.push_back({t, r.getText().toString(), r.getLineNumber()});
        else if (t != XmlReader::Other)
            out.push_back({t, r.getLocalName().toString(), r.getLineNumber()});
    }
    return out;
}

constexpr auto S = XmlReader::StartElement;
constexpr auto E = XmlReader::EndElement;
constexpr auto C = XmlReader::Characters;

TEST(XmlReaderEvents, LinesOfStartAndEndTagsWithCrLfAndMultiLineTags) {
    const std::u16string doc = u"<?xml version=\"1.0\"?>\r\n"
                               u"<A>\r\n"
                               u"  <B\r\n"
                               u"     x=\"1\"\r\n"
                               u"  >b</B\r\n"
                               u"  >\r\n"
                               u"  <C\r\n"
                               u"     y=\"2\"/>\r\n"
                               u"</A>";
    const std::vector<Ev> expected = {
        {S, "A", 2}, {C, "\n  ", 2}, {S, "B", 3}, {C, "b", 5}, {E, "B", 5}, {C, "\n  ", 6},
        {S, "C", 7}, {E, "C", 8},   {C, "\n", 8}, {E, "A", 9},
    };
    EXPECT_EQ(events(doc), expected);
}

TEST(XmlReaderEvents, TextDecodingCDataAndCoalescing) {
    const std::u16string doc = u"<A>a&amp;&lt;&#65;&#x42;&#13;\r\nb<![CDATA[<c>]]>d<!--x-->e<![CDATA[]]></A>";
    // The reference &#13; keeps its CR, while the raw CRLF behind it becomes "\n"; together they
    // read "\r\n". Without coalescing, a CDATA section is an event of its own, even when empty.
    EXPECT_EQ(events(doc), (std::vector<Ev>{{S, "A", 1}, {C, "a&<AB\r\nb", 1}, {C, "<c>", 2}, {C, "d", 2},
                                            {C, "e", 2}, {C, "", 2}, {E, "A", 2}}));
    // Coalescing joins text and CDATA into one event that keeps the line of its first character, 1
    // here. The comment still separates "d" from "e", and the empty section adds nothing to "e".
    EXPECT_EQ(events(doc, true),
              (std::vector<Ev>{{S, "A", 1}, {C, "a&<AB\r\nb<c>d", 1}, {C, "e", 2}, {E, "A", 2}}));
}

TEST(XmlReaderEvents, InternalEntitiesAreExpanded) {
    EXPECT_EQ(events(u"<!DOCTYPE A [\n<!ENTITY e \"v&amp;<B/>\">\n]>\n<A>&e;</A>"),
              (std::vector<Ev>{{S, "A", 4}, {C, "v&", 4}, {S, "B", 4}, {E, "B", 4}, {E, "A", 4}}));
}

TEST(XmlReaderEvents, DeclaredEncodingsOfFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text; // UTF-8; empty: the file is rejected
    };
    // The byte order mark FF FE announces little-endian, so the loop writes the low byte of each
    // unit first: U+20AC becomes AC 20. U+1F600 is two units in UTF-16, and each is written on its
    // own.
    std::string utf16 = "\xff\xfe";
    for (char16_t c : std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<A>\u20ac\U0001F600</A>")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    // The same byte E9 is "é" in both single-byte encodings and comes out as C3 A9. Byte 80 is the
    // euro sign only in windows-1252, where 81 stands for no character and is refused. US-ASCII
    // refuses every byte above 7F, even if the bytes would be valid UTF-8.
    const Case cases[] = {
        {"utf16.xml", utf16, "\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"latin1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<A>caf\xe9</A>", "caf\xc3\xa9"},
        {"latin1_alias.xml", "<?xml version='1.0' encoding='latin1'?>\n<A>\xe9</A>", "\xc3\xa9"},
        {"cp1252.xml", "<?xml version='1.0' encoding='windows-1252'?>\n<A>\x80\xe9</A>", "\xe2\x82\xac\xc3\xa9"},
        {"cp1252_unset.xml", "<?xml version='1.0' encoding='windows-1252'?>\n<A>\x81</A>", ""},
        {"us_ascii.xml", "<?xml version='1.0' encoding='US-ASCII'?>\n<A>\xc3\xa9</A>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.name, c.bytes);
        XmlReader r(file.path());
        std::string text;
        unsigned line = 0;
        try {
            while (r.hasNext())
                if (r.next() == XmlReader::Characters) {
                    text = r.getText().toString();
                    line = r.getLineNumber();
                }
            // Reaching this point means that the file was read without an error, which is right
            // only for a case with a text. The handler below checks the opposite.
            EXPECT_FALSE(c.text.empty()) << "no error";
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(line, 2u);
        } catch (const Tamsk::XmlReaderException& e) {
            EXPECT_TRUE(c.text.empty()) << e.what();
            EXPECT_EQ(e.getLocation().getLine(), 2u);
        }
    }
}

TEST(XmlReaderEvents, CDataAndWhiteSpaceFlags) {
    XmlReader r(u"<A> \t\n<B><![CDATA[ ]]></B>x</A>", Tamsk::XmlReaderSettings());
    std::vector<std::pair<bool, bool>> flags; // (white space, CDATA)
    while (r.hasNext())
        if (r.next() == XmlReader::Characters) flags.emplace_back(r.isWhiteSpace(), r.isCData());
    // A blank inside CDATA still counts as white space, so the two flags are independent of each
    // other.
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, false}}));
}

TEST(XmlReaderEvents, WhiteSpaceTestOverEveryLengthAndPosition) {
    // Blanks are tested eight at a time and the rest by an overlapping look: one other character
    // anywhere in a text of any length must be seen.
    for (std::size_t length = 1; length <= 34; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (char other : {'x', '\t', '\n'}) {
                std::u16string text(length, u' ');
                text[at] = static_cast<char16_t>(other);
                XmlReader r(u"<A>" + text + u"</A>", Tamsk::XmlReaderSettings());
                // These two calls pass the start of the document and the start of A.
                r.next();
                r.next();
                ASSERT_EQ(r.next(), XmlReader::Characters);
                EXPECT_EQ(r.isWhiteSpace(), other != 'x') << "length " << length << ", '" << other << "' at " << at;
            }
}

TEST(XmlReaderEvents, OtherEventsCarryTheirKindAndContent) {
    XmlReader r(u"<?xml version=\"1.0\"?><!DOCTYPE A><!--c1--><A><?pi data?></A><!--c2-->", Tamsk::XmlReaderSettings());
    std::vector<std::string> seen;
    while (r.hasNext()) {
        if (r.next() != XmlReader::Other) continue;
        seen.push_back(std::to_string(r.getOtherKind()) + ":" + r.getLocalName().toString() + ":" + r.getText().toString());
    }
    // The leading numbers are the values of the kinds, so renumbering the enumeration would break
    // this test. A processing instruction gives its target as the name and the rest as text; a
    // document type gives its name and no text.
    EXPECT_EQ(seen, (std::vector<std::string>{"1::", "5:A:", "3::c1", "4:pi:data", "3::c2", "2::"}));
}

TEST(XmlReaderEvents, AttributesInDocumentOrderWithNamespaces) {
    XmlReader r(u"<r:ROOT xmlns=\"urn:default\" b=\"1\" xmlns:r=\"urn:r\" r:a=\"2&amp;\" xml:lang=\"en\" a=\"3\">"
                u"<CHILD x=\"y\" xmlns=\"\"><GRAND/></CHILD><SIB/></r:ROOT>",
                Tamsk::XmlReaderSettings());
    ASSERT_EQ(r.next(), XmlReader::Other);
    ASSERT_EQ(r.next(), XmlReader::StartElement);
    EXPECT_EQ(r.getLocalName(), "ROOT");
    EXPECT_EQ(r.getPrefix(), "r");
    EXPECT_EQ(r.getNamespaceUri(), "urn:r");
    // Of the six attributes written in the tag, the two that declare namespaces are counted here
    // and not among the attributes, which leaves four. Both lists keep the order of the document.
    ASSERT_EQ(r.getNamespaceCount(), 2);
    EXPECT_EQ(r.getNamespacePrefix(0), "");
    EXPECT_EQ(r.getNamespaceUri(0), "urn:default");
    EXPECT_EQ(r.getNamespacePrefix(1), "r");
    EXPECT_EQ(r.getNamespaceUri(1), "urn:r");
    ASSERT_EQ(r.getAttributeCount(), 4);
    // Prefix, namespace, local name and value. An attribute without a prefix has no namespace even
    // though a default one is declared, and "r:a" and "a" are therefore two different attributes.
    // The prefix xml is bound without being declared.
    const std::string expected[4][4] = {{"", "", "b", "1"},
                                        {"r", "urn:r", "a", "2&"},
                                        {"xml", "http://www.w3.org/XML/1998/namespace", "lang", "en"},
                                        {"", "", "a", "3"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.getAttributePrefix(i), expected[i][0]);
        EXPECT_EQ(r.getAttributeNamespace(i), expected[i][1]);
        EXPECT_EQ(r.getAttributeLocalName(i), expected[i][2]);
        EXPECT_EQ(r.getAttributeValue(i), expected[i][3]);
    }
    // Valid indexes run from 0 to 3. One past the end and a negative one both have to throw.
    EXPECT_THROW(r.getAttributeValue(4), Tamsk::Exception);
    EXPECT_THROW(r.getAttributeValue(-1), Tamsk::Exception);

    ASSERT_EQ(r.next(), XmlReader::StartElement);
    EXPECT_EQ(r.getLocalName(), "CHILD");
    EXPECT_EQ(r.getNamespaceUri(), "") << "xmlns=\"\" undeclares the default namespace";
    // Taking back the default namespace with xmlns="" is itself counted as a declaration.
    EXPECT_EQ(r.getNamespaceCount(), 1);
    EXPECT_EQ(r.getAttributeCount(), 1);
    ASSERT_EQ(r.next(), XmlReader::StartElement);
    // GRAND declares nothing and inherits the missing default namespace from CHILD.
    EXPECT_EQ(r.getNamespaceUri(), "");
    EXPECT_EQ(r.getNamespaceCount(), 0);
    ASSERT_EQ(r.next(), XmlReader::EndElement);
    EXPECT_EQ(r.getLocalName(), "GRAND");
    // End events give the name of the element but none of its attributes.
    EXPECT_EQ(r.getAttributeCount(), 0);
    ASSERT_EQ(r.next(), XmlReader::EndElement);
    EXPECT_EQ(r.getLocalName(), "CHILD");
    ASSERT_EQ(r.next(), XmlReader::StartElement);
    EXPECT_EQ(r.getLocalName(), "SIB");
    // The end of CHILD also ended its declaration, so the default namespace of ROOT applies again.
    EXPECT_EQ(r.getNamespaceUri(), "urn:default");
    // Passes the end of SIB, which as an empty element has a start and an end of its own.
    r.next();
    ASSERT_EQ(r.next(), XmlReader::EndElement);
    EXPECT_EQ(r.getLocalName(), "ROOT");
    EXPECT_EQ(r.getNamespaceUri(), "urn:r");
    EXPECT_EQ(r.getPrefix(), "r");
}

// Events of a document as one line: starts with their namespace, prefix, declarations and
// attributes, ends, texts and processing instructions; an error ends it with its line and message.
std::string trace(XmlReader& r) {
    std::string out;
    // An exception is turned into text at the end of the line, so that a comparison covers both
    // the events delivered before the fault and the fault itself.
    try {
        while (r.hasNext()) {
            switch (r.next()) {
            case XmlReader::StartElement:
                out += "<{" + r.getNamespaceUri().toString() + "}" + r.getPrefix().toString() + ":" +
                       r.getLocalName().toString();
                for (int i = 0; i < r.getNamespaceCount(); ++i)
                    out += " ns " + r.getNamespacePrefix(i).toString() + "=" + r.getNamespaceUri(i).toString();
                for (int i = 0; i < r.getAttributeCount(); ++i)
                    out += " {" + r.getAttributeNamespace(i).toString() + "}" + r.getAttributePrefix(i).toString() +
                           ":" + r.getAttributeLocalName(i).toString() + "=" + r.getAttributeValue(i).toString();
                out += ">";
                break;
            case XmlReader::EndElement: out += "</" + r.getLocalName().toString() + ">"; break;
            case XmlReader::Characters: out += r.getText().toString(); break;
            default:
                if (r.getOtherKind() == XmlReader::ProcessingInstruction) out += "<?" + r.getLocalName().toString() + ">";
                break;
            }
        }
    } catch (const Tamsk::XmlReaderException& e) {
        out += " ERROR " + std::to_string(e.getLocation().getLine()) + ": " + e.getParserMessage();
    }
    return out;
}

TEST(XmlReaderEvents, NamespaceCornersReadAsTheParserResolvesThem) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // In the expected text "ns p=u" is a declaration and "{u}p:k=1" an attribute with its
    // namespace; "ns =" is xmlns=''. Inner declarations end with their element, so p means v
    // within <b> and u again in <p:d/>. Two prefixes for the same namespace make p:k and q:k the
    // same attribute, hence a duplicate. A default given by an ATTLIST declares a namespace as if
    // it were written in the tag. Faults end the trace but keep what came before.
    const Case cases[] = {
        {"<p:a xmlns:p='u' xmlns:q='u'><b p:k='1' q:j='2' k='3'/></p:a>",
         "<{u}p:a ns p=u ns q=u><{}:b {u}p:k=1 {u}q:j=2 {}:k=3></b></a>"},
        {"<a xmlns='d' xmlns:p='u'><b xmlns:p='v' xmlns=''><p:c/><c/></b><p:d/><e xml:lang='en'/></a>",
         "<{d}:a ns =d ns p=u><{}:b ns p=v ns =><{v}p:c></c><{}:c></c></b><{u}p:d></d>"
         "<{d}:e {http://www.w3.org/XML/1998/namespace}xml:lang=en></e></a>"},
        // Legal, but read by the parser's own namespace processing from here on.
        {"<a xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:lang='en'><b/><?t x?></a>",
         "<{}:a ns xml=http://www.w3.org/XML/1998/namespace {http://www.w3.org/XML/1998/namespace}xml:lang=en>"
         "<{}:b></b><?t></a>"},
        {"<!DOCTYPE a [<!ATTLIST a xmlns:d CDATA 'urn:d'>]><a d:k='v'>t</a>", "<{}:a ns d=urn:d {urn:d}d:k=v>t</a>"},
        {"<a xmlns:p='u' xmlns:q='u'>\n<b p:k='1' q:k='2'/></a>", "<{}:a ns p=u ns q=u>\n ERROR 2: duplicate attribute"},
        {"<a>x\n<p:b/></a>", "<{}:a>x\n ERROR 2: unbound prefix"},
        {"<a>\n<b q:k='1'/></a>", "<{}:a>\n ERROR 2: unbound prefix"},
        {"<a><?p:i x?></a>", "<{}:a> ERROR 1: not well-formed (invalid token)"},
        {"<a x:y:z='1'/>", " ERROR 1: not well-formed (invalid token)"},
        {"<a xmlns:p='u'><p:1/></a>", "<{}:a ns p=u> ERROR 1: not well-formed (invalid token)"},
        {"<a xmlns:p=''/>", " ERROR 1: must not undeclare prefix"},
        {"<a xmlns:xmlns='u'/>", " ERROR 1: reserved prefix (xmlns) must not be declared or undeclared"},
        {"<a xmlns:p='http://www.w3.org/2000/xmlns/'/>",
         " ERROR 1: prefix must not be bound to one of the reserved namespace names"},
        {"<a>&p:q;</a>", "<{}:a> ERROR 1: not well-formed (invalid token)"},
        // A colon with nothing after it names no prefix, so it declares no default namespace either.
        {"<a xmlns:='u'/>", " ERROR 1: not well-formed (invalid token)"},
        {"<a xmlns='d'><b xmlns:='u'/></a>", "<{d}:a ns =d> ERROR 1: not well-formed (invalid token)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::u16string doc;
        for (const char* p = c.doc; *p; ++p) doc += static_cast<char16_t>(*p);
        XmlReader r(doc, Tamsk::XmlReaderSettings());
        EXPECT_EQ(trace(r), c.expected);
    }
}

TEST(XmlReaderEvents, TheElementPastTheNestingCapIsJudgedAsTheParserJudgesIt) {
    // The parser's namespace processing refuses a faulty element before the reader would count it.
    const struct {
        const char* deepest;
        const char* error;
    } cases[] = {
        {"<x/>", "elements nested deeper than 10000 levels"},
        {"<q:x/>", "unbound prefix"},
        {"<x xmlns:p='u' xmlns:q='u' p:k='1' q:k='2'/>", "duplicate attribute"},
        {"<x xmlns:xmlns='u'/>", "reserved prefix (xmlns) must not be declared or undeclared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deepest);
        // The faulty or plain element is put inside 10000 others, so its start would be level
        // 10001.
        const std::string doc = nested(XmlReader::kMaxDepth, c.deepest);
        XmlReader r(std::u16string(doc.begin(), doc.end()), Tamsk::XmlReaderSettings());
        EXPECT_EQ(startsAndError(r), std::make_pair(int{XmlReader::kMaxDepth}, "1: " + std::string(c.error)));
    }
}

TEST(XmlReaderEvents, LateNamespaceCornersAfterManyChunksKeepEveryEventOnce) {
    std::string body;
    for (int i = 0; i < 4000; ++i)
        body += "<E xmlns:p='urn:p' p:n='" + std::to_string(i) + "'>t" + std::to_string(i) + "</E>\n";
    const struct {
        const char* name;
        const char* late;
        const char* tail; // the trace after the last E, which is on line 4001
    } cases[] = {
        {"unbound.xml", "<q:late/>", " ERROR 4002: unbound prefix"},
        {"pi.xml", "<?p:late?>", " ERROR 4002: not well-formed (invalid token)"},
        {"legal.xml", "<late xmlns:xml='http://www.w3.org/XML/1998/namespace' k='v'/>",
         "<{urn:r}:late ns xml=http://www.w3.org/XML/1998/namespace {}:k=v></late>\n</R>"},
    };
    // Built in the form trace() writes. Since the whole text is compared, an event lost or given
    // twice at any change of batch, or when the late corner is met, would show up.
    std::string expected = "<{urn:r}:R ns =urn:r>\n";
    for (int i = 0; i < 4000; ++i)
        expected += "<{urn:r}:E ns p=urn:p {urn:p}p:n=" + std::to_string(i) + ">t" + std::to_string(i) + "</E>\n";
    for (const auto& c : cases) {
        TempFile file(c.name, "<R xmlns='urn:r'>\n" + body + c.late + "\n</R>");
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(c.name + std::string(", ") + mode.name);
            XmlReader r(file.path(), mode.settings);
            EXPECT_EQ(trace(r), expected + c.tail);
        }
    }
}

TEST(XmlReaderEvents, InMemoryUtf16IgnoresTheDeclaredEncoding) {
    for (const char16_t* declared : {u"UTF-8", u"UTF-16", u"ISO-8859-1"}) {
        // The text starts with a byte order mark, which must not disturb the reading, and then
        // names an encoding. The characters are UTF-16 units already, so decoding them again as
        // ISO-8859-1, for example, would garble "é".
        const std::u16string doc = u"\ufeff<?xml version=\"1.0\" encoding=\"" + std::u16string(declared) +
                                   u"\"?><ROOT><L-4 L=\"\u00c9N\">caf\u00e9 \U0001F600</L-4></ROOT>";
        XmlReader r(doc, Tamsk::XmlReaderSettings(), "stored");
        // Before the first event the location has the given name but neither line nor column.
        EXPECT_EQ(r.getLocation(), Tamsk::Location("stored", 0, 0));
        std::u16string text, attr;
        while (r.hasNext()) {
            const XmlReader::EventType t = r.next();
            // ROOT has no attributes, so a count of 1 singles out L-4.
            if (t == XmlReader::StartElement && r.getAttributeCount() == 1) attr = r.getAttributeValue(0).toUString();
            if (t == XmlReader::Characters) text = r.getText().toUString();
        }
        EXPECT_EQ(text, u"caf\u00e9 \U0001F600");
        EXPECT_EQ(attr, u"\u00c9N");
    }
}

TEST(XmlReaderEvents, LongTextAcrossChunksIsOneEventAndStaysValidOverHasNext) {
    // Texts much longer than a parse chunk, and many small elements, so that hasNext() parses
    // ahead into a new batch while the current event is still read.
    std::string body(300 * 1024, 'x');
    // A line break inside the long text shows that the event keeps the line on which the text
    // began, which is checked as 1 further down.
    body[100000] = '\n';
    std::string doc = "<A>";
    for (int i = 0; i < 20000; ++i) doc += "<E>v" + std::to_string(i) + "</E>";
    doc += "<L>" + body + "</L></A>";
    TempFile file("long.xml", doc);
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        XmlReader r(file.path(), mode.settings);
        int values = 0;
        std::size_t longTexts = 0;
        while (r.hasNext()) {
            if (r.next() != XmlReader::Characters) continue;
            const Tamsk::XmlStringRef text = r.getText();
            // The reference shows text kept by the reader, so a copy is taken before hasNext() and
            // compared after it. If parsing further overwrote or moved the text of the current
            // event, the two would differ. There is always a next event here, at least the end tag
            // of the element.
            const std::string copy = text.toString();
            ASSERT_TRUE(r.hasNext());
            ASSERT_EQ(text.view(), copy);
            // The length tells the two kinds apart: the short texts have at most 6 characters, as
            // in "v19999". Had the long one been delivered in pieces, a piece would fail the
            // comparison in the other branch.
            if (copy.size() == body.size()) {
                EXPECT_EQ(copy, body);
                EXPECT_EQ(r.getLineNumber(), 1u);
                ++longTexts;
            } else {
                // Comparing with a running number catches texts that are lost, repeated or out of
                // order.
                ASSERT_EQ(copy, "v" + std::to_string(values));
                ++values;
            }
        }
        EXPECT_EQ(values, 20000);
        EXPECT_EQ(longTexts, 1u);
    }
}

// A reader parsing ahead may be left at any point: before its first event, part-way with the
// thread still filling batches, or after an error; and a file as large as that makes the reader
// choose the thread by itself.
TEST(XmlReaderEvents, AReaderParsingAheadIsLeftAtAnyPoint) {
    std::string doc = "<A>\n";
    for (int i = 0; i < 100000; ++i) doc += "<E n='" + std::to_string(i) + "'>v</E>\n";
    TempFile whole("ahead_whole.xml", doc + "</A>\n");
    TempFile broken("ahead_broken.xml", doc + "<B>\n");
    // Makes sure that the default settings would choose parsing ahead for a file of this size.
    // Should the limit be raised, the test stops here instead of quietly testing the other way of
    // reading.
    ASSERT_GE(doc.size(), Tamsk::XmlReaderSettings().parseAheadFrom);
    { XmlReader unread(whole.path()); }
    for (const int stopAt : {1, 1000, 50000}) {
        XmlReader r(whole.path());
        for (int events = 0; events < stopAt && r.hasNext(); ++events) r.next();
        // Event 1 is the start of the document, at depth 0. Then follow the start of A and a line
        // break, and from event 4 on each E takes four: start, text, end, line break. Both 1000
        // and 50000 are multiples of 4 and so fall on the start of an E, at depth 2.
        EXPECT_EQ(r.getDepth(), stopAt == 1 ? 0 : 2) << stopAt;
    }
    XmlReader r(broken.path());
    EXPECT_EQ(startsAndError(r), std::make_pair(100002, std::string("100003: no element found")));
    EXPECT_THROW(r.hasNext(), Tamsk::XmlReaderException) << "the error stays";
}

TEST(XmlReaderEvents, LocationBeforeFirstEventNamesTheFile) {
    QUARRIN_REQUIRE_SAMPLES();
    const std::string path = kSamples + "cogu-autosar-master/examples/template/generated/DataTypes.arxml";
    XmlReader r(path);
    EXPECT_EQ(r.getLocation().getFileName(), path);
    EXPECT_EQ(r.getLocation().getLine(), 0u);
    // Until next() is called, the reader shows an event of type Other with the kind NotOther,
    // which tells this state from a real event.
    EXPECT_EQ(r.getEventType(), XmlReader::Other);
    EXPECT_EQ(r.getOtherKind(), XmlReader::NotOther);
    r.next();
    EXPECT_EQ(r.getLocation(), Tamsk::Location(path, 1, 0));
}

// Passing over an element: the start elements inside it are offered with their parent's mark; one
// refused (or an end not parsed yet) leaves the reader where it was, and the events after a passed
// element are the ones a plain read gives.
TEST(XmlReaderEvents, SkipElementPassesOverWholeElementsOnly) {
    std::string doc = "<r><a x='1'><b>t</b><c><d/></c></a><a><e/></a>";
    // The document element ends in a later batch: it is never passed over.
    for (int i = 0; i < 30000; ++i) doc += "<w>" + std::to_string(i) + "</w>";
    doc += "</r>";
    TempFile file("skip.xml", doc);
    struct Case {
        const char* refused;               // the local name refused wherever it stands
        std::vector<std::string> seen;     // the starts not passed over, up to the first <w>
        std::vector<std::string> offered;  // "parent>child" as offered
    };
    // The element read is the caller's to judge; only what is inside it is offered.
    const std::vector<std::string> offers = {"a>b", "a>c", "c>d", "a>e"};
    // The element r offers nothing, as its end is not parsed yet. With "d" refused, the first <a>
    // fails after all its starts were offered; <c> then fails too, but "c>d" is in the list only
    // once, so the refusal must be remembered and not asked for again. With "c" refused, <a> fails
    // at <c>, and "c>d" is offered later, when <c> itself is passed over.
    const std::vector<Case> cases = {
        {"", {"r"}, offers},
        // Refused inside the first <a>: its <b> and <d> are passed over, its <c> holds the refused one.
        {"d", {"r", "a", "c"}, offers},
        {"c", {"r", "a"}, offers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        XmlReader r(file.path());
        std::vector<std::string> seen, offered;
        while (r.hasNext()) {
            if (r.next() != XmlReader::StartElement) continue;
            const std::string name = r.getLocalName().toString();
            if (name == "w") break;
            const bool skipped = r.skipElement(name, [&](Tamsk::XmlStringRef local, Tamsk::XmlStringRef uri,
                                                         const std::string& parent, std::string& mark) {
                EXPECT_TRUE(uri.empty());
                offered.push_back(parent + ">" + local.toString());
                // What is written to the mark comes back as the parent of the elements inside this
                // one. For the outermost level it is the name handed to skipElement.
                mark = local.toString();
                return local.view() != c.refused;
            });
            // After a successful skip the reader stands on the end of the same element, as if all
            // between had been read. After a refusal it has not moved, so the next call of next()
            // enters the element.
            EXPECT_EQ(r.getEventType(), skipped ? XmlReader::EndElement : XmlReader::StartElement);
            EXPECT_EQ(r.getLocalName().toString(), name);
            if (!skipped) seen.push_back(name);
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(offered, c.offered);
        // Every element after the first batch is still read.
        int ws = 1;
        // The count starts at 1 for the <w> at which the loop above stopped, so 29999 more have to
        // follow.
        while (r.hasNext())
            if (r.next() == XmlReader::StartElement) ++ws;
        EXPECT_EQ(ws, 30000);
    }
}

} // namespace
