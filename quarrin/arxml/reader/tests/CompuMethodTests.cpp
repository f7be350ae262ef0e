// Computation methods of an AUTOSAR 4.0 import: the CompuMethod object, and the scales recorded for
// type building (categories, the text-table rule, limit texts, coefficients, directions).
#include "ReaderTestSupport.hpp"

#include <limits>

#include "Krel/Exception.hpp"

namespace {

using readertest::arxml;
using readertest::inPackage;
using readertest::InspectedImport;
using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;

// An unset limit compares equal to positive infinity, so both the lower and the upper limit of a
// scale are checked against this one value; a negative infinity would not match.
const double kInf = std::numeric_limits<double>::infinity();

// A compu method /P/C with the category element (none when null) and the content of its
// COMPU-INTERNAL-TO-PHYS COMPU-SCALES.
std::string compuMethod(const char* category, const std::string& scales) {
    // The method is named C and gets no line breaks, because Read::scales looks it up as /P/C and
    // the text-table test expects its messages on one known line.
    std::string text = "<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME>";
    // Null and an empty string are different inputs: null leaves the element out and gives no
    // message, while an empty string writes an empty CATEGORY, which is reported.
    if (category) text += std::string("<CATEGORY>") + category + "</CATEGORY>";
    return text + "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales +
           "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
}

// An import with its messages and reader state.
struct Read {
    explicit Read(const std::string& elements) : import(inPackage(elements)) {}
    const std::vector<Impl::SemanticInfo>& scales() const { return import.state().compuMethodSemantics.at(u"/P/C"); }
    std::string dump() const { return arxmlhost::dump(import.model.getTopObject()); }
    // The collector is declared before the import and so is constructed first, whatever the
    // initializer list shows. The import receives just the text, so the collector has to be in
    // place before reading begins, or keys() would miss the messages.
    arxmlhost::MessageCollector messages;
    InspectedImport import;
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        // The key is what follows the last blank of the classifier. Without a blank rfind gives
        // npos, npos + 1 wraps to 0 and the whole classifier is the key. The order and repeats of
        // the messages are kept, so tests can compare the full list.
        for (const Krel::UserMessage& m : messages.messages())
            result.push_back(m.getClassifier().substr(m.getClassifier().rfind(' ') + 1));
        return result;
    }
};

struct CategoryCase {
    const char* category;  // null: no CATEGORY element
    const char* literal;   // "" when the object has no Category
    std::vector<std::string> keys;
};

TEST(CompuMethod, CategoryTextGivesTheLiteralAndTravelsWithTheScales) {
    // The spelling is matched with its case: LINEAR gives Linear, but linear is reported and falls
    // back to Identical. An empty element falls back in the same way, with two messages for the
    // empty value before the one for the category.
    const CategoryCase cases[] = {
        {"IDENTICAL", "Identical", {}},
        {"LINEAR", "Linear", {}},
        {"RAT_FUNC", "RatFunc", {}},
        {"RATFUNC", "RatFunc", {}},
        {"TEXTTABLE", "TextTable", {}},
        {"BITFIELD_TEXTTABLE", "LinearAndTextTable", {}},
        {"SCALE_LINEAR_AND_TEXTTABLE", "LinearAndTextTable", {}},
        {"linear", "Identical", {"UnSupportedElementCategory"}},
        {"", "Identical", {"xmlReaderEmptyValueElement", "xmlReaderEmptyValueElement", "UnSupportedElementCategory"}},
        {nullptr, "", {}},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.category ? c.category : "(none)");
        // Two scales: the second takes the method's category from the first.
        const Read read(compuMethod(c.category, "<COMPU-SCALE><COMPU-CONST><VT>A</VT></COMPU-CONST></COMPU-SCALE>"
                                                "<COMPU-SCALE><COMPU-CONST><VT>B</VT></COMPU-CONST></COMPU-SCALE>"));
        EXPECT_EQ(read.keys(), c.keys);
        // The line break closes the expected line right after the category, or after the name when
        // there is none, so a further attribute on the object makes the search fail.
        const std::string object = "packagedElement: types.CompuMethod \"C\"" +
                                   (*c.literal ? std::string(" Category=") + c.literal : std::string()) + "\n";
        EXPECT_NE(read.dump().find(object), std::string::npos) << read.dump();
        // The size is asserted first because the loop below would pass on an empty list. The
        // scales keep the category as written: for RATFUNC the object says RatFunc, the scale says
        // RATFUNC.
        ASSERT_EQ(read.scales().size(), 2u);
        for (const Impl::SemanticInfo& scale : read.scales())
            EXPECT_EQ(scale.category.to_string(), c.category ? c.category : "");
    }
}

