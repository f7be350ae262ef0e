// Round trips through arxml-host of small files of record layouts and application values (and, as
// their readers land, shared axis types and lookup tables): every text and attribute value of the input
// comes back, and the output validates against the 4.0.3 schema as the input does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// Sends each fixture's elements through the arxml-host program and checks what comes back.
// document() wraps the elements and the shared base types in one package, the test writes that
// text to a temporary directory and has the host read it and write it out again, and a Python tool
// then compares input with output. At the end xmllint checks both files against the same schema.
// The order matters, since the comparison and the schema check both need the file the host wrote.
// A missing python3 skips the test before the host runs; a missing xmllint leaves out only the
// schema check.
struct Fixture {
    // Also becomes the last part of the test's name, so it has to be unique in the table and
    // consist of letters, digits and underscores; googletest rejects other names when it registers
    // the tests.
    const char* name;
    // Appended to a std::string as a C string, so it must not be null. References inside it start
    // with /P, as in /P/Speed or /P/u8, because document() gives the package that short name.
    const char* elements;  // the ELEMENTS of the package /P
    // Tested as a pointer, not for its text: an empty string would still skip the fixture, and
    // only nullptr lets it run. The text ends the skip message. Each entry of the table has
    // nullptr now.
    const char* waitsFor;  // the reader part it waits for; null when it runs now
};

// Base types the fixtures refer to.
const char kBaseTypes[] = R"(
        <SW-BASE-TYPE UUID="b-u8">
          <SHORT-NAME>u8</SHORT-NAME>
          <CATEGORY>FIXED_LENGTH</CATEGORY>
          <BASE-TYPE-SIZE>8</BASE-TYPE-SIZE>
          <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING>
          <NATIVE-DECLARATION>uint8</NATIVE-DECLARATION>
        </SW-BASE-TYPE>
        <SW-BASE-TYPE UUID="b-u16">
          <SHORT-NAME>u16</SHORT-NAME>
          <CATEGORY>FIXED_LENGTH</CATEGORY>
          <BASE-TYPE-SIZE>16</BASE-TYPE-SIZE>
          <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING>
          <NATIVE-DECLARATION>uint16</NATIVE-DECLARATION>
        </SW-BASE-TYPE>)";

