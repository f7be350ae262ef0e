// What an AUTOSAR 4.0 import makes of small files: the containment dump of the model, the ids, the
// user messages, re-import into the same domain, and the root-attribute report.
#include "ReaderTestSupport.hpp"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace {

using readertest::arxml;
using readertest::importFiles;
using readertest::importText;

// The directory comes from a macro that the build must define as a string literal. The name is
// appended after a slash, so it is relative to that directory.
std::string fixture(const std::string& name) { return std::string(QUARRIN_FIXTURES_DIR) + "/" + name; }

// Binary mode keeps the line ends as they are stored, so a comparison with a dump is exact to the
// byte. A file that cannot be opened gives an empty text instead of an exception, and the failure
// then shows up in the comparison that uses it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first object of the dump whose line contains the text, or "" when none.
bool dumpHas(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }

using readertest::findByPath;

// The parameter is the useUuid switch of the import. Each test of this suite runs once with it on
// and once with it off, so an expectation that does not mention the parameter has to hold for
// both.
class IdentifiableContent : public ::testing::TestWithParam<bool> {};

// One expected dump serves both values of the switch: whether UUIDs are used must not change the
// containment, the names or the values that the dump shows.
TEST_P(IdentifiableContent, Dump_PackagesAndIdentifiableContentArriveInTheModel) {
    const readertest::Import import = importFiles({fixture("identifiable.arxml")}, GetParam());
    EXPECT_EQ(import.dump(), readFile(fixture("identifiable.dump")));
    // The streamed message is evaluated only when the expectation fails, which means there is at
    // least one message. That is why front() is never called on an empty list here.
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
}

// The named objects of a model by class and path, with their number.
std::map<std::string, int> namedObjects(const Krel::ClassObject& domain) {
    // The key is the qualified class name, a space and the path, so two objects share a key only
    // when class and path both agree. A count above 1 therefore means that a named element was
    // made twice, while a missing key means that it was lost.
    std::map<std::string, int> result;
    std::vector<Krel::ClassObject> stack{domain};
    // The walk goes through the containment with its own stack instead of recursion. The order of
    // the visit is of no importance, because the result is a sorted map of counts.
    while (!stack.empty()) {
        // The object is copied out before pop_back() removes the stack entry; a reference to
        // back() would dangle from the next line on.
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        const std::string path = arxmlhost::autosarPath(object);
        // An object without a path is left out of the count, but its content is still pushed, so a
        // named element below an unnamed one is found.
        if (!path.empty()) ++result[object.getMetaClass().getQualifiedName().to_string() + " " + path];
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    return result;
}

// Covers both ways of meeting an element again: a later import into a filled domain, and the same
// file twice within one import. The second import writes into the domain held by the first result,
// so the later look at once.domain sees the state after two reads.
TEST_P(IdentifiableContent, Reimport_MatchesNamedElementsInsteadOfDuplicating) {
    const bool useUuid = GetParam();
    const readertest::Import once = importFiles({fixture("identifiable.arxml")}, useUuid);
    // A second read into the same domain gives the same model.
    const readertest::Import again = importFiles({fixture("identifiable.arxml")}, useUuid, once.domain);
    // The whole dump is compared here, unnamed content included, so a separate second import must
    // not add so much as a second long name.
    EXPECT_EQ(again.dump(), readFile(fixture("identifiable.dump")));
    EXPECT_TRUE(again.messages.empty());
    // The file twice in one read: every named element once (unnamed texts are read again).
    const readertest::Import twice = importFiles({fixture("identifiable.arxml"), fixture("identifiable.arxml")}, useUuid);
    // Here only named objects are compared, by class, path and count. A full dump would not fit,
    // since unnamed texts are read again when the file comes twice in one import.
    EXPECT_EQ(namedObjects(twice.domain), namedObjects(once.domain));
    // The fixed number keeps the comparison above from passing on two empty maps. The three are
    // the elements with the paths /P, /P/Cap and /P/Sub, the same ones that the UUID table test
    // further down lists.
    EXPECT_EQ(namedObjects(once.domain).size(), 3u);
    EXPECT_TRUE(twice.messages.empty());
}

// Elements without UUID read into a domain that an earlier read filled: their package is the one
// read before, and a reference finds an element of the earlier read by its path, deep or not, and
// one of its own read in place of an earlier one of that path.
TEST_P(IdentifiableContent, Reimport_ElementsWithoutUuidFindThoseOfAnEarlierReadByPath) {
    const bool useUuid = GetParam();
    // Opens package Q and, inside it, package R, and leaves both open. The elements of R are
    // inserted between this text and deepEnd, which closes R and then Q, so the dimension E ends
    // up at /P/Q/R/E.
    const std::string deep =
        "<AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>R</SHORT-NAME>";
    const std::string deepEnd = "</AR-PACKAGE></AR-PACKAGES></AR-PACKAGE>";
    // The first read leaves /P with the dimension D, a unit Own that has no dimension, and the
    // nested packages down to the dimension E. None of them has a UUID, so the path is all that a
    // later read can match them by, whatever the switch says.
    const readertest::Import first = importText(
        arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>"
              "<PHYSICAL-DIMENSION><SHORT-NAME>D</SHORT-NAME></PHYSICAL-DIMENSION>"
              "<UNIT><SHORT-NAME>Own</SHORT-NAME><FACTOR-SI-TO-UNIT>1</FACTOR-SI-TO-UNIT></UNIT>"
              "</ELEMENTS><AR-PACKAGES>" + deep + "<ELEMENTS><PHYSICAL-DIMENSION><SHORT-NAME>E</SHORT-NAME>"
              "</PHYSICAL-DIMENSION></ELEMENTS>" + deepEnd + "</AR-PACKAGES></AR-PACKAGE>"),
        useUuid);
    // Builds a unit whose reference names its dimension by an absolute path. The factor is the
    // same as in the first file, so the units differ only in name and dimension.
    const auto unit = [](const std::string& name, const std::string& dimension) {
        return "<UNIT><SHORT-NAME>" + name + "</SHORT-NAME><FACTOR-SI-TO-UNIT>1</FACTOR-SI-TO-UNIT>"
               "<PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">" + dimension + "</PHYSICAL-DIMENSION-REF></UNIT>";
    };
    // The three units cover three kinds of target: U refers to an element of the earlier read, V
    // to one that lies deeper in a package this file does not mention, and Own to Own2, which
    // comes later in this same file. Own also repeats the path of a unit that the first read
    // already made.
    readertest::TempFile second(arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>" + unit("U", "/P/D") +
                                      unit("V", "/P/Q/R/E") + unit("Own", "/P/Own2") +
                                      "<PHYSICAL-DIMENSION><SHORT-NAME>Own2</SHORT-NAME></PHYSICAL-DIMENSION>"
                                      "</ELEMENTS></AR-PACKAGE>"));
    // Importing into first.domain makes both reads share one model. The checks below therefore
    // look at first.domain and still see what the second file brought.
    const readertest::Import again = importFiles({second.path()}, useUuid, first.domain);
    EXPECT_TRUE(again.messages.empty()) << arxmlhost::formatMessage(again.messages.front());
    const std::map<std::string, int> named = namedObjects(first.domain);
    // A count of 2 for P or Own would mean that the second read made a new object beside the one
    // of that path instead of continuing with it or taking its place.
    for (const auto& entry : named) EXPECT_EQ(entry.second, 1) << entry.first;
    // The nine are /P, /P/D, /P/Own, /P/Q, /P/Q/R and /P/Q/R/E from the first file, and /P/U, /P/V
    // and /P/Own2 from the second. The number also shows that nothing of the first read was
    // dropped when /P was read again.
    EXPECT_EQ(named.size(), 9u);
    // Gives the object that the unit's Dimension refers to. Comparing it with the result of
    // findByPath tests for the very object in the model, which is stricter than comparing names.
    const auto dimensionOf = [&](const std::string& path) {
        return findByPath(first.domain, path).get("Dimension");
    };
    EXPECT_EQ(dimensionOf("/P/U"), findByPath(first.domain, "/P/D"));
    EXPECT_EQ(dimensionOf("/P/V"), findByPath(first.domain, "/P/Q/R/E"));
    // The unit of the first file had no dimension, so this one can only come from the second file.
    // It shows that the unit now found at /P/Own is the one as read last.
    EXPECT_EQ(dimensionOf("/P/Own"), findByPath(first.domain, "/P/Own2"));
}