TEST(CompuMethod, ObjectHasDisplayFormatAndUnitAndNoScalesOrTexts) {
    const Read read(R"(<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><LONG-NAME><L-4 L="EN">long</L-4></LONG-NAME>
  <CATEGORY>LINEAR</CATEGORY><DISPLAY-FORMAT>%5.2f</DISPLAY-FORMAT><DISPLAY-FORMAT>%d</DISPLAY-FORMAT>
  <UNIT-REF DEST="UNIT">/P/U</UNIT-REF><COMPU-PHYS-TO-INTERNAL><COMPU-SCALES><COMPU-SCALE>
  <DESC><L-2 L="EN">scale</L-2></DESC><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>1</V></COMPU-NUMERATOR>
  <COMPU-DENOMINATOR><V>4</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>
  </COMPU-PHYS-TO-INTERNAL></COMPU-METHOD><UNIT><SHORT-NAME>U</SHORT-NAME></UNIT>
  <COMPU-METHOD><SHORT-NAME>Empty</SHORT-NAME><DISPLAY-FORMAT></DISPLAY-FORMAT></COMPU-METHOD>)");
    // The second DISPLAY-FORMAT is not read, and said so.
    EXPECT_EQ(read.keys(), std::vector<std::string>{"xmlReaderElementsNotRead"});
    // The three objects are searched as one run of lines, so a scale or description dumped as a
    // child of C would break the match. For Empty the line ends after the name: an empty
    // DISPLAY-FORMAT leaves no attribute.
    EXPECT_NE(read.dump().find("      packagedElement: types.CompuMethod \"C\" Category=Linear DisplayFormat=\"%5.2f\" "
                               "Unit->/P/U\n      packagedElement: types.Unit \"U\"\n"
                               "      packagedElement: types.CompuMethod \"Empty\"\n"),
              std::string::npos)
        << read.dump();
    ASSERT_EQ(read.scales().size(), 1u);
    EXPECT_EQ(read.scales()[0].numerator, (std::vector<double>{0, 1}));
    EXPECT_EQ(read.scales()[0].denominator, (std::vector<double>{4}));
    EXPECT_EQ(read.scales()[0].direction.to_string(), "COMPU-PHYS-TO-INTERNAL");
    EXPECT_EQ(read.scales()[0].context.roleName().to_string(), "COMPU-SCALE");
    // A method without scales stores an empty list.
    EXPECT_TRUE(read.import.state().compuMethodSemantics.at(u"/P/Empty").empty());
}

// Which text names a text-table scale.
struct TextTableCase {
    const char* name;
    const char* category;
    const char* scale;
    const char* text;
    const char* reported;  // the message's key, or ""
};

class TextTableRule : public ::testing::TestWithParam<TextTableCase> {};

TEST_P(TextTableRule, ScaleIsNamedBySymbolIdentifierOrShortLabel) {
    const TextTableCase& c = GetParam();
    const Read read(compuMethod(c.category, std::string("<COMPU-SCALE>") + c.scale + "</COMPU-SCALE>"));
    ASSERT_EQ(read.scales().size(), 1u);
    EXPECT_EQ(read.scales()[0].text, Krel::String(c.text).str());
    EXPECT_EQ(read.keys(), *c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{});
    // The 5 follows from the lines that inPackage puts before the method, as the method itself is
    // one line; a changed wrapper moves this number.
    if (*c.reported) { EXPECT_EQ(read.messages.messages()[0].getLine(), 5); }
}

