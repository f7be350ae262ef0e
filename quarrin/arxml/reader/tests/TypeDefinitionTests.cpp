// Type-side package elements of an AUTOSAR 4.0 import: what SW base types, data constraints, units,
// physical dimensions and address methods become in the model, what they leave in the reader's
// tables for type building, and the messages bad texts give.
#include "ReaderTestSupport.hpp"

#include <cmath>
#include <limits>

#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace {

using readertest::arxml;
using readertest::inPackage;
using readertest::importText;
using readertest::InspectedImport;
using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

// In the limit tests a bound of plus infinity also stands for "not given", for lower bounds as
// well as upper ones; a lower bound that the text declares infinite is -kInf.
const double kInf = std::numeric_limits<double>::infinity();

// The dump line of each element, with the texts that stay identifiable information left out of
// the model and those that a model identifiable keeps.
struct DumpCase {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters
    // and digits.
    const char* name;
    // The content of package P. It may hold more than one element, so that a reference finds its
    // target in the same text and leaves no message about it.
    const char* element;
    // Expected directly below the line of package P, so it describes the first element of the
    // text. It may span several lines to cover a subtree, with the indentation of the dump from
    // the second line on.
    const char* line;
    // The kinds the warning of the elements not read names; none without.
    const char* notRead = nullptr;
};

class TypeDefinitionDump : public ::testing::TestWithParam<DumpCase> {};

// Each case checks two things: the exact dump text of the element, and that the import reports
// nothing beyond the elements the case lists as not read.
TEST_P(TypeDefinitionDump, ElementArrivesWithItsProperties) {
    const readertest::Import import = importText(inPackage(GetParam().element));
    const std::string dump = import.dump();
    // The closing line break matters: a property printed after the expected ones makes the search
    // fail, so the cases also prove what is left out of the model.
    EXPECT_NE(dump.find(std::string("    packagedElement: arplatform.common.Package \"P\"\n      ") + GetParam().line +
                        "\n"),
              std::string::npos)
        << dump;
    if (!GetParam().notRead) {
        // The streamed part is evaluated just when the check fails, that is, when there is a first
        // message to format; otherwise front() would be called on an empty vector.
        EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
        return;
    }
    // All elements not read share one warning. The assertion also guards the front() call that
    // follows.
    ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
    const std::string text = import.messages.front().getText().to_string();
    // Compares what follows the first ": " of the message, the list of kinds with their counts,
    // such as "SECTION-TYPE ×1".
    EXPECT_EQ(text.substr(text.find(": ") + 2), GetParam().notRead);
}

