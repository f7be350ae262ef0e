// Constants and value specifications of an AUTOSAR 4.0 import: what each value kind becomes, how
// array elements and record fields are wrapped and numbered, the names and roles the values get,
// the reference aliases they leave, and the messages incomplete input gives.
#include "ReaderTestSupport.hpp"

#include <algorithm>
#include <regex>

#include "Krel/Log.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace {

using readertest::arxml;
using readertest::importText;
using readertest::InspectedImport;

std::string constant(const std::string& name, const std::string& valueSpec) {
    return "<CONSTANT-SPECIFICATION><SHORT-NAME>" + name + "</SHORT-NAME>" + valueSpec + "</CONSTANT-SPECIFICATION>\n";
}

std::string inPackage(const std::string& elements) {
    return arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" + elements + "</ELEMENTS></AR-PACKAGE>\n");
}

// A value specification without SHORT-LABEL gets a generated name: 15 characters from the innermost
// short name and a random checksum, "_" and 16 hexadecimal digits. The dump shows it as <generated>.
const std::regex kGeneratedName("\"[A-Za-z0-9_]{15}_[0-9a-f]{16}\"");

// The dump below the package, indented from the constant on, generated names masked.
std::string valuesOf(const readertest::Import& import) {
    // The package line is matched with its exact indentation and the name "P" that inPackage
    // gives. If it isn't found, the unchanged dump is returned, so the failing comparison prints
    // everything the import produced rather than an empty string.
    const std::string dump = import.dump();
    const std::string package = "    packagedElement: arplatform.common.Package \"P\"\n";
    const std::size_t at = dump.find(package);
    if (at == std::string::npos) return dump;
    std::string below = dump.substr(at + package.size());
    std::string out;
    std::istringstream lines(below);
    // Constants are indented by six columns below the package, so cutting six from each line puts
    // them at column zero and keeps the relative depth of their values. The min() matters for
    // shorter lines, because substr throws when the start lies past the end. getline drops the
    // line end, hence the newline added back.
    for (std::string line; std::getline(lines, line);) out += line.substr(std::min<std::size_t>(6, line.size())) + "\n";
    return std::regex_replace(out, kGeneratedName, "<generated>");
}

// One row of the table for ValueKinds. The strings are plain pointers, so rows must be built from
// literals or other storage that lives as long as the tests run.
struct ValueCase {
    // Becomes the last part of the test's name, so it must be unique within the table and use only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    const char* valueSpec;  // the content of VALUE-SPEC
    const char* dump;       // the constant "K" and what is below it
};

class ValueKinds : public ::testing::TestWithParam<ValueCase> {};

// Compares the entire dump below the package, so an extra object or attribute fails a case just as
// a missing one does. The second constant has two jobs: it is the target of the cases that refer
// to /P/Other, and its place in the dump shows that the reader returned to package level after the
// value under test.
TEST_P(ValueKinds, BecomeTheirValueObjects) {
    const readertest::Import import =
        importText(inPackage(constant("K", std::string("<VALUE-SPEC>") + GetParam().valueSpec + "</VALUE-SPEC>") +
                             constant("Other", "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>O</SHORT-LABEL>"
                                               "<VALUE>0</VALUE></NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>")));
    // The line for "K" is added here, so a row's dump starts with the value, indented by two
    // spaces.
    EXPECT_EQ(valuesOf(import), std::string("packagedElement: types.ConstantSpecification \"K\"\n") + GetParam().dump +
                                    "packagedElement: types.ConstantSpecification \"Other\"\n"
                                    "  ConstantValue: types.LiteralReal \"O\" Value=0\n");
    // The streamed text is evaluated only when the check fails, which means there is a message, so
    // front() isn't reached on an empty list.
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
}

