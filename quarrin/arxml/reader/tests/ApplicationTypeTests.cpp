// Application data types of an AUTOSAR 4.0 import: record types with their elements, array types
// with their element, and what a primitive application type becomes after reading.
#include "ReaderTestSupport.hpp"

namespace {

using readertest::importText;
using readertest::inPackage;

// The appended newline ties the match to the end of a dump line, so any attribute after the
// expected text makes it fail. The start is not tied: expectations that care about nesting carry
// their own indentation.
bool has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

// An empty type leaves out the whole TYPE-TREF element instead of writing an empty reference. DEST
// names the primitive type even where the path given leads to a record.
std::string recordElement(const std::string& name, const std::string& type) {
    return "<APPLICATION-RECORD-ELEMENT><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>VALUE</CATEGORY>" +
           (type.empty() ? "" : "<TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">" + type + "</TYPE-TREF>") +
           "</APPLICATION-RECORD-ELEMENT>";
}

TEST(ApplicationRecord, RecordIsAnApplicationStructureWithItsElementsInOrder) {
    // The elements come as b, a, untyped, so a reader that sorted them by name would fail. Their
    // type is the record itself, /P/R, which gives the references a target without a second type
    // in the package.
    const readertest::Import import = importText(inPackage(
        "<APPLICATION-RECORD-DATA-TYPE><SHORT-NAME>R</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><ELEMENTS>" +
        recordElement("b", "/P/R") + recordElement("a", "/P/R") + recordElement("untyped", "") +
        "</ELEMENTS></APPLICATION-RECORD-DATA-TYPE>"));
    const std::string dump = import.dump();
    EXPECT_TRUE(has(dump, "      packagedElement: types.Structure \"R\" IsApplication=true")) << dump;
    const std::size_t b = dump.find("Elements: types.StructElement \"b\" Type->/P/R");
    const std::size_t a = dump.find("Elements: types.StructElement \"a\" Type->/P/R");
    // Both positions are checked before they are compared: npos is the largest size_t, so with "a"
    // missing the order check alone would still hold.
    EXPECT_NE(b, std::string::npos) << dump;
    EXPECT_NE(a, std::string::npos) << dump;
    EXPECT_LT(b, a);
    // As the match reaches the end of the line, this also shows that no Type follows the name.
    EXPECT_TRUE(has(dump, "        Elements: types.StructElement \"untyped\"")) << dump;
    // The element without a type is accepted silently; no message is expected for it.
    EXPECT_TRUE(import.keys().empty());
}

} // namespace

namespace {

// The size is inserted as text, so that a symbolic name can stand where a number would. The
// element's type is the array itself, /P/Arr, so the package needs no other type.
std::string arrayType(const std::string& size) {
    return "<APPLICATION-ARRAY-DATA-TYPE><SHORT-NAME>Arr</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><ELEMENT><SHORT-NAME>e"
           "</SHORT-NAME><CATEGORY>VALUE</CATEGORY><TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/P/Arr"
           "</TYPE-TREF><ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS><MAX-NUMBER-OF-ELEMENTS>" +
           size + "</MAX-NUMBER-OF-ELEMENTS></ELEMENT></APPLICATION-ARRAY-DATA-TYPE>";
}

TEST(ApplicationArray, ElementGivesTheMatrixItsBaseTypeAndSize) {
    // A number becomes the dimension itself, 10 here. A name such as N gives the dimension 1 and
    // is kept in SymbolicDimensions.
    const struct {
        const char* size;
        const char* line;
    } cases[] = {
        {"10", "      packagedElement: types.Matrix \"Arr\" IsApplication=true BaseType->/P/Arr Dimensions=10"},
        {"N", "      packagedElement: types.Matrix \"Arr\" IsApplication=true BaseType->/P/Arr Dimensions=1 "
              "SymbolicDimensions=\"N\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const readertest::Import import = importText(inPackage(arrayType(c.size)));
        EXPECT_TRUE(has(import.dump(), c.line)) << import.dump();
        // The ELEMENT is named e in the input. It hands its type and size to the matrix and must
        // not show up as an object of its own.
        EXPECT_EQ(import.dump().find("\"e\""), std::string::npos) << import.dump();
    }
}

// Both limits are the same value, so a text stands for exactly one number: textScale(1, "On")
// covers 1 to 1. MASK is written only when one is given.
std::string textScale(int value, const std::string& text, const std::string& mask = "") {
    const std::string limit = std::to_string(value);
    return "<COMPU-SCALE>" + (mask.empty() ? "" : "<MASK>" + mask + "</MASK>") + "<LOWER-LIMIT>" + limit +
           "</LOWER-LIMIT><UPPER-LIMIT>" + limit + "</UPPER-LIMIT><COMPU-CONST><VT>" + text +
           "</VT></COMPU-CONST></COMPU-SCALE>";
}

// The fixed name C is what applicationType refers to as /P/C, so the two have to stand in the same
// package.
std::string compuMethod(const std::string& category, const std::string& scales) {
    return "<COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><CATEGORY>" + category +
           "</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales +
           "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
}

// The numerator is 0 + 0.25 * x and the denominator 1, so the internal value 4 is the physical
// value 1.
const char* const kLinear =
    "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>0.25</V></COMPU-NUMERATOR><COMPU-DENOMINATOR>"
    "<V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>";

// Without a method the data properties are still written, but empty, so that case differs from the
// others only in the missing reference.
std::string applicationType(const std::string& category, bool withMethod) {
    return "<APPLICATION-PRIMITIVE-DATA-TYPE><SHORT-NAME>T</SHORT-NAME><CATEGORY>" + category +
           "</CATEGORY><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" +
           (withMethod ? "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/P/C</COMPU-METHOD-REF>" : "") +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
           "</APPLICATION-PRIMITIVE-DATA-TYPE>";
}

// What an application primitive type without data type map becomes.
TEST(ApplicationPrimitive, UnmappedTypeBecomesWhatItsComputationMethodAndCategoryDescribe) {
    // The first two cases both have a two-text table and differ in the category of the type: VALUE
    // gives an enumeration, BOOLEAN overrides the table. The third shows that a table with masks
    // does not make an enumeration.
    const struct {
        const char* name;
        std::string elements;
        const char* start;  // the start of the type's line
    } cases[] = {
        {"TextTableIsAnEnumeration", compuMethod("TEXTTABLE", textScale(0, "Off") + textScale(1, "On")) +
                                         applicationType("VALUE", true),
         "types.Enumeration \"T\" IsApplication=true"},
        {"BooleanCategoryWins", compuMethod("TEXTTABLE", textScale(0, "F") + textScale(1, "T")) +
                                    applicationType("BOOLEAN", true),
         "types.Boolean \"T\" IsApplication=true"},
        {"MaskedTextTableIsAFloat", compuMethod("BITFIELD_TEXTTABLE", textScale(1, "A", "1")) +
                                        applicationType("VALUE", true),
         "types.FloatingPoint \"T\" IsApplication=true"},
        {"LinearIsAFixedPointOf32Bits", compuMethod("LINEAR", kLinear) + applicationType("VALUE", true),
         "types.FixedPoint \"T\" IsApplication=true"},
        {"IdenticalIsAFloat", compuMethod("IDENTICAL", "") + applicationType("VALUE", true),
         "types.FloatingPoint \"T\" IsApplication=true"},
        {"NoMethodIsAFloat", applicationType("VALUE", false), "types.FloatingPoint \"T\" IsApplication=true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const readertest::Import import = importText(inPackage(c.elements));
        const std::string dump = import.dump();
        const std::size_t at = dump.find(std::string("packagedElement: ") + c.start);
        // This has to stop the test: substr with npos as its start would throw and hide the dump.
        ASSERT_NE(at, std::string::npos) << dump;
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        // The name is wrapped in a std::string because == on two char pointers would compare
        // addresses.
        if (std::string(c.name) == "LinearIsAFixedPointOf32Bits") {
            EXPECT_NE(line.find(" size=32"), std::string::npos) << line;
        }
        // Applies to the masked table, the identical method and the type without a method, whose
        // expected starts name FloatingPoint.
        if (std::string(c.start).find("FloatingPoint") != std::string::npos) {
            EXPECT_NE(line.find("Kind=IEEE_Double"), std::string::npos) << line;
        }
    }
}

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The class names searched for below cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ApplicationTypeSamples, BlueprintTypesBecomeTheirHostTypes) {
    const std::string dir = kSamples + "py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_";
    // The three files go into one import, so that references from the types to computation methods
    // and constraints can find their targets in the other files.
    const readertest::Import import = readertest::importFiles(
        {dir + "ApplicationDataType_Blueprint.arxml", dir + "CompuMethod_Blueprint.arxml",
         dir + "DataConstr_Blueprint.arxml"});
    const std::string dump = import.dump();
    EXPECT_EQ(count(dump, "types.Enumeration \""), 164u);
    EXPECT_EQ(count(dump, "types.FixedPoint \""), 85u);
    EXPECT_EQ(count(dump, "types.FloatingPoint \""), 33u);
    EXPECT_EQ(count(dump, "types.Boolean \""), 11u);
    EXPECT_EQ(count(dump, "IsApplication=false"), 0u);
    EXPECT_EQ(count(dump, "types.Matrix \""), 42u);
    // Every array has its size; one ELEMENT of the file (VAgrRawPerWhl1) names no type.
    std::size_t complete = 0;  // matrices with base type and size
    // Each matrix is judged on its own line, as the two attributes found anywhere in the dump
    // could belong to different matrices.
    for (std::size_t at = dump.find("types.Matrix \""); at != std::string::npos; at = dump.find("types.Matrix \"", at + 1)) {
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        if (line.find(" BaseType->") != std::string::npos && line.find(" Dimensions=") != std::string::npos) ++complete;
    }
    // One less than the 42 matrices counted above; the line below pins down the one left over,
    // which has a size of 4 but no BaseType.
    EXPECT_EQ(complete, 41u);
    EXPECT_EQ(count(dump, "types.Matrix \"VAgrRawPerWhl1\" IsApplication=true Dimensions=4\n"), 1u);
    EXPECT_EQ(count(dump, "types.Structure \""), 48u);
    EXPECT_EQ(count(dump, "types.StructElement \""), 184u);
}

TEST(ApplicationTypeSamples, Uint8ApplicationTypeIsAFloatWithItsPhysicalLimits) {
    const readertest::Import import = readertest::importFiles(
        {kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/datatype/ar4_u8_adt.arxml"});
    const std::string dump = import.dump();
    const std::size_t at = dump.find("types.FloatingPoint \"UINT8_ADT\" IsApplication=true");
    ASSERT_NE(at, std::string::npos) << dump;
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    // The limits are looked for as one piece, so they must be adjacent and in this order.
    EXPECT_NE(line.find("minValue=0 maxValue=255"), std::string::npos) << line;
    EXPECT_NE(line.find("Kind=IEEE_Double"), std::string::npos) << line;
}

} // namespace