// A symbol that is a C identifier wins. Otherwise a text that is no identifier gives way to the
// short label, which is taken unchecked: "a b" yields to "x y". With neither, the text stays and
// is reported. BITFIELD_TEXTTABLE follows this rule and SCALE_LINEAR_AND_TEXTTABLE does not,
// although both give the object the same LinearAndTextTable literal, so the literal cannot decide
// it.
const TextTableCase kTextTableCases[] = {
    {"IdentifierKept", "TEXTTABLE", "<COMPU-CONST><VT>On_1</VT></COMPU-CONST>", "On_1", ""},
    {"ShortLabelTakenUnchecked", "TEXTTABLE", "<SHORT-LABEL>x y</SHORT-LABEL><COMPU-CONST><VT>a b</VT></COMPU-CONST>",
     "x y", ""},
    {"NeitherReported", "TEXTTABLE", "<COMPU-CONST><VT>Man </VT></COMPU-CONST>", "Man ",
     "xmlReaderBadTextTableCompuScale"},
    {"SymbolWins", "TEXTTABLE", "<SYMBOL>S</SYMBOL><SHORT-LABEL>L</SHORT-LABEL><COMPU-CONST><VT>V</VT></COMPU-CONST>",
     "S", ""},
    {"LeadingDigitIsNoIdentifier", "BITFIELD_TEXTTABLE", "<SHORT-LABEL>L</SHORT-LABEL><COMPU-CONST><VT>1a</VT>"
                                                         "</COMPU-CONST>",
     "L", ""},
    {"OnlyCoefficientsReported", "TEXTTABLE",
     "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>1</V></COMPU-NUMERATOR><COMPU-DENOMINATOR><V>1</V>"
     "</COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS>",
     "", "xmlReaderBadTextTableCompuScale"},
    {"NoRuleForLinearAndTextTable", "SCALE_LINEAR_AND_TEXTTABLE", "<COMPU-CONST><VT>a b</VT></COMPU-CONST>", "a b",
     ""},
    // A symbol that is no C identifier is reported; the scale is named as if it had none.
    {"SymbolNoIdentifierTextTaken", "TEXTTABLE", "<SYMBOL>1a</SYMBOL><COMPU-CONST><VT>T</VT></COMPU-CONST>", "T",
     "xmlReaderBadTextTableSymbol"},
    {"SymbolNoIdentifierShortLabelTaken", "TEXTTABLE",
     "<SYMBOL>a-b</SYMBOL><SHORT-LABEL>L</SHORT-LABEL><COMPU-CONST><VT>x y</VT></COMPU-CONST>", "L",
     "xmlReaderBadTextTableSymbol"},
    // A V inside COMPU-CONST is no coefficient.
    {"ConstValueIgnored", "TEXTTABLE", "<COMPU-CONST><V>3</V><VT>T</VT></COMPU-CONST>", "T", "xmlReaderElementsNotRead"},
};

// GoogleTest builds the test names from these row names, so they must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scales, TextTableRule, ::testing::ValuesIn(kTextTableCases),
                         [](const ::testing::TestParamInfo<TextTableCase>& info) { return info.param.name; });

struct LimitCase {
    const char* limits;
    double lower;
    double upper;
    const char* message;
};