// Labels keep the expected names fixed; where a row leaves one out, <generated> stands in its
// place. The boolean words turn into numbers only in a numerical value: "tRUe" gives 1 there,
// while "true" in a text value stays text. In the nested arrays, "a" is Cell0 and array "B" is
// Cell1 of "A"; inside "B" counting restarts with Cell0 and Cell1, and "d" then takes Cell2 of
// "A". Slots are numbered in the same way, but only in their names, without an index attribute.
const ValueCase kValueCases[] = {
    {"NumberWithLabel", "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>1.5</VALUE>"
                        "</NUMERICAL-VALUE-SPECIFICATION>",
     "  ConstantValue: types.LiteralReal \"N\" Value=1.5\n"},
    {"NumberNamedAfterTheConstant", "<NUMERICAL-VALUE-SPECIFICATION><VALUE>-3</VALUE></NUMERICAL-VALUE-SPECIFICATION>",
     "  ConstantValue: types.LiteralReal <generated> Value=-3\n"},
    {"TrueInAnyCaseIsOne", "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>tRUe</VALUE>"
                           "</NUMERICAL-VALUE-SPECIFICATION>",
     "  ConstantValue: types.LiteralReal \"N\" Value=1\n"},
    {"FalseIsZero", "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>FALSE</VALUE>"
                    "</NUMERICAL-VALUE-SPECIFICATION>",
     "  ConstantValue: types.LiteralReal \"N\" Value=0\n"},
    {"TextStaysText", "<TEXT-VALUE-SPECIFICATION><SHORT-LABEL>T</SHORT-LABEL><VALUE>true</VALUE>"
                      "</TEXT-VALUE-SPECIFICATION>",
     "  ConstantValue: types.EnumerationLiteralReference \"T\" LiteralText=\"true\"\n"},
    {"UnitReferenceIgnored", "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>2</VALUE>"
                             "</NUMERICAL-VALUE-SPECIFICATION><UNIT-REF DEST=\"UNIT\">/P/U</UNIT-REF>",
     "  ConstantValue: types.LiteralReal \"N\" Value=2\n"},
    {"ConstantReferenceNamesTheConstant",
     "<CONSTANT-REFERENCE><SHORT-LABEL>R</SHORT-LABEL><CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/P/Other"
     "</CONSTANT-REF><TYPE-TREF DEST=\"IMPLEMENTATION-DATA-TYPE\">/P/T</TYPE-TREF></CONSTANT-REFERENCE>",
     "  ConstantValue: types.ConstantReference \"R\" Value->/P/Other\n"},
    {"ArrayCellsNumberedFromZero",
     "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><ELEMENTS>"
     "<NUMERICAL-VALUE-SPECIFICATION><VALUE>10</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "<NUMERICAL-VALUE-SPECIFICATION><VALUE>11</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "<TEXT-VALUE-SPECIFICATION><SHORT-LABEL>T</SHORT-LABEL><VALUE>ON</VALUE></TEXT-VALUE-SPECIFICATION>"
     "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n"
     "      Value: types.LiteralReal <generated> Value=10\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n"
     "      Value: types.LiteralReal <generated> Value=11\n"
     "    ownedCell: types.Cell \"Cell2\" index=2\n"
     "      Value: types.EnumerationLiteralReference \"T\" LiteralText=\"ON\"\n"},
    {"NestedArraysKeepTheirOwnCounters",
     "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><ELEMENTS>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>a</SHORT-LABEL><VALUE>1</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>B</SHORT-LABEL><ELEMENTS>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>b</SHORT-LABEL><VALUE>2</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>c</SHORT-LABEL><VALUE>3</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>d</SHORT-LABEL><VALUE>4</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n"
     "      Value: types.LiteralReal \"a\" Value=1\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n"
     "      Value: types.MatrixValueSpecification \"B\"\n"
     "        ownedCell: types.Cell \"Cell0\" index=0\n"
     "          Value: types.LiteralReal \"b\" Value=2\n"
     "        ownedCell: types.Cell \"Cell1\" index=1\n"
     "          Value: types.LiteralReal \"c\" Value=3\n"
     "    ownedCell: types.Cell \"Cell2\" index=2\n"
     "      Value: types.LiteralReal \"d\" Value=4\n"},
    {"RecordSlotsWithoutIndex",
     "<RECORD-VALUE-SPECIFICATION><SHORT-LABEL>R</SHORT-LABEL><FIELDS>"
     "<RECORD-VALUE-SPECIFICATION><SHORT-LABEL>S</SHORT-LABEL><FIELDS>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>x</SHORT-LABEL><VALUE>1</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</FIELDS></RECORD-VALUE-SPECIFICATION>"
     "<CONSTANT-REFERENCE><SHORT-LABEL>y</SHORT-LABEL><CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/P/Other"
     "</CONSTANT-REF></CONSTANT-REFERENCE>"
     "</FIELDS></RECORD-VALUE-SPECIFICATION>",
     "  ConstantValue: types.StructureValueSpecification \"R\"\n"
     "    OwnedSlot: types.Slot \"Slot0\"\n"
     "      Value: types.StructureValueSpecification \"S\"\n"
     "        OwnedSlot: types.Slot \"Slot0\"\n"
     "          Value: types.LiteralReal \"x\" Value=1\n"
     "    OwnedSlot: types.Slot \"Slot1\"\n"
     "      Value: types.ConstantReference \"y\" Value->/P/Other\n"},
    {"ArrayOfRecords",
     "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><ELEMENTS>"
     "<RECORD-VALUE-SPECIFICATION><SHORT-LABEL>R0</SHORT-LABEL><FIELDS>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>x</SHORT-LABEL><VALUE>1</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</FIELDS></RECORD-VALUE-SPECIFICATION>"
     "<RECORD-VALUE-SPECIFICATION><SHORT-LABEL>R1</SHORT-LABEL><FIELDS>"
     "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>x</SHORT-LABEL><VALUE>2</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</FIELDS></RECORD-VALUE-SPECIFICATION>"
     "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n"
     "      Value: types.StructureValueSpecification \"R0\"\n"
     "        OwnedSlot: types.Slot \"Slot0\"\n"
     "          Value: types.LiteralReal \"x\" Value=1\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n"
     "      Value: types.StructureValueSpecification \"R1\"\n"
     "        OwnedSlot: types.Slot \"Slot0\"\n"
     "          Value: types.LiteralReal \"x\" Value=2\n"},
    {"ArrayWithoutElements", "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"},
    {"EmptyElements", "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><ELEMENTS/></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"},
    {"EmptyValueSpec", "", ""},
};