// For most single-valued elements the first one wins and a repeat is counted as not read: factors
// 2 and 3 give ConvFactor=2 and "FACTOR-SI-TO-UNIT ×1". An empty DISPLAY-NAME does not use up the
// place, so the next one is taken without a warning. In the record layout the dump lists V1 and V2
// before the Inner group although Inner stands between them in the XML, and the axis text "007"
// gives 7.
const DumpCase kDumpCases[] = {
    {"SwBaseTypeName", R"(<SW-BASE-TYPE><SHORT-NAME>uint8</SHORT-NAME><LONG-NAME><L-4 L="EN">u</L-4></LONG-NAME>
        <CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE>
        <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING></SW-BASE-TYPE>)",
     "packagedElement: types.SwBaseType \"uint8\""},
    {"Unit", R"(<UNIT><SHORT-NAME>DegC</SHORT-NAME><DESC><L-2 L="EN">d</L-2></DESC><DISPLAY-NAME>degC</DISPLAY-NAME>
        <FACTOR-SI-TO-UNIT>1</FACTOR-SI-TO-UNIT><OFFSET-SI-TO-UNIT>-273.15</OFFSET-SI-TO-UNIT>
        <PHYSICAL-DIMENSION-REF DEST="PHYSICAL-DIMENSION">/P/Temp</PHYSICAL-DIMENSION-REF></UNIT>
        <PHYSICAL-DIMENSION><SHORT-NAME>Temp</SHORT-NAME><TEMPERATURE-EXP>1</TEMPERATURE-EXP></PHYSICAL-DIMENSION>)",
     "packagedElement: types.Unit \"DegC\" Symbol=\"degC\" ConvFactor=1 ConvOffset=-273.15 Dimension->/P/Temp"},
    {"UnitEmptyDisplayNameWaitsForTheNext", R"(<UNIT><SHORT-NAME>U</SHORT-NAME><DISPLAY-NAME></DISPLAY-NAME>
        <DISPLAY-NAME>u</DISPLAY-NAME><FACTOR-SI-TO-UNIT>2</FACTOR-SI-TO-UNIT><FACTOR-SI-TO-UNIT>3</FACTOR-SI-TO-UNIT>
        </UNIT>)",
     "packagedElement: types.Unit \"U\" Symbol=\"u\" ConvFactor=2", "FACTOR-SI-TO-UNIT \u00D71"},
    {"UnitSuperscriptsAndSubscriptsInOrder", R"(<UNIT><SHORT-NAME>U</SHORT-NAME>
        <DISPLAY-NAME>m<SUP>2</SUP><SUB>a</SUB><SUP>3</SUP></DISPLAY-NAME></UNIT>)",
     "packagedElement: types.Unit \"U\" Symbol=\"m\" Superscript=\"2\" Superscript=\"3\" Subscript=\"a\""},
    {"SwAddrMethodKeepsItsIdentifiableContent", R"(<SW-ADDR-METHOD><SHORT-NAME>Code</SHORT-NAME>
        <CATEGORY>X</CATEGORY><SECTION-TYPE>CODE</SECTION-TYPE><SECTION-TYPE>VAR</SECTION-TYPE></SW-ADDR-METHOD>)",
     "packagedElement: arplatform.common.SwAddrMethod \"Code\" category=\"X\" SectionType=\"CODE\"", "SECTION-TYPE \u00D71"},
    {"DataConstrUnitReference", R"(<DATA-CONSTR><SHORT-NAME>C</SHORT-NAME><CATEGORY>X</CATEGORY><DATA-CONSTR-RULES>
        <DATA-CONSTR-RULE><PHYS-CONSTRS><LOWER-LIMIT>0</LOWER-LIMIT><UNIT-REF DEST="UNIT">/P/U</UNIT-REF>
        </PHYS-CONSTRS></DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR><UNIT><SHORT-NAME>U</SHORT-NAME></UNIT>)",
     "packagedElement: types.DataConstr \"C\" Unit->/P/U"},
    {"SwRecordLayoutGroupsNestAndValuesKeepTheirOwnLabels", R"(<SW-RECORD-LAYOUT><SHORT-NAME>L</SHORT-NAME>
        <SW-RECORD-LAYOUT-GROUP><SHORT-LABEL>G</SHORT-LABEL><CATEGORY>C</CATEGORY>
          <SW-RECORD-LAYOUT-GROUP-AXIS>1</SW-RECORD-LAYOUT-GROUP-AXIS>
          <SW-RECORD-LAYOUT-GROUP-INDEX>i</SW-RECORD-LAYOUT-GROUP-INDEX>
          <SW-RECORD-LAYOUT-V><SHORT-LABEL>V1</SHORT-LABEL><SHORT-LABEL>second</SHORT-LABEL>
            <BASE-TYPE-REF DEST="SW-BASE-TYPE">/P/b</BASE-TYPE-REF><SW-RECORD-LAYOUT-V-AXIS>-1</SW-RECORD-LAYOUT-V-AXIS>
            <SW-RECORD-LAYOUT-V-PROP>VALUE</SW-RECORD-LAYOUT-V-PROP>
            <SW-RECORD-LAYOUT-V-INDEX>x</SW-RECORD-LAYOUT-V-INDEX></SW-RECORD-LAYOUT-V>
          <SW-RECORD-LAYOUT-GROUP><SHORT-LABEL>Inner</SHORT-LABEL>
            <SW-RECORD-LAYOUT-V><SW-RECORD-LAYOUT-V-AXIS>007</SW-RECORD-LAYOUT-V-AXIS></SW-RECORD-LAYOUT-V>
          </SW-RECORD-LAYOUT-GROUP>
          <SW-RECORD-LAYOUT-V><SHORT-LABEL>V2</SHORT-LABEL></SW-RECORD-LAYOUT-V>
        </SW-RECORD-LAYOUT-GROUP></SW-RECORD-LAYOUT><SW-BASE-TYPE><SHORT-NAME>b</SHORT-NAME></SW-BASE-TYPE>)",
     "packagedElement: types.SwRecordLayout \"L\"\n"
     "        SwRecordLayoutGroup: types.SwRecordLayoutGroup ShortLabel=\"G\" Category=\"C\" SwRecordLayoutGroupAxis=1 "
     "SwRecordLayoutGroupIndex=\"i\"\n"
     "          SwRecordLayoutV: types.SwRecordLayoutV ShortLabel=\"V1\" SwBaseType->/P/b SwRecordLayoutVAxis=-1 "
     "SwRecordLayoutVProp=\"VALUE\" SwRecordLayoutVIndex=\"x\"\n"
     "          SwRecordLayoutV: types.SwRecordLayoutV ShortLabel=\"V2\"\n"
     "          SwRecordLayoutGroup: types.SwRecordLayoutGroup ShortLabel=\"Inner\"\n"
     "            SwRecordLayoutV: types.SwRecordLayoutV SwRecordLayoutVAxis=7\n"
     "      packagedElement: types.SwBaseType \"b\"",
     "SHORT-LABEL \u00D71"},
};

