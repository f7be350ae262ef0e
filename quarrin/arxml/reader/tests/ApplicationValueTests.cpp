// Application values of an AUTOSAR 4.0 import: one value, lookup tables with their axes, matrices
// of any number of sizes, and the checks of sizes against values.
#include "ReaderTestSupport.hpp"

#include <regex>

#include "Krel/Exception.hpp"

namespace {

using readertest::arxml;
using readertest::importText;

// One constant "K" whose value is the application value of the given content.
std::string applicationConstant(const std::string& content) {
    // The line breaks around the content are part of the contract: they put it on a line of its
    // own, and the message test below expects a fixed line number. Adding or removing one here
    // shifts that number.
    return arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n<CONSTANT-SPECIFICATION><SHORT-NAME>K"
                 "</SHORT-NAME><VALUE-SPEC>\n" +
                 content + "\n</VALUE-SPEC></CONSTANT-SPECIFICATION>\n</ELEMENTS></AR-PACKAGE>\n");
}

// The label is A throughout, which is why the expected dumps name the resulting object "A" and its
// axes "A1" and "A2". The container takes sizes() and phys() joined, sizes first; the axes, if
// any, go before it.
std::string value(const std::string& category, const std::string& container, const std::string& axes = "") {
    return "<APPLICATION-VALUE-SPECIFICATION><SHORT-LABEL>A</SHORT-LABEL><CATEGORY>" + category + "</CATEGORY>" +
           axes + "<SW-VALUE-CONT>" + container + "</SW-VALUE-CONT></APPLICATION-VALUE-SPECIFICATION>";
}

// The argument is a row of V elements, one for each dimension, the outermost first.
std::string sizes(const std::string& vs) { return "<SW-ARRAYSIZE>" + vs + "</SW-ARRAYSIZE>"; }
// The argument may hold numbers (V), texts (VT) or groups of them (VG); the cases below depend on
// that difference.
std::string phys(const std::string& vs) { return "<SW-VALUES-PHYS>" + vs + "</SW-VALUES-PHYS>"; }

// The dump from the constant on, indented from it, generated names masked as <generated>.
std::string valuesOf(const readertest::Import& import) {
    const std::string dump = import.dump();
    // The six spaces are the indentation at which the constant is expected, and the newline
    // demands that nothing follows its name.
    const std::size_t at = dump.find("      packagedElement: types.ConstantSpecification \"K\"\n");
    std::string out;
    // If the constant is not found, the whole dump is used, so that the failed comparison shows
    // what was read instead.
    std::istringstream lines(at == std::string::npos ? dump : dump.substr(at));
    // Six characters are cut from each line, which moves the constant to the left edge and keeps
    // the nesting below it. The min guards lines shorter than that: substr throws when its start
    // lies beyond the end. Everything to the end of the dump is taken, so an unexpected object
    // after the constant also fails the comparison.
    for (std::string line; std::getline(lines, line);) out += line.substr(std::min<std::size_t>(6, line.size())) + "\n";
    // A generated name is 15 letters, digits or underscores, then an underscore and 16 lower-case
    // hex digits. The quotes are part of the match, so the result is <generated> without quotes.
    // Names such as "A" or "Cell0" are too short to be masked.
    return std::regex_replace(out, std::regex("\"[A-Za-z0-9_]{15}_[0-9a-f]{16}\""), "<generated>");
}

// One row of the table below: the input and the exact dump it must give.
struct ApplicationCase {
    const char* name;
    std::string content;  // the content of VALUE-SPEC
    const char* dump;     // below the constant
};

// The fixture has no state of its own; it only ties the parameter type to the tests.
class ApplicationValues : public ::testing::TestWithParam<ApplicationCase> {};

TEST_P(ApplicationValues, BuildTheirValueObjects) {
    const readertest::Import import = importText(applicationConstant(GetParam().content));
    // The whole text is compared, not searched, so extra, missing or reordered cells and
    // attributes all fail.
    EXPECT_EQ(valuesOf(import), std::string("packagedElement: types.ConstantSpecification \"K\"\n") + GetParam().dump);
    // front() is evaluated only when the check fails, hence never on an empty list.
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
}

