// Lookup tables of an AUTOSAR 4.0 import: the base data types made after reading for the axes and
// values of lookup-table and shared-axis types, and how the axes find their SW base types.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"


namespace {

using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
namespace mm = Velmora::metamodel;


// The first line of the dump of an object: its class, name and attributes (a reference to an
// object outside packages shows its class).
std::string describe(const Krel::ClassObject& object) {
    if (!object.isValid()) return "";
    const std::string dump = arxmlhost::dump(object);
    const std::size_t start = dump.find(": ") + 2;
    return dump.substr(start, dump.find('\n') - start);
}

Impl::SemanticInfo linearScale(double offset, double factor) {
    Impl::SemanticInfo s;
    s.numerator = {offset, factor};
    s.denominator = {1};
    s.direction = Krel::String(u"COMPU-INTERNAL-TO-PHYS");
    return s;
}

struct AxisTypeCase {
    const char* name;
    const char16_t* table;
    Impl::AxisData axis;
    const char* expected;  // the line of the type made; empty: none
    const char* message = "";  // the key of the one message the scaling gives, if any
};

Impl::AxisData axis(std::int32_t index, const char16_t* category, const char16_t* baseType,
                    const char16_t* constraint = u"", const char16_t* method = u"") {
    Impl::AxisData a;
    a.index = index;
    a.category = Krel::String(category);
    a.baseTypeRef = baseType;
    a.dataConstrRef = constraint;
    a.compuMethodRef = method;
    return a;
}

TEST(AxisBaseDataType, NameAndClassFollowTheAxisAndItsBaseType) {
    const AxisTypeCase cases[] = {
        {"SecondAxisIsY", u"/Pkg/Map1", axis(2, u"STD_AXIS", u"/BT/uint16"),
         "types.Integer \"Map1_Y_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=16 IsSigned=false"},
        {"ValuesOfATableEndingInUnderscore", u"/Pkg/Curve_", axis(0, u"", u"/BT/sint8"),
         "types.Integer \"Curve_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=8 IsSigned=true"},
        {"FourthAxisHasNoSuffix", u"/Pkg/Cube", axis(4, u"STD_AXIS", u"/BT/uint16"),
         "types.Integer \"Cube_\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=16 IsSigned=false"},
        {"NativeDeclarationNamesThePlatformType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/Flag"),
         "types.Boolean \"M_X_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false"},
        {"FloatWithPhysicalLimits", u"/Pkg/M", axis(3, u"STD_AXIS", u"/BT/float32", u"/DC/Phys"),
         "types.FloatingPoint \"M_Z_DT\" IsApplication=true DataConstr->#types.DataConstr SwBaseType->#types.SwBaseType "
         "minValue=0 maxValue=100 isMinOpen=false isMaxOpen=true Kind=IEEE_Single"},
        {"LinearScalingGivesAFixedPoint", u"/Pkg/M", axis(1, u"COM_AXIS", u"/BT/sint16", u"", u"/CM/Lin"),
         "types.FixedPoint \"M_DT\" IsApplication=true CompuMethod->#types.CompuMethod SwBaseType->#types.SwBaseType minValue=inf "
         "maxValue=inf isMinOpen=false isMaxOpen=false size=16 IsSigned=true slopeFactor=1 slopeExponent=-1 bias=10"},
        {"NoPlatformNameNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/MyInt16"), ""},
        {"UnknownBaseTypeNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/none"), ""},
        {"OnlyInternalLimitsNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"/DC/Int"), ""},
        {"UnknownConstraintNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"/DC/none"), ""},
        {"UnreadCompuMethodNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"", u"/CM/none"), ""},
        {"ZeroDenominatorIsReportedAndGivesNoScaling", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/sint16", u"", u"/CM/Zero"),
         "types.Integer \"M_X_DT\" IsApplication=true CompuMethod->#types.CompuMethod SwBaseType->#types.SwBaseType "
         "minValue=inf maxValue=inf isMinOpen=false isMaxOpen=false size=16 IsSigned=true", "zeroComputationDenominatorCoefficient"},
        {"NegativeSlopeIsReportedAndStillScales", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/sint16", u"", u"/CM/Neg"),
         "types.FixedPoint \"M_X_DT\" IsApplication=true CompuMethod->#types.CompuMethod SwBaseType->#types.SwBaseType "
         "minValue=inf maxValue=inf isMinOpen=false isMaxOpen=false size=16 IsSigned=true slopeFactor=1 slopeExponent=0 "
         "bias=10", "invalidCompuMethodSlope"},
    };
    for (const AxisTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        readertest::Reader r;
        readertest::Messages messages;
        const auto base = [&](const char* path, int size, const char16_t* encoding, const char16_t* native = u"") {
            r.make("Velmora.metamodel.types.SwBaseType", path);
            Impl::SwBaseTypeInfo info;
            info.size = size;
            info.encoding = encoding;
            info.nativeDeclaration = native;
            r.impl.swBaseTypes[Krel::String(path).str()] = info;
        };
        base("/BT/uint16", 16, u"NONE");
        base("/BT/sint8", 8, u"2C");
        base("/BT/sint16", 16, u"2C");
        base("/BT/float32", 32, u"IEEE754");
        base("/BT/Flag", 8, u"BOOLEAN", u"boolean");
        base("/BT/MyInt16", 16, u"2C", u"notAPlatformType");
        r.make("Velmora.metamodel.types.DataConstr", "/DC/Phys");
        Impl::DataConstrInfo internal{-5, 5, false, false, true};
        Impl::DataConstrInfo physical{0, 100, false, true, false};
        r.impl.dataConstraints[u"/DC/Phys"] = {internal, physical};
        r.impl.dataConstraints[u"/DC/Int"] = {internal};
        r.make("Velmora.metamodel.types.CompuMethod", "/CM/Lin");
        r.impl.compuMethodSemantics[u"/CM/Lin"] = {linearScale(10, 0.5)};
        r.make("Velmora.metamodel.types.CompuMethod", "/CM/Zero");
        Impl::SemanticInfo zero = linearScale(10, 0.5);
        zero.denominator = {0};
        r.impl.compuMethodSemantics[u"/CM/Zero"] = {zero};
        r.make("Velmora.metamodel.types.CompuMethod", "/CM/Neg");
        r.impl.compuMethodSemantics[u"/CM/Neg"] = {linearScale(10, -0.5)};
        Impl::AxisData a = c.axis;
        const Krel::ClassObject made = r.impl.createAxisBaseDataType(c.table, a);
        EXPECT_EQ(describe(made), c.expected);
        if (*c.expected) {
            const std::u16string table(c.table);
            EXPECT_EQ(r.impl.resolveReference(table + u"/" + mm::types::PrimitiveType(made).Name().str()), made);
        }
        EXPECT_EQ(messages.keys(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>());
    }
}

} // namespace

// Imports of lookup-table and common-axis application types: the axes the reader makes from an
// SW-CALPRM-AXIS-SET, and the base data types the pass after reading finds for them through the
// implementation type the data type map assigns.
namespace {

using readertest::importText;
using readertest::inPackage;

bool has(const std::string& dump, const std::string& line) { return dump.find(line + "\n") != std::string::npos; }

std::string baseType(const std::string& name, int size, const std::string& encoding) {
    return "<SW-BASE-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>" +
           std::to_string(size) + "</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>" + encoding +
           "</BASE-TYPE-ENCODING></SW-BASE-TYPE>";
}

// The package /B of the SW base types every fixture below uses, and /P of the elements.
std::string withBaseTypes(const std::string& elements) {
    return readertest::arxml("<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME><ELEMENTS>" + baseType("uint8", 8, "NONE") +
                             baseType("uint16", 16, "NONE") + baseType("sint32", 32, "2C") +
                             "</ELEMENTS></AR-PACKAGE>\n<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>" + elements +
                             "</ELEMENTS></AR-PACKAGE>\n");
}

std::string conditional(const std::string& content) {
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}
std::string baseRef(const std::string& base) {
    return "<BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/B/" + base + "</BASE-TYPE-REF>";
}
std::string implRef(const std::string& path) {
    return "<IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">" + path +
           "</IMPLEMENTATION-DATA-TYPE-REF>";
}

// Implementation types: a value on a base type, a type reference, an array of values, a record.
std::string implValue(const std::string& name, const std::string& base) {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>VALUE</CATEGORY>" +
           conditional(baseRef(base)) + "</IMPLEMENTATION-DATA-TYPE>";
}
std::string implTypeReference(const std::string& name, const std::string& target) {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>" +
           conditional(implRef(target)) + "</IMPLEMENTATION-DATA-TYPE>";
}
// Elements of a record: one that refers to a type (with an array size inside an array), and an array
// of one that refers to a type.
std::string referringElement(const std::string& name, const std::string& target, const std::string& size = "") {
    return "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>" + name +
           "</SHORT-NAME><CATEGORY>TYPE_REFERENCE</CATEGORY>" +
           (size.empty() ? "" : "<ARRAY-SIZE>" + size + "</ARRAY-SIZE>") + conditional(implRef(target)) +
           "</IMPLEMENTATION-DATA-TYPE-ELEMENT>";
}
std::string arrayElement(const std::string& name, const std::string& target) {
    return "<IMPLEMENTATION-DATA-TYPE-ELEMENT><SHORT-NAME>" + name +
           "</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><SUB-ELEMENTS>" + referringElement(name + "_v", target, "4") +
           "</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE-ELEMENT>";
}
std::string implArrayOfReference(const std::string& name, const std::string& target) {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><SUB-ELEMENTS>" +
           referringElement("e", target, "3") + "</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>";
}
std::string implRecord(const std::string& name, const std::string& elements) {
    return "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>" + name +
           "</SHORT-NAME><CATEGORY>STRUCTURE</CATEGORY><SUB-ELEMENTS>" +
           elements + "</SUB-ELEMENTS></IMPLEMENTATION-DATA-TYPE>";
}

// An axis of an axis set: an individual axis with the content, or a grouped one on a shared axis.
std::string individualAxis(const std::string& content, const std::string& index = "") {
    return "<SW-CALPRM-AXIS>" + (index.empty() ? "" : "<SW-AXIS-INDEX>" + index + "</SW-AXIS-INDEX>") +
           "<SW-AXIS-INDIVIDUAL>" + content + "</SW-AXIS-INDIVIDUAL></SW-CALPRM-AXIS>";
}
std::string groupedAxis(const std::string& shared, const std::string& index) {
    return "<SW-CALPRM-AXIS><SW-AXIS-INDEX>" + index +
           "</SW-AXIS-INDEX><SW-AXIS-GROUPED><SHARED-AXIS-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">" + shared +
           "</SHARED-AXIS-TYPE-REF></SW-AXIS-GROUPED></SW-CALPRM-AXIS>";
}
std::string points(const std::string& count) { return "<SW-MAX-AXIS-POINTS>" + count + "</SW-MAX-AXIS-POINTS>"; }

// An application type of the category with the axes (and more content of its conditional).
std::string table(const std::string& name, const std::string& category, const std::string& axes,
                  const std::string& more = "") {
    return "<APPLICATION-PRIMITIVE-DATA-TYPE><SHORT-NAME>" + name + "</SHORT-NAME><CATEGORY>" + category +
           "</CATEGORY>" +
           conditional((axes.empty() ? "" : "<SW-CALPRM-AXIS-SET>" + axes + "</SW-CALPRM-AXIS-SET>") + more) +
           "</APPLICATION-PRIMITIVE-DATA-TYPE>";
}

// One mapping set of the (application type, implementation type) pairs.
std::string maps(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string text = "<DATA-TYPE-MAPPING-SET><SHORT-NAME>Maps</SHORT-NAME><DATA-TYPE-MAPS>";
    for (const auto& pair : pairs)
        text += "<DATA-TYPE-MAP><APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">" + pair.first +
                "</APPLICATION-DATA-TYPE-REF>" + implRef(pair.second) + "</DATA-TYPE-MAP>";
    return text + "</DATA-TYPE-MAPS></DATA-TYPE-MAPPING-SET>";
}

// The dump of the object at the path: its line and those of its content.
std::string dumpOf(const readertest::Import& import, const std::string& path) {
    const Krel::ClassObject object = readertest::findByPath(import.domain, path);
    return object.isValid() ? arxmlhost::dump(object) : std::string();
}

TEST(LookupTableAxes, NamesIndicesSizesAndSharedAxes) {
    const std::string types =
        // Two individual axes without SW-AXIS-INDEX: Y then X, one with a number of points, one
        // with a formula.
        table("Map", "MAP", individualAxis(points("5")) + individualAxis(points("N"))) +
        // The fourth axis of a CUBE_4 has no name.
        table("Cube", "CUBE_4",
              individualAxis("") + individualAxis("") + individualAxis("") + individualAxis(points("2"))) +
        // A grouped axis takes its index's name and refers to its shared axis type.
        table("Grouped", "MAP", groupedAxis("/P/Speed", "2") + individualAxis("", "1")) +
        // A common axis read after the grouped axis that refers to it takes that axis's index; one
        // read before any reference keeps its ordinal.
        table("Speed", "COM_AXIS", individualAxis(points("3"))) + table("Early", "COM_AXIS", individualAxis("")) +
        table("Late", "MAP", individualAxis("") + groupedAxis("/P/Early", "2"));
    const readertest::InspectedImport import(inPackage(types));
    const std::string dump = arxmlhost::dump(import.model.getTopObject());
    // Each table's axes in order: by number Y, X, Z and none for the fourth; a grouped axis takes its
    // index's name (after its shared axis type's) and refers to the shared axis type; a number of
    // points gives Dimensions, a formula Dimensions 1 and SymbolicDimensions.
    EXPECT_NE(dump.find(readertest::packageDumpLines(
                  "packagedElement: types.LookupTableType \"Map\" IsApplication=true category=\"MAP\"\n"
                  "  Axes: types.Axis \"Y\" Dimensions=5\n"
                  "  Axes: types.Axis \"X\" Dimensions=1 SymbolicDimensions=\"N\"\n"
                  "packagedElement: types.LookupTableType \"Cube\" IsApplication=true category=\"CUBE_4\"\n"
                  "  Axes: types.Axis \"Y\"\n"
                  "  Axes: types.Axis \"X\"\n"
                  "  Axes: types.Axis \"Z\"\n"
                  "  Axes: types.Axis \"\" Dimensions=2\n"
                  "packagedElement: types.LookupTableType \"Grouped\" IsApplication=true category=\"MAP\"\n"
                  "  Axes: types.Axis \"X\" SharedAxis->/P/Speed\n"
                  "  Axes: types.Axis \"Y\"\n"
                  "packagedElement: types.SharedAxisType \"Speed\"\n"
                  "  Axis: types.Axis \"X\" Dimensions=3\n")),
              std::string::npos)
        << dump;
    EXPECT_TRUE(has(dump, "        Axes: types.Axis \"X\" SharedAxis->/P/Early")) << dump;
    const auto& tables = import.state().lookupTables;
    ASSERT_EQ(tables.count(u"/P/Speed"), 1u);
    ASSERT_EQ(tables.count(u"/P/Early"), 1u);
    EXPECT_EQ(tables.at(u"/P/Speed").axes.front().index, 2);
    EXPECT_EQ(tables.at(u"/P/Early").axes.front().index, 1);
    EXPECT_EQ(tables.at(u"/P/Speed").axes.front().category.to_string(), "COM_AXIS");
    EXPECT_EQ(tables.at(u"/P/Map").axes.size(), 3u);
}

// Where the axes of a table find their SW base types: the implementation type its data type map
// assigns, as a matrix (through the innermost matrix and type references), a structure (array
// elements numbered from 1) or a primitive type.
struct SearchCase {
    const char* name;
    std::string types;          // in the package /P beside the base types
    std::string table;          // the path of the table
    std::vector<std::string> lines;  // lines of the table's dump, each as a whole line
    std::vector<std::string> absent;  // texts its dump does not hold
};

class LookupTableSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LookupTableSearch, AxesTakeTheBaseTypesOfTheMappedImplementationType) {
    const SearchCase& c = GetParam();
    const readertest::Import import = importText(withBaseTypes(c.types));
    const std::string dump = dumpOf(import, c.table);
    ASSERT_FALSE(dump.empty()) << import.dump();
    for (const std::string& line : c.lines) EXPECT_TRUE(has(dump, line)) << line << "\n" << dump;
    for (const std::string& text : c.absent) EXPECT_EQ(dump.find(text), std::string::npos) << text << "\n" << dump;
    EXPECT_TRUE(import.keys().empty()) << ::testing::PrintToString(import.keys());
}

const std::string kAxis = individualAxis(points("4"));
// Value types on the three base types, and a record of arrays of each.
const std::string kValues = implValue("uint8", "uint8") + implValue("uint16", "uint16") + implValue("sint32", "sint32");
const std::string kThreeArrays =
    kValues +
    implRecord("S", arrayElement("a", "/P/uint8") + arrayElement("b", "/P/uint16") + arrayElement("c", "/P/sint32"));

const SearchCase kSearchCases[] = {
    // A primitive implementation type gives its base type to every axis and the values; the one axis
    // of a curve is named X.
    {"PrimitiveGivesEveryAxisItsBaseType",
     implValue("uint16", "uint16") + table("Curve", "CURVE", kAxis) + maps({{"/P/Curve", "/P/uint16"}}),
     "/P/Curve",
     {"Domain: types.LookupTableType \"Curve\" IsApplication=true category=\"CURVE\" BaseType->/P/Curve/Curve_DT",
      "  Axes: types.Axis \"X\" Dimensions=4 Type->/P/Curve/X/Curve_X_DT",
      "    ownedType: types.Integer \"Curve_X_DT\" IsApplication=true SwBaseType->/B/uint16 minValue=inf maxValue=inf "
      "isMinOpen=false isMaxOpen=false size=16 IsSigned=false",
      "  ownedType: types.Integer \"Curve_DT\" IsApplication=true SwBaseType->/B/uint16 minValue=inf maxValue=inf "
      "isMinOpen=false isMaxOpen=false size=16 IsSigned=false"},
     {}},
    // A matrix: the innermost matrix's element, followed through a chain of type references.
    {"MatrixFollowsTypeReferences",
     implArrayOfReference("Arr", "/P/A") + implTypeReference("A", "/P/B") + implTypeReference("B", "/P/sint32") +
         implValue("sint32", "sint32") + table("Map", "MAP", kAxis + kAxis) + maps({{"/P/Map", "/P/Arr"}}),
     "/P/Map",
     {"    ownedType: types.Integer \"Map_X_DT\" IsApplication=true SwBaseType->/B/sint32 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=32 IsSigned=true",
      "    ownedType: types.Integer \"Map_Y_DT\" IsApplication=true SwBaseType->/B/sint32 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=32 IsSigned=true",
      "  ownedType: types.Integer \"Map_DT\" IsApplication=true SwBaseType->/B/sint32 minValue=inf maxValue=inf "
      "isMinOpen=false isMaxOpen=false size=32 IsSigned=true"},
     {}},
    // A structure: axis k takes the k-th array element, the values the last one.
    {"StructureNumbersItsArrays", kThreeArrays + table("Map", "MAP", kAxis + kAxis) + maps({{"/P/Map", "/P/S"}}),
     "/P/Map",
     {"    ownedType: types.Integer \"Map_X_DT\" IsApplication=true SwBaseType->/B/uint8 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=8 IsSigned=false",
      "    ownedType: types.Integer \"Map_Y_DT\" IsApplication=true SwBaseType->/B/uint16 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=16 IsSigned=false",
      "  ownedType: types.Integer \"Map_DT\" IsApplication=true SwBaseType->/B/sint32 minValue=inf maxValue=inf "
      "isMinOpen=false isMaxOpen=false size=32 IsSigned=true"},
     {}},
    // An element that is no array takes no number: the third element is the second axis's, and
    // the values find no element of number 3.
    {"StructureSkipsElementsThatAreNoArrays",
     kValues +
         implRecord("S", arrayElement("a", "/P/uint8") + referringElement("b", "/P/uint16") +
                             arrayElement("c", "/P/sint32")) +
         table("Map", "MAP", kAxis + kAxis) + maps({{"/P/Map", "/P/S"}}),
     "/P/Map",
     {"    ownedType: types.Integer \"Map_X_DT\" IsApplication=true SwBaseType->/B/uint8 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=8 IsSigned=false",
      "    ownedType: types.Integer \"Map_Y_DT\" IsApplication=true SwBaseType->/B/sint32 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=32 IsSigned=true"},
     {"Map_DT", "uint16"}},
    // A single axis record (a common axis) takes the first numbered element.
    {"SingleAxisTakesTheFirstArray", kThreeArrays + table("Speed", "COM_AXIS", kAxis) + maps({{"/P/Speed", "/P/S"}}),
     "/P/Speed",
     {"    ownedType: types.Integer \"Speed_DT\" IsApplication=true SwBaseType->/B/uint8 minValue=inf "
      "maxValue=inf isMinOpen=false isMaxOpen=false size=8 IsSigned=false"},
     {"uint16", "sint32"}},
    // Without a data type map no base data type is made, but the record layout and the name of the
    // single axis are set.
    {"NoMapStillSetsLayoutAndName",
     "<SW-RECORD-LAYOUT><SHORT-NAME>L</SHORT-NAME></SW-RECORD-LAYOUT>" +
         table("Curve", "CURVE", kAxis, "<SW-RECORD-LAYOUT-REF DEST=\"SW-RECORD-LAYOUT\">/P/L</SW-RECORD-LAYOUT-REF>"),
     "/P/Curve",
     {"  Axes: types.Axis \"X\" Dimensions=4"},
     {"ownedType", "_DT"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LookupTableSearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The search below a matrix ends at a matrix seen before: a table mapped to an array type that
// names itself, or to one of two that name each other, gets no base data types, and the import ends.
TEST(LookupTableSearch, MatrixWalkStopsAtARepeatedMatrix) {
    const auto array = [](const std::string& name, const std::string& element) {
        return "<APPLICATION-ARRAY-DATA-TYPE><SHORT-NAME>" + name +
               "</SHORT-NAME><CATEGORY>ARRAY</CATEGORY><ELEMENT><SHORT-NAME>e</SHORT-NAME><CATEGORY>ARRAY</CATEGORY>"
               "<TYPE-TREF DEST=\"APPLICATION-ARRAY-DATA-TYPE\">" +
               element + "</TYPE-TREF><MAX-NUMBER-OF-ELEMENTS>2</MAX-NUMBER-OF-ELEMENTS></ELEMENT>"
                         "</APPLICATION-ARRAY-DATA-TYPE>";
    };
    for (const std::string& arrays : {array("Self", "/P/Self"), array("A", "/P/B") + array("B", "/P/A")}) {
        const std::string target = arrays.find("Self") != std::string::npos ? "/P/Self" : "/P/A";
        const readertest::Import import =
            importText(withBaseTypes(arrays + table("Curve", "CURVE", kAxis) + maps({{"/P/Curve", target}})));
        const std::string dump = dumpOf(import, "/P/Curve");
        EXPECT_TRUE(has(dump, "  Axes: types.Axis \"X\" Dimensions=4")) << import.dump();
        EXPECT_EQ(dump.find("_DT"), std::string::npos) << dump;
    }
}

// Thousands of tables, each with a compu method, mapped to value types in turn, half of them and
// their targets read with UUIDs: the pass finds what each table names all at once, on several
// threads, and every table must still get the objects it would get alone.
TEST(LookupTableSearch, ManyTablesEachTakeTheirOwnTargets) {
    constexpr int kTables = 4200;
    const char* const kBases[] = {"uint8", "uint16", "sint32"};
    const auto withUuid = [](std::string element, const std::string& tag, int number) {
        const std::string open = "<" + tag + ">";
        return element.replace(element.find(open), open.size(),
                               "<" + tag + " UUID=\"" + tag.substr(0, 4) + "-" + std::to_string(number) + "\">");
    };
    std::string elements;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int b = 0; b < 3; ++b)
        elements += withUuid(implValue(kBases[b], kBases[b]), "IMPLEMENTATION-DATA-TYPE", b);
    for (int m = 0; m < 5; ++m)
        elements += "<COMPU-METHOD" + std::string(m % 2 ? "" : " UUID=\"cm-" + std::to_string(m) + "\"") +
                    "><SHORT-NAME>CM" + std::to_string(m) + "</SHORT-NAME><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>";
    for (int i = 0; i < kTables; ++i) {
        const std::string name = "T" + std::to_string(i);
        const std::string method =
            "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/P/CM" + std::to_string(i % 5) + "</COMPU-METHOD-REF>";
        const std::string t = table(name, "CURVE", individualAxis(points("4") + method));
        elements += i % 2 ? t : withUuid(t, "APPLICATION-PRIMITIVE-DATA-TYPE", i);
        pairs.emplace_back("/P/" + name, std::string("/P/") + kBases[i % 3]);
    }
    const readertest::Import import = importText(withBaseTypes(elements + maps(pairs)));
    ASSERT_TRUE(import.keys().empty()) << ::testing::PrintToString(import.keys());

    // The dump of the package, cut into the lines of each table, their indentation taken off.
    const std::string dump = dumpOf(import, "/P");
    std::map<std::string, std::set<std::string>> linesOf;
    std::set<std::string>* current = nullptr;
    const std::string marker = "types.LookupTableType \"";
    for (std::size_t at = 0; at < dump.size();) {
        const std::size_t end = std::min(dump.find('\n', at), dump.size());
        const std::string line = dump.substr(at, end - at);
        at = end + 1;
        const std::size_t name = line.find(marker);
        if (name != std::string::npos) {
            const std::size_t begin = name + marker.size();
            current = &linesOf[line.substr(begin, line.find('"', begin) - begin)];
        } else if (line.find("packagedElement: ") != std::string::npos) {
            current = nullptr;
        }
        if (current) current->insert(line.substr(line.find_first_not_of(' ')));
    }
    ASSERT_EQ(linesOf.size(), static_cast<std::size_t>(kTables));
    for (int i = 0; i < kTables; ++i) {
        const std::string name = "T" + std::to_string(i);
        const std::string type = std::string(" IsApplication=true CompuMethod->/P/CM") + std::to_string(i % 5) +
                                 " SwBaseType->/B/" + kBases[i % 3] + " minValue=inf";
        const std::set<std::string>& lines = linesOf[name];
        const auto holds = [&lines](const std::string& begin) {
            for (const std::string& line : lines)
                if (line.compare(0, begin.size(), begin) == 0) return true;
            return false;
        };
        EXPECT_TRUE(holds("Axes: types.Axis \"X\" Dimensions=4 Type->/P/" + name + "/X/" + name + "_X_DT")) << name;
        EXPECT_TRUE(holds("ownedType: types.Integer \"" + name + "_X_DT\"" + type)) << name;
        if (HasFailure()) break;
    }
}

} // namespace