// Sizes and lists in an entry have to agree when it is edited. The Map constant has axes of 2 and
// 3 points, its array size lists 2 and then 3, and 2 * 3 = 6 values follow; their tens digit runs
// over 1 and 2 and their units digit over 1 to 3, so a value out of place is easy to spot. In the
// map type the first axis has the plain size 5, while the second takes both point counts from a
// system constant, so these elements hold a BINDING-TIME attribute and a nested SYSC-REF instead
// of a number.
const Fixture kFixtures[] = {
    {"ValueBlockType", R"(
        <APPLICATION-PRIMITIVE-DATA-TYPE UUID="t-blk">
          <SHORT-NAME>Block</SHORT-NAME>
          <CATEGORY>VAL_BLK</CATEGORY>
          <SW-DATA-DEF-PROPS>
            <SW-DATA-DEF-PROPS-VARIANTS>
              <SW-DATA-DEF-PROPS-CONDITIONAL>
                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>
                <SW-VALUE-BLOCK-SIZE>3</SW-VALUE-BLOCK-SIZE>
              </SW-DATA-DEF-PROPS-CONDITIONAL>
            </SW-DATA-DEF-PROPS-VARIANTS>
          </SW-DATA-DEF-PROPS>
        </APPLICATION-PRIMITIVE-DATA-TYPE>)", nullptr},
    {"CommonAxisAndACurveOverIt", R"(
        <APPLICATION-PRIMITIVE-DATA-TYPE UUID="t-axis">
          <SHORT-NAME>Speed</SHORT-NAME>
          <CATEGORY>COM_AXIS</CATEGORY>
          <SW-DATA-DEF-PROPS>
            <SW-DATA-DEF-PROPS-VARIANTS>
              <SW-DATA-DEF-PROPS-CONDITIONAL>
                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>
                <SW-CALPRM-AXIS-SET>
                  <SW-CALPRM-AXIS>
                    <SW-AXIS-INDEX>1</SW-AXIS-INDEX>
                    <SW-AXIS-INDIVIDUAL>
                      <SW-MAX-AXIS-POINTS>4</SW-MAX-AXIS-POINTS>
                      <SW-MIN-AXIS-POINTS>4</SW-MIN-AXIS-POINTS>
                    </SW-AXIS-INDIVIDUAL>
                  </SW-CALPRM-AXIS>
                </SW-CALPRM-AXIS-SET>
              </SW-DATA-DEF-PROPS-CONDITIONAL>
            </SW-DATA-DEF-PROPS-VARIANTS>
          </SW-DATA-DEF-PROPS>
        </APPLICATION-PRIMITIVE-DATA-TYPE>
        <APPLICATION-PRIMITIVE-DATA-TYPE UUID="t-curve">
          <SHORT-NAME>Curve</SHORT-NAME>
          <CATEGORY>CURVE</CATEGORY>
          <SW-DATA-DEF-PROPS>
            <SW-DATA-DEF-PROPS-VARIANTS>
              <SW-DATA-DEF-PROPS-CONDITIONAL>
                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>
                <SW-CALPRM-AXIS-SET>
                  <SW-CALPRM-AXIS>
                    <SW-AXIS-INDEX>1</SW-AXIS-INDEX>
                    <CATEGORY>COM_AXIS</CATEGORY>
                    <SW-AXIS-GROUPED>
                      <SHARED-AXIS-TYPE-REF DEST="APPLICATION-PRIMITIVE-DATA-TYPE">/P/Speed</SHARED-AXIS-TYPE-REF>
                    </SW-AXIS-GROUPED>
                  </SW-CALPRM-AXIS>
                </SW-CALPRM-AXIS-SET>
              </SW-DATA-DEF-PROPS-CONDITIONAL>
            </SW-DATA-DEF-PROPS-VARIANTS>
          </SW-DATA-DEF-PROPS>
        </APPLICATION-PRIMITIVE-DATA-TYPE>)", nullptr},
    {"MapOverTwoStandardAxesOneSymbolic", R"(
        <APPLICATION-PRIMITIVE-DATA-TYPE UUID="t-map">
          <SHORT-NAME>Map</SHORT-NAME>
          <CATEGORY>MAP</CATEGORY>
          <SW-DATA-DEF-PROPS>
            <SW-DATA-DEF-PROPS-VARIANTS>
              <SW-DATA-DEF-PROPS-CONDITIONAL>
                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>
                <SW-CALPRM-AXIS-SET>
                  <SW-CALPRM-AXIS>
                    <SW-AXIS-INDEX>1</SW-AXIS-INDEX>
                    <CATEGORY>STD_AXIS</CATEGORY>
                    <SW-AXIS-INDIVIDUAL>
                      <SW-MAX-AXIS-POINTS>5</SW-MAX-AXIS-POINTS>
                      <SW-MIN-AXIS-POINTS>5</SW-MIN-AXIS-POINTS>
                    </SW-AXIS-INDIVIDUAL>
                  </SW-CALPRM-AXIS>
                  <SW-CALPRM-AXIS>
                    <SW-AXIS-INDEX>2</SW-AXIS-INDEX>
                    <CATEGORY>STD_AXIS</CATEGORY>
                    <SW-AXIS-INDIVIDUAL>
                      <SW-MAX-AXIS-POINTS BINDING-TIME="PRE-COMPILE-TIME"><SYSC-REF DEST="SW-SYSTEMCONST">/P/N</SYSC-REF></SW-MAX-AXIS-POINTS>
                      <SW-MIN-AXIS-POINTS BINDING-TIME="PRE-COMPILE-TIME"><SYSC-REF DEST="SW-SYSTEMCONST">/P/N</SYSC-REF></SW-MIN-AXIS-POINTS>
                    </SW-AXIS-INDIVIDUAL>
                  </SW-CALPRM-AXIS>
                </SW-CALPRM-AXIS-SET>
              </SW-DATA-DEF-PROPS-CONDITIONAL>
            </SW-DATA-DEF-PROPS-VARIANTS>
          </SW-DATA-DEF-PROPS>
        </APPLICATION-PRIMITIVE-DATA-TYPE>)", nullptr},
    {"ExplicitRecordLayout", R"(
        <SW-RECORD-LAYOUT UUID="rl-1">
          <SHORT-NAME>Curve_u8</SHORT-NAME>
          <SW-RECORD-LAYOUT-GROUP>
            <SHORT-LABEL>Curve_u8</SHORT-LABEL>
            <SW-RECORD-LAYOUT-V>
              <SHORT-LABEL>Nx</SHORT-LABEL>
              <BASE-TYPE-REF DEST="SW-BASE-TYPE">/P/u16</BASE-TYPE-REF>
              <SW-RECORD-LAYOUT-V-AXIS>1</SW-RECORD-LAYOUT-V-AXIS>
              <SW-RECORD-LAYOUT-V-PROP>COUNT</SW-RECORD-LAYOUT-V-PROP>
            </SW-RECORD-LAYOUT-V>
            <SW-RECORD-LAYOUT-GROUP>
              <SHORT-LABEL>X</SHORT-LABEL>
              <CATEGORY>INDEX_INCR</CATEGORY>
              <SW-RECORD-LAYOUT-GROUP-AXIS>1</SW-RECORD-LAYOUT-GROUP-AXIS>
              <SW-RECORD-LAYOUT-GROUP-INDEX>X</SW-RECORD-LAYOUT-GROUP-INDEX>
              <SW-RECORD-LAYOUT-GROUP-FROM>1</SW-RECORD-LAYOUT-GROUP-FROM>
              <SW-RECORD-LAYOUT-GROUP-TO>-1</SW-RECORD-LAYOUT-GROUP-TO>
              <SW-RECORD-LAYOUT-V>
                <SHORT-LABEL>VALUE</SHORT-LABEL>
                <BASE-TYPE-REF DEST="SW-BASE-TYPE">/P/u8</BASE-TYPE-REF>
                <SW-RECORD-LAYOUT-V-AXIS>1</SW-RECORD-LAYOUT-V-AXIS>
                <SW-RECORD-LAYOUT-V-PROP>VALUE</SW-RECORD-LAYOUT-V-PROP>
              </SW-RECORD-LAYOUT-V>
            </SW-RECORD-LAYOUT-GROUP>
            <SW-RECORD-LAYOUT-GROUP>
              <SHORT-LABEL>Val</SHORT-LABEL>
              <CATEGORY>COLUMN_DIR</CATEGORY>
              <SW-RECORD-LAYOUT-GROUP-AXIS>0</SW-RECORD-LAYOUT-GROUP-AXIS>
              <SW-RECORD-LAYOUT-GROUP-INDEX>X</SW-RECORD-LAYOUT-GROUP-INDEX>
              <SW-RECORD-LAYOUT-GROUP-FROM>1</SW-RECORD-LAYOUT-GROUP-FROM>
              <SW-RECORD-LAYOUT-GROUP-TO>-1</SW-RECORD-LAYOUT-GROUP-TO>
              <SW-RECORD-LAYOUT-V>
                <SHORT-LABEL>Val</SHORT-LABEL>
                <BASE-TYPE-REF DEST="SW-BASE-TYPE">/P/u8</BASE-TYPE-REF>
                <SW-RECORD-LAYOUT-V-AXIS>0</SW-RECORD-LAYOUT-V-AXIS>
                <SW-RECORD-LAYOUT-V-PROP>VALUE</SW-RECORD-LAYOUT-V-PROP>
                <SW-RECORD-LAYOUT-V-INDEX>X</SW-RECORD-LAYOUT-V-INDEX>
              </SW-RECORD-LAYOUT-V>
            </SW-RECORD-LAYOUT-GROUP>
          </SW-RECORD-LAYOUT-GROUP>
        </SW-RECORD-LAYOUT>)", nullptr},
    {"ApplicationValuesOfBlocksAxesAndTables", R"(
        <CONSTANT-SPECIFICATION UUID="c-1">
          <SHORT-NAME>Block</SHORT-NAME>
          <VALUE-SPEC>
            <APPLICATION-VALUE-SPECIFICATION>
              <SHORT-LABEL>Block</SHORT-LABEL>
              <CATEGORY>VAL_BLK</CATEGORY>
              <SW-VALUE-CONT>
                <SW-ARRAYSIZE>
                  <V>3</V>
                </SW-ARRAYSIZE>
                <SW-VALUES-PHYS>
                  <V>1</V>
                  <V>2.5</V>
                  <V>4</V>
                </SW-VALUES-PHYS>
              </SW-VALUE-CONT>
            </APPLICATION-VALUE-SPECIFICATION>
          </VALUE-SPEC>
        </CONSTANT-SPECIFICATION>
        <CONSTANT-SPECIFICATION UUID="c-2">
          <SHORT-NAME>CommonAxis</SHORT-NAME>
          <VALUE-SPEC>
            <APPLICATION-VALUE-SPECIFICATION>
              <SHORT-LABEL>CommonAxis</SHORT-LABEL>
              <CATEGORY>COM_AXIS</CATEGORY>
              <SW-VALUE-CONT>
                <SW-ARRAYSIZE>
                  <V>2</V>
                </SW-ARRAYSIZE>
                <SW-VALUES-PHYS>
                  <V>0</V>
                  <V>100</V>
                </SW-VALUES-PHYS>
              </SW-VALUE-CONT>
            </APPLICATION-VALUE-SPECIFICATION>
          </VALUE-SPEC>
        </CONSTANT-SPECIFICATION>
        <CONSTANT-SPECIFICATION UUID="c-3">
          <SHORT-NAME>Curve</SHORT-NAME>
          <VALUE-SPEC>
            <APPLICATION-VALUE-SPECIFICATION>
              <SHORT-LABEL>Curve</SHORT-LABEL>
              <CATEGORY>CURVE</CATEGORY>
              <SW-AXIS-CONTS>
                <SW-AXIS-CONT>
                  <CATEGORY>STD_AXIS</CATEGORY>
                  <SW-AXIS-INDEX>1</SW-AXIS-INDEX>
                  <SW-ARRAYSIZE>
                    <V>3</V>
                  </SW-ARRAYSIZE>
                  <SW-VALUES-PHYS>
                    <V>0</V>
                    <V>10</V>
                    <V>20</V>
                  </SW-VALUES-PHYS>
                </SW-AXIS-CONT>
              </SW-AXIS-CONTS>
              <SW-VALUE-CONT>
                <SW-ARRAYSIZE>
                  <V>3</V>
                </SW-ARRAYSIZE>
                <SW-VALUES-PHYS>
                  <V>1</V>
                  <V>2</V>
                  <V>3</V>
                </SW-VALUES-PHYS>
              </SW-VALUE-CONT>
            </APPLICATION-VALUE-SPECIFICATION>
          </VALUE-SPEC>
        </CONSTANT-SPECIFICATION>
        <CONSTANT-SPECIFICATION UUID="c-4">
          <SHORT-NAME>Map</SHORT-NAME>
          <VALUE-SPEC>
            <APPLICATION-VALUE-SPECIFICATION>
              <SHORT-LABEL>Map</SHORT-LABEL>
              <CATEGORY>MAP</CATEGORY>
              <SW-AXIS-CONTS>
                <SW-AXIS-CONT>
                  <CATEGORY>STD_AXIS</CATEGORY>
                  <SW-AXIS-INDEX>1</SW-AXIS-INDEX>
                  <SW-ARRAYSIZE>
                    <V>2</V>
                  </SW-ARRAYSIZE>
                  <SW-VALUES-PHYS>
                    <V>0</V>
                    <V>1</V>
                  </SW-VALUES-PHYS>
                </SW-AXIS-CONT>
                <SW-AXIS-CONT>
                  <CATEGORY>STD_AXIS</CATEGORY>
                  <SW-AXIS-INDEX>2</SW-AXIS-INDEX>
                  <SW-ARRAYSIZE>
                    <V>3</V>
                  </SW-ARRAYSIZE>
                  <SW-VALUES-PHYS>
                    <V>-5</V>
                    <V>0</V>
                    <V>5</V>
                  </SW-VALUES-PHYS>
                </SW-AXIS-CONT>
              </SW-AXIS-CONTS>
              <SW-VALUE-CONT>
                <SW-ARRAYSIZE>
                  <V>2</V>
                  <V>3</V>
                </SW-ARRAYSIZE>
                <SW-VALUES-PHYS>
                  <V>11</V>
                  <V>12</V>
                  <V>13</V>
                  <V>21</V>
                  <V>22</V>
                  <V>23</V>
                </SW-VALUES-PHYS>
              </SW-VALUE-CONT>
            </APPLICATION-VALUE-SPECIFICATION>
          </VALUE-SPEC>
        </CONSTANT-SPECIFICATION>)", nullptr},
};