// Without groups, values keep document order: in the 2 by 3 matrix, cell (i, j) takes value 3 * i
// + j, so (1, 0) is 3. Groups in a table are read across: {0,1,2} and {3,4,5} give 0 3 1 4 2 5,
// the first of each group, then the second, then the third. A cuboid does this for each slice, so
// 0 to 7 in pairs gives 0 2 1 3, then 4 6 5 7. Category names are case-sensitive, unlike the texts
// TRUE and FALSE: "curve" gives a matrix, and "boolean" leaves its text a literal reference.
const ApplicationCase kApplicationCases[] = {
    {"OneNumberWhateverTheCategory", value("CURVE", phys("<V>3.5</V>")),
     "  ConstantValue: types.LiteralReal \"A\" Value=3.5\n"},
    {"OneNumberWithItsSize", value("VALUE", sizes("<V>1</V>") + phys("<V>-2</V>")),
     "  ConstantValue: types.LiteralReal \"A\" Value=-2\n"},
    {"BooleanTextTrueIsOne", value("BOOLEAN", phys("<VT>TRUE</VT>")),
     "  ConstantValue: types.LiteralReal \"A\" Value=1\n"},
    {"BooleanTextFalseIsZero", value("BOOLEAN", phys("<VT>fAlse</VT>")),
     "  ConstantValue: types.LiteralReal \"A\" Value=0\n"},
    {"TextOfAnotherCategoryIsALiteralReference", value("VALUE", phys("<VT>Red</VT>")),
     "  ConstantValue: types.EnumerationLiteralReference \"A\" LiteralText=\"Red\"\n"},
    {"TextBooleanOnlyInUpperCase", value("boolean", phys("<VT>true</VT>")),
     "  ConstantValue: types.EnumerationLiteralReference \"A\" LiteralText=\"true\"\n"},
    {"SeveralValuesWithoutSizeAreOneRow", value("ARRAY", phys("<V>1</V><V>2</V><V>3</V><V>4</V>")),
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n      Value: types.LiteralReal \"Cell0\" Value=1\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n      Value: types.LiteralReal \"Cell1\" Value=2\n"
     "    ownedCell: types.Cell \"Cell2\" index=2\n      Value: types.LiteralReal \"Cell2\" Value=3\n"
     "    ownedCell: types.Cell \"Cell3\" index=3\n      Value: types.LiteralReal \"Cell3\" Value=4\n"},
    {"TwoByThreeMatrixFirstSizeOutermost",
     value("ARRAY", sizes("<V>2</V><V>3</V>") + phys("<V>0</V><V>1</V><V>2</V><V>3</V><V>4</V><V>5</V>")),
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n"
     "      Value: types.MatrixValueSpecification \"A\"\n"
     "        ownedCell: types.Cell \"Cell0\" index=0\n          Value: types.LiteralReal \"Cell0\" Value=0\n"
     "        ownedCell: types.Cell \"Cell1\" index=1\n          Value: types.LiteralReal \"Cell1\" Value=1\n"
     "        ownedCell: types.Cell \"Cell2\" index=2\n          Value: types.LiteralReal \"Cell2\" Value=2\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n"
     "      Value: types.MatrixValueSpecification \"A\"\n"
     "        ownedCell: types.Cell \"Cell0\" index=0\n          Value: types.LiteralReal \"Cell0\" Value=3\n"
     "        ownedCell: types.Cell \"Cell1\" index=1\n          Value: types.LiteralReal \"Cell1\" Value=4\n"
     "        ownedCell: types.Cell \"Cell2\" index=2\n          Value: types.LiteralReal \"Cell2\" Value=5\n"},
    {"TextsOfAMatrixAreLiteralReferencesAlsoForBoolean", value("BOOLEAN", phys("<VT>true</VT><VT>x</VT>")),
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n"
     "      Value: types.EnumerationLiteralReference <generated> LiteralText=\"true\"\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n"
     "      Value: types.EnumerationLiteralReference <generated> LiteralText=\"x\"\n"},
    {"LowerCaseCurveIsAMatrix", value("curve", phys("<V>1</V><V>2</V>")),
     "  ConstantValue: types.MatrixValueSpecification \"A\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n      Value: types.LiteralReal \"Cell0\" Value=1\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n      Value: types.LiteralReal \"Cell1\" Value=2\n"},
    {"CurveWithItsAxis",
     value("CURVE", phys("<V>10</V><V>20</V><V>30</V>"),
           "<SW-AXIS-CONTS><SW-AXIS-CONT><SW-VALUES-PHYS><V>1</V><V>2</V><V>3</V></SW-VALUES-PHYS></SW-AXIS-CONT>"
           "</SW-AXIS-CONTS>"),
     "  ConstantValue: types.LookupTableSpecification \"A\" Dimensions=3 Dimensions=3 V=\"10\" V=\"20\" V=\"30\"\n"
     "    Axes: types.LookupTableSpecification \"A1\" V=\"1\" V=\"2\" V=\"3\"\n"},
    {"MapWithTwoAxesValuesInDocumentOrder",
     value("MAP", sizes("<V>2</V><V>3</V>") + phys("<V>0</V><V>1</V><V>2</V><V>3</V><V>4</V><V>5</V>"),
           "<SW-AXIS-CONTS><SW-AXIS-CONT><SW-VALUES-PHYS><V>a</V><V>b</V></SW-VALUES-PHYS></SW-AXIS-CONT>"
           "<SW-AXIS-CONT><SW-VALUES-PHYS><VT>x</VT><VT>y</VT><VT>z</VT></SW-VALUES-PHYS></SW-AXIS-CONT>"
           "</SW-AXIS-CONTS>"),
     "  ConstantValue: types.LookupTableSpecification \"A\" Dimensions=2 Dimensions=3 Dimensions=2 Dimensions=3 "
     "V=\"0\" V=\"1\" V=\"2\" V=\"3\" V=\"4\" V=\"5\"\n"
     "    Axes: types.LookupTableSpecification \"A1\" V=\"a\" V=\"b\"\n"
     "    Axes: types.LookupTableSpecification \"A2\" V=\"x\" V=\"y\" V=\"z\"\n"},
    {"GroupedMapColumnByColumn",
     value("MAP", sizes("<V>2</V><V>3</V>") +
                      phys("<VG><V>0</V><V>1</V><V>2</V></VG><VG><V>3</V><V>4</V><V>5</V></VG>")),
     "  ConstantValue: types.LookupTableSpecification \"A\" Dimensions=2 Dimensions=3 "
     "V=\"0\" V=\"3\" V=\"1\" V=\"4\" V=\"2\" V=\"5\"\n"},
    {"GroupedCuboidColumnByColumnPerSlice",
     value("CUBOID", sizes("<V>2</V><V>2</V><V>2</V>") +
                         phys("<VG><V>0</V><V>1</V></VG><VG><V>2</V><V>3</V></VG><VG><V>4</V><V>5</V></VG>"
                              "<VG><V>6</V><V>7</V></VG>")),
     "  ConstantValue: types.LookupTableSpecification \"A\" Dimensions=2 Dimensions=2 Dimensions=2 "
     "V=\"0\" V=\"2\" V=\"1\" V=\"3\" V=\"4\" V=\"6\" V=\"5\" V=\"7\"\n"},
    {"ValueBlockIsAnApplicationValue", value("VAL_BLK", sizes("<V>2</V>") + phys("<V>7</V><V>8</V>")),
     "  ConstantValue: types.ApplicationValueSpecification \"A\" Dimensions=2 V=\"7\" V=\"8\"\n"},
    // Each application value starts afresh: the size kept by a one-value specification, or by one
    // without values, does not reach the next.
    {"EachValueStartsAfresh",
     "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>R</SHORT-LABEL><ELEMENTS>" +
         value("VALUE", sizes("<V>1</V>") + phys("<V>5</V>")) + value("ARRAY", phys("<V>1</V><V>2</V>")) +
         "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>",
     "  ConstantValue: types.MatrixValueSpecification \"R\"\n"
     "    ownedCell: types.Cell \"Cell0\" index=0\n      Value: types.LiteralReal \"A\" Value=5\n"
     "    ownedCell: types.Cell \"Cell1\" index=1\n      Value: types.MatrixValueSpecification \"A\"\n"
     "        ownedCell: types.Cell \"Cell0\" index=0\n          Value: types.LiteralReal \"Cell0\" Value=1\n"
     "        ownedCell: types.Cell \"Cell1\" index=1\n          Value: types.LiteralReal \"Cell1\" Value=2\n"},
};