// The UUID is kept as the external id under the tool name ARXML. Both a package and a caption are
// looked at, since a caption is an identifiable that sits in admin data and not among the
// packages.
TEST_P(IdentifiableContent, Ids_UuidStoredOnlyWithUseUuid) {
    const bool useUuid = GetParam();
    const readertest::Import import = importFiles({fixture("identifiable.arxml")}, useUuid);
    const Krel::ClassObject sub = findByPath(import.domain, "/P/Sub");
    // ASSERT ends the test here when the path finds nothing, so the next line does not ask an
    // invalid object for its tool info.
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.getExternalToolInfo(u"ARXML").getExternalId().to_string(), useUuid ? "uuid-sub" : "");
    const Krel::ClassObject caption = findByPath(import.domain, "/P/Cap");
    ASSERT_TRUE(caption.isValid());
    EXPECT_EQ(caption.getExternalToolInfo(u"ARXML").getExternalId().to_string(), useUuid ? "uuid-cap" : "");
}

// The lambda gives the two runs the readable suffixes On and Off in place of an index. Such
// suffixes must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(UseUuid, IdentifiableContent, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

TEST(ImportMessages, EmptyShortNameAndSharedUuidAreReportedAndReadingGoesOn) {
    const readertest::Import import = importText(arxml(R"(
<AR-PACKAGE UUID="same"><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>
<AR-PACKAGE UUID="same"><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME></SHORT-NAME></AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>C</SHORT-NAME></AR-PACKAGE>
)"));
    // The assertion stops the test unless there are exactly these two messages in this order,
    // which makes the access to messages[0] and messages[1] below valid. The parentheses around
    // the vector keep the comma of its list from being taken as a separator of macro arguments.
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderSameUuidForDifferentElements",
                                                       "xmlReaderEmptyValueElement"}));
    const Krel::UserMessage& shared = import.messages[0];
    EXPECT_EQ(shared.getType(), Krel::UserMessage::Error);
    // The message points at the second element that carries the UUID, which is where the clash
    // becomes known, and not at the first one.
    EXPECT_EQ(shared.getLine(), 6);
    EXPECT_NE(shared.getText().to_string().find("same"), std::string::npos);
    EXPECT_EQ(import.messages[1].getLine(), 7);
    // C comes after both faulty packages, so its presence in the dump shows that reading went on
    // past them.
    EXPECT_TRUE(dumpHas(import.dump(), "packagedElement: arplatform.common.Package \"C\""));
}

// The unnamed package sits between A and Inner, so a path or an owner that is pushed for it but
// not popped, or popped but never pushed, would show up in B or C. B tests the level of the
// unnamed package itself, and C the level above it.
TEST(ImportFrame, IdentifiableWithoutShortName_LeavesLaterNamesAndNestingIntact) {
    // The unnamed package creates nothing; its content lands in the enclosing package, and the
    // names after it are not cut short.
    const readertest::Import import = importText(arxml(R"(
<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><AR-PACKAGES>
  <AR-PACKAGE><CATEGORY>X</CATEGORY><AR-PACKAGES>
    <AR-PACKAGE><SHORT-NAME>Inner</SHORT-NAME></AR-PACKAGE>
  </AR-PACKAGES></AR-PACKAGE>
  <AR-PACKAGE><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>
</AR-PACKAGES></AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>C</SHORT-NAME></AR-PACKAGE>
)"),
                                                 false);
    // The full dump is compared, so it also shows that the category X of the unnamed package is
    // not handed to A, although A takes over its nested package.
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"A\"\n"
                             "      packagedElement: arplatform.common.Package \"Inner\"\n"
                             "      packagedElement: arplatform.common.Package \"B\"\n"
                             "    packagedElement: arplatform.common.Package \"C\"\n");
    // The path goes straight from A to Inner, without a gap for the unnamed package. The lookup of
    // /C then shows that the path is back at the top level once A has ended.
    EXPECT_TRUE(findByPath(import.domain, "/A/Inner").isValid());
    EXPECT_TRUE(findByPath(import.domain, "/C").isValid());
}

