// Round trips of the type-side samples and of small fixtures: every text and attribute value of the
// input comes back at the same SHORT-NAME path and tag path, apart from packages that hold nothing
// (not exported) and the subtrees each sample names.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// One input and what its round trip may lose. An entry starting with @ names an attribute instead
// of a tag, and it is excused on packages alone, not on the elements inside them.
struct TypeSample {
    const char* path;                  // below the samples folder
    std::vector<const char*> ignored;  // tags whose subtrees may be lost; "@T" the packages' T attribute
};

// Each row becomes a test of its own. An empty list demands that nothing is lost; adding a tag
// here excuses its whole subtree wherever it occurs in that sample, so a list should stay as short
// as the sample allows.
const TypeSample kTypeSamples[] = {
    {"cogu-autosar-master/examples/xml/unit/data/unit_example.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_unit.arxml", {}},
    {"cogu-autosar-master/examples/xml/data_types/data/sw_base_type_example.arxml", {}},
    {"cogu-autosar-master/examples/xml/data_types/data/compu_method_value_table_example.arxml",
     {"SHORT-LABEL", "COMPU-DEFAULT-VALUE"}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_u8_adt.arxml", {"SW-CALIBRATION-ACCESS"}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_linear_compu_method.arxml",
     {"SHORT-LABEL", "LOWER-LIMIT", "UPPER-LIMIT"}},
    {"py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_Unit_Standard.arxml",
     {"INTRODUCTION", "REFERENCE-BASES", "PHYSICAL-DIMENSION-REF", "@T"}},
    // Constants and values.
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_num_value_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_array_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_array_of_array_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_array_of_records.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_impl_string_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_record_constant1.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_record_constant2.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_record_constant3.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/constant/ar4_record_in_record_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/array_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/array_of_records_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/float_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/integer_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/record_constant.arxml", {}},
    {"cogu-autosar-0.4/tests/arxml/expected_gen/value_builder/text_constant.arxml", {}},
    {"cogu-autosar-master/examples/xml/constant/data/constants.arxml", {}},
    {"cogu-autosar-master/examples/template/generated/Constants.arxml", {}},
    {"cogu-autosar-master/examples/xml/component/data/constants.arxml", {}},
};

// The leaves of IN that OUT lacks, outside the ignored subtrees and the packages of IN that hold
// no element, one line each.
const char kLossScript[] =
    "import importlib.util, sys, xml.etree.ElementTree as ET\n"
    "spec = importlib.util.spec_from_file_location('fidelity', sys.argv[1])\n"
    "tool = importlib.util.module_from_spec(spec)\n"
    "spec.loader.exec_module(tool)\n"
    "src, dst, ignored = sys.argv[2], sys.argv[3], set(sys.argv[4:])\n"
    "tags = {t for t in ignored if not t.startswith('@')}\n"
    "def local(n): return n.rsplit('}', 1)[-1]\n"
    "empty = set()\n"
    "def walk(el, path):\n"
    "    holds = False\n"
    "    for child in el:\n"
    "        if local(child.tag) == 'ELEMENTS' and len(child): holds = True\n"
    "        if local(child.tag) == 'AR-PACKAGES':\n"
    "            for p in child:\n"
    "                name = next((c.text for c in p if local(c.tag) == 'SHORT-NAME'), '')\n"
    "                holds = walk(p, path + '/' + name) or holds\n"
    "    if not holds and path: empty.add(path)\n"
    "    return holds\n"
    "walk(ET.parse(src).getroot(), '')\n"
    "missing = tool.leaves(src, tags) - tool.leaves(dst, tags)\n"
    "for (ident, rel, kind, value) in sorted(missing):\n"
    "    if ident in empty or (kind in ignored and (rel == '' or rel.endswith('AR-PACKAGE'))): continue\n"
    "    print(ident, '::', rel, kind, repr(value))\n";