// The generator replaces GoogleTest's running numbers with the row's name, giving for example
// Constants/ValueKinds.BecomeTheirValueObjects/FalseIsZero, so inserting a row doesn't rename the
// others.
INSTANTIATE_TEST_SUITE_P(Constants, ValueKinds, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Number texts the framework's strict decimal conversion refuses arrive intact in each kind of
// literal: the infinity words and "NaN" as such, the integer notations as their exact number (as
// near as a real value comes, as for its decimal text). Other text, and a number beyond the real
// range, is reported at its element and leaves the value unset.
struct NumberTextCase {
    // Used as the test's name suffix, with the same limits as in ValueCase.
    const char* name;
    // An owning string, unlike the other members, because several rows compute their text, such as
    // 64 binary ones or 256 hexadecimal digits.
    std::string text;
    const char* value;  // as the dump shows it; empty: unset, with one message per literal
};

class NumberTexts : public ::testing::TestWithParam<NumberTextCase> {};

// Sends one text along three routes: a numerical value, an application value with a single V, and
// one with two. The single V becomes a bare literal although its category is ARRAY; two make a
// matrix whose literals are named after their cells. The leading 1 in "Row" must arrive in each
// case, so a refused text may not affect its neighbour.
TEST_P(NumberTexts, ArriveInEveryLiteral) {
    const std::string text = GetParam().text;
    // Left open after SW-VALUES-PHYS; both users add their V elements and close the rest
    // themselves.
    const std::string applicationValue = "<VALUE-SPEC><APPLICATION-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL>"
                                         "<CATEGORY>ARRAY</CATEGORY><SW-VALUE-CONT><SW-VALUES-PHYS>";
    // Must exist before the import runs, since the check for warnings below reads what was logged
    // during it.
    Krel::testing::LogCapture log;
    const readertest::Import import = importText(inPackage(
        constant("K", "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>" + text +
                          "</VALUE></NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>") +
        constant("One", applicationValue + "<V>" + text + "</V></SW-VALUES-PHYS></SW-VALUE-CONT>"
                                                          "</APPLICATION-VALUE-SPECIFICATION></VALUE-SPEC>") +
        constant("Row", applicationValue + "<V>1</V><V>" + text + "</V></SW-VALUES-PHYS></SW-VALUE-CONT>"
                                                                     "</APPLICATION-VALUE-SPECIFICATION></VALUE-SPEC>")));
    // For "31" this is " Value=31", added to the end of each literal's line. For a refused text
    // nothing is added: the literal is still expected, with its name but without the attribute.
    const std::string value = *GetParam().value ? std::string(" Value=") + GetParam().value : std::string();
    EXPECT_EQ(valuesOf(import), "packagedElement: types.ConstantSpecification \"K\"\n"
                                "  ConstantValue: types.LiteralReal \"N\"" + value + "\n"
                                "packagedElement: types.ConstantSpecification \"One\"\n"
                                "  ConstantValue: types.LiteralReal \"A\"" + value + "\n"
                                "packagedElement: types.ConstantSpecification \"Row\"\n"
                                "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
                                "    ownedCell: types.Cell \"Cell0\" index=0\n"
                                "      Value: types.LiteralReal \"Cell0\" Value=1\n"
                                "    ownedCell: types.Cell \"Cell1\" index=1\n"
                                "      Value: types.LiteralReal \"Cell1\"" + value + "\n");
    // Holds for refused texts too: they are to be reported as import messages, not through the
    // log.
    EXPECT_TRUE(log.texts(Krel::LogWarning).empty()) << log.texts(Krel::LogWarning).front();
    // An ASSERT, because the loop below uses the message index on an array of three lines; a
    // larger count has to end the test first. Three is one message for each route.
    ASSERT_EQ(import.messages.size(), value.empty() ? 3u : 0u) << arxmlhost::formatMessage(import.messages.front());
    // The numerical value's VALUE stands on line 5, the application values' ends on lines 6 and 7.
    const int lines[] = {5, 6, 7};
    // Doesn't run at all for accepted texts. For refused ones the messages are expected in
    // document order, one per constant.
    for (std::size_t i = 0; i < import.messages.size(); ++i) {
        EXPECT_EQ(import.keys()[i], "xmlReaderBadValueText");
        EXPECT_EQ(import.messages[i].getLine(), lines[i]);
        // Position 0 means the message opens with the quoted text as it was written, for example
        // '12abc' in front of " in ".
        EXPECT_EQ(import.messages[i].getText().to_string().find("'" + text + "' in "), 0u)
            << import.messages[i].getText().to_string();
    }
}

// A leading zero means octal only for an integer: 017 is 8 + 7 = 15, but 08.5 stays decimal. Large
// integers are rounded to the nearest double, so 2^63 - 1 shows as 9.223372036854776e+18. The
// largest double has 53 one bits and 971 zero bits: 13 F digits, an 8 and 242 zeros, 256 digits in
// all. 256 F digits are 2^1024 - 1, which would round up to 2^1024 and out of range. The row with
// 300 leading zeros shows that the value decides, not the number of digits.
const NumberTextCase kNumberTextCases[] = {
    {"Infinity", "INF", "inf"},
    {"MinusInfinity", "-INF", "-inf"},
    {"InfinityAsExported", "inf", "inf"},
    {"MinusInfinityAsExported", "-inf", "-inf"},
    {"NotANumber", "NaN", "nan"},
    {"Hexadecimal", "0x1f", "31"},
    {"Octal", "017", "15"},
    {"Binary", "0b101", "5"},
    {"WhiteSpaceAround", " 32\n", "32"},
    {"HexadecimalWithoutDigits", "0x", "0"},
    {"DecimalWithLeadingZero", "08.5", "8.5"},
    {"InfinityInMixedCase", "Inf", ""},
    {"NaNInLowerCase", "nan", ""},
    {"HexadecimalWithBadDigit", "0x1g", ""},
    {"NotANumberAtAll", "12abc", ""},
    {"HexadecimalBeyond32Bits", "0xFFFFFFFF", "4294967295"},
    {"OctalBeyond32Bits", "037777777777", "4294967295"},
    {"LargestSigned64Bits", "0x7FFFFFFFFFFFFFFF", "9.223372036854776e+18"},
    {"SixtyFourBinaryOnes", "0b" + std::string(64, '1'), "1.8446744073709552e+19"},
    {"LargestRealValue", "0xFFFFFFFFFFFFF8" + std::string(242, '0'), "1.7976931348623157e+308"},
    {"LeadingZerosBeyondTheRange", "0x" + std::string(300, '0') + "1f", "31"},
    {"JustBeyondTheRealRange", "0x" + std::string(256, 'F'), ""},
    {"FarBeyondTheRealRange", "0x1" + std::string(256, '0'), ""},
};

// May share the prefix "Constants" with the instantiation above because the suites differ; the
// full names stay distinct.
INSTANTIATE_TEST_SUITE_P(Constants, NumberTexts, ::testing::ValuesIn(kNumberTextCases),
                         [](const ::testing::TestParamInfo<NumberTextCase>& info) { return info.param.name; });

// Covers what the other tests mask. The array has no label and sits directly in the constant, so
// its name starts with that of the constant; the number inside it has the wrapping cell as its
// nearest named parent and takes "Cell0" instead.
TEST(ValueNames, DefaultNameComesFromTheInnermostShortName) {
    const readertest::Import import = importText(inPackage(constant(
        "LongConstantName", "<VALUE-SPEC><ARRAY-VALUE-SPECIFICATION><ELEMENTS><NUMERICAL-VALUE-SPECIFICATION>"
                            "<VALUE>1</VALUE></NUMERICAL-VALUE-SPECIFICATION></ELEMENTS></ARRAY-VALUE-SPECIFICATION>"
                            "</VALUE-SPEC>")));
    // The raw dump is needed here, as valuesOf would replace the names under test.
    const std::string dump = import.dump();
    // "LongConstantName" has 16 characters, so its last one is cut to reach the 15 that come
    // before the underscore.
    EXPECT_TRUE(std::regex_search(dump, std::regex("MatrixValueSpecification \"LongConstantNam_[0-9a-f]{16}\"")))
        << dump;
    // "Cell0" has only five characters, so ten hexadecimal digits fill it up to 15 before the
    // underscore and the 16 digits that follow.
    EXPECT_TRUE(std::regex_search(dump, std::regex("LiteralReal \"Cell0[0-9a-f]{10}_[0-9a-f]{16}\""))) << dump;
    // Two imports name the same value differently.
    EXPECT_NE(importText(inPackage(constant("K", "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><VALUE>1</VALUE>"
                                                 "</NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>")))
                  .dump(),
              importText(inPackage(constant("K", "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><VALUE>1</VALUE>"
                                                 "</NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>")))
                  .dump());
}

// Each value leaves two entries: its own path, mapped to itself, and a path at the same level with
// the placeholder in place of the label. For the number these are /P/K/A/Cell0/N and
// /P/K/A/Cell0/!VALUE-SPEC-DUMMY-SHORT-NAME!, both leading to the first.
TEST(ValueAliases, EachValuePathAndItsPlaceholderPointAtTheValue) {
    // InspectedImport is used instead of importText because the checks need the reader's state
    // after the import, not just its dump and messages.
    const InspectedImport import(inPackage(constant(
        "K", "<VALUE-SPEC><ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><ELEMENTS>"
             "<NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>N</SHORT-LABEL><VALUE>1</VALUE>"
             "</NUMERICAL-VALUE-SPECIFICATION></ELEMENTS></ARRAY-VALUE-SPECIFICATION></VALUE-SPEC>")));
    const std::map<std::u16string, std::u16string> expected = {
        {u"/P/K/A", u"/P/K/A"},
        {u"/P/K/!VALUE-SPEC-DUMMY-SHORT-NAME!", u"/P/K/A"},
        {u"/P/K/A/Cell0/N", u"/P/K/A/Cell0/N"},
        {u"/P/K/A/Cell0/!VALUE-SPEC-DUMMY-SHORT-NAME!", u"/P/K/A/Cell0/N"},
    };
    // Compares the complete map, so further entries fail as well: the cell, for instance, appears
    // as a step in the paths but gets no alias of its own.
    EXPECT_EQ(import.state().referenceAliases.entries(), expected);
    // The frame is balanced: nothing of the value stays on the reader's stacks.
    EXPECT_TRUE(import.state().constantSpecModeStack.empty());
    EXPECT_TRUE(import.state().contextInfoStack.empty());
    EXPECT_TRUE(import.state().shortNamePath.empty());
}

// The three constants differ in what is left out. Without VALUE-SPEC the definition counts as
// incomplete; an empty VALUE-SPEC is accepted silently; an empty VALUE inside a numerical value
// gets a message of its own. All three constants must still be in the dump.
TEST(ConstantMessages, MissingValueIsReportedAndReadingGoesOn) {
    const std::string text = inPackage(constant("NoValue", "") +
                                       constant("EmptyValue", "<VALUE-SPEC/>") +
                                       constant("Later", "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><SHORT-LABEL>L"
                                                         "</SHORT-LABEL><VALUE></VALUE>"
                                                         "</NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>"));
    const readertest::Import import = importText(text);
    // Must stop the test on a mismatch, because the following checks index both messages. The
    // exact list also proves that "EmptyValue" adds none.
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderIncompleteDefinition", "xmlReaderEmptyValueElement"}));
    EXPECT_EQ(import.messages[0].getLine(), 5);
    EXPECT_NE(import.messages[0].getText().to_string().find("/P/NoValue"), std::string::npos);
    EXPECT_NE(import.messages[0].getText().to_string().find("VALUE-SPEC"), std::string::npos);
    EXPECT_EQ(import.messages[1].getLine(), 7);
    const std::string values = valuesOf(import);
    // The first two constants follow each other directly, which shows that neither got a value.
    // The searched text ends after the name "L", so what the dump prints behind it for the empty
    // VALUE is left open.
    EXPECT_NE(values.find("packagedElement: types.ConstantSpecification \"NoValue\"\n"
                          "packagedElement: types.ConstantSpecification \"EmptyValue\"\n"
                          "packagedElement: types.ConstantSpecification \"Later\"\n"
                          "  ConstantValue: types.LiteralReal \"L\""),
              std::string::npos)
        << values;
}

// Real files, read in place.
const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";
// Built from kSamples at start-up and therefore has to stay below it: within one source file such
// constants are initialized in order of definition.
const std::string kCoguConstants = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/constant/";

// The dump from the given line to the next line as little indented, generated names masked.
std::string dumpBelow(const readertest::Import& import, const std::string& line) {
    // Names are masked before the search, so a caller can pass a line that contains <generated>.
    const std::string dump = std::regex_replace(import.dump(), kGeneratedName, "<generated>");
    // The added newline makes the match end where the line ends, so a line that merely begins with
    // the wanted text isn't taken.
    const std::size_t at = dump.find(line + "\n");
    // The returned note and full dump can't equal an expected block, and they show in the failure
    // output what was there instead.
    if (at == std::string::npos) return "(" + line + " not found)\n" + dump;
    const std::size_t indent = line.find_first_not_of(' ');
    std::string out;
    std::istringstream lines(dump.substr(at));
    // The starting line is taken before the loop, since its own indentation isn't greater than the
    // limit and would end the loop at once.
    std::getline(lines, out);
    out += "\n";
    // With a start at six spaces, lines at eight or more are kept and the next one at six or fewer
    // ends the block. A blank line gives npos, which is larger than the limit, so it doesn't end
    // the block.
    for (std::string next; std::getline(lines, next) && next.find_first_not_of(' ') > indent;) out += next + "\n";
    return out;
}

// Checks a whole file by the number of its constants and one of them in detail. The record has no
// label, hence the masked name, while its two references keep theirs and sit in numbered slots.
TEST(ValueSamples, ConstantsWithReferencesInRecordSlots) {
    const readertest::Import import =
        readertest::importFiles({kSamples + "cogu-autosar-master/examples/xml/constant/data/constants.arxml"});
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
    const std::string dump = import.dump();
    std::size_t constants = 0;
    // Starting the next search one character further on keeps it from finding the same place
    // again.
    for (std::size_t at = dump.find("types.ConstantSpecification"); at != std::string::npos;
         at = dump.find("types.ConstantSpecification", at + 1))
        ++constants;
    EXPECT_EQ(constants, 11u);
    EXPECT_EQ(dumpBelow(import, "      packagedElement: types.ConstantSpecification \"RecordWithReferences\""),
              "      packagedElement: types.ConstantSpecification \"RecordWithReferences\"\n"
              "        ConstantValue: types.StructureValueSpecification <generated>\n"
              "          OwnedSlot: types.Slot \"Slot0\"\n"
              "            Value: types.ConstantReference \"First\" Value->/Constants/FloatConstant\n"
              "          OwnedSlot: types.Slot \"Slot1\"\n"
              "            Value: types.ConstantReference \"Second\" Value->/Constants/TextConstant\n");
}

TEST(ValueSamples, ApplicationValueMatrixAndArrayOfRecords) {
    const readertest::Import matrix = readertest::importFiles({kCoguConstants + "ar4_application_value4.arxml"});
    // The application value has no label, so the masked name is part of the line to look for. The
    // indentation is that of the untrimmed dump: eight spaces for a value below a constant at six.
    const std::string cells = dumpBelow(matrix, "        ConstantValue: types.MatrixValueSpecification <generated>");
    EXPECT_NE(cells.find("          ownedCell: types.Cell \"Cell2\" index=2\n"
                         "            Value: types.LiteralReal \"Cell2\" Value=-36.345\n"),
              std::string::npos)
        << cells;
    // Eleven lines are the matrix itself plus five cells with two lines each, the cell and its
    // literal.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\n'), 11) << cells;

    const readertest::Import records = readertest::importFiles({kCoguConstants + "ar4_array_of_records.arxml"});
    // Here the array has a label and the records in it have none. Slot numbers start at zero again
    // in the second record, since each record counts its own fields.
    const std::string array =
        dumpBelow(records, "        ConstantValue: types.MatrixValueSpecification \"CDiagNv_NvMServiceRequestType\"");
    EXPECT_EQ(array, "        ConstantValue: types.MatrixValueSpecification \"CDiagNv_NvMServiceRequestType\"\n"
                     "          ownedCell: types.Cell \"Cell0\" index=0\n"
                     "            Value: types.StructureValueSpecification <generated>\n"
                     "              OwnedSlot: types.Slot \"Slot0\"\n"
                     "                Value: types.LiteralReal \"ServiceId\" Value=0\n"
                     "              OwnedSlot: types.Slot \"Slot1\"\n"
                     "                Value: types.LiteralReal \"RequestResult\" Value=0\n"
                     "          ownedCell: types.Cell \"Cell1\" index=1\n"
                     "            Value: types.StructureValueSpecification <generated>\n"
                     "              OwnedSlot: types.Slot \"Slot0\"\n"
                     "                Value: types.LiteralReal \"ServiceId\" Value=1\n"
                     "              OwnedSlot: types.Slot \"Slot1\"\n"
                     "                Value: types.LiteralReal \"RequestResult\" Value=0\n");
}

// The infinity words and "NaN" of application values arrive as their values, without a warning.
TEST(ValueSamples, ApplicationValuesThatAreNoFiniteNumber) {
    // Created ahead of the import so that warnings logged while reading are caught.
    Krel::testing::LogCapture log;
    const readertest::Import import = readertest::importFiles({kCoguConstants + "ar4_application_value2.arxml"});
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
    EXPECT_TRUE(log.texts(Krel::LogWarning).empty()) << log.texts(Krel::LogWarning).front();
    // The first entry spells out the pair type because the compiler can't deduce it from bare
    // braces; the remaining entries follow it.
    for (const auto& [constant, value] : {std::pair<std::string, std::string>{"Phys_Calibration_NAN_IV", "nan"},
                                          {"Phys_Calibration_nINF_IV", "-inf"},
                                          {"Phys_Calibration_INF_IV", "inf"}}) {
        // Limits the search to the block of one constant, so the value of another one can't
        // satisfy the check.
        const std::string below = dumpBelow(import, "      packagedElement: types.ConstantSpecification \"" + constant + "\"");
        EXPECT_NE(below.find("        ConstantValue: types.LiteralReal <generated> Value=" + value + "\n"),
                  std::string::npos)
            << below;
    }
}

// Every constant sample and value-builder case reads without a message, balanced.
TEST(ValueSamples, EveryConstantCaseReadsWithoutMessages) {
    const std::string valueBuilder = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/";
    // The names are string literals, and each is turned into a temporary string that lives for one
    // pass of the loop, long enough to build the path. The file ar4_application_value2 is left to
    // the test above.
    for (const std::string& file :
         {"ar4_application_value1", "ar4_application_value3", "ar4_application_value4", "ar4_array_constant",
          "ar4_array_of_array_constant", "ar4_array_of_records", "ar4_impl_string_constant", "ar4_num_value_constant",
          "ar4_record_constant1", "ar4_record_constant2", "ar4_record_constant3", "ar4_record_in_record_constant"}) {
        // Adds the file name to any failure inside this pass, which the bare stack checks wouldn't
        // show.
        SCOPED_TRACE(file);
        const readertest::InspectedImport import({kCoguConstants + file + ".arxml"}, true);
        EXPECT_TRUE(import.state().constantSpecModeStack.empty());
        EXPECT_TRUE(import.state().contextInfoStack.empty());
    }
    for (const std::string& file : {"array_constant", "array_of_records_constant", "float_constant", "integer_constant",
                                    "record_constant", "text_constant"}) {
        SCOPED_TRACE(file);
        const readertest::Import import = readertest::importFiles({valueBuilder + file + ".arxml"});
        EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
        // Matches a value of any kind. Without it, a file from which no constant value was read
        // would pass, as it need not cause a message.
        EXPECT_NE(import.dump().find("ConstantValue: types."), std::string::npos);
    }
}

} // namespace