// The caption has a UUID and a long name but no SHORT-NAME, and it is followed by content at three
// levels: the SD in the same SDG, the package B inside A, and the package C after A. Each of them
// must arrive at its own place.
TEST(ImportFrame, CaptionWithoutShortName_CreatesNothingAndLeavesWhatFollowsIntact) {
    const readertest::Import import = importText(arxml(R"(
<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME>
  <ADMIN-DATA><SDGS><SDG GID="g">
    <SDG-CAPTION UUID="u-cap"><LONG-NAME><L-4>x</L-4></LONG-NAME></SDG-CAPTION><SD>1</SD>
  </SDG></SDGS></ADMIN-DATA>
  <AR-PACKAGES><AR-PACKAGE><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE></AR-PACKAGES>
</AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>C</SHORT-NAME></AR-PACKAGE>
)"));
    // The SDG has its SD as sole content and shows no caption, and the long name x appears
    // nowhere, neither at the SDG nor at package A.
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain \"AUTOSAR\"\n"
                             "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                             "    packagedElement: arplatform.common.Package \"A\"\n"
                             "      packagedElement: arplatform.common.Package \"B\"\n"
                             "      adminData: arplatform.common.AdminData\n"
                             "        sdg: arplatform.common.Sdg gid=\"g\"\n"
                             "          sdgContents: arplatform.common.Sd gid=\"\" Value=\"1\"\n"
                             "    packagedElement: arplatform.common.Package \"C\"\n");
    // The caption's long name is not read, and said so.
    EXPECT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
}

// One package text with a text that the dump must show and one that it must not. The name becomes
// part of the test's name, so it has to be unique among the cases and may hold only letters,
// digits and underscores.
struct ScopingCase {
    const char* name;
    const char* packages;
    const char* present;
    const char* absent;
};

// Runs the one test below for each entry of kScopingCases, with a fresh import for every entry.
class RuleScoping : public ::testing::TestWithParam<ScopingCase> {};

TEST_P(RuleScoping, ContentIsTakenOnlyWhereItBelongs) {
    const ScopingCase& c = GetParam();
    const std::string dump = importText(arxml(c.packages)).dump();
    // An empty text switches its check off. For the absent text this is necessary, because find()
    // with an empty text matches at position 0, and the expectation would then fail for any dump.
    if (*c.present) {
        EXPECT_TRUE(dumpHas(dump, c.present)) << dump;
    }
    if (*c.absent) {
        EXPECT_FALSE(dumpHas(dump, c.absent)) << dump;
    }
}

// The dump indents by two spaces per level, and some texts use this to fix the owner. In the B
// case six spaces put the package inside A, which stands at four. In the last case ten spaces make
// the Sdx content of the outer SDG at eight; inside the nested SDG it would stand at twelve. A
// line break at the end of a text means that nothing follows on that line.
const ScopingCase kScopingCases[] = {
    {"OnlyFirstCategoryCounts",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><CATEGORY>FIRST</CATEGORY><CATEGORY>SECOND</CATEGORY></AR-PACKAGE>",
     "category=\"FIRST\"", "SECOND"},
    {"CategoryInsideWrapperIsNotThePackages",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><INTRODUCTION><CATEGORY>X</CATEGORY></INTRODUCTION></AR-PACKAGE>",
     "Package \"A\"", "category"},
    {"AdminDataInsideWrapperCreatesNothing",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><INTRODUCTION><ADMIN-DATA><LANGUAGE>EN</LANGUAGE>"
     "<SDGS><SDG GID=\"g\"/></SDGS></ADMIN-DATA></INTRODUCTION></AR-PACKAGE>",
     "Package \"A\"", "AdminData"},
    {"OnlyFirstLanguageCounts",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ADMIN-DATA><LANGUAGE>EN</LANGUAGE><LANGUAGE>DE</LANGUAGE>"
     "</ADMIN-DATA></AR-PACKAGE>",
     "language=\"EN\"", "DE"},
    {"ContentOfElementsIsNotThePackages",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ELEMENTS>"
     "<APPLICATION-PRIMITIVE-DATA-TYPE><SHORT-NAME>T</SHORT-NAME><LONG-NAME><L-4>t</L-4></LONG-NAME>"
     "<CATEGORY>VALUE</CATEGORY><ADMIN-DATA><LANGUAGE>EN</LANGUAGE></ADMIN-DATA></APPLICATION-PRIMITIVE-DATA-TYPE>"
     "<SENDER-RECEIVER-INTERFACE><SHORT-NAME>I</SHORT-NAME><DESC><L-2>i</L-2></DESC></SENDER-RECEIVER-INTERFACE>"
     "</ELEMENTS><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>B</SHORT-NAME><CATEGORY>C</CATEGORY></AR-PACKAGE>"
     "</AR-PACKAGES></AR-PACKAGE>",
     "      packagedElement: arplatform.common.Package \"B\" category=\"C\"\n", "longName"},
    {"LongNameOfNestedElementIsNotThePackages",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ELEMENTS><UNKNOWN-THING><SHORT-NAME>U</SHORT-NAME>"
     "<LONG-NAME><L-4>u</L-4></LONG-NAME></UNKNOWN-THING></ELEMENTS></AR-PACKAGE>",
     "Package \"A\"", "longName"},
    {"SdgsAreNumberedInOneSequencePerIdentifiable",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ADMIN-DATA><SDGS><SDG GID=\"o\"><SDG GID=\"i\"/>"
     "<SDX>/A</SDX></SDG></SDGS></ADMIN-DATA></AR-PACKAGE>",
     "          sdgContents: arplatform.common.Sdx sdx->/A\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, RuleScoping, ::testing::ValuesIn(kScopingCases),
                         [](const ::testing::TestParamInfo<ScopingCase>& info) { return info.param.name; });

// A package /Lib holding the caption /Lib/Cap, for references to point at.
const std::string kLibrary = R"(
<AR-PACKAGE><SHORT-NAME>Lib</SHORT-NAME>
  <ADMIN-DATA><SDGS><SDG GID="c"><SDG-CAPTION><SHORT-NAME>Cap</SHORT-NAME></SDG-CAPTION></SDG></SDGS></ADMIN-DATA>
</AR-PACKAGE>)";