// The name of a row becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Constants, ApplicationValues, ::testing::ValuesIn(kApplicationCases),
                         [](const ::testing::TestParamInfo<ApplicationCase>& info) { return info.param.name; });

TEST(ApplicationValueMessages, NoValuesIsReportedAndMakesNoObject) {
    // The first value has two sizes, one of them unreadable, and no values at all; the second is
    // complete. The array around them shows whether reading goes on properly after the failed one.
    const readertest::Import import = importText(applicationConstant(
        "<ARRAY-VALUE-SPECIFICATION><SHORT-LABEL>R</SHORT-LABEL><ELEMENTS>\n" +
        value("ARRAY", sizes("<V>2</V><V>x</V>")) + "\n" + value("ARRAY", phys("<V>1</V><V>2</V>")) +
        "</ELEMENTS></ARRAY-VALUE-SPECIFICATION>"));
    // The unreadable size x is reported first, while the sizes are read, and the missing values
    // after it. The check stops the test on a mismatch, because the lines below index the second
    // message.
    ASSERT_EQ(import.keys(), (std::vector<std::string>{"xmlReaderBadRealNumber", "xmlReaderIncompleteDefinition"}));
    // This counts from the top of the generated file, and so depends on the line breaks in
    // applicationConstant and in the content above.
    EXPECT_EQ(import.messages[1].getLine(), 7);
    // The path runs through the cell that was opened for the value, although no value object is
    // made in it.
    EXPECT_NE(import.messages[1].getText().to_string().find("'/P/K/R/Cell0/A'"), std::string::npos)
        << import.messages[1].getText().to_string();
    // The message names the elements that are lacking, either of which would do.
    EXPECT_NE(import.messages[1].getText().to_string().find("V|VT"), std::string::npos);
    // The empty Cell is closed, and the next element is Cell1.
    EXPECT_EQ(valuesOf(import), "packagedElement: types.ConstantSpecification \"K\"\n"
                                "  ConstantValue: types.MatrixValueSpecification \"R\"\n"
                                "    ownedCell: types.Cell \"Cell0\" index=0\n"
                                "    ownedCell: types.Cell \"Cell1\" index=1\n"
                                "      Value: types.MatrixValueSpecification \"A\"\n"
                                "        ownedCell: types.Cell \"Cell0\" index=0\n"
                                "          Value: types.LiteralReal \"Cell0\" Value=1\n"
                                "        ownedCell: types.Cell \"Cell1\" index=1\n"
                                "          Value: types.LiteralReal \"Cell1\" Value=2\n");
}