// Round-trips the input through arxml-host into `output`; the lines of kLossScript (empty when
// nothing was lost). The output validates against the 4.0.3 schema when the input did.
std::string roundTripLosses(const std::string& input, const std::string& output,
                            const std::vector<const char*>& ignored, const TempDir& dir) {
    // Both commands below write to this one file. The second redirection truncates it, so after a
    // successful round trip it ends up holding the output of the loss script alone.
    const std::string log = dir.path("log.txt");
    // Standard error goes to the log as well, so a failed run returns its own messages as the text
    // the caller compares with the empty string. Returning here also keeps the loss script from
    // reading an output that may not exist.
    if (std::system(("'" ARXML_HOST_BIN "' roundtrip '" + input + "' -o '" + output + "' > '" + log + "' 2>&1").c_str()) != 0)
        return "round trip failed: " + readFile(log);
    // The script subtracts the leaves of the output from those of the input, so it finds what was
    // lost but not what was added; callers that care about additions count tags themselves. A
    // package is skipped as empty when neither its own ELEMENTS nor those of a package nested in
    // it have a child.
    writeFile(dir.path("losses.py"), kLossScript);
    // The script reads its arguments by position: the fidelity tool it loads as a module, then the
    // input, then the output. Swapping the last two would report additions in place of losses.
    std::string command = "python3 '" + dir.path("losses.py") + "' '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" +
                          input + "' '" + output + "'";
    // These have to come last, since the script takes everything from its fourth argument on as
    // the ignored names. It then separates plain tags from those with @ itself.
    for (const char* tag : ignored) command += std::string(" '") + tag + "'";
    // With standard error in the log, a Python traceback becomes part of the returned text.
    // Whatever the script prints makes the result non-empty and so counts as a failure.
    command += " > '" + log + "' 2>&1";
    // The script ends with status 0 even when it has printed losses. A different status means that
    // it could not do its work, which is why the two are told apart at the end.
    const int status = std::system(command.c_str());
    // An input that does not validate itself says nothing about the writer, so its output is not
    // held to the schema. Without xmllint this check is left out and the comparison of leaves
    // still counts.
    if (haveXmllint() && xmllint({input}, kSchema403, dir).at(input)) {
        // An EXPECT and not an ASSERT: an ASSERT cannot be used in a function that returns a
        // value, and this way the losses are still returned after an invalid output.
        EXPECT_TRUE(xmllint({output}, kSchema403, dir).at(output)) << readFile(output);
    }
    return status == 0 ? readFile(log) : "loss script failed: " + readFile(log);
}

// The fixture holds no state; it exists to hand one row of the table to each test.
class TypeSampleRoundTrip : public ::testing::TestWithParam<TypeSample> {};

TEST_P(TypeSampleRoundTrip, LosesNothingButItsNamedSubtrees) {
    const TypeSample& sample = GetParam();
    // The loss script needs Python, so its absence skips the test instead of failing it as a lost
    // round trip.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    TempDir dir;
    // Comparing with an empty string, rather than testing a flag, makes a failure print the lost
    // leaves with their paths.
    EXPECT_EQ(roundTripLosses(std::string(QUARRIN_SHARED_DIR "/samples/") + sample.path, dir.path("out.arxml"),
                              sample.ignored, dir),
              "");
}