// A is read with two bases: L stands for /Lib, and Self is the default and stands for A itself. A
// reference with BASE="L" and the text Cap becomes /Lib/Cap, and one without BASE and the text Own
// becomes /A/Own. Own is declared after the reference to it, so the order within the file must not
// matter.
TEST(ImportReferenceBases, RelativeReferencesResolveThroughTheDeclaringPackagesBases) {
    const readertest::Import import = importText(arxml(kLibrary + R"(
<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME>
  <REFERENCE-BASES>
    <REFERENCE-BASE><SHORT-LABEL>L</SHORT-LABEL><IS-DEFAULT>false</IS-DEFAULT><PACKAGE-REF DEST="AR-PACKAGE">/Lib</PACKAGE-REF></REFERENCE-BASE>
    <REFERENCE-BASE><SHORT-LABEL>Self</SHORT-LABEL><IS-DEFAULT>true</IS-DEFAULT><BASE-IS-THIS-PACKAGE>true</BASE-IS-THIS-PACKAGE></REFERENCE-BASE>
  </REFERENCE-BASES>
  <ADMIN-DATA><SDGS>
    <SDG GID="byLabel"><SDG-CAPTION-REF BASE="L">Cap</SDG-CAPTION-REF></SDG>
    <SDG GID="byDefault"><SDG-CAPTION-REF>Own</SDG-CAPTION-REF></SDG>
    <SDG GID="own"><SDG-CAPTION><SHORT-NAME>Own</SHORT-NAME></SDG-CAPTION></SDG>
  </SDGS></ADMIN-DATA>
</AR-PACKAGE>
)"),
                                                 false);
    const std::string dump = import.dump();
    // The text runs to the end of the line, so it also shows that the base L has no
    // BaseIsThisPackage value. In the same way the line for Self, checked next, ends without a
    // package reference.
    EXPECT_TRUE(dumpHas(dump, "ReferenceBase: arplatform.common.ReferenceBase ShortLabel=\"L\" IsDefault=false "
                              "Package->/Lib\n"))
        << dump;
    EXPECT_TRUE(dumpHas(dump, "ShortLabel=\"Self\" IsDefault=true BaseIsThisPackage=true\n")) << dump;
    EXPECT_TRUE(dumpHas(dump, "sdg: arplatform.common.Sdg gid=\"byLabel\" sdgCaptionRef->/Lib/Cap\n")) << dump;
    EXPECT_TRUE(dumpHas(dump, "sdg: arplatform.common.Sdg gid=\"byDefault\" sdgCaptionRef->/A/Own\n")) << dump;
    EXPECT_TRUE(import.messages.empty());
}

// Tests how far a base reaches. B lies inside A and must see the bases of both containers; After
// is a sibling of A and must no longer see them; the unnamed package declares L once more with
// another target, which must not replace the L of A for the package B that follows.
TEST(ImportReferenceBases, BasesLastUntilTheirPackageEndsAndUnnamedPackagesHaveNone) {
    // /A declares L in one REFERENCE-BASES and the default M in a second one; a package without
    // SHORT-NAME inside /A declares L again; /A/B refers through both, /After through L.
    const readertest::Import import = importText(arxml(kLibrary + R"(
<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME>
  <REFERENCE-BASES>
    <REFERENCE-BASE><SHORT-LABEL>L</SHORT-LABEL><IS-DEFAULT>false</IS-DEFAULT><PACKAGE-REF>/Lib</PACKAGE-REF></REFERENCE-BASE>
  </REFERENCE-BASES>
  <REFERENCE-BASES>
    <REFERENCE-BASE><SHORT-LABEL>M</SHORT-LABEL><IS-DEFAULT>true</IS-DEFAULT><PACKAGE-REF>/Lib</PACKAGE-REF></REFERENCE-BASE>
  </REFERENCE-BASES>
  <AR-PACKAGES>
    <AR-PACKAGE><CATEGORY>UNNAMED</CATEGORY>
      <REFERENCE-BASES>
        <REFERENCE-BASE><SHORT-LABEL>L</SHORT-LABEL><PACKAGE-REF>/Elsewhere</PACKAGE-REF></REFERENCE-BASE>
      </REFERENCE-BASES>
    </AR-PACKAGE>
    <AR-PACKAGE><SHORT-NAME>B</SHORT-NAME>
      <ADMIN-DATA><SDGS>
        <SDG GID="byLabel"><SDG-CAPTION-REF BASE="L">Cap</SDG-CAPTION-REF></SDG>
        <SDG GID="byDefault"><SDG-CAPTION-REF>Cap</SDG-CAPTION-REF></SDG>
      </SDGS></ADMIN-DATA>
    </AR-PACKAGE>
  </AR-PACKAGES>
</AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>After</SHORT-NAME>
  <ADMIN-DATA><SDGS><SDG GID="after"><SDG-CAPTION-REF BASE="L">Cap</SDG-CAPTION-REF></SDG></SDGS></ADMIN-DATA>
</AR-PACKAGE>
)"),
                                                 false);
    const std::string dump = import.dump();
    EXPECT_TRUE(dumpHas(dump, "sdg: arplatform.common.Sdg gid=\"byLabel\" sdgCaptionRef->/Lib/Cap\n")) << dump;
    EXPECT_TRUE(dumpHas(dump, "sdg: arplatform.common.Sdg gid=\"byDefault\" sdgCaptionRef->/Lib/Cap\n")) << dump;
    // The question mark is how the dump shows a reference without a target, followed by the text
    // as written. Had the L of A outlived its package, this would read /Lib/Cap as in the lines
    // above.
    EXPECT_TRUE(dumpHas(dump, "sdg: arplatform.common.Sdg gid=\"after\" sdgCaptionRef->?Cap\n")) << dump;
    EXPECT_FALSE(dumpHas(dump, "/Elsewhere")) << dump;
    // Counts the entries by the role name with its colon and space. The class name on the same
    // line also ends in ReferenceBase but is not followed by a colon, so each base counts once.
    std::size_t bases = 0;
    for (std::size_t at = dump.find("ReferenceBase: "); at != std::string::npos; at = dump.find("ReferenceBase: ", at + 1))
        ++bases;
    // The two are L and M of package A. A third would be the one declared in the unnamed package.
    EXPECT_EQ(bases, 2u) << dump;
    // The bases of the unnamed package are not read, and said so; the relative reference of /After
    // stays unresolved, with the framework's warning.
    ASSERT_EQ(import.messages.size(), 2u);
    // The message about the content that was not read comes first, the unresolved reference
    // second. The size was asserted just before, so both indexes are valid.
    EXPECT_EQ(import.keys()[0], "xmlReaderElementsNotRead");
    EXPECT_EQ(import.messages[1].getType(), Krel::UserMessage::Warning);
    EXPECT_NE(import.messages[1].getText().to_string().find("'Cap'"), std::string::npos);
}