// Builds the whole input file for one fixture. The base types go into every document, also where
// the fixture has no use for them, so a fixture can refer to /P/u8 and /P/u16 but must not declare
// elements with these short names or with the UUIDs b-u8 and b-u16 again.
std::string document(const Fixture& fixture) {
    // The chain of + works from the left, so its first operand has to be a string object: two
    // literals or char arrays cannot be added. The schema location names the 4.0.3 schema, the
    // same release that the xmllint step checks against. Both raw strings begin with a line break
    // and end without one, hence the break before the closing ELEMENTS tag.
    return kXmlDeclaration +
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd\">\n"
           "  <AR-PACKAGES>\n    <AR-PACKAGE UUID=\"p-1\">\n      <SHORT-NAME>P</SHORT-NAME>\n      <ELEMENTS>" +
           kBaseTypes + fixture.elements + "\n      </ELEMENTS>\n    </AR-PACKAGE>\n  </AR-PACKAGES>\n</AUTOSAR>\n";
}

// Needs no set-up of its own; it exists to give the test body GetParam(). A Fixture holds only
// pointers to string literals, so the copies googletest keeps stay valid for the whole run.
class LayoutRoundTrip : public ::testing::TestWithParam<Fixture> {};

TEST_P(LayoutRoundTrip, KeepsEveryTextAndValidates) {
    // GTEST_SKIP returns from the test body, so nothing below runs for a waiting fixture. The
    // pointer is tested first because it is then streamed into the message.
    if (GetParam().waitsFor) GTEST_SKIP() << GetParam().name << " waits for " << GetParam().waitsFor;
    // Runs python3 once just to learn whether the shell finds it; any result other than 0 counts
    // as not found, and its output is thrown away. Checked before the host runs, so without
    // python3 the round trip itself is not tested either.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    // Input, output and log are all named from this object, and xmllint gets it as well, so it has
    // to live until the end of the body.
    TempDir dir;
    const std::string input = dir.path("in.arxml");
    const std::string output = dir.path("out.arxml");
    const std::string log = dir.path("log.txt");
    writeFile(input, document(GetParam()));
    // ARXML_HOST_BIN has to be a string literal, as the compiler joins it with the quoted text on
    // both sides. The single quotes keep a path with spaces in one piece, but a path with a single
    // quote in it would break the command. An ASSERT, because without a successful run there is no
    // output to compare. The log takes both output streams and is read only on failure.
    ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip '" + input + "' -o '" + output + "' > '" + log + "' 2>&1")
                              .c_str()),
              0)
        << readFile(log);
    // The single > starts the log afresh, so a failure here shows the comparison's messages and
    // not those of the host. An EXPECT, so that the schema check still runs after a difference and
    // both results appear in one run.
    EXPECT_EQ(std::system(("python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + input + "' '" + output +
                           "' > '" + log + "' 2>&1")
                              .c_str()),
              0)
        << readFile(log) << readFile(output);
    // Comes after the comparison on purpose: without xmllint the round trip has still been
    // checked. If the comparison has already failed, the test counts as failed and not as skipped.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    // Checks both files in one call. The result is looked up by the same path strings that were
    // passed in, and at() throws if a path has no entry instead of quietly adding false.
    const std::map<std::string, bool> valid = xmllint({input, output}, kSchema403, dir);
    // The input comes first and ends the test if it is invalid: an output that faithfully repeats
    // an invalid input would fail too, and the writer would be blamed for a mistake in the
    // fixture.
    ASSERT_TRUE(valid.at(input)) << "the fixture itself does not validate";
    // Prints the whole output on failure, so the rejected element can be seen without running the
    // host by hand.
    EXPECT_TRUE(valid.at(output)) << readFile(output);
}

// ValuesIn turns each entry of the table into a test of its own, so a new fixture needs no other
// registration. The lambda replaces the default numbering with the fixture's name, which gives for
// example Fixtures/LayoutRoundTrip.KeepsEveryTextAndValidates/ValueBlockType and lets one fixture
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutRoundTrip, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; });

} // namespace
} // namespace writer4test