// Names each test after its case instead of its index, so a failure or a filter shows which
// element is meant.
INSTANTIATE_TEST_SUITE_P(Elements, TypeDefinitionDump, ::testing::ValuesIn(kDumpCases),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

// The exponents of a dimension in document order and one letter per exponent in its Symbol.
struct ExponentCase {
    const char* exponents;
    // The rest of the dump line after the name, or an empty text when the dimension has no
    // properties at all.
    const char* properties;
};

TEST(Dimension, ExponentLettersFollowDocumentOrder) {
    // Every exponent read adds one BaseExponent and one letter, in document order: time, length,
    // mass gives "tlm", while length, mass, time gives "lmt". Case carries meaning, as "l" is
    // length and "L" luminous intensity, and "t" is time and "T" temperature. An exponent of 0
    // still gets its letter; a repeated kind adds neither a value nor a letter.
    const ExponentCase cases[] = {
        {"<LENGTH-EXP>1</LENGTH-EXP><MASS-EXP>1</MASS-EXP><TIME-EXP>-2</TIME-EXP>",
         "BaseExponent=1 BaseExponent=1 BaseExponent=-2 Symbol=\"lmt\""},
        {"<TIME-EXP>-2</TIME-EXP><LENGTH-EXP>1</LENGTH-EXP><MASS-EXP>1</MASS-EXP>",
         "BaseExponent=-2 BaseExponent=1 BaseExponent=1 Symbol=\"tlm\""},
        {"<CURRENT-EXP>1</CURRENT-EXP><LUMINOUS-INTENSITY-EXP>0</LUMINOUS-INTENSITY-EXP>",
         "BaseExponent=1 BaseExponent=0 Symbol=\"IL\""},
        {"<TEMPERATURE-EXP>1</TEMPERATURE-EXP><MOLAR-AMOUNT-EXP>2</MOLAR-AMOUNT-EXP><TIME-EXP>1</TIME-EXP>",
         "BaseExponent=1 BaseExponent=2 BaseExponent=1 Symbol=\"Tnt\""},
        // A second element of one kind is not read.
        {"<LENGTH-EXP>1</LENGTH-EXP><LENGTH-EXP>5</LENGTH-EXP>", "BaseExponent=1 Symbol=\"l\""},
        {"", ""},
    };
    for (const ExponentCase& c : cases) {
        SCOPED_TRACE(c.exponents);
        const std::string dump =
            importText(inPackage(std::string("<PHYSICAL-DIMENSION><SHORT-NAME>D</SHORT-NAME>") + c.exponents +
                                 "</PHYSICAL-DIMENSION>"))
                .dump();
        // The separating space is added just when properties follow, so the empty case demands
        // that the line ends right after the name.
        const std::string line = std::string("packagedElement: types.Dimension \"D\"") + (*c.properties ? " " : "") +
                                 c.properties + "\n";
        EXPECT_NE(dump.find(line), std::string::npos) << dump;
    }
}

// What a base type leaves for type building, keyed by its qualified name.
TEST(SwBaseType, DataGoesToTheBaseTypeTable) {
    // InspectedImport gives access to the reader's state after the import. These values have to be
    // checked there, because the dump of a base type shows nothing but its name.
    const InspectedImport import(inPackage(R"(
<SW-BASE-TYPE><SHORT-NAME>a</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>+8</BASE-TYPE-SIZE>
  <BASE-TYPE-ENCODING>2C</BASE-TYPE-ENCODING><NATIVE-DECLARATION>signed char</NATIVE-DECLARATION></SW-BASE-TYPE>
<SW-BASE-TYPE><SHORT-NAME>b</SHORT-NAME><BASE-TYPE-SIZE>-1</BASE-TYPE-SIZE></SW-BASE-TYPE>
<SW-BASE-TYPE><SHORT-NAME>c</SHORT-NAME><CATEGORY>VOID</CATEGORY></SW-BASE-TYPE>
<SW-BASE-TYPE><SHORT-NAME>a</SHORT-NAME><BASE-TYPE-SIZE>16</BASE-TYPE-SIZE></SW-BASE-TYPE>
)"));
    struct Expected {
        const char16_t* path;
        int size;
        const char16_t* encoding;
        const char16_t* category;
        const char16_t* nativeDeclaration;
    };
    // The second "a" leaves the first one's data; nothing carries over from one base type to the next.
    const Expected expected[] = {
        {u"/P/a", 8, u"2C", u"FIXED_LENGTH", u"signed char"},
        {u"/P/b", -1, u"", u"FIXED_LENGTH", u""},
        {u"/P/c", 0, u"", u"VOID", u""},
    };
    const auto& table = import.state().swBaseTypes;
    // Four elements but three entries, because both base types named "a" have the key /P/a.
    ASSERT_EQ(table.size(), 3u);
    for (const Expected& e : expected) {
        const auto found = table.find(e.path);
        // Must be an assertion that stops the test, since the lines below dereference the
        // iterator.
        ASSERT_NE(found, table.end());
        EXPECT_EQ(found->second.size, e.size);
        EXPECT_EQ(found->second.encoding, e.encoding);
        EXPECT_EQ(found->second.category, e.category);
        EXPECT_EQ(found->second.nativeDeclaration, e.nativeDeclaration);
        // The base type's end, where later messages about it point.
        EXPECT_EQ(found->second.context.roleName().to_string(), "SW-BASE-TYPE");
    }
    // The record being filled is back at its default: "c" had set VOID, and the last base type
    // names no category of its own.
    EXPECT_EQ(import.state().currentSwBaseType.category, u"FIXED_LENGTH");
}

// The limits of one constraint element as the table keeps them.
struct LimitCase {
    const char* name;
    const char* constraint;
    // The bounds are compared exactly, which works because the cases use infinities and whole
    // numbers that a double holds without rounding.
    double lower;
    double upper;
    bool lowerOpen;
    bool upperOpen;
    bool isInternal;
    const char* message;  // the key of the one message expected, or ""
};

class DataConstrLimits : public ::testing::TestWithParam<LimitCase> {};

// Wraps the constraint in one rule of one DATA-CONSTR named C, so the table must hold exactly one
// entry for /P/C. The count is asserted before at(), which would throw on a missing key.
TEST_P(DataConstrLimits, LimitTextsGiveTheBounds) {
    const LimitCase& c = GetParam();
    const InspectedImport import(inPackage(std::string("<DATA-CONSTR><SHORT-NAME>C</SHORT-NAME><DATA-CONSTR-RULES>"
                                                       "<DATA-CONSTR-RULE>") +
                                           c.constraint + "</DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR>"));
    const auto& table = import.state().dataConstraints;
    ASSERT_EQ(table.count(u"/P/C"), 1u);
    const std::vector<Impl::DataConstrInfo>& infos = table.at(u"/P/C");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].lowerLimit, c.lower);
    EXPECT_EQ(infos[0].upperLimit, c.upper);
    EXPECT_EQ(infos[0].lowerLimitOpen, c.lowerOpen);
    EXPECT_EQ(infos[0].upperLimitOpen, c.upperOpen);
    EXPECT_EQ(infos[0].isInternal, c.isInternal);
}