// A value text its type cannot hold is reported at its element's line and left out; the rest of
// the element is read, and the framework logs nothing.
struct BadValueCase {
    // Used as the suffix of the test's name, so the same limits on characters and uniqueness apply
    // as for the scoping cases.
    const char* name;
    const char* packageBody;  // the content of package P after its SHORT-NAME, from line 5 on
    int line;
    const char* message;
    const char* kept;  // a text the dump still shows
};

// Runs one import per bad text, so that each case can demand exactly one message.
class BadValueTexts : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadValueTexts, AreReportedAtTheirLineAndLeftOut) {
    // The capture has to exist before the import starts, as it is there to show what the framework
    // logs while the file is read.
    Krel::testing::LogCapture log;
    const readertest::Import import = importText(
        arxml(std::string("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME>\n") + GetParam().packageBody + "\n</AR-PACKAGE>"));
    // Exactly one message is allowed, so a bad value must not lead to further complaints about the
    // element that holds it or about the values beside it.
    ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderBadValueText"});
    EXPECT_EQ(import.messages[0].getType(), Krel::UserMessage::Warning);
    EXPECT_EQ(import.messages[0].getLine(), GetParam().line);
    EXPECT_EQ(import.messages[0].getText().to_string(), GetParam().message);
    EXPECT_TRUE(dumpHas(import.dump(), GetParam().kept)) << import.dump();
    EXPECT_TRUE(log.texts(Krel::LogWarning).empty()) << log.texts(Krel::LogWarning).front();
}

// The line is 5 plus the line breaks before the bad element: one break gives 6, two give 7. The
// kept texts also show the omission. In the first case Package follows directly on ShortLabel,
// where IsDefault would otherwise stand; in the second the line ends after IsDefault=true. In the
// third the offset, which comes after the bad factor, is still read as 2.
const BadValueCase kBadValueCases[] = {
    {"BooleanWord", "<REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>B</SHORT-LABEL>\n<IS-DEFAULT>maybe</IS-DEFAULT>\n"
                    "<PACKAGE-REF>/P</PACKAGE-REF></REFERENCE-BASE></REFERENCE-BASES>",
     6, "'maybe' in IS-DEFAULT is not a boolean (true, false, 1 or 0) and is left out",
     "ReferenceBase: arplatform.common.ReferenceBase ShortLabel=\"B\" Package->/P\n"},
    {"BooleanInMixedCase", "<REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>B</SHORT-LABEL><IS-DEFAULT>true</IS-DEFAULT>"
                           "\n\n<BASE-IS-THIS-PACKAGE>True</BASE-IS-THIS-PACKAGE></REFERENCE-BASE></REFERENCE-BASES>",
     7, "'True' in BASE-IS-THIS-PACKAGE is not a boolean (true, false, 1 or 0) and is left out",
     "ShortLabel=\"B\" IsDefault=true\n"},
    {"RealWithComma", "<ELEMENTS><UNIT><SHORT-NAME>U</SHORT-NAME>\n<FACTOR-SI-TO-UNIT>1,5</FACTOR-SI-TO-UNIT>"
                      "<OFFSET-SI-TO-UNIT>2</OFFSET-SI-TO-UNIT></UNIT></ELEMENTS>",
     6, "'1,5' in FACTOR-SI-TO-UNIT is not a real number and is left out", "ConvOffset=2"},
};

