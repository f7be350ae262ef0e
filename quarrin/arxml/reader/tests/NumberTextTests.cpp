// Integer texts as the schema writes them, read the same way by every element that holds one: each
// form of an AR:INTEGER gives its value, and the export writes that value; white space around the
// number is dropped; any other number is reported at its line, leaves the value unset, and the
// import goes on, as does any other text where no formula can stand.
#include "ReaderTestSupport.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "HostExport.hpp"
#include "arxml/reader/NumberText.hpp"

namespace {

using readertest::inPackage;
namespace numbertext = mmArplatform::Transforms::numbertext;

// An element after the one read, which the import must still reach.
const std::string kAfter = "<UNIT><SHORT-NAME>After</SHORT-NAME></UNIT>\n";

struct IntegerElement {
    const char* name;
    // The file with the integer text in the element on the file's fifth line.
    std::string (*file)(const std::string& text);
    // What the dump shows before the value; null when the model keeps the value out of the dump.
    const char* dumpKey;
    const char* tag;
    // A text that is no number at all is a formula, kept as the file writes it.
    bool formulas;
    // The export writes back the file's own text (without the white space around it), not the value.
    bool keepsText;
};

std::string baseTypeSize(const std::string& text) {
    return inPackage("<SW-BASE-TYPE><SHORT-NAME>b</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>" +
                     text + "</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>2C</BASE-TYPE-ENCODING></SW-BASE-TYPE>\n" + kAfter);
}

std::string arraySize(const std::string& text) {
    return inPackage("<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>A</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><SUB-ELEMENTS>"
                     "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>e</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>"
                     "<ARRAY-SIZE>" + text + "</ARRAY-SIZE><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
                     "<SW-DATA-DEF-PROPS-CONDITIONAL><IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">"
                     "/P/uint8</IMPLEMENTATION-DATA-TYPE-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>"
                     "</SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT></SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>\n"
                     "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>uint8</SHORT-NAME><CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS>"
                     "<SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL><BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">"
                     "/P/u8</BASE-TYPE-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>"
                     "</SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>\n<SW-BASE-TYPE><SHORT-NAME>u8</SHORT-NAME>"
                     "<CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>NONE"
                     "</BASE-TYPE-ENCODING></SW-BASE-TYPE>\n" + kAfter);
}

std::string queueLength(const std::string& text) {
    return inPackage("<APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS><R-PORT-PROTOTYPE>"
                     "<SHORT-NAME>r</SHORT-NAME><REQUIRED-COM-SPECS><QUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF "
                     "DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/Sr/a</DATA-ELEMENT-REF><QUEUE-LENGTH>" + text +
                     "</QUEUE-LENGTH></QUEUED-RECEIVER-COM-SPEC></REQUIRED-COM-SPECS><REQUIRED-INTERFACE-TREF "
                     "DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE></PORTS>"
                     "</APPLICATION-SW-COMPONENT-TYPE>\n<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME>"
                     "<IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>a</SHORT-NAME>"
                     "</VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS></SENDER-RECEIVER-INTERFACE>\n" + kAfter);
}

std::string modeValue(const std::string& text) {
    return inPackage("<MODE-DECLARATION-GROUP><SHORT-NAME>G</SHORT-NAME><INITIAL-MODE-REF DEST=\"MODE-DECLARATION\">"
                     "/P/G/m</INITIAL-MODE-REF><MODE-DECLARATIONS><MODE-DECLARATION><SHORT-NAME>m</SHORT-NAME><VALUE>" +
                     text + "</VALUE></MODE-DECLARATION></MODE-DECLARATIONS></MODE-DECLARATION-GROUP>\n" + kAfter);
}

const IntegerElement kIntegerElements[] = {
    {"BaseTypeSize", baseTypeSize, nullptr, "BASE-TYPE-SIZE", false, true},
    {"ArraySize", arraySize, " Dimensions=", "ARRAY-SIZE", true, false},
    {"QueueLength", queueLength, " QueueLength=", "QUEUE-LENGTH", false, false},
    {"ModeValue", modeValue, " Value=", "VALUE", false, false},
};

struct IntegerForm {
    const char* text;
    const char* value;  // its decimal text; null: no integer, reported and left unset
    bool number;        // a number of another form (no formula)
};

const IntegerForm kIntegerForms[] = {
    {"32", "32", true},
    {"+32", "32", true},
    {"040", "32", true},
    {"0x20", "32", true},
    {"0x2A", "42", true},  // hexadecimal digits in either case, as the numeric limits take them
    {"0b100000", "32", true},
    {" 32", "32", true},
    {"32 ", "32", true},
    {"\n\t32\r\n", "32", true},
    {"3.2", nullptr, true},
    {"1e3", nullptr, true},
    {"-040", nullptr, true},  // a sign only before a decimal
    {"09", nullptr, true},
    {"99999999999999999999", nullptr, true},
    {"0X20", nullptr, false},
    {"0x2g", nullptr, false},
    {"3 2", nullptr, false},
    {"12abc", nullptr, false},
};

// The text of the first element of the tag in the written file (its attributes passed over).
std::string elementText(const std::string& written, const std::string& tag) {
    for (std::size_t at = written.find("<" + tag); at != std::string::npos; at = written.find("<" + tag, at + 1)) {
        const char next = written[at + tag.size() + 1];
        if (next != '>' && next != ' ') continue;
        const std::size_t start = written.find('>', at) + 1;
        return written.substr(start, written.find("</" + tag + ">", start) - start);
    }
    return "(none)";
}

TEST(IntegerTexts, EveryElementReadsTheSchemaFormsAndReportsTheRest) {
    for (const IntegerElement& element : kIntegerElements) {
        for (const IntegerForm& form : kIntegerForms) {
            SCOPED_TRACE(std::string(element.name) + " '" + form.text + "'");
            const readertest::Import import = readertest::importText(element.file(form.text));
            const std::string dump = import.dump();
            EXPECT_NE(dump.find("types.Unit \"After\""), std::string::npos) << dump;
            const bool formula = element.formulas && !form.number;
            if (form.value || formula) {
                EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
                if (element.dumpKey && form.value)
                    EXPECT_NE(dump.find(element.dumpKey + std::string(form.value) + "\n"), std::string::npos) << dump;
                const std::string out = std::string(QUARRIN_BINARY_DIR) + "/integer_texts_out.arxml";
                arxmlhost::ExportRequest request;
                request.output = out;
                ASSERT_TRUE(arxmlhost::exportModel(import.domain, request).written);
                std::ifstream in(out);
                const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::remove(out.c_str());
                std::string expected = form.value && !element.keepsText ? form.value : form.text;
                expected.erase(0, expected.find_first_not_of(" \t\r\n"));
                expected.erase(expected.find_last_not_of(" \t\r\n") + 1);
                EXPECT_EQ(elementText(written, element.tag), expected);
            } else {
                ASSERT_EQ(import.keys(), std::vector<std::string>{"xmlReaderUnreadableInteger"});
                EXPECT_EQ(import.messages[0].getLine(), 5);
                EXPECT_EQ(import.messages[0].getText().to_string(),
                          std::string(element.tag) + " '" + form.text +
                              "' is a value this import cannot read as a number; the value is left unset");
                if (element.dumpKey) EXPECT_EQ(dump.find(element.dumpKey), std::string::npos) << dump;
            }
        }
    }
}

// Reals and booleans lose the white space around them too, whether a leaf or the placement check
// reads them.
TEST(NumberTexts, WhiteSpaceAroundRealsAndBooleansIsDropped) {
    const readertest::Import import = readertest::importText(readertest::arxml(
        "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>B</SHORT-LABEL>"
        "<IS-DEFAULT> true\n</IS-DEFAULT><PACKAGE-REF DEST=\"AR-PACKAGE\">/P</PACKAGE-REF></REFERENCE-BASE>"
        "</REFERENCE-BASES><ELEMENTS><UNIT><SHORT-NAME>U</SHORT-NAME><FACTOR-SI-TO-UNIT>\t2.5 </FACTOR-SI-TO-UNIT>"
        "</UNIT><APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME><PORTS><R-PORT-PROTOTYPE><SHORT-NAME>r"
        "</SHORT-NAME><REQUIRED-COM-SPECS><NONQUEUED-RECEIVER-COM-SPEC><DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-"
        "PROTOTYPE\">/P/Sr/a</DATA-ELEMENT-REF><ENABLE-UPDATE> 1 </ENABLE-UPDATE></NONQUEUED-RECEIVER-COM-SPEC>"
        "</REQUIRED-COM-SPECS><REQUIRED-INTERFACE-TREF DEST=\"SENDER-RECEIVER-INTERFACE\">/P/Sr"
        "</REQUIRED-INTERFACE-TREF></R-PORT-PROTOTYPE></PORTS></APPLICATION-SW-COMPONENT-TYPE>"
        "<SENDER-RECEIVER-INTERFACE><SHORT-NAME>Sr</SHORT-NAME><IS-SERVICE>false</IS-SERVICE><DATA-ELEMENTS>"
        "<VARIABLE-DATA-PROTOTYPE>"
        "<SHORT-NAME>a</SHORT-NAME></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS></SENDER-RECEIVER-INTERFACE>"
        "</ELEMENTS></AR-PACKAGE>\n"));
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
    const std::string dump = import.dump();
    for (const char* shown : {"ShortLabel=\"B\" IsDefault=true", "types.Unit \"U\" ConvFactor=2.5", "EnableUpdate=true"})
        EXPECT_NE(dump.find(shown), std::string::npos) << shown << "\n" << dump;
}

TEST(IntegerTexts, ReaderGivesTheValueOfEachNotation) {
    struct Case {
        const char16_t* text;
        numbertext::IntegerText result;
        std::int64_t value;
    };
    const Case cases[] = {
        {u"0", numbertext::IntegerText::Read, 0},
        {u"00", numbertext::IntegerText::Read, 0},
        {u"0x", numbertext::IntegerText::Read, 0},
        {u"0b", numbertext::IntegerText::Read, 0},
        {u"-9223372036854775808", numbertext::IntegerText::Read, INT64_MIN},
        {u"9223372036854775807", numbertext::IntegerText::Read, INT64_MAX},
        {u"0x7fffffffffffffff", numbertext::IntegerText::Read, INT64_MAX},
        {u"0777", numbertext::IntegerText::Read, 511},
        {u"9223372036854775808", numbertext::IntegerText::TooLarge, 0},
        {u"0x8000000000000000", numbertext::IntegerText::TooLarge, 0},
        {u"", numbertext::IntegerText::Malformed, 0},
        {u" ", numbertext::IntegerText::Malformed, 0},
        {u"-", numbertext::IntegerText::Malformed, 0},
        {u"-0", numbertext::IntegerText::Malformed, 0},
        {u"+0x1", numbertext::IntegerText::Malformed, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::int64_t value = 0;
        EXPECT_EQ(numbertext::readInteger(c.text, value), c.result) << i;
        if (c.result == numbertext::IntegerText::Read) EXPECT_EQ(value, c.value);
    }
}

} // namespace