// INTERVAL-TYPE="INFINITE" overrides the number: a lower limit of 5 becomes minus infinity, and an
// upper one ends at plus infinity, the same as when none is given. For INF the side decides and
// not the sign, so "+INF" as a lower limit is minus infinity. Both "INF" and "inf" are accepted,
// but "-Inf" is not and gives -1 like any other bad text. Numbers follow their prefix: "010" is
// octal 8, "0xFF" is 255 and "0b101" is 5.
const LimitCase kLimitCases[] = {
    {"Closed", "<PHYS-CONSTRS><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>255</UPPER-LIMIT></PHYS-CONSTRS>", 0, 255,
     false, false, false, ""},
    {"IntervalInfiniteLower",
     R"(<INTERNAL-CONSTRS><LOWER-LIMIT INTERVAL-TYPE="INFINITE">5</LOWER-LIMIT></INTERNAL-CONSTRS>)", -kInf, kInf,
     false, false, true, ""},
    {"IntervalInfiniteUpperStaysUnset",
     R"(<INTERNAL-CONSTRS><UPPER-LIMIT INTERVAL-TYPE="INFINITE">5</UPPER-LIMIT></INTERNAL-CONSTRS>)", kInf, kInf,
     false, false, true, ""},
    {"InfinityWordSignPlaysNoPart",
     "<PHYS-CONSTRS><LOWER-LIMIT>+INF</LOWER-LIMIT><UPPER-LIMIT>-INF</UPPER-LIMIT></PHYS-CONSTRS>", -kInf, kInf,
     false, false, false, ""},
    {"OpenInfinity", R"(<PHYS-CONSTRS><LOWER-LIMIT INTERVAL-TYPE="OPEN">-INF</LOWER-LIMIT>
        <UPPER-LIMIT INTERVAL-TYPE="OPEN">-inf</UPPER-LIMIT></PHYS-CONSTRS>)",
     -kInf, kInf, true, true, false, ""},
    {"HexOctalBinary", "<PHYS-CONSTRS><LOWER-LIMIT>010</LOWER-LIMIT><UPPER-LIMIT>0xFF</UPPER-LIMIT></PHYS-CONSTRS>", 8,
     255, false, false, false, ""},
    {"Binary", "<PHYS-CONSTRS><UPPER-LIMIT>0b101</UPPER-LIMIT></PHYS-CONSTRS>", kInf, 5, false, false, false, ""},
    {"WhiteSpaceAround", "<PHYS-CONSTRS><LOWER-LIMIT> 0x10\n</LOWER-LIMIT><UPPER-LIMIT>\t255 </UPPER-LIMIT></PHYS-CONSTRS>",
     16, 255, false, false, false, ""},
    {"MixedCaseInfinityIsNoWord", "<PHYS-CONSTRS><LOWER-LIMIT>-Inf</LOWER-LIMIT></PHYS-CONSTRS>", -1, kInf, false,
     false, false, "xmlReaderBadRealNumber"},
    {"BadText", R"(<PHYS-CONSTRS><LOWER-LIMIT INTERVAL-TYPE="CLOSED">abc</LOWER-LIMIT></PHYS-CONSTRS>)", -1, kInf,
     false, false, false, "xmlReaderBadRealNumber"},
    {"NoLimits", "<PHYS-CONSTRS></PHYS-CONSTRS>", kInf, kInf, false, false, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, DataConstrLimits, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST(DataConstr, ConstraintsOfOneNameCollectInDocumentOrder) {
    // Two constraints come from one rule and the third from a second DATA-CONSTR of the same name.
    // Unlike base types, where the first of a name keeps the entry, constraints of one name are
    // added to one list.
    const InspectedImport import(inPackage(R"(
<DATA-CONSTR><SHORT-NAME>C</SHORT-NAME><DATA-CONSTR-RULES>
  <DATA-CONSTR-RULE><PHYS-CONSTRS><LOWER-LIMIT>1</LOWER-LIMIT></PHYS-CONSTRS>
    <INTERNAL-CONSTRS><LOWER-LIMIT>2</LOWER-LIMIT></INTERNAL-CONSTRS></DATA-CONSTR-RULE>
</DATA-CONSTR-RULES></DATA-CONSTR>
<DATA-CONSTR><SHORT-NAME>C</SHORT-NAME><DATA-CONSTR-RULES>
  <DATA-CONSTR-RULE><PHYS-CONSTRS><UPPER-LIMIT>3</UPPER-LIMIT></PHYS-CONSTRS></DATA-CONSTR-RULE>
</DATA-CONSTR-RULES></DATA-CONSTR>
)"));
    // Refers into the state held by import, so import has to stay alive as long as infos is used.
    const std::vector<Impl::DataConstrInfo>& infos = import.state().dataConstraints.at(u"/P/C");
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].lowerLimit, 1);
    EXPECT_FALSE(infos[0].isInternal);
    // The physical and the internal constraint of one rule are entries of their own, told apart by
    // isInternal, and not merged into one range.
    EXPECT_EQ(infos[1].lowerLimit, 2);
    EXPECT_TRUE(infos[1].isInternal);
    // The second constraint starts afresh.
    EXPECT_EQ(infos[2].lowerLimit, kInf);
    EXPECT_EQ(infos[2].upperLimit, 3);
    EXPECT_FALSE(infos[2].isInternal);
}