INSTANTIATE_TEST_SUITE_P(Import, BadValueTexts, ::testing::ValuesIn(kBadValueCases),
                         [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

// A name for the test and the packages to read. There is no expected model here, since the suite
// looks only at what the reader's own state holds once the file has ended.
struct BalanceCase {
    const char* name;
    const char* packages;
};

// Runs the same balance checks for each entry of kBalanceCases. A new kind of element that pushes
// something while it is read can be covered by adding an entry.
class ReaderState : public ::testing::TestWithParam<BalanceCase> {};

// Whatever the reader opens for an element it must close at that element's end, even when the
// element has no name and creates nothing. A leftover would change how the next file of the same
// import is read, so counters, flags and stacks must all be back at their start.
TEST_P(ReaderState, FrameIsBalancedAfterTheRead) {
    Krel::testing::LogCapture log;
    {
        // The block limits the life of the import: its state is destroyed at the closing brace
        // while the log capture is still active. The loop after the block can thus look for
        // assertions that were logged during destruction as well as during the read.
        const readertest::InspectedImport import(arxml(GetParam().packages));
        const auto& state = import.state();
        EXPECT_EQ(state.nestingDepth, 0);
        EXPECT_EQ(state.identifiableDepth, 0);
        EXPECT_FALSE(state.recording);
        // A UUID that was seen but not used up would be left for the next identifiable, which is
        // the mistake that the test about the UUID of an unnamed package looks for.
        EXPECT_FALSE(state.uuidSeen);
        EXPECT_TRUE(state.scopeStack.empty());
        // The outermost scope keeps no rule of its own: the lists end where it begins.
        EXPECT_EQ(state.owner.preTransforms.size(), state.currentScope.enterBegin);
        EXPECT_EQ(state.owner.postTransforms.size(), state.currentScope.leaveBegin);
        EXPECT_TRUE(state.contextInfoStack.empty());
        EXPECT_TRUE(state.referenceBaseStack.empty());
        EXPECT_TRUE(state.shortNamePath.empty());
        EXPECT_TRUE(state.shortNamePath2.empty());
        EXPECT_TRUE(state.identifiableDepthStack.empty());
        EXPECT_TRUE(state.identifiableCounterStack.empty());
        // Nothing held back, and no scale or base type half read.
        EXPECT_TRUE(state.pendingSequence.empty());
        EXPECT_TRUE(state.semanticInfos.empty());
        EXPECT_EQ(state.currentSemanticInfo.context.kinds(), 0);
        EXPECT_EQ(state.currentSwBaseType.size, 0);
        // Only the catch-all and root rules are left.
        EXPECT_EQ(import.factory.getTransformers().back()->preTransforms.size(), 2u);
        EXPECT_EQ(import.factory.getTransformers().back()->postTransforms.size(), 2u);
    }
    // Destroying the reader's state finds nothing out of step.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("Assertion failed"), std::string::npos) << line.text;
}

// The cases pair regular nesting with elements that stop halfway: a package, a caption, a compu
// method and a unit without SHORT-NAME, SDGs without GID, an empty COMPU-SCALE, and nested record
// layout groups. Two REFERENCE-BASES in one package test that the second container does not push a
// level that the end of the package fails to remove.
const BalanceCase kBalanceCases[] = {
    {"EmptyArPackages", ""},
    {"NestedPackagesWithContent",
     "<AR-PACKAGE UUID=\"u\"><SHORT-NAME>A</SHORT-NAME><LONG-NAME><L-4>a</L-4></LONG-NAME><ADMIN-DATA><SDGS>"
     "<SDG><SDG-CAPTION><SHORT-NAME>C</SHORT-NAME><ADMIN-DATA><LANGUAGE>EN</LANGUAGE></ADMIN-DATA></SDG-CAPTION>"
     "<SDG><SD>1</SD></SDG></SDG></SDGS></ADMIN-DATA><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>B</SHORT-NAME>"
     "</AR-PACKAGE></AR-PACKAGES></AR-PACKAGE>"},
    {"TwoReferenceBasesInOnePackage",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME>"
     "<REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>X</SHORT-LABEL></REFERENCE-BASE></REFERENCE-BASES>"
     "<REFERENCE-BASES><REFERENCE-BASE UUID=\"r\"><SHORT-LABEL>Y</SHORT-LABEL></REFERENCE-BASE></REFERENCE-BASES>"
     "</AR-PACKAGE>"},
    {"PackageWithoutShortNameHoldingReferenceBases",
     "<AR-PACKAGE><CATEGORY>X</CATEGORY><REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>X</SHORT-LABEL>"
     "<BASE-IS-THIS-PACKAGE>true</BASE-IS-THIS-PACKAGE></REFERENCE-BASE></REFERENCE-BASES></AR-PACKAGE>"},
    {"CaptionWithoutShortName",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ADMIN-DATA><SDGS><SDG><SDG-CAPTION><LONG-NAME><L-4>x</L-4>"
     "</LONG-NAME></SDG-CAPTION></SDG></SDGS></ADMIN-DATA></AR-PACKAGE>"},
    {"ElementsOfLaterReaders",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ELEMENTS><IMPLEMENTATION-DATA-TYPE><SHORT-NAME>T</SHORT-NAME>"
     "</IMPLEMENTATION-DATA-TYPE><APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS>"
     "<P-PORT-PROTOTYPE><SHORT-NAME>P</SHORT-NAME></P-PORT-PROTOTYPE></PORTS></APPLICATION-SW-COMPONENT-TYPE>"
     "</ELEMENTS></AR-PACKAGE>"},
    {"TypeSideDefinitionsNamedAndUnnamed",
     "<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><ELEMENTS>"
     "<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
     "<COMPU-SCALE><DESC><L-2>d</L-2></DESC><COMPU-CONST><VT>X</VT></COMPU-CONST><COMPU-RATIONAL-COEFFS>"
     "<COMPU-NUMERATOR><V>1</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>"
     "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>"
     "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-PHYS-TO-INTERNAL><COMPU-SCALES><COMPU-SCALE/></COMPU-SCALES>"
     "</COMPU-PHYS-TO-INTERNAL></COMPU-METHOD>"
     "<SW-RECORD-LAYOUT><SHORT-NAME>L</SHORT-NAME><SW-RECORD-LAYOUT-GROUP><SW-RECORD-LAYOUT-GROUP>"
     "<SW-RECORD-LAYOUT-V><SHORT-LABEL>v</SHORT-LABEL></SW-RECORD-LAYOUT-V></SW-RECORD-LAYOUT-GROUP>"
     "</SW-RECORD-LAYOUT-GROUP></SW-RECORD-LAYOUT>"
     "<DATA-CONSTR><SHORT-NAME>D</SHORT-NAME><DATA-CONSTR-RULES><DATA-CONSTR-RULE><PHYS-CONSTRS><LOWER-LIMIT>1"
     "</LOWER-LIMIT></PHYS-CONSTRS><INTERNAL-CONSTRS/></DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR>"
     "<UNIT><DISPLAY-NAME>u</DISPLAY-NAME></UNIT><PHYSICAL-DIMENSION><SHORT-NAME>P</SHORT-NAME><MASS-EXP>1"
     "</MASS-EXP></PHYSICAL-DIMENSION><SW-BASE-TYPE><SHORT-NAME>B</SHORT-NAME></SW-BASE-TYPE>"
     "<SW-ADDR-METHOD><SHORT-NAME>M</SHORT-NAME><LONG-NAME><L-4>m</L-4></LONG-NAME></SW-ADDR-METHOD>"
     "</ELEMENTS></AR-PACKAGE>"},
};

// As in the other suites, the name of the case becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderState, ::testing::ValuesIn(kBalanceCases),
                         [](const ::testing::TestParamInfo<BalanceCase>& info) { return info.param.name; });

// Compares the tables that tie paths and UUIDs together, with the switch on and off. Both blocks
// read the same fixture, so the difference in the tables comes from the switch and from the number
// of reads.
TEST(ImportIds, UuidTablesRecordEveryIdentifiableRead) {
    using Pairs = std::multimap<std::u16string, std::u16string>;
    const std::string file = fixture("identifiable.arxml");
    {
        SCOPED_TRACE("useUuid on, the file twice");
        const readertest::InspectedImport import({file, file}, true);
        const auto& state = import.state();
        // This table keeps one entry per read, so three identifiables in a file that is read twice
        // give six entries. The other direction, checked next, has one entry per UUID and stays at
        // three.
        EXPECT_EQ(state.pathToUuid.entries(), (Pairs{{u"/P", u"uuid-p"}, {u"/P", u"uuid-p"}, {u"/P/Cap", u"uuid-cap"},
                                           {u"/P/Cap", u"uuid-cap"}, {u"/P/Sub", u"uuid-sub"}, {u"/P/Sub", u"uuid-sub"}}));
        EXPECT_EQ(state.uuidToPath.entries(), (std::map<std::u16string, std::u16string>{
                                        {u"uuid-cap", u"/P/Cap"}, {u"uuid-p", u"/P"}, {u"uuid-sub", u"/P/Sub"}}));
        EXPECT_TRUE(state.pathsWithoutUuid.empty());
    }
    {
        SCOPED_TRACE("useUuid off");
        const readertest::InspectedImport import({file}, false);
        const auto& state = import.state();
        EXPECT_TRUE(state.pathToUuid.empty());
        EXPECT_TRUE(state.uuidToPath.empty());
        // With the switch off the three elements are recorded as if they had no UUID, although the
        // file gives one for each. With the switch on this set is empty, so a path is in one table
        // or the other but not in both.
        EXPECT_EQ(state.pathsWithoutUuid.paths(), (std::set<std::u16string>{u"/P", u"/P/Cap", u"/P/Sub"}));
    }
}

// The unnamed package comes directly before B, so a UUID kept for longer than its own element
// would be given to B. B would then appear in pathToUuid as /B with u-unnamed instead of among the
// paths without UUID.
TEST(ImportIds, UuidOfAnIdentifiableWithoutShortNameIsNotTakenByTheNext) {
    readertest::TempFile file(arxml(R"(
<AR-PACKAGE UUID="u-unnamed"><CATEGORY>X</CATEGORY></AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>
)"));
    // Read twice in one import: B is known by its path and matched, not made again.
    const readertest::InspectedImport import({file.path(), file.path()}, true);
    EXPECT_TRUE(import.state().pathToUuid.empty());
    EXPECT_EQ(import.state().pathsWithoutUuid.paths(), (std::set<std::u16string>{u"/B"}));
    // B stands in the dump once although the file was read twice, and the unnamed package left no
    // trace.
    EXPECT_EQ(arxmlhost::dump(import.model.getTopObject()), "Domain: foundation.Domain \"AUTOSAR\"\n"
                                                            "  RootPackage: arplatform.common.AUTOSAR \"AUTOSAR\"\n"
                                                            "    packagedElement: arplatform.common.Package \"B\"\n");
}

// The ids of a package's LONG-NAME, DESC and ADMIN-DATA only find those elements again when the
// package is read twice; no reference names them. A compu method read in an earlier file under
// the path such an id once spelled stays the one a later file's reference finds.
TEST(ImportIds, ReferenceToAnElementNamedLikeAPackageTextFindsTheElement) {
    // The name is both the kind of text that the second file adds to package P and the SHORT-NAME
    // of the compu method in the first file. In the first case, for example, the compu method is
    // /P/LongName while P itself has a LONG-NAME.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"LongName", "<LONG-NAME><L-4 L=\"EN\">Package</L-4></LONG-NAME>"},
        {"Desc", "<DESC><L-2 L=\"EN\">Package</L-2></DESC>"},
        {"AdminData", "<ADMIN-DATA><LANGUAGE>EN</LANGUAGE></ADMIN-DATA>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // This file goes first, so the compu method is already known under its path when the text
        // of the package is read. The base type s16 is there as a target for the second reference
        // in the later file.
        readertest::TempFile first(arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><COMPU-METHOD><SHORT-NAME>" +
                                         name + "</SHORT-NAME><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
                                                "<SW-BASE-TYPE><SHORT-NAME>s16</SHORT-NAME></SW-BASE-TYPE>"
                                                "</ELEMENTS></AR-PACKAGE>"));
        // P appears again, now with the text, and its data type U refers to the compu method by
        // path. The text stands before the ELEMENTS, so it has been read by the time the reference
        // is.
        readertest::TempFile second(arxml(
            "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME>" + std::string(c.text) +
            "<ELEMENTS><IMPLEMENTATION-DATA-TYPE><SHORT-NAME>U</SHORT-NAME><CATEGORY>VALUE</CATEGORY>"
            "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>"
            "<BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/P/s16</BASE-TYPE-REF>"
            "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/P/" + name + "</COMPU-METHOD-REF>"
            "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
            "</IMPLEMENTATION-DATA-TYPE></ELEMENTS></AR-PACKAGE>"));
        // Declared outside the macro because the statement in ASSERT_NO_THROW has a scope of its
        // own, and the result is needed after it.
        readertest::Import import;
        // A thrown exception ends the whole test here, so the remaining cases of the loop would
        // not run.
        ASSERT_NO_THROW(import = importFiles({first.path(), second.path()}));
        const std::string dump = import.dump();
        // The space at the end closes the path, so a longer path that merely begins with the same
        // name does not pass.
        EXPECT_TRUE(dumpHas(dump, "\"U\" IsApplication=false CompuMethod->/P/" + name + " ")) << dump;
    }
}

// Calls the importer directly and not through the test helpers, because the factory is inspected
// afterwards. An empty list must still go through the normal course: no exception, one transformer
// registered with the factory, and a model without a root package.
TEST(ImportEntry, EmptyFileListStillRunsTheRead) {
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
    const Krel::Sequence<Krel::String> none = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, true);
    EXPECT_NO_THROW(mmArplatform::ArxmlImporter().read(none, Velmora::metamodel::foundation::Domain(model.getTopObject()),
                                                       factory, mmArplatform::ArxmlImporterOptions()));
    EXPECT_EQ(factory.getTransformers().size(), 1u);
    EXPECT_EQ(model.objectCount(), 1u);  // the domain alone
}