// Sizes that do not match the values end the import. A size is a whole number from 1 to
// 2^31-1 and the product of the sizes is checked without wrapping: negative sizes whose 64-bit
// product would be 2 do not pass with two values.
TEST(ApplicationValueSizes, MismatchesEndTheImport) {
    // Several cases are chosen so that a careless check would let them through. 1.5 cut to 1 would
    // fit its one value, and 4294967298, which is 2^32 + 2, would wrap to 2 in 32 bits and fit its
    // two values. In the last case the product 1 * 1 * 1 * 2 does match the two values: it is
    // refused because groups come with four sizes, while the tables above show them accepted with
    // two and three.
    const std::pair<const char*, std::string> cases[] = {
        {"fewer values", value("ARRAY", sizes("<V>2</V><V>3</V>") + phys("<V>1</V><V>2</V><V>3</V><V>4</V><V>5</V>"))},
        {"negative sizes", value("ARRAY", sizes("<V>-1</V><V>-2</V>") + phys("<V>1</V><V>2</V>"))},
        {"fraction", value("ARRAY", sizes("<V>1.5</V>") + phys("<V>1</V>"))},
        {"zero", value("ARRAY", sizes("<V>0</V>") + phys("<V>1</V>"))},
        {"beyond 2^31-1", value("ARRAY", sizes("<V>4294967298</V>") + phys("<V>1</V><V>2</V>"))},
        {"product beyond 64 bits", value("ARRAY", sizes("<V>2147483647</V><V>2147483647</V><V>2147483647</V>") +
                                                      phys("<V>1</V>"))},
        {"unreadable size", value("ARRAY", sizes("<V>two</V>") + phys("<V>1</V>"))},
        {"grouped table of four sizes",
         value("CUBE_4", sizes("<V>1</V><V>1</V><V>1</V><V>2</V>") + phys("<VG><V>1</V><V>2</V></VG>"))},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since all of them share the one check below.
        SCOPED_TRACE(c.first);
        // A new file for each case, held in a local so that it outlives the import that reads it.
        readertest::TempFile file(applicationConstant(c.second));
        // Unlike in the message test, where an unreadable size without values is only reported,
        // here values are present and the import must end by throwing. An exception of an
        // unrelated type fails the check as well, and the loop goes on to the remaining cases.
        EXPECT_THROW(readertest::importFiles({file.path()}), Krel::Exception);
    }
}

} // namespace
