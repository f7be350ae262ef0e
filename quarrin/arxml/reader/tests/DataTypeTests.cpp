// Data types of an AUTOSAR 4.0 import: what an implementation data type becomes by its CATEGORY,
// the primitive type its base type or short name chooses after reading, element trees, and the
// messages of types the import cannot build.
#include "ReaderTestSupport.hpp"

#include <algorithm>
#include <filesystem>

namespace {

using readertest::arxml;
using readertest::importText;

// Base types lie in a package of their own, /B, as in real files.
std::string baseType(const std::string& name, const std::string& encoding, int size, const std::string& native = "") {
    // An empty native argument leaves NATIVE-DECLARATION out altogether. That matters for the
    // tests below: without a declaration the short name of the implementation type chooses the
    // platform type, and the encoding and size given here are not consulted for it.
    return "<SW-BASE-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>" +
           std::to_string(size) + "</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>" + encoding + "</BASE-TYPE-ENCODING>" +
           (native.empty() ? "" : "<NATIVE-DECLARATION>" + native + "</NATIVE-DECLARATION>") + "</SW-BASE-TYPE>";
}

// The three wrappers belong together around the properties. The result can be nested, as the
// pointer cases do when they put a second set of properties inside SW-POINTER-TARGET-PROPS.
std::string props(const std::string& content) {
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}

std::string baseRef(const std::string& name) {
    return "<BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/B/" + name + "</BASE-TYPE-REF>";
}

// Takes a full path, unlike baseRef, so that a case can refer to a type in its own package or to
// one that does not exist, such as /X/boolean.
std::string typeRef(const std::string& path) {
    return "<IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">" + path + "</IMPLEMENTATION-DATA-TYPE-REF>";
}

// An empty category leaves the element out. The reader then takes the type as a VALUE and reports
// dataTypeNoCategory, which is a different case from a category it does not know.
std::string implType(const std::string& name, const std::string& category, const std::string& content = "") {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME>" +
           (category.empty() ? "" : "<CATEGORY>" + category + "</CATEGORY>") + content + "</IMPLEMENTATION-DATA-TYPE>";
}

std::string element(const std::string& name, const std::string& category, const std::string& content) {
    return "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>" + category +
           "</CATEGORY>" + content + "</IMPLEMENTATION-DATA-TYPE-ELEMENT>";
}

// Package B is written before P, so base types, compu methods and constraints passed as bases are
// reached before the types that refer to them. Paths in the tests rely on these two names.
std::string twoPackages(const std::string& types, const std::string& bases) {
    return arxml("<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME><ELEMENTS>" + bases +
                 "</ELEMENTS></AR-PACKAGE>\n<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" + types +
                 "</ELEMENTS></AR-PACKAGE>\n");
}

// The added line break ties the match to the end of a line but not to its start. Callers that care
// about depth pass the indentation, and even then a more deeply indented line matches, because its
// last blanks are the same.
bool has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

// One implementation type and the object it becomes (the line below its package), with the
// message keys the import gives.
struct CategoryCase {
    // Serves as the GoogleTest parameter name, so it must be unique within the table and consist
    // of letters, digits and underscores.
    const char* name;
    std::string type;
    const char* line;  // empty: no object
    std::vector<std::string> keys;
};

class ImplementationCategory : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(ImplementationCategory, TypeBecomesTheObjectOfItsCategory) {
    const CategoryCase& c = GetParam();
    // The same four base types are present in each case, none with a native declaration, so a row
    // differs from the others just by its implementation types.
    const readertest::Import import =
        importText(twoPackages(c.type, baseType("b8", "NONE", 8) + baseType("s16", "2C", 16) +
                                           baseType("f32", "IEEE754", 32) + baseType("bool", "BOOLEAN", 8)));
    const std::string dump = import.dump();
    const std::string prefix = "      packagedElement: ";
    // For a dropped type the check looks for a packagedElement directly under the line of package
    // P. The base types lie in B, so a match there could only come from the type of the case,
    // whatever class it got.
    if (*c.line)
        EXPECT_TRUE(has(dump, prefix + c.line)) << dump;
    else
        EXPECT_EQ(dump.find("Package \"P\"\n      packagedElement"), std::string::npos) << dump;
    // The keys are compared as a list, so the order and the number of messages count: a message
    // given twice has to stand twice in the row.
    EXPECT_EQ(import.keys(), c.keys);
}

// The limits of a type without a data constraint, as the dump prints them. Both ends read inf, the
// minimum too, and the range of the integer class is not filled in: a plain 8-bit type does not
// show 0 to 255.
const char* const kUnset = "minValue=inf maxValue=inf isMinOpen=false isMaxOpen=false";

// With no native declaration the short name chooses the class. uint8 gives 8 unsigned bits;
// sint16_least gives 32 signed bits although its base type has 16. Speed_T is no platform name, so
// it falls back to IEEE_Double despite the 32-bit base type, with the message given twice. A VALUE
// or TYPE_REFERENCE that ends at no base type yields no object, while STRUCTURE, ARRAY and
// DATA_REFERENCE are built without one.
const CategoryCase kCategoryCases[] = {
    {"ValueIntegerByShortName", implType("uint8", "VALUE", props(baseRef("b8"))),
     "types.Integer \"uint8\" IsApplication=false SwBaseType->/B/b8 minValue=inf maxValue=inf isMinOpen=false "
     "isMaxOpen=false size=8 IsSigned=false",
     {}},
    {"LeastIntegerIs32Bits", implType("sint16_least", "VALUE", props(baseRef("s16"))),
     "types.Integer \"sint16_least\" IsApplication=false SwBaseType->/B/s16 minValue=inf maxValue=inf "
     "isMinOpen=false isMaxOpen=false size=32 IsSigned=true",
     {}},
    {"NativeDeclarationDecides", implType("Speed_T", "VALUE", props(baseRef("f32"))),
     "types.FloatingPoint \"Speed_T\" IsApplication=false SwBaseType->/B/f32 minValue=inf maxValue=inf "
     "isMinOpen=false isMaxOpen=false Kind=IEEE_Double",
     {"implementationNameNotPlatformType", "implementationNameNotPlatformType"}},
    {"BooleanByShortName", implType("boolean", "VALUE", props(baseRef("bool"))),
     "types.Boolean \"boolean\" IsApplication=false SwBaseType->/B/bool minValue=inf maxValue=inf isMinOpen=false "
     "isMaxOpen=false",
     {}},
    {"NoCategoryIsValue", implType("float32", "", props(baseRef("f32"))),
     "types.FloatingPoint \"float32\" IsApplication=false SwBaseType->/B/f32 minValue=inf maxValue=inf "
     "isMinOpen=false isMaxOpen=false Kind=IEEE_Single",
     {"dataTypeNoCategory"}},
    {"LowerCaseCategoryIsUnsupported", implType("uint8", "value", props(baseRef("b8"))), "",
     {"UnSupportedElementCategory"}},
    {"ValueWithoutBaseTypeIsDropped", implType("uint8", "VALUE"), "", {"noBaseTypeRef"}},
    {"TypeReferenceToMissingTypeIsDropped", implType("boolean", "TYPE_REFERENCE", props(typeRef("/X/boolean"))),
     "", {"noBaseTypeRef"}},
    // The type referred to was refused for its category, though it names a base type.
    {"TypeReferenceToARefusedTypeIsDropped",
     implType("uint8", "value", props(baseRef("b8"))) + implType("T", "TYPE_REFERENCE", props(typeRef("/P/uint8"))),
     "",
     {"UnSupportedElementCategory", "noBaseTypeRef"}},
    {"ArrayIsMatrix",
     implType("A", "ARRAY", "<SUB-ELEMENTS>" + element("e", "TYPE_REFERENCE", "<ARRAY-SIZE>2</ARRAY-SIZE>" +
                                                                               props(typeRef("/P/A"))) +
                                "</SUB-ELEMENTS>"),
     "types.Matrix \"A\" BaseType->/P/A Dimensions=2", {}},
    {"StructureIsStructure", implType("S", "STRUCTURE"), "types.Structure \"S\"", {}},
    {"DataReferenceIsVoidPointer", implType("Ptr", "DATA_REFERENCE"), "types.VoidPointer \"Ptr\"", {}},
    // The pointer keeps the target's implementation policy, which the export writes back.
    {"DataReferenceKeepsItsTargetsPolicy",
     implType("Ptr", "DATA_REFERENCE",
              props("<SW-POINTER-TARGET-PROPS><TARGET-CATEGORY>VALUE</TARGET-CATEGORY>" +
                    props(baseRef("b8") + "<SW-IMPL-POLICY>CONST</SW-IMPL-POLICY>") + "</SW-POINTER-TARGET-PROPS>")),
     "types.VoidPointer \"Ptr\" SwBaseType->/B/b8 SwImplPolicy=\"CONST\"", {}},
    {"PolicyOfAValueTypeIsNotRead",
     implType("uint8", "VALUE", props(baseRef("b8") + "<SW-IMPL-POLICY>CONST</SW-IMPL-POLICY>")),
     "types.Integer \"uint8\" IsApplication=false SwBaseType->/B/b8 minValue=inf maxValue=inf isMinOpen=false "
     "isMaxOpen=false size=8 IsSigned=false",
     {"xmlReaderElementsNotRead"}},
    {"PointerTargetPropsOutsideAPointer",
     implType("uint8", "VALUE",
              props(baseRef("b8") + "<SW-POINTER-TARGET-PROPS><TARGET-CATEGORY>VALUE</TARGET-CATEGORY>"
                                    "</SW-POINTER-TARGET-PROPS>")),
     "types.Integer \"uint8\" IsApplication=false SwBaseType->/B/b8 minValue=inf maxValue=inf isMinOpen=false "
     "isMaxOpen=false size=8 IsSigned=false",
     {"xmlInvalidTagForCategory"}},
    {"PointerToAnythingButAValue",
     implType("Ptr", "DATA_REFERENCE",
              props("<SW-POINTER-TARGET-PROPS><TARGET-CATEGORY>STRUCTURE</TARGET-CATEGORY></SW-POINTER-TARGET-PROPS>")),
     "types.VoidPointer \"Ptr\"", {"UnSupportedElementCategory"}},
};

INSTANTIATE_TEST_SUITE_P(Types, ImplementationCategory, ::testing::ValuesIn(kCategoryCases),
                         [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

TEST(TypeReference, ReferringTypeIsBuiltFromItsTargetUnderItsOwnName) {
    // Speed is no platform name, yet it becomes a 16-bit signed Integer: class, size and sign come
    // from sint16, the type it refers to. It also shows the base type s16 of its target, which its
    // own definition does not mention.
    const std::string dump =
        importText(twoPackages(implType("sint16", "VALUE", props(baseRef("s16"))) +
                                   implType("Speed", "TYPE_REFERENCE", props(typeRef("/P/sint16"))),
                               baseType("s16", "2C", 16)))
            .dump();
    EXPECT_TRUE(has(dump, std::string("      packagedElement: types.Integer \"Speed\" IsApplication=false "
                                      "ReferencedType->/P/sint16 SwBaseType->/B/s16 ") +
                              kUnset + " size=16 IsSigned=true"))
        << dump;
    EXPECT_TRUE(has(dump, std::string("      packagedElement: types.Integer \"sint16\" IsApplication=false "
                                      "SwBaseType->/B/s16 ") +
                              kUnset + " size=16 IsSigned=true"))
        << dump;
}

TEST(ImplementationElements, StructuresInArraysAndArraysInStructuresKeepTheirRoles) {
    // A record inside an array element: its TYPE_REFERENCE children are "Type", not "BaseType".
    const std::string types =
        implType("uint16", "VALUE", props(baseRef("uint16"))) +
        implType("A", "ARRAY",
                 "<SUB-ELEMENTS>" +
                     element("rec", "STRUCTURE",
                             "<ARRAY-SIZE>3</ARRAY-SIZE><SUB-ELEMENTS>" +
                                 element("m", "TYPE_REFERENCE", props(typeRef("/P/uint16"))) + "</SUB-ELEMENTS>") +
                     "</SUB-ELEMENTS>") +
        implType("S", "STRUCTURE",
                 "<SUB-ELEMENTS>" + element("first", "TYPE_REFERENCE", props(typeRef("/P/uint16"))) +
                     element("arr", "ARRAY",
                             "<SUB-ELEMENTS>" +
                                 element("v", "VALUE", "<ARRAY-SIZE>4</ARRAY-SIZE>" + props(baseRef("uint8"))) +
                                 element("w", "VALUE", "<ARRAY-SIZE>4</ARRAY-SIZE>" + props(baseRef("uint8"))) +
                                 "</SUB-ELEMENTS>") +
                     element("last", "TYPE_REFERENCE", props(typeRef("/P/uint16"))) + "</SUB-ELEMENTS>");
    const readertest::Import import =
        importText(twoPackages(types, baseType("uint8", "NONE", 8) + baseType("uint16", "NONE", 16)));
    const std::string dump = import.dump();
    // The nested record becomes a Structure of the package under its element name, /P/rec, and the
    // array refers to it there. The 3 comes from the ARRAY-SIZE of the element, not from the array
    // type itself.
    EXPECT_TRUE(has(dump, "      packagedElement: types.Matrix \"A\" BaseType->/P/rec Dimensions=3")) << dump;
    EXPECT_TRUE(has(dump, "      packagedElement: types.Structure \"rec\"\n"
                          "        Elements: types.StructElement \"m\" Type->/P/uint16"))
        << dump;
    // Elements in document order; the inline array is owned by its element, and its base type is
    // the one Integer the package holds for elements of the base type uint8.
    const std::size_t first = dump.find("Elements: types.StructElement \"first\" Type->/P/uint16");
    // The pattern runs over the line break into the deeper line, so it proves that the Matrix is a
    // child of this very element, not just that one exists somewhere.
    const std::size_t arr = dump.find("Elements: types.StructElement \"arr\"\n          InlineType: types.Matrix "
                                      "\"arr\" BaseType->/P/uint8 Dimensions=4");
    const std::size_t last = dump.find("Elements: types.StructElement \"last\" Type->/P/uint16");
    // These checks have to come with the comparison below: npos is the largest size_t, so a
    // missing last element would still satisfy arr < last.
    EXPECT_NE(first, std::string::npos) << dump;
    EXPECT_NE(arr, std::string::npos) << dump;
    EXPECT_NE(last, std::string::npos) << dump;
    EXPECT_TRUE(first < arr && arr < last) << dump;
    const std::string inlineInteger = std::string("      packagedElement: types.Integer \"uint8\" IsApplication=false "
                                                  "SwBaseType->/B/uint8 ") +
                                      kUnset + " size=8 IsSigned=false\n";
    EXPECT_NE(dump.find(inlineInteger), std::string::npos) << dump;
    // First and last match at the same place means one occurrence, so v and w share the Integer.
    // Two failed searches would be equal as well, which is why the line above requires a match.
    EXPECT_EQ(dump.find(inlineInteger), dump.rfind(inlineInteger)) << dump;
    // GoogleTest evaluates the streamed text just when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(import.messages.empty()) << arxmlhost::formatMessage(import.messages.front());
}

TEST(ImplementationElements, AValueElementWithoutBaseTypeGetsNoTypeAndIsNamedByItsPath) {
    // No type is made for it, so nothing refers to one, and the message names the element.
    const std::string types =
        implType("A", "ARRAY", "<SUB-ELEMENTS>" + element("e", "VALUE", "<ARRAY-SIZE>4</ARRAY-SIZE>") + "</SUB-ELEMENTS>") +
        implType("S", "STRUCTURE", "<SUB-ELEMENTS>" + element("f", "VALUE", "") + "</SUB-ELEMENTS>");
    // No base types are passed, and the elements carry no reference to one, so the message must
    // come from the missing reference, not from a failed lookup.
    const readertest::Import import = importText(twoPackages(types, ""));
    const std::string dump = import.dump();
    // BaseType is absent between the name and Dimensions: the array is kept with its size, without
    // a type for its elements.
    EXPECT_TRUE(has(dump, "      packagedElement: types.Matrix \"A\" Dimensions=4")) << dump;
    EXPECT_TRUE(has(dump, "      packagedElement: types.Structure \"S\"\n        Elements: types.StructElement \"f\""))
        << dump;
    std::vector<std::string> texts;
    for (const Krel::UserMessage& message : import.messages) texts.push_back(arxmlhost::formatMessage(message));
    // Stops the test here, since the next checks index both texts. Their order follows the
    // document: the element of A, then the element of S.
    ASSERT_EQ(texts.size(), 2u) << dump;
    EXPECT_NE(texts[0].find("noBaseTypeRef: Implementation data type '/P/A/e' has"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("noBaseTypeRef: Implementation data type '/P/S/f' has"), std::string::npos) << texts[1];
}

// One DATA-TYPE-MAP in a set after a TYPE_REFERENCE implementation type (whose reference must
// not pair with a map that lacks its own), and what the set holds.
struct MapCase {
    const char* name;
    // A selector, not XML: "only" writes the application reference alone, "none" writes no
    // reference, and any other value writes both.
    const char* map;
    const char* line;  // the map's line below the set, empty: none
    std::vector<std::string> keys;
    // Looked at just when mmInvalidDataTypeMap is reported, so its value in the Valid row has no
    // effect. A map with one reference is an error, an empty one a warning.
    Krel::UserMessage::Type type;
};

TEST(DataTypeMappingSet, MapsNeedBothReferencesOfTheirOwn) {
    const std::string app = "<APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/P/A"
                            "</APPLICATION-DATA-TYPE-REF>";
    const MapCase cases[] = {
        {"Valid", "", "dataTypeMap: arplatform.common.DataTypeMap ApplicationType->?/P/A ImplementationType->?/P/I",
         {}, Krel::UserMessage::Error},
        {"OnlyApplication", "only", "", {"mmInvalidDataTypeMap"}, Krel::UserMessage::Error},
        {"Empty", "none", "", {"mmInvalidDataTypeMap"}, Krel::UserMessage::Warning},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refs = std::string(c.map) == "only" ? app
                                 : std::string(c.map) == "none" ? std::string()
                                                                 : app + typeRef("/P/I");
        // The mode request map holds the implementation reference alone in each case, so it is
        // incomplete by design and adds one message of its own to each run.
        const std::string text = readertest::inPackage(
            implType("I", "TYPE_REFERENCE", props(typeRef("/P/Other"))) +
            "<DATA-TYPE-MAPPING-SET><SHORT-NAME>M</SHORT-NAME><DATA-TYPE-MAPS><DATA-TYPE-MAP>" + refs +
            "</DATA-TYPE-MAP></DATA-TYPE-MAPS><MODE-REQUEST-TYPE-MAPS><MODE-REQUEST-TYPE-MAP>" + typeRef("/P/I") +
            "</MODE-REQUEST-TYPE-MAP></MODE-REQUEST-TYPE-MAPS></DATA-TYPE-MAPPING-SET>");
        const readertest::Import import = importText(text);
        const std::string dump = import.dump();
        if (*c.line)
            EXPECT_TRUE(has(dump, std::string("        ") + c.line)) << dump;
        else
            EXPECT_EQ(dump.find("dataTypeMap:"), std::string::npos) << dump;
        // The mode request type map stays with what it has and is reported.
        EXPECT_TRUE(has(dump, "        ModeRequestTypeMap: arplatform.common.ModeRequestTypeMap ImplementationType->?/P/I"))
            << dump;
        // The missing targets cause unresolvedReference and noBaseTypeRef messages. They are left
        // out here, so that the comparison covers the messages about the maps and stays
        // independent of how often a lookup fails.
        std::vector<std::string> keys;
        for (const std::string& key : import.keys())
            if (key != "unresolvedReference" && key != "noBaseTypeRef") keys.push_back(key);
        std::vector<std::string> expected = c.keys;
        expected.push_back("mmInvalidModeRequestTypeMap");
        EXPECT_EQ(keys, expected);
        for (const Krel::UserMessage& m : import.messages)
            if (m.getClassifier().find("mmInvalidDataTypeMap") != std::string::npos) { EXPECT_EQ(m.getType(), c.type); }
    }
}

TEST(Enumeration, TextTableGivesOneLiteralPerTextScale) {
    // The three scales cover the ways a literal gets its value from the lower limit. OFF has equal
    // limits and gives no message. ON runs from -2.7 to 3 and NOLIMIT has just an upper limit of
    // 3; as their limits differ, each is reported once with badLowerAndUpperLimit, and the literal
    // is made all the same.
    const std::string method =
        "<COMPU-METHOD><SHORT-NAME>OnOff</SHORT-NAME><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS>"
        "<COMPU-SCALES>"
        "<COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>0</UPPER-LIMIT><COMPU-CONST><VT>OFF</VT></COMPU-CONST>"
        "</COMPU-SCALE>"
        "<COMPU-SCALE><LOWER-LIMIT>-2.7</LOWER-LIMIT><UPPER-LIMIT>3</UPPER-LIMIT><COMPU-CONST><VT>ON</VT>"
        "</COMPU-CONST></COMPU-SCALE>"
        "<COMPU-SCALE><UPPER-LIMIT>3</UPPER-LIMIT><COMPU-CONST><VT>NOLIMIT</VT></COMPU-CONST></COMPU-SCALE>"
        "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
    const readertest::Import import = importText(twoPackages(
        implType("Sw", "VALUE",
                 props(baseRef("s8") + "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/B/OnOff</COMPU-METHOD-REF>")),
        baseType("s8", "2C", 8) + method));
    const std::string dump = import.dump();
    EXPECT_TRUE(has(dump, std::string("      packagedElement: types.Enumeration \"Sw\" IsApplication=false "
                                      "CompuMethod->/B/OnOff SwBaseType->/B/s8 ") +
                              kUnset + " size=8 IsSigned=true defaultValue=0"))
        << dump;
    // Truncated toward zero; a scale without lower limit gives 0.
    EXPECT_TRUE(has(dump, "        Literals: types.EnumerationLiteral \"OFF\" value=0 owner->/P/Sw")) << dump;
    EXPECT_TRUE(has(dump, "        Literals: types.EnumerationLiteral \"ON\" value=-2 owner->/P/Sw")) << dump;
    EXPECT_TRUE(has(dump, "        Literals: types.EnumerationLiteral \"NOLIMIT\" value=0 owner->/P/Sw")) << dump;
    // The platform type is asked for to rule out a boolean: Sw names none.
    EXPECT_EQ(import.keys(), (std::vector<std::string>{"implementationNameNotPlatformType", "badLowerAndUpperLimit",
                                                       "badLowerAndUpperLimit"}));
    for (const Krel::UserMessage& m : import.messages)
        if (m.getClassifier().find("badLowerAndUpperLimit") != std::string::npos) {
            // A scale that spans more than one value does not stop the import, so its message must
            // stay below the level of an error.
            EXPECT_EQ(m.getType(), Krel::UserMessage::Warning);
        }
}

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

TEST(DataTypeSamples, PlatformTypesArriveByShortNameWhenTheirBaseTypesAreMissing) {
    // The file is read without the base types it refers to, so the references stay open and the
    // short names have to choose the types.
    const readertest::Import import = readertest::importFiles(
        {kSamples + "py-armodel/tests/integration_tests/test_files/AUTOSAR_Datatypes.arxml"});
    const std::string dump = import.dump();
    // Two blanks deeper than in the tests above, because the types of this file lie one level
    // further down.
    const std::string prefix = "        packagedElement: types.";
    // The references keep the missing paths (->?path); the type's own values follow them.
    EXPECT_NE(dump.find(prefix + "FloatingPoint \"float32\" IsApplication=false SwBaseType->?"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find(" Kind=IEEE_Single\n"), std::string::npos);
    EXPECT_NE(dump.find(" Kind=IEEE_Double\n"), std::string::npos);
    struct IntegerCase {
        const char* name;
        int size;
    };
    const IntegerCase integers[] = {{"sint8", 8},         {"sint16", 16},        {"sint32", 32},
                                    {"uint8", 8},         {"uint16", 16},        {"uint32", 32},
                                    {"sint8_least", 32},  {"sint16_least", 32},  {"sint32_least", 32},
                                    {"uint8_least", 32},  {"uint16_least", 32},  {"uint32_least", 32}};
    for (const IntegerCase& c : integers) {
        const bool isSigned = c.name[0] == 's';
        // The closing quote after the name keeps sint8 from matching sint8_least, which has 32
        // bits instead of 8.
        const std::size_t line = dump.find(prefix + "Integer \"" + c.name + "\" IsApplication=false");
        ASSERT_NE(line, std::string::npos) << c.name;
        // Cut to a single line, so that a size and sign printed for another type cannot satisfy
        // the check.
        const std::string text = dump.substr(line, dump.find('\n', line) - line);
        EXPECT_NE(text.find(" size=" + std::to_string(c.size) + " IsSigned=" + (isSigned ? "true" : "false")),
                  std::string::npos)
            << text;
    }
    EXPECT_EQ(dump.find("\"boolean\" IsApplication"), std::string::npos);
    const std::vector<std::string> keys = import.keys();
    // The keys are counted instead of compared as a list, so further messages from this sample do
    // not matter. noBaseTypeRef is the key that the category cases above expect for a type that
    // leads to no base type reference.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "noBaseTypeRef"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "noBaseType"), 28);
}

} // namespace

namespace {

std::string appPrimitive(const std::string& name, const std::string& category, const std::string& content = "") {
    return "<APPLICATION-PRIMITIVE-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME>" +
           (category.empty() ? "" : "<CATEGORY>" + category + "</CATEGORY>") + content +
           "</APPLICATION-PRIMITIVE-DATA-TYPE>";
}

// What an application primitive type of a lookup-table or axis category becomes, and the axis
// data kept for the lookup-table pass after reading.
struct ApplicationCategoryCase {
    const char* name;
    std::string types;
    std::string lines;  // the dump below the package, in order
    std::vector<std::string> tables;  // "<path> <category> <axes>"
};

class ApplicationCategory : public ::testing::TestWithParam<ApplicationCategoryCase> {};

TEST_P(ApplicationCategory, LookupTablesAndAxesGetTheirOwnClass) {
    const ApplicationCategoryCase& c = GetParam();
    const readertest::InspectedImport import(readertest::inPackage(c.types));
    const std::string dump = arxmlhost::dump(import.model.getTopObject());
    EXPECT_NE(dump.find(c.lines), std::string::npos) << dump;
    std::vector<std::string> tables;
    // The entries come in the order of their paths, not of the document: M, Q and K are written in
    // that order and expected as K, M, Q.
    for (const auto& [path, table] : import.state().lookupTables) {
        std::string text = Krel::String(path).to_string() + " " + table.category.to_string();
        // Empty fields still leave their separating blank: an axis with no dimension, symbol or
        // unit ends in three blanks after the -1, and one of size 4 has two blanks after the 4.
        // The expected strings depend on this spacing.
        for (const auto& axis : table.axes)
            text += " [" + std::to_string(axis.index) + " " + axis.dimensions.to_string() + " " +
                    Krel::String(axis.symbolicDimensions).to_string() + " " + Krel::String(axis.unitRef).to_string() +
                    "]";
        tables.push_back(text);
    }
    EXPECT_EQ(tables, c.tables);
    // The axis being read has to be back at index -1 with no dimensions, or the size of one type
    // could be carried over to the next type read.
    EXPECT_EQ(import.state().currentAxis.index, -1);
    EXPECT_TRUE(import.state().currentAxis.dimensions.empty());
}

// The unit U is not defined in these cases. The axis record holds the path as text, so the entry
// can be checked without it.
const std::string kUnitRef = "<UNIT-REF DEST=\"UNIT\">/P/U</UNIT-REF>";

// A table entry is made for CURVE, MAP, CUBOID, CUBE_4 and VAL_BLK, but not for COM_AXIS, even
// when it names a unit. A numeric block size becomes the dimension; the name N becomes a dimension
// of 1 plus the symbolic text N. Two curves named C do not replace each other: their axes are
// collected in one entry in reading order, the first without a unit, the second with /P/U.
const ApplicationCategoryCase kApplicationCategoryCases[] = {
    {"CurveIsApplicationLookupTable", appPrimitive("C", "CURVE", props(kUnitRef)),
     "packagedElement: types.LookupTableType \"C\" IsApplication=true category=\"CURVE\"",
     {"/P/C CURVE [-1   /P/U]"}},
    {"MapCuboidCube4", appPrimitive("M", "MAP") + appPrimitive("Q", "CUBOID") + appPrimitive("K", "CUBE_4"),
     "packagedElement: types.LookupTableType \"M\" IsApplication=true category=\"MAP\"",
     {"/P/K CUBE_4 [-1   ]", "/P/M MAP [-1   ]", "/P/Q CUBOID [-1   ]"}},
    {"ComAxisIsSharedAxisAndKeepsNoAxis", appPrimitive("X", "COM_AXIS", props(kUnitRef)),
     "packagedElement: types.SharedAxisType \"X\"", {}},
    // The value axis is read as VAL; after reading, the one axis of a shared axis type is named X.
    {"ValueBlockOwnsItsValueAxis",
     appPrimitive("V", "VAL_BLK", props("<SW-VALUE-BLOCK-SIZE>4</SW-VALUE-BLOCK-SIZE>")),
     "packagedElement: types.SharedAxisType \"V\"\n        Axis: types.Axis \"X\" Dimensions=4",
     {"/P/V VAL_BLK [-1 4  ]"}},
    {"SymbolicValueBlockSizeIsOne",
     appPrimitive("V", "VAL_BLK", props("<SW-VALUE-BLOCK-SIZE>N</SW-VALUE-BLOCK-SIZE>")),
     "packagedElement: types.SharedAxisType \"V\"\n        Axis: types.Axis \"X\" Dimensions=1 "
     "SymbolicDimensions=\"N\"",
     {"/P/V VAL_BLK [-1 1 N ]"}},
    {"TwoCurvesOfOneNameShareAnEntry", appPrimitive("C", "CURVE") + appPrimitive("C", "CURVE", props(kUnitRef)),
     "packagedElement: types.LookupTableType \"C\" IsApplication=true category=\"CURVE\"",
     {"/P/C CURVE [-1   ] [-1   /P/U]"}},
    {"ApplicationArrayIsApplicationMatrix",
     "<APPLICATION-ARRAY-DATA-TYPE><SHORT-NAME>Arr</SHORT-NAME><CATEGORY>ARRAY</CATEGORY>"
     "</APPLICATION-ARRAY-DATA-TYPE>",
     "packagedElement: types.Matrix \"Arr\" IsApplication=true", {}},
};

INSTANTIATE_TEST_SUITE_P(Types, ApplicationCategory, ::testing::ValuesIn(kApplicationCategoryCases),
                         [](const ::testing::TestParamInfo<ApplicationCategoryCase>& info) { return info.param.name; });

} // namespace

namespace {

std::string invalidValue(const std::string& value) {
    return "<INVALID-VALUE><NUMERICAL-VALUE-SPECIFICATION><VALUE>" + value +
           "</VALUE></NUMERICAL-VALUE-SPECIFICATION></INVALID-VALUE>";
}

// The type's INVALID-VALUE is its InvalidValue; a type that refers to it is built from its
// definition and gets a value of its own, whichever of the two is built first.
TEST(InvalidValue, ReferringTypeGetsAValueOfItsOwnInEitherOrder) {
    const std::string target = implType("T", "VALUE", props(baseRef("s16") + invalidValue("-1")));
    const std::string referring = implType("R", "TYPE_REFERENCE", props(typeRef("/P/T")));
    // In the second order R stands before its target, so the reader cannot rely on T being built
    // already.
    for (const std::string& types : {target + referring, referring + target}) {
        const readertest::Import import = importText(twoPackages(types, baseType("s16", "2C", 16)));
        const std::string dump = import.dump();
        SCOPED_TRACE(dump);
        for (const char* name : {"T", "R"}) {
            // The quotes and the attribute after the name pick out the object's own line; a path
            // such as /P/T in a reference does not match.
            const std::size_t type = dump.find(std::string(" \"") + name + "\" IsApplication=false ");
            ASSERT_NE(type, std::string::npos) << name;
            // The body ends where the next packagedElement begins, so the value of one type cannot
            // pass for that of the other. The last type has no successor, and its body runs to the
            // end of the dump.
            const std::size_t next = dump.find("      packagedElement:", type + 1);
            const std::string body = dump.substr(type, next == std::string::npos ? std::string::npos : next - type);
            EXPECT_NE(body.find("InvalidValue: "), std::string::npos) << name;
            EXPECT_NE(body.find(" Value=-1\n"), std::string::npos) << name;
        }
    }
}

// An element that refers to its type takes the type's value; a VALUE element reads its own.
TEST(InvalidValue, ElementsReadTheirsUnlessTheyReferToATypes) {
    // ref names both a type and an invalid value of 7, while uint8 has no invalid value. The 7
    // must therefore not show up in the dump. v has a base type of its own, so its 9 is kept in
    // the type made for it.
    const std::string types =
        implType("uint8", "VALUE", props(baseRef("u8"))) +
        implType("S", "STRUCTURE",
                 "<SUB-ELEMENTS>" + element("ref", "TYPE_REFERENCE", props(typeRef("/P/uint8") + invalidValue("7"))) +
                     "</SUB-ELEMENTS>") +
        implType("A", "ARRAY",
                 "<SUB-ELEMENTS>" +
                     element("v", "VALUE", "<ARRAY-SIZE>2</ARRAY-SIZE>" + props(baseRef("u8") + invalidValue("9"))) +
                     "</SUB-ELEMENTS>");
    const readertest::Import import = importText(twoPackages(types, baseType("u8", "NONE", 8)));
    const std::string dump = import.dump();
    EXPECT_EQ(dump.find("Value=7"), std::string::npos) << dump;
    EXPECT_NE(dump.find("InvalidValue: types.LiteralReal "), std::string::npos) << dump;
    EXPECT_NE(dump.find(" Value=9\n"), std::string::npos) << dump;
}

} // namespace

namespace {

// Sample files and lines their dump holds (each a whole line, without its indentation).
struct SampleCase {
    const char* file;
    std::vector<std::string> lines;
};

TEST(DataTypeSamples, ImplementationTypesOfTheGeneratedFiles) {
    const std::string gen = "cogu-autosar-0.4/tests/arxml/expected_gen/";
    // The common part of the Integer lines; the constraint name is appended to it, as in
    // uint8_DataConstr. These types have constraints, so their limits are real numbers, 0 to 255
    // for uint8, where the unconstrained types above show inf.
    const std::string integer = "IsApplication=false DataConstr->/DataTypes/DataConstrs/";
    const SampleCase cases[] = {
        {"datatype/ar4_integer_implementation_datatypes.arxml",
         {"types.Integer \"uint8\" " + integer + "uint8_DataConstr SwBaseType->/DataTypes/BaseTypes/uint8 minValue=0 "
          "maxValue=255 isMinOpen=false isMaxOpen=false size=8 IsSigned=false",
          "types.Integer \"uint16\" " + integer + "uint16_DataConstr SwBaseType->/DataTypes/BaseTypes/uint16 "
          "minValue=0 maxValue=65535 isMinOpen=false isMaxOpen=false size=16 IsSigned=false",
          "types.Integer \"uint32\" " + integer + "uint32_DataConstr SwBaseType->/DataTypes/BaseTypes/uint32 "
          "minValue=0 maxValue=4294967295 isMinOpen=false isMaxOpen=false size=32 IsSigned=false"}},
        {"datatype/ar4_implementation_record_type1.arxml",
         {"types.Structure \"RecordType1_T\"", "Elements: types.StructElement \"Elem1\" Type->/DataTypes/uint8",
          "Elements: types.StructElement \"Elem2\" Type->/DataTypes/U32Type_T",
          "types.Integer \"U32Type_T\" IsApplication=false ReferencedType->/DataTypes/uint32 "
          "DataConstr->/DataTypes/DataConstrs/uint32_DataConstr SwBaseType->/DataTypes/BaseTypes/uint32 "
          "minValue=0 maxValue=4294967295 isMinOpen=false isMaxOpen=false size=32 IsSigned=false",
          "types.Boolean \"boolean\" IsApplication=false CompuMethod->/DataTypes/CompuMethods/boolean "
          "DataConstr->/DataTypes/DataConstrs/boolean_DataConstr SwBaseType->/DataTypes/BaseTypes/boolean "
          "minValue=0 maxValue=1 isMinOpen=false isMaxOpen=false"}},
        {"datatype/ar4_array_implementation_datatype.arxml",
         {"types.Matrix \"u8Array2_T\" BaseType->/DataTypes/uint8 Dimensions=2"}},
        {"mode/ar4_mode_request_mapping.arxml",
         {"ModeRequestTypeMap: arplatform.common.ModeRequestTypeMap ImplementationType->?/DataTypes/BswM_ESH_Mode "
          "ModeGroupType->/ModeDclrGroups/BswM_ESH_Mode"}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string dump = readertest::importFiles({kSamples + gen + c.file}).dump();
        // The leading blank stands for the indentation, which differs with the depth of the
        // packages, and the line break marks the end, so an attribute after the expected text
        // would be noticed.
        for (const std::string& line : c.lines)
            EXPECT_NE(dump.find(" " + line + "\n"), std::string::npos) << line << "\n" << dump;
    }
    // The array's base type is the inline Integer of its own package.
    const std::string dump =
        readertest::importFiles(
            {kSamples + "cogu-autosar-master/examples/xml/data_types/data/array_impl_type_with_value_element.arxml"})
            .dump();
    EXPECT_TRUE(has(dump, "        packagedElement: types.Matrix \"U8Array4_T\" "
                          "BaseType->/DataTypes/ImplementationDataTypes/uint8 Dimensions=4"))
        << dump;
    EXPECT_TRUE(has(dump, std::string("        packagedElement: types.Integer \"uint8\" IsApplication=false "
                                      "SwBaseType->/DataTypes/BaseTypes/uint8 ") +
                              kUnset + " size=8 IsSigned=false"))
        << dump;
}

// Every AUTOSAR 4.0 file of the generated data types imports without an error.
TEST(DataTypeSamples, EveryGeneratedDataTypeFileImportsWithoutErrors) {
    const std::string folder = kSamples + "cogu-autosar-0.4/tests/arxml/expected_gen/datatype/";
    std::vector<std::string> files;
    // rfind with position 0 can match at the start alone, so this is a prefix test without a
    // search through the name.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("ar4_", 0) == 0) files.push_back(entry.path().string());
    // directory_iterator gives no defined order; sorting keeps the order of the imports the same
    // from run to run.
    std::sort(files.begin(), files.end());
    // Without a lower bound a folder with no ar4_ files would pass, since the loop would have
    // nothing to check.
    EXPECT_GE(files.size(), 30u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const readertest::Import import = readertest::importFiles({file});
        for (const Krel::UserMessage& m : import.messages)
            EXPECT_NE(m.getType(), Krel::UserMessage::Error) << arxmlhost::formatMessage(m);
    }
}

} // namespace

namespace {

// A mapped pair: application type A with a linear compu method (bias + slope x) and a constraint,
// implementation type I of the given base type, optionally with a constraint of its own, and R,
// a type that refers to I.
struct FixedPointCase {
    const char* name;
    std::string bias, slope;
    std::string encoding;
    int size;
    std::string applicationConstraint;     // the rules' content, empty: no constraint
    std::string implementationConstraint;  // the same for I
    const char* application;               // what A's line holds, empty: A is no FixedPoint
    const char* implementation;            // what I's (and R's) line holds
    std::vector<std::string> keys;
};

std::string constraint(const std::string& name, const std::string& rule) {
    return "<DATA-CONSTR><SHORT-NAME>" + name + "</SHORT-NAME><DATA-CONSTR-RULES><DATA-CONSTR-RULE>" + rule +
           "</DATA-CONSTR-RULE></DATA-CONSTR-RULES></DATA-CONSTR>";
}
// kind is the element name: INTERNAL-CONSTRS limits the stored value, PHYS-CONSTRS the physical
// one. For an application type the first is converted with the compu method, while the second is
// taken as it is.
std::string limits(const char* kind, const std::string& low, const std::string& high) {
    return std::string("<") + kind + "><LOWER-LIMIT>" + low + "</LOWER-LIMIT><UPPER-LIMIT>" + high +
           "</UPPER-LIMIT></" + kind + ">";
}
std::string constrRef(const std::string& name) {
    return "<DATA-CONSTR-REF DEST=\"DATA-CONSTR\">/B/" + name + "</DATA-CONSTR-REF>";
}

class FixedPoint : public ::testing::TestWithParam<FixedPointCase> {};

TEST_P(FixedPoint, SlopeBiasWordLengthAndLimits) {
    const FixedPointCase& c = GetParam();
    // The numerator lists the constant term first, then the factor of x, and the denominator is 1,
    // so physical = bias + slope * internal.
    const std::string method =
        "<COMPU-METHOD><SHORT-NAME>Lin</SHORT-NAME><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
        "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>" + c.bias + "</V><V>" + c.slope +
        "</V></COMPU-NUMERATOR><COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
        "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
    // The native declaration is an unsigned name even when the encoding is 2C. The signed rows
    // still expect IsSigned=true, so the sign of a fixed point follows the encoding, not the
    // declaration.
    std::string bases = baseType("base", c.encoding, c.size, "uint" + std::to_string(c.size)) + method;
    if (!c.applicationConstraint.empty()) bases += constraint("AC", c.applicationConstraint);
    if (!c.implementationConstraint.empty()) bases += constraint("IC", c.implementationConstraint);
    // The implementation types come first: an application type built after its implementation type
    // takes the word length chosen for it.
    const std::string types =
        implType("I", "VALUE",
                 props(baseRef("base") + (c.implementationConstraint.empty() ? "" : constrRef("IC")))) +
        implType("R", "TYPE_REFERENCE", props(typeRef("/P/I"))) +
        appPrimitive("A", "VALUE",
                     props("<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/B/Lin</COMPU-METHOD-REF>" +
                           (c.applicationConstraint.empty() ? "" : constrRef("AC")))) +
        "<DATA-TYPE-MAPPING-SET><SHORT-NAME>M</SHORT-NAME><DATA-TYPE-MAPS><DATA-TYPE-MAP>"
        "<APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/P/A</APPLICATION-DATA-TYPE-REF>" +
        typeRef("/P/I") + "</DATA-TYPE-MAP></DATA-TYPE-MAPS></DATA-TYPE-MAPPING-SET>";
    const readertest::Import import = importText(twoPackages(types, bases));
    const std::string dump = import.dump();
    // Gives the object's line from its class on, or an empty string when no FixedPoint has the
    // name. A type built as a plain Integer thus fails the searches below instead of matching by
    // its size alone.
    const auto line = [&](const char* name) {
        const std::size_t at = dump.find(std::string("packagedElement: types.FixedPoint \"") + name + "\"");
        return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    };
    if (*c.application)
        EXPECT_NE(line("A").find(c.application), std::string::npos) << dump;
    else
        EXPECT_EQ(line("A"), "") << dump;
    EXPECT_NE(line("I").find(c.implementation), std::string::npos) << dump;
    // The referring type is built from I's definition and semantics.
    EXPECT_NE(line("R").find(c.implementation), std::string::npos) << dump;
    // The rows hold either no key or one, so the second branch in effect checks that there are no
    // messages.
    if (c.keys.size() == 1) {
        // Reported wherever the scales are asked for: at least once, nothing else.
        EXPECT_FALSE(import.keys().empty());
        for (const std::string& key : import.keys()) EXPECT_EQ(key, c.keys.front());
    } else {
        EXPECT_EQ(import.keys(), c.keys);
    }
}

// The slope is split into factor * 2^exponent with a factor from 1 up to, but not including, 2: 3
// is 1.5 * 2, 0.75 is 1.5 / 2, 4 is 1 * 2^2 and 0.001 is 1.024 / 1024. Internal limits 0 and 100
// with bias 10 and slope 0.5 give 10 and 60. In the word-length rows the limits 0 to 255 reduce 32
// bits to 8, signed or not, and the line then shows the full range of that size, -128 to 127 for
// the signed type.
const FixedPointCase kFixedPointCases[] = {
    // Internal limits of the application constraint become physical: 10 + 0.5 x.
    {"InternalLimitsOfTheApplicationArePhysical", "10", "0.5", "NONE", 8, limits("INTERNAL-CONSTRS", "0", "100"), "",
     "minValue=10 maxValue=60 isMinOpen=false isMaxOpen=false size=8 IsSigned=false slopeFactor=1 slopeExponent=-1 "
     "bias=10",
     "minValue=0 maxValue=255 isMinOpen=false isMaxOpen=false size=8 IsSigned=false slopeFactor=1 slopeExponent=-1 "
     "bias=10",
     {}},
    {"PhysicalLimitsStay", "0", "0.5", "NONE", 8, limits("PHYS-CONSTRS", "-3", "7.5"), "",
     "minValue=-3 maxValue=7.5", "size=8 IsSigned=false slopeFactor=1 slopeExponent=-1 bias=0", {}},
    {"SmallSlope", "0", "0.001", "NONE", 16, "", "", "slopeFactor=1.024 slopeExponent=-10",
     "minValue=0 maxValue=65535 isMinOpen=false isMaxOpen=false size=16 IsSigned=false slopeFactor=1.024 "
     "slopeExponent=-10",
     {}},
    {"SlopeThree", "0", "3", "NONE", 8, "", "", "slopeFactor=1.5 slopeExponent=1", "slopeFactor=1.5 slopeExponent=1",
     {}},
    {"SlopeThreeQuarters", "0", "0.75", "NONE", 8, "", "", "slopeFactor=1.5 slopeExponent=-1",
     "slopeFactor=1.5 slopeExponent=-1", {}},
    {"SlopeFour", "0", "4", "NONE", 8, "", "", "slopeFactor=1 slopeExponent=2", "slopeFactor=1 slopeExponent=2", {}},
    {"SignedWithoutLimitsTakesTheBaseTypeSize", "0", "0.25", "2C", 16, "", "", "size=16 IsSigned=true",
     "minValue=-32768 maxValue=32767 isMinOpen=false isMaxOpen=false size=16 IsSigned=true slopeFactor=1 "
     "slopeExponent=-2",
     {}},
    // The word length comes from the internal limits of the implementation type's own constraint,
    // and the application type takes it.
    {"WordLengthFromTheImplementationLimits", "0", "0.5", "NONE", 32, "", limits("INTERNAL-CONSTRS", "0", "255"),
     "size=8", "minValue=0 maxValue=255 isMinOpen=false isMaxOpen=false size=8 IsSigned=false", {}},
    {"SignedWordLengthFromTheLimits", "0", "0.5", "2C", 32, "", limits("INTERNAL-CONSTRS", "0", "255"), "size=8",
     "minValue=-128 maxValue=127 isMinOpen=false isMaxOpen=false size=8 IsSigned=true", {}},
    // A slope that is not positive has no exponent: 0, and the factor stays the initial 1.
    {"NegativeSlope", "10", "-2", "NONE", 8, "", "", "IsSigned=false slopeFactor=1 slopeExponent=0 bias=10",
     "minValue=0 maxValue=255 isMinOpen=false isMaxOpen=false size=8 IsSigned=false slopeFactor=1 slopeExponent=0 "
     "bias=10",
     {"invalidCompuMethodSlope"}},
    {"ZeroSlope", "0", "0", "NONE", 8, "", "", "IsSigned=false slopeFactor=1 slopeExponent=0 bias=0",
     "slopeFactor=1 slopeExponent=0 bias=0", {"invalidCompuMethodSlope"}},
};

INSTANTIATE_TEST_SUITE_P(Types, FixedPoint, ::testing::ValuesIn(kFixedPointCases),
                         [](const ::testing::TestParamInfo<FixedPointCase>& info) { return info.param.name; });

} // namespace

namespace {

// Array sizes and type references: the types of a case, a line the dump holds below its package
// (without indentation), and the message keys.
struct ReferenceCase {
    const char* name;
    std::string types;
    const char* line;
    std::vector<std::string> keys;
};

class ArraysAndReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ArraysAndReferences, SizesAndRolesAsRead) {
    const ReferenceCase& c = GetParam();
    // The type u is added in front as the common target of the references. Its base type has the
    // native declaration uint8, because u is no platform name and would otherwise add messages to
    // each case.
    const readertest::Import import =
        importText(twoPackages(implType("u", "VALUE", props(baseRef("u8"))) + c.types, baseType("u8", "NONE", 8, "uint8")));
    const std::string dump = import.dump();
    EXPECT_TRUE(has(dump, std::string("      packagedElement: ") + c.line)) << dump;
    EXPECT_EQ(import.keys(), c.keys);
}

std::string arrayOf(const std::string& size) {
    // The size is inserted as markup, not escaped, so a case can pass a number, a reference
    // element or a formula that mixes both.
    return implType("A", "ARRAY",
                    "<SUB-ELEMENTS>" + element("e", "TYPE_REFERENCE", "<ARRAY-SIZE>" + size + "</ARRAY-SIZE>" +
                                                                          props(typeRef("/P/u"))) +
                        "</SUB-ELEMENTS>");
}

// No package S exists in these cases; the reference is kept as text, so nothing is reported for
// it.
const std::string kSysc = "<SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/N</SYSC-REF>";

// A size given by a reference or formula becomes a dimension of 1 and keeps its markup in
// SymbolicDimensions; the backslashes come from the dump, which escapes quotes inside a value. An
// empty size also gives 1, with an empty symbolic text and a message. The type reference in a
// pointer target passes without a message, while the one in a VALUE type is reported.
const ReferenceCase kReferenceCases[] = {
    {"NumberIsTheDimension", arrayOf("16"), "types.Matrix \"A\" BaseType->/P/u Dimensions=16", {}},
    // A size that names a system constant is symbolic (one element until the constant is known).
    {"SystemConstantIsSymbolic", arrayOf(kSysc),
     "types.Matrix \"A\" BaseType->/P/u Dimensions=1 SymbolicDimensions=\"<SYSC-REF "
     "DEST=\\\"SW-SYSTEMCONST\\\">/S/N</SYSC-REF>\"",
     {}},
    // The text around the reference stays escaped, so the formula stays one well-formed fragment.
    {"FormulaTextIsEscaped", arrayOf("2 &lt; " + kSysc + "+1"),
     "types.Matrix \"A\" BaseType->/P/u Dimensions=1 SymbolicDimensions=\"2 &lt; <SYSC-REF "
     "DEST=\\\"SW-SYSTEMCONST\\\">/S/N</SYSC-REF>+1\"",
     {}},
    {"EmptySizeIsReported", arrayOf(""), "types.Matrix \"A\" BaseType->/P/u Dimensions=1 SymbolicDimensions=\"\"",
     {"xmlReaderEmptyValueElement"}},
    {"StructureElementRefersAsType",
     implType("S", "STRUCTURE",
              "<SUB-ELEMENTS>" + element("m", "TYPE_REFERENCE", props(typeRef("/P/u"))) + "</SUB-ELEMENTS>"),
     "types.Structure \"S\"", {}},
    // A value type holds no type reference; it is reported and ignored.
    {"ValueTypeHoldsNoTypeReference", implType("v", "VALUE", props(baseRef("u8") + typeRef("/P/u"))),
     "types.Integer \"v\" IsApplication=false SwBaseType->/B/u8 minValue=inf maxValue=inf isMinOpen=false "
     "isMaxOpen=false size=8 IsSigned=false",
     {"xmlInvalidReferenceForElement"}},
    // The pointer's target type is not read.
    {"PointerTargetTypeIsNotRead",
     implType("Ptr", "DATA_REFERENCE",
              props("<SW-POINTER-TARGET-PROPS><TARGET-CATEGORY>VALUE</TARGET-CATEGORY>" + props(typeRef("/P/u")) +
                    "</SW-POINTER-TARGET-PROPS>")),
     "types.VoidPointer \"Ptr\"", {}},
};

INSTANTIATE_TEST_SUITE_P(Types, ArraysAndReferences, ::testing::ValuesIn(kReferenceCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

// The references of an implementation element's own type are kept under the element's inline key;
// a referring element keeps no compu method of its own.
TEST(ImplementationElements, InlineKeysOfElementProperties) {
    const std::string cm = "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/B/CM</COMPU-METHOD-REF>";
    // v has a base type and a compu method of its own; r has a type reference and the same compu
    // method beside it. CM itself is not defined, which does not matter as just the recorded
    // references are checked.
    const readertest::InspectedImport import(twoPackages(
        implType("u", "VALUE", props(baseRef("u8"))) +
            implType("S", "STRUCTURE",
                     "<SUB-ELEMENTS>" + element("v", "VALUE", props(baseRef("u8") + cm)) +
                         element("r", "TYPE_REFERENCE", props(typeRef("/P/u") + cm)) + "</SUB-ELEMENTS>"),
        baseType("u8", "NONE", 8, "uint8")));
    const auto& state = import.state();
    // The key is the element's path with !INLINED_TYPE! appended, which keeps the element's own
    // type apart from the element itself. A top-level type such as /P/u is kept under its plain
    // path.
    EXPECT_EQ(state.typeBaseTypeRefs.count(u"/P/S/v!INLINED_TYPE!"), 1u);
    EXPECT_EQ(state.typeCompuMethodRefs.count(u"/P/S/v!INLINED_TYPE!"), 1u);
    EXPECT_EQ(state.typeCompuMethodRefs.count(u"/P/S/r!INLINED_TYPE!"), 0u);
    // The compu method beside a type reference is dropped entirely: it may not turn up under the
    // inline key, nor under the plain path of the element.
    EXPECT_EQ(state.typeCompuMethodRefs.count(u"/P/S/r"), 0u);
    EXPECT_EQ(state.typeBaseTypeRefs.count(u"/P/u"), 1u);
}

} // namespace

namespace {

// The platform type a base type and a short name choose: the native declaration when it names a
// platform type, else the encoding and size of the base type when it has a declaration, else the
// type's short name; float64, with a message, when none decides. The platform type is asked for
// twice (to rule out a boolean enumeration, then to build the type), so each message comes twice.
struct PlatformCase {
    const char* name;
    const char* typeName;
    std::string category, encoding, size, native;
    const char* line;  // after the type's name, up to its limits
    std::vector<std::string> keys;
};

class PlatformChoice : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoice, BaseTypeAndNameChooseTheClass) {
    const PlatformCase& c = GetParam();
    // Built by hand instead of with baseType, which sets the category to FIXED_LENGTH; one row
    // needs VOID.
    const std::string base = "<SW-BASE-TYPE><SHORT-NAME>b</SHORT-NAME><CATEGORY>" + c.category +
                             "</CATEGORY><BASE-TYPE-SIZE>" + c.size + "</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>" +
                             c.encoding + "</BASE-TYPE-ENCODING>" +
                             (c.native.empty() ? "" : "<NATIVE-DECLARATION>" + c.native + "</NATIVE-DECLARATION>") +
                             "</SW-BASE-TYPE>";
    const readertest::Import import = importText(twoPackages(implType(c.typeName, "VALUE", props(baseRef("b"))), base));
    const std::string dump = import.dump();
    // The match ends with the line, so an attribute beyond the expected ones makes the check fail.
    EXPECT_NE(dump.find(std::string("packagedElement: types.") + c.line + "\n"), std::string::npos) << dump;
    EXPECT_EQ(import.keys(), c.keys);
}


// The class name is turned into a string by #cls, and the pieces are joined as adjacent literals.
// For that reason name and rest have to be string literals themselves; a variable would not
// compile.
#define QZ_PLATFORM_LINE(cls, name, rest) #cls " \"" name "\" IsApplication=false SwBaseType->/B/b minValue=inf " \
    "maxValue=inf isMinOpen=false isMaxOpen=false" rest

// uint16 as native declaration beats the encoding 2C and the 32 bits, giving 16 unsigned bits.
// short is no platform name, so 2C and 16 decide. An encoding leads to a class just for known
// sizes: NONE with 12 bits ends at IEEE_Double with a message. Without a declaration the base type
// is passed over: sint32 on an 8-bit NONE type gets 32 signed bits, and Speed on a 16-bit one
// becomes IEEE_Double, not an unsigned Integer.
const PlatformCase kPlatformCases[] = {
    {"NativePlatformNameDecides", "Speed", "FIXED_LENGTH", "2C", "32", "uint16",
     QZ_PLATFORM_LINE(Integer, "Speed", " size=16 IsSigned=false"), {}},
    {"ForeignNativeByEncodingAndSize", "Speed", "FIXED_LENGTH", "2C", "16", "short",
     QZ_PLATFORM_LINE(Integer, "Speed", " size=16 IsSigned=true"), {}},
    {"ForeignNativeDouble", "Ratio", "FIXED_LENGTH", "IEEE754", "64", "double",
     QZ_PLATFORM_LINE(FloatingPoint, "Ratio", " Kind=IEEE_Double"), {}},
    {"ForeignNativeBoolean", "Flag", "FIXED_LENGTH", "BOOLEAN", "8", "bool", QZ_PLATFORM_LINE(Boolean, "Flag", ""), {}},
    {"UnsupportedSize", "Odd", "FIXED_LENGTH", "NONE", "12", "odd",
     QZ_PLATFORM_LINE(FloatingPoint, "Odd", " Kind=IEEE_Double"), {"baseTypeUnsupportedUnsignedIntSize", "baseTypeUnsupportedUnsignedIntSize"}},
    {"UnknownEncoding", "Odd", "FIXED_LENGTH", "BCD-P", "8", "odd",
     QZ_PLATFORM_LINE(FloatingPoint, "Odd", " Kind=IEEE_Double"), {"baseTypeUnknownEncoding", "baseTypeUnknownEncoding"}},
    {"CategoryOtherThanFixedLength", "Odd", "VOID", "NONE", "8", "odd",
     QZ_PLATFORM_LINE(FloatingPoint, "Odd", " Kind=IEEE_Double"), {"baseTypeInvalidCategory", "baseTypeInvalidCategory"}},
    {"ShortNameWithoutNativeDeclaration", "sint32", "FIXED_LENGTH", "NONE", "8", "",
     QZ_PLATFORM_LINE(Integer, "sint32", " size=32 IsSigned=true"), {}},
    {"NoPlatformNameAnywhere", "Speed", "FIXED_LENGTH", "NONE", "16", "",
     QZ_PLATFORM_LINE(FloatingPoint, "Speed", " Kind=IEEE_Double"),
     {"implementationNameNotPlatformType", "implementationNameNotPlatformType"}},
};

#undef QZ_PLATFORM_LINE

INSTANTIATE_TEST_SUITE_P(Types, PlatformChoice, ::testing::ValuesIn(kPlatformCases),
                         [](const ::testing::TestParamInfo<PlatformCase>& info) { return info.param.name; });

} // namespace

namespace {

// R refers to I; I is mapped to a fixed-point application type, R to one without semantics: R is
// the fixed point that I's mapping makes (instead of ending the import).
TEST(FixedPointReference, ReferringTypeMappedToAPlainTypeTakesItsTargetsMapping) {
    // Bias 0 and slope 0.25, which is 1 * 2^-2; R can show slopeExponent=-2 just when this method
    // reaches it.
    const std::string method =
        "<COMPU-METHOD><SHORT-NAME>Lin</SHORT-NAME><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
        "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>0.25</V></COMPU-NUMERATOR>"
        "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>"
        "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>";
    const auto map = [](const std::string& app, const std::string& impl) {
        return "<DATA-TYPE-MAP><APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/P/" + app +
               "</APPLICATION-DATA-TYPE-REF>" + typeRef("/P/" + impl) + "</DATA-TYPE-MAP>";
    };
    // The map of R comes before the map of I, so in document order R's pair is met before the one
    // that carries the fixed-point semantics. Plain has no compu method and no constraint and so
    // contributes nothing.
    const std::string types =
        implType("I", "VALUE", props(baseRef("b"))) + implType("R", "TYPE_REFERENCE", props(typeRef("/P/I"))) +
        appPrimitive("A", "VALUE", props("<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/B/Lin</COMPU-METHOD-REF>")) +
        appPrimitive("Plain", "VALUE") + "<DATA-TYPE-MAPPING-SET><SHORT-NAME>M</SHORT-NAME><DATA-TYPE-MAPS>" +
        map("Plain", "R") + map("A", "I") + "</DATA-TYPE-MAPS></DATA-TYPE-MAPPING-SET>";
    const readertest::Import import =
        importText(twoPackages(types, baseType("b", "2C", 16, "sint16") + method));
    const std::string dump = import.dump();
    // ReferencedType shows that R is built through its reference, and the limits are the full
    // range of a signed 16-bit type, since no constraint narrows them.
    EXPECT_NE(dump.find("packagedElement: types.FixedPoint \"R\" IsApplication=false ReferencedType->/P/I "
                        "SwBaseType->/B/b minValue=-32768 maxValue=32767 isMinOpen=false isMaxOpen=false size=16 "
                        "IsSigned=true slopeFactor=1 slopeExponent=-2 bias=0\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("packagedElement: types.FixedPoint \"I\" "), std::string::npos) << dump;
}

} // namespace