// Traces the three rules of the report. In the first case the inner AUTOSAR repeats the
// declaration urn:a, which is not listed again, its a=1 is, and the second AUTOSAR comes too late
// for b=2. In the second case there is no such element, so all elements count, and the equal p:q
// of S and T gives one line. In the third the prefix and namespace do not matter: p:AUTOSAR ends
// the report before the inner declaration.
TEST(ImportEntry, RootAttributeReportEndsAtTheFirstAutosarElementAndKeepsEachLineOnce) {
    struct Case {
        const char* name;
        const char* xml;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ElementBeforeTheRootIsReported",
         "<X xmlns=\"urn:a\" k=\"v\"><AUTOSAR xmlns=\"urn:a\" a=\"1\"/><AUTOSAR b=\"2\"/></X>",
         {"ns:nsUri=urn:a", "attr:name=k;value=v", "attr:name=a;value=1"}},
        {"WithoutAutosarElementToTheEnd", "<R xmlns:p=\"urn:p\"><S p:q=\"2\"/><T p:q=\"2\"/><U q=\"3\"/></R>",
         {"ns:nsPfx=p;nsUri=urn:p", "attr:nsPfx=p;nsUri=urn:p;name=q;value=2", "attr:name=q;value=3"}},
        {"AutosarInAnyNamespaceEndsIt",
         "<p:AUTOSAR xmlns:p=\"urn:other\"><AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\"/></p:AUTOSAR>",
         {"ns:nsPfx=p;nsUri=urn:other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readertest::TempFile file(c.xml);
        std::vector<std::string> lines;
        // The importer takes the path as a Krel string, and the lines are converted back so that
        // they can be compared with plain vectors.
        for (const Krel::String& line : mmArplatform::ArxmlImporter().getAttributes(Krel::String(file.path()).str()))
            lines.push_back(line.to_string());
        // Vectors are compared, so the order of the lines counts as well as their text: each
        // element gives its declarations before its attributes.
        EXPECT_EQ(lines, c.lines);
    }
}

// An attribute line gives the prefix and namespace only when the attribute has a prefix:
// schemaLocation shows both, T only its name and value. The value of schemaLocation holds a space
// and is passed on in one piece.
TEST(ImportEntry, RootAttributeReportListsDeclarationsThenAttributes) {
    readertest::TempFile file(
        "<?xml version=\"1.0\"?>\n<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd\" T=\"1\"><AR-PACKAGES/></AUTOSAR>\n");
    std::vector<std::string> lines;
    for (const Krel::String& line : mmArplatform::ArxmlImporter().getAttributes(Krel::String(file.path()).str()))
        lines.push_back(line.to_string());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ns:nsUri=http://autosar.org/schema/r4.0",
                         "ns:nsPfx=xsi;nsUri=http://www.w3.org/2001/XMLSchema-instance",
                         "attr:nsPfx=xsi;nsUri=http://www.w3.org/2001/XMLSchema-instance;name=schemaLocation;"
                         "value=http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd",
                         "attr:name=T;value=1",
                     }));
}