// Bad texts give a message with the line and reading goes on to the next element.
TEST(TypeDefinitionMessages, BadTextsAreReportedWithTheirLine) {
    const readertest::Import import = importText(inPackage(R"(<SW-BASE-TYPE><SHORT-NAME>a</SHORT-NAME>
<BASE-TYPE-SIZE>3.2</BASE-TYPE-SIZE>
<BASE-TYPE-ENCODING></BASE-TYPE-ENCODING></SW-BASE-TYPE>
<DATA-CONSTR><SHORT-NAME>C</SHORT-NAME><DATA-CONSTR-RULES><DATA-CONSTR-RULE><PHYS-CONSTRS>
<UPPER-LIMIT>1e</UPPER-LIMIT></PHYS-CONSTRS></DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR>
<UNIT><SHORT-NAME>U</SHORT-NAME><FACTOR-SI-TO-UNIT></FACTOR-SI-TO-UNIT></UNIT>
<SW-ADDR-METHOD><SHORT-NAME>M</SHORT-NAME><SECTION-TYPE></SECTION-TYPE></SW-ADDR-METHOD>
<PHYSICAL-DIMENSION><SHORT-NAME>D</SHORT-NAME><MASS-EXP></MASS-EXP></PHYSICAL-DIMENSION>
<SW-RECORD-LAYOUT><SHORT-NAME>L</SHORT-NAME><SW-RECORD-LAYOUT-GROUP><SW-RECORD-LAYOUT-V>
<SW-RECORD-LAYOUT-V-AXIS>STRING</SW-RECORD-LAYOUT-V-AXIS></SW-RECORD-LAYOUT-V></SW-RECORD-LAYOUT-GROUP>
</SW-RECORD-LAYOUT>
)"));
    // Messages come in document order: "3.2" is no integer, the encoding is empty, "1e" is no
    // complete real number, then three empty values follow, and "STRING" is no axis number. The
    // assertion also fixes the count at seven, which keeps lines[i] in range in the loop.
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderUnreadableInteger", "xmlReaderEmptyValueElement",
                                                       "xmlReaderBadRealNumber", "xmlReaderEmptyValueElement",
                                                       "xmlReaderEmptyValueElement", "xmlReaderEmptyValueElement",
                                                       "xmlReaderUnreadableInteger"}));
    const int lines[] = {6, 7, 9, 10, 11, 12, 14};
    for (std::size_t i = 0; i < import.messages.size(); ++i) {
        EXPECT_EQ(import.messages[i].getLine(), lines[i]) << i;
        EXPECT_EQ(import.messages[i].getType(), Krel::UserMessage::Error);
    }
    // The axis the schema allows but no number gives is left unset; the layout is there.
    EXPECT_NE(import.dump().find("SwRecordLayoutV: types.SwRecordLayoutV\n"), std::string::npos);
    // The empty exponent still counts for the symbol.
    EXPECT_NE(import.dump().find("packagedElement: types.Dimension \"D\" Symbol=\"m\"\n"), std::string::npos);
}