TEST(CompuScaleLimits, LimitTextsAndIntervalTypes) {
    // Limit texts are read by their prefix: 0x1F is 31, 017 is octal 15, 0b11 is 3 and 2.5e1 is
    // 25. A text that is no number, an empty one included, gives -1 and a message. INTERVAL-TYPE
    // INFINITE discards the number 7 and leaves the limit unset, while OPEN keeps the 8. -INF and
    // -inf are known spellings, -Inf is not.
    const LimitCase cases[] = {
        {"<LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>3</UPPER-LIMIT>", 0, 3, ""},
        // An infinite limit is left unset, whatever its sign.
        {"<LOWER-LIMIT>-INF</LOWER-LIMIT><UPPER-LIMIT>+INF</UPPER-LIMIT>", kInf, kInf, ""},
        {"<LOWER-LIMIT>-INFINITY</LOWER-LIMIT><UPPER-LIMIT>-inf</UPPER-LIMIT>", kInf, kInf, ""},
        {R"(<LOWER-LIMIT INTERVAL-TYPE="INFINITE">7</LOWER-LIMIT><UPPER-LIMIT INTERVAL-TYPE="OPEN">8</UPPER-LIMIT>)",
         kInf, 8, ""},
        {"<LOWER-LIMIT>0x1F</LOWER-LIMIT><UPPER-LIMIT>017</UPPER-LIMIT>", 31, 15, ""},
        {"<LOWER-LIMIT>0b11</LOWER-LIMIT><UPPER-LIMIT>2.5e1</UPPER-LIMIT>", 3, 25, ""},
        {"<LOWER-LIMIT>abc</LOWER-LIMIT>", -1, kInf, "xmlReaderBadRealNumber"},
        {"<LOWER-LIMIT></LOWER-LIMIT>", -1, kInf, "xmlReaderBadRealNumber"},
        {"<LOWER-LIMIT>-Inf</LOWER-LIMIT>", -1, kInf, "xmlReaderBadRealNumber"},
        // The second limit of a kind finds no rule.
        {"<LOWER-LIMIT>1</LOWER-LIMIT><LOWER-LIMIT>2</LOWER-LIMIT>", 1, kInf, "xmlReaderElementsNotRead"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.limits);
        const Read read(compuMethod("LINEAR", std::string("<COMPU-SCALE>") + c.limits + "</COMPU-SCALE>"));
        ASSERT_EQ(read.scales().size(), 1u);
        // Exact comparison suits these values: it also holds for two infinities, whose difference
        // would be NaN, and the finite limits have exact binary forms.
        EXPECT_EQ(read.scales()[0].lowerLimit, c.lower);
        EXPECT_EQ(read.scales()[0].upperLimit, c.upper);
        EXPECT_EQ(read.keys(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// Every scale carries the direction of the block that holds it, also after a block of the other
// direction, and the scales of both blocks are one list in document order.
TEST(CompuMethod, EachScaleCarriesItsOwnBlocksDirection) {
    const Read read(R"(<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><CATEGORY>LINEAR</CATEGORY>
  <COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><SHORT-LABEL>a</SHORT-LABEL></COMPU-SCALE>
    <COMPU-SCALE><SHORT-LABEL>b</SHORT-LABEL></COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>
  <COMPU-PHYS-TO-INTERNAL><COMPU-SCALES><COMPU-SCALE><SHORT-LABEL>c</SHORT-LABEL><MASK>0x0F</MASK></COMPU-SCALE>
    <COMPU-SCALE><SHORT-LABEL>d</SHORT-LABEL></COMPU-SCALE></COMPU-SCALES></COMPU-PHYS-TO-INTERNAL>
</COMPU-METHOD>
<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE/></COMPU-SCALES>
</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>)");
    // The second method of the same name keeps the first one's scales.
    ASSERT_EQ(read.scales().size(), 4u);
    const char* const labels[] = {"a", "b", "c", "d"};
    const char* const directions[] = {"COMPU-INTERNAL-TO-PHYS", "COMPU-INTERNAL-TO-PHYS", "COMPU-PHYS-TO-INTERNAL",
                                      "COMPU-PHYS-TO-INTERNAL"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.scales()[i].shortLabel, Krel::String(labels[i]).str());
        EXPECT_EQ(read.scales()[i].direction.to_string(), directions[i]) << i;
        EXPECT_EQ(read.scales()[i].category.to_string(), "LINEAR");
    }
    // The mask is kept as the text of the element, not as the number 15.
    EXPECT_EQ(read.scales()[2].mask, u"0x0F");
    // Nothing may stay behind in semanticInfos after the import, not even the scale of the second
    // method C, which did not reach the stored list.
    EXPECT_TRUE(read.import.state().semanticInfos.empty());
}

} // namespace