// The names have to be unique and may hold letters, digits and underscores only, so they are built
// from the index and the file name instead of the raw path.
INSTANTIATE_TEST_SUITE_P(Samples, TypeSampleRoundTrip, ::testing::ValuesIn(kTypeSamples),
                         [](const ::testing::TestParamInfo<TypeSample>& info) {
                             // The index keeps apart samples with the same file name:
                             // constants.arxml occurs both in the constant and in the component
                             // examples.
                             std::string name = std::to_string(info.index) + "_";
                             const std::string path = info.param.path;
                             // Takes what lies between the last slash and the last dot, so the dot
                             // in a folder such as cogu-autosar-0.4 does no harm. The row at index
                             // 1 becomes 1_ar4_unit. The cast is needed because isalnum is
                             // undefined for a negative char.
                             for (char c : path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Counts by plain text and case-sensitively. The search moves on by one character after a match,
// so overlapping matches count too: "aa" occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// SW base types as files hold them: with and without encoding, a boolean of size 1, all six
// attributes, none at all, and texts of their own. Each is used by an implementation data type
// (whose host type may fall back where the base type does not describe one), and each comes back
// as it was, in the writer's layout.
const char* const kBaseTypeTable[] = {
    "        <SW-BASE-TYPE UUID=\"b-u8\">\n"
    "          <SHORT-NAME>uint8</SHORT-NAME>\n"
    "          <BASE-TYPE-SIZE>8</BASE-TYPE-SIZE>\n"
    "          <NATIVE-DECLARATION>unsigned char</NATIVE-DECLARATION>\n"
    "        </SW-BASE-TYPE>\n",
    "        <SW-BASE-TYPE UUID=\"b-bool\">\n"
    "          <SHORT-NAME>boolean</SHORT-NAME>\n"
    "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n"
    "          <BASE-TYPE-SIZE>1</BASE-TYPE-SIZE>\n"
    "          <BASE-TYPE-ENCODING>BOOLEAN</BASE-TYPE-ENCODING>\n"
    "          <NATIVE-DECLARATION>boolean</NATIVE-DECLARATION>\n"
    "        </SW-BASE-TYPE>\n",
    "        <SW-BASE-TYPE UUID=\"b-s16\">\n"
    "          <SHORT-NAME>sint16</SHORT-NAME>\n"
    "          <LONG-NAME>\n"
    "            <L-4 L=\"EN\">Signed 16</L-4>\n"
    "          </LONG-NAME>\n"
    "          <DESC>\n"
    "            <L-2 L=\"EN\">Two's complement, big end first.</L-2>\n"
    "          </DESC>\n"
    "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n"
    "          <BASE-TYPE-SIZE>16</BASE-TYPE-SIZE>\n"
    "          <BASE-TYPE-ENCODING>2C</BASE-TYPE-ENCODING>\n"
    "          <MEM-ALIGNMENT>16</MEM-ALIGNMENT>\n"
    "          <BYTE-ORDER>MOST-SIGNIFICANT-BYTE-FIRST</BYTE-ORDER>\n"
    "          <NATIVE-DECLARATION>signed short</NATIVE-DECLARATION>\n"
    "        </SW-BASE-TYPE>\n",
    "        <SW-BASE-TYPE UUID=\"b-f32\">\n"
    "          <SHORT-NAME>float32</SHORT-NAME>\n"
    "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n"
    "          <BASE-TYPE-SIZE>32</BASE-TYPE-SIZE>\n"
    "          <BASE-TYPE-ENCODING>IEEE754</BASE-TYPE-ENCODING>\n"
    "        </SW-BASE-TYPE>\n",
    "        <SW-BASE-TYPE UUID=\"b-bare\">\n"
    "          <SHORT-NAME>bare</SHORT-NAME>\n"
    "        </SW-BASE-TYPE>\n",
};

// Builds a type whose only link to a base type is its short name below /B, so the caller has to
// put the base types in a package B. The UUID is derived from the name, which therefore must not
// repeat within a file.
std::string implementationType(const std::string& name, const std::string& base) {
    return "<IMPLEMENTATION-DATA-TYPE UUID=\"t-" + name + "\"><SHORT-NAME>" + name +
           "</SHORT-NAME><CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS>"
           "<SW-DATA-DEF-PROPS-CONDITIONAL><BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/B/" + base +
           "</BASE-TYPE-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
           "</IMPLEMENTATION-DATA-TYPE>\n";
}

// Three checks complete each other: no leaf is lost, each block comes back character for
// character, and the number of base types stays the same.
TEST(BaseTypeRoundTrip, EveryBaseTypeOfTheFileComesBackAsItWas) {
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    std::string text = kXmlDeclaration + kRootStart + ">\n  <AR-PACKAGES>\n    <AR-PACKAGE UUID=\"p-B\">\n"
                       "      <SHORT-NAME>B</SHORT-NAME>\n      <ELEMENTS>\n";
    // The blocks go into the input exactly as they are later searched for in the output. That is
    // why the table carries the indentation of the writer, and a change of that layout needs a
    // change of the table.
    for (const char* base : kBaseTypeTable) text += base;
    text += "      </ELEMENTS>\n    </AR-PACKAGE>\n    <AR-PACKAGE UUID=\"p-T\">\n      <SHORT-NAME>T</SHORT-NAME>\n"
            "      <ELEMENTS>\n";
    // These have to match the short names in kBaseTypeTable, or a reference would point at
    // nothing. The prefix T_ tells each type from its base type.
    for (const char* base : {"uint8", "boolean", "sint16", "float32", "bare"})
        text += implementationType(std::string("T_") + base, base);
    text += "      </ELEMENTS>\n    </AR-PACKAGE>\n  </AR-PACKAGES>\n</AUTOSAR>\n";
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    writeFile(input, text);
    const std::string output = dir.path("out.arxml");
    // Compares values by path and so does not notice order, layout or additions, which the checks
    // on the written text below cover.
    EXPECT_EQ(roundTripLosses(input, output, {}, dir), "");
    const std::string written = readFile(output);
    for (const char* base : kBaseTypeTable) {
        const std::string expected = base;
        // The first line of a block holds its UUID, which is enough to tell in a failure which
        // base type is meant.
        SCOPED_TRACE(expected.substr(0, expected.find('\n')));
        // Exactly one: zero means that the block was changed or dropped, for example by a
        // FIXED_LENGTH category added to uint8, which has none in the file, and two that it was
        // written again.
        EXPECT_EQ(occurrences(written, expected), 1u) << written;
    }
    // None made up beside them.
    EXPECT_EQ(occurrences(written, "<SW-BASE-TYPE "), std::size(kBaseTypeTable)) << written;
}

// Implementation data types of every category in one package: an array, a pointer, and a record with
// an element of each, an inline array (whose one element is named like it, as the writer names it)
// and an inline record.
const char kCompositeTypes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<AUTOSAR xmlns="http://autosar.org/schema/r4.0" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd">
<AR-PACKAGES>
<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME><ELEMENTS>
<SW-BASE-TYPE UUID="b-uint8"><SHORT-NAME>uint8</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING></SW-BASE-TYPE>
</ELEMENTS></AR-PACKAGE>
<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>
<IMPLEMENTATION-DATA-TYPE UUID="t-uint8"><SHORT-NAME>uint8</SHORT-NAME><CATEGORY>VALUE</CATEGORY>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<BASE-TYPE-REF DEST="SW-BASE-TYPE">/B/uint8</BASE-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>
<IMPLEMENTATION-DATA-TYPE UUID="t-Ptr"><SHORT-NAME>Ptr</SHORT-NAME><CATEGORY>DATA_REFERENCE</CATEGORY>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<SW-POINTER-TARGET-PROPS><TARGET-CATEGORY>VALUE</TARGET-CATEGORY>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<BASE-TYPE-REF DEST="SW-BASE-TYPE">/B/uint8</BASE-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>
</SW-POINTER-TARGET-PROPS>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>
<IMPLEMENTATION-DATA-TYPE UUID="t-Arr"><SHORT-NAME>Arr</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><SUB-ELEMENTS>
<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>Arr</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY><ARRAY-SIZE>4</ARRAY-SIZE>
<ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<IMPLEMENTATION-DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/uint8</IMPLEMENTATION-DATA-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>
<IMPLEMENTATION-DATA-TYPE UUID="t-Rec"><SHORT-NAME>Rec</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>
<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID="e-first"><SHORT-NAME>first</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<IMPLEMENTATION-DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/uint8</IMPLEMENTATION-DATA-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID="e-arr"><SHORT-NAME>arr</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><SUB-ELEMENTS>
<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>arr</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY><ARRAY-SIZE>3</ARRAY-SIZE>
<ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<IMPLEMENTATION-DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/Arr</IMPLEMENTATION-DATA-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID="e-inner"><SHORT-NAME>inner</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>
<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID="e-x"><SHORT-NAME>x</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>
<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>
<IMPLEMENTATION-DATA-TYPE-REF DEST="IMPLEMENTATION-DATA-TYPE">/P/uint8</IMPLEMENTATION-DATA-TYPE-REF>
</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE-ELEMENT>
</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>
</ELEMENTS></AR-PACKAGE>
</AR-PACKAGES>
</AUTOSAR>
)";

// Inline types have no package element in the file. The test makes sure that the export nests them
// in the record again and does not also write them as types of package P.
TEST(InlineTypeRoundTrip, ARecordsInlineArrayAndRecordComeBackInPlaceOnly) {
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    writeFile(input, kCompositeTypes);
    const std::string output = dir.path("out.arxml");
    // Would pass even if the inline types were written a second time at package level, because
    // additions are not reported; the counts below are there for that.
    EXPECT_EQ(roundTripLosses(input, output, {}, dir), "");
    const std::string text = readFile(output);
    // Neither inline type is a package element of its own, and none keeps the reader's key name.
    EXPECT_EQ(occurrences(text, "<SHORT-NAME>arr</SHORT-NAME>"), 2u) << text;
    // The one match is the record's element. A separate type named inner would bring a second one.
    EXPECT_EQ(occurrences(text, "<SHORT-NAME>inner</SHORT-NAME>"), 1u) << text;
    // The four are uint8, Ptr, Arr and Rec. The space at the end matters: without it the tags of
    // the elements and of the type references, which begin with the same text, would be counted as
    // well.
    EXPECT_EQ(occurrences(text, "<IMPLEMENTATION-DATA-TYPE "), 4u) << text;
    // Searches the whole text, so the name is found whether it turns up as a short name or within
    // a reference path.
    EXPECT_EQ(text.find("!INLINED_TYPE!"), std::string::npos) << text;
}

} // namespace
} // namespace writer4test