#ifdef ARXML_HOST_BIN
// The host reports an import that ends and exits with status 1.
TEST(TypeDefinitionMessages, HostReportsAnImportThatEnds) {
    // In contrast to the bad texts above, which are reported while reading goes on, this input
    // stops the import, and that is what turns the exit status to 1.
    readertest::TempFile file(inPackage(
        "<CLIENT-SERVER-INTERFACE><SHORT-NAME>Cs</SHORT-NAME><OPERATIONS><CLIENT-SERVER-OPERATION><SHORT-NAME>op"
        "</SHORT-NAME><ARGUMENTS><ARGUMENT-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME><DIRECTION>UP</DIRECTION>"
        "</ARGUMENT-DATA-PROTOTYPE></ARGUMENTS></CLIENT-SERVER-OPERATION></OPERATIONS></CLIENT-SERVER-INTERFACE>"
        "<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME></COMPU-METHOD>"));
    std::string output;
    EXPECT_EQ(readertest::runHost("import " + file.path(), output), 1);
    EXPECT_NE(output.find("error: "), std::string::npos) << output;
}
#endif

// --- Real files -------------------------------------------------------------------------------

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";
// A prefix of file names and not a directory: each case appends the rest, such as
// "Unit_Standard.arxml".
const std::string kAISpecification = "py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_";
const std::string kCoguExamples = "cogu-autosar-master/examples/xml/";