// The first option chooses the reader: each reads a root of its own schema only.
TEST(ImportEntry, TheFirstOptionChoosesTheReader) {
    // The two roots differ in namespace and also in the element that holds the packages:
    // AR-PACKAGES inside arxml(), TOP-LEVEL-PACKAGES in the 3.1.4 text. The package itself is the
    // same, so both readers can be held to the same line in the dump.
    const std::string autosar4 = arxml("<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME></AR-PACKAGE>");
    const std::string autosar3 = "<AUTOSAR xmlns=\"http://autosar.org/3.1.4\"><TOP-LEVEL-PACKAGES><AR-PACKAGE>"
                                 "<SHORT-NAME>A</SHORT-NAME></AR-PACKAGE></TOP-LEVEL-PACKAGES></AUTOSAR>";
    // Each round reads both files with the same options: the file of the chosen schema must give
    // package A, and the other one must give nothing.
    for (const bool is4p0 : {true, false}) {
        SCOPED_TRACE(is4p0);
        const mmArplatform::ArxmlImporterOptions options(is4p0, true);
        const std::string own = importText(is4p0 ? autosar4 : autosar3, options).dump();
        EXPECT_NE(own.find("packagedElement: arplatform.common.Package \"A\""), std::string::npos) << own;
        // The domain is printed without a name here. In the other dumps it is called AUTOSAR and
        // holds a root package, so a root of the wrong schema leaves the domain as it was created.
        EXPECT_EQ(importText(is4p0 ? autosar3 : autosar4, options).dump(), "Domain: foundation.Domain\n");
    }
}

// The elements are laid out as in a 4.0 file and only the namespace differs, which shows that the
// namespace decides and not the element names alone.
TEST(ImportEntry, RootInAnotherNamespaceCreatesNothing) {
    const readertest::Import import =
        importText("<AUTOSAR xmlns=\"http://autosar.org/3.1.4\"><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>A</SHORT-NAME>"
                   "</AR-PACKAGE></AR-PACKAGES></AUTOSAR>");
    EXPECT_EQ(import.dump(), "Domain: foundation.Domain\n");
}

// The host's summary: the packages' paths in model order (a package nested in a package that holds
// elements too), then the objects counted by class, in the order of the class names.
TEST(HostSummary, PackagePathsInModelOrderThenObjectsByClass) {
    // The packages are nested three deep, with a compu method and a long name beside them, so that
    // the list of paths and the count by class can be told apart: the compu method has a path but
    // must not appear among the packages.
    const readertest::Import import = readertest::importText(arxml(R"(
<AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><LONG-NAME><L-4 L="EN">A</L-4></LONG-NAME>
  <ELEMENTS><COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD></ELEMENTS>
  <AR-PACKAGES><AR-PACKAGE><SHORT-NAME>B</SHORT-NAME>
    <AR-PACKAGES><AR-PACKAGE><SHORT-NAME>D</SHORT-NAME></AR-PACKAGE></AR-PACKAGES></AR-PACKAGE></AR-PACKAGES>
</AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>E</SHORT-NAME></AR-PACKAGE>
)"));
    // E comes last because a package is followed by everything nested in it before its next
    // sibling. The long name counts as two objects, the multi-language container and its single
    // L-4 entry. The counts add up to nine objects, the domain included.
    EXPECT_EQ(arxmlhost::summary(import.domain), "packages: 4\n"
                                                 "  /A\n"
                                                 "  /A/B\n"
                                                 "  /A/B/D\n"
                                                 "  /E\n"
                                                 "objects by class:\n"
                                                 "  arplatform.common.AUTOSAR 1\n"
                                                 "  arplatform.common.Package 4\n"
                                                 "  arplatform.documentation.LLongName 1\n"
                                                 "  arplatform.documentation.MultiLanguageLongName 1\n"
                                                 "  foundation.Domain 1\n"
                                                 "  types.CompuMethod 1\n");
}

} // namespace