// The type-side objects of a sample: how many of each class, lines the dump must hold, and the user
// reader's messages.
struct SampleCase {
    std::string file;
    // Each text is counted as a part of the dump. One that ends in an opening quote counts all
    // objects of a class, one that ends in a line break demands that nothing follows on that line.
    std::vector<std::pair<std::string, int>> counts;
    std::vector<std::string> lines;
    // The expected message keys in order, without unresolvedReference, which the test handles
    // separately.
    std::vector<std::string> keys;
};

int countOf(const std::string& dump, const std::string& text) {
    int n = 0;
    // Moves on by one character after a hit, so overlapping matches would count too: "aa" occurs
    // twice in "aaa". The texts used here cannot overlap themselves.
    for (std::size_t at = dump.find(text); at != std::string::npos; at = dump.find(text, at + 1)) ++n;
    return n;
}

TEST(TypeDefinitionSamples, RealFilesGiveTheirObjectsAndValues) {
    QUARRIN_REQUIRE_SAMPLES();
    // The figures support each other: 29 identical, 115 linear and 175 text table categories add
    // up to the 319 compu methods of the first file. In the dimension sample the exponents -1, 1
    // and -2 belong to length, mass and time, which gives the symbol "lmt".
    const SampleCase cases[] = {
        {kAISpecification + "CompuMethod_Blueprint.arxml",
         {{"types.CompuMethod \"", 319}, {"Category=Identical", 29}, {"Category=Linear", 115}, {"Category=TextTable", 175}},
         {},
         {"xmlReaderBadTextTableCompuScale", "xmlReaderBadTextTableCompuScale", "xmlReaderElementsNotRead"}},
        {kAISpecification + "DataConstr_Blueprint.arxml", {{"types.DataConstr \"", 294}}, {}, {"xmlReaderElementsNotRead"}},
        {kAISpecification + "Unit_Standard.arxml",
         {{"types.Unit \"", 30}},
         {"types.Unit \"DegCgrd\" Symbol=\"degC\" ConvFactor=1 ConvOffset=-273.15 Dimension->"},
         {"xmlReaderElementsNotRead"}},
        {kAISpecification + "PhysicalDimension_Standard.arxml",
         {{"types.Dimension \"", 27}},
         {"types.Dimension \"LenNeg1M1TiNeg2\" BaseExponent=-1 BaseExponent=1 BaseExponent=-2 Symbol=\"lmt\"\n"},
         {}},
        {kAISpecification + "BaseTypes_Standard.arxml", {{"types.SwBaseType \"SInt8\"\n", 1}}, {}, {}},
        {kCoguExamples + "data_types/data/sw_base_type_example.arxml", {{"types.SwBaseType \"Typename\"\n", 1}}, {},
         {}},
        {kCoguExamples + "data_types/data/sw_addr_method_example.arxml",
         {{"arplatform.common.SwAddrMethod \"DEFAULT\"", 1}},
         {},
         {}},
        {kCoguExamples + "data_types/data/compu_method_rational_example.arxml",
         {{"types.CompuMethod \"VehicleSpeed_T\" Category=Linear\n", 1}},
         {},
         {"xmlReaderElementsNotRead"}},
        {kCoguExamples + "data_types/data/compu_method_value_table_example.arxml",
         {{"types.CompuMethod \"boolean\" Category=TextTable\n", 1}},
         {},
         {"xmlReaderElementsNotRead"}},
        {kCoguExamples + "unit/data/unit_example.arxml", {{"types.Unit \"KmPerHour\" Symbol=\"KmPerHour\"", 1}}, {}, {}},
        {"py-armodel/tests/integration_tests/test_files/SwRecordDemo.arxml",
         {{"types.SwRecordLayout \"", 1}, {"SwRecordLayoutGroup: ", 2}, {"SwRecordLayoutV: ", 2}},
         {},
         {"xmlReaderUnreadableInteger", "xmlReaderUnreadableInteger", "xmlReaderElementsNotRead"}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Each sample is imported by itself, so the counts belong to that one file and references
        // into the other samples stay unresolved.
        const readertest::Import import = readertest::importFiles({kSamples + c.file});
        const std::string dump = import.dump();
        for (const auto& count : c.counts) EXPECT_EQ(countOf(dump, count.first), count.second) << count.first;
        for (const std::string& line : c.lines) EXPECT_NE(dump.find(line), std::string::npos) << line;
        // References to files not read (the units of the compu methods and constraints) are warnings.
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < import.messages.size(); ++i) {
            // Unresolved references are checked for their severity and then left out, so their
            // number is not fixed by the test. The remaining keys are collected in order and must
            // match exactly.
            if (import.keys()[i] == "unresolvedReference")
                EXPECT_EQ(import.messages[i].getType(), Krel::UserMessage::Warning);
            else
                keys.push_back(import.keys()[i]);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(TypeDefinitionSamples, TablesHoldWhatTypeBuildingNeeds) {
    QUARRIN_REQUIRE_SAMPLES();
    // All four files go through one import, so the tables hold the entries of the files together.
    const InspectedImport import({kSamples + kAISpecification + "BaseTypes_Standard.arxml",
                                  kSamples + kAISpecification + "CompuMethod_Blueprint.arxml",
                                  kSamples + kAISpecification + "DataConstr_Blueprint.arxml",
                                  kSamples + kCoguExamples + "data_types/data/compu_method_rational_example.arxml"},
                                 true);
    const auto& state = import.state();
    // A reference into the table; at() throws if the base type is missing, which the test
    // framework reports as a failure.
    const Impl::SwBaseTypeInfo& sint8 = state.swBaseTypes.at(u"/AUTOSAR/AISpecification/BaseTypes/SInt8");
    EXPECT_EQ(sint8.size, 8);
    EXPECT_EQ(sint8.encoding, u"UTF-8");
    EXPECT_EQ(sint8.category, u"FIXED_LENGHT");  // as the file spells it
    // The 319 compu methods of the blueprint file and VehicleSpeed_T from the rational example
    // make 320.
    EXPECT_EQ(state.compuMethodSemantics.size(), 320u);
    EXPECT_EQ(state.dataConstraints.size(), 294u);
    const std::vector<Impl::SemanticInfo>& speed = state.compuMethodSemantics.at(u"/CompuMethods/VehicleSpeed_T");
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].lowerLimit, 0);
    EXPECT_EQ(speed[0].upperLimit, 65535);
    // The COMPU-DEFAULT-VALUE's V is no coefficient.
    EXPECT_EQ(speed[0].numerator, (std::vector<double>{0, 0.015625}));
    EXPECT_EQ(speed[0].denominator, (std::vector<double>{1}));
    EXPECT_EQ(speed[0].direction.to_string(), "COMPU-INTERNAL-TO-PHYS");
}

} // namespace
