// The AUTOSAR 4.0 record-layout writer on models built in the test: the axis labels, explicit group
// trees, the layouts derived from a lookup-table or shared-axis user, and the tables it cannot lay
// out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"

namespace mmArplatform {
namespace Transforms {
void getShortLabelsForSwRecordLayouts(int n, unsigned long c, Krel::String& countLabel, Krel::String& axisLabel);
}
} // namespace mmArplatform

namespace writer4test {
namespace {

// A package "L" with the layout RL, SW base types and the types that use the layout.
struct LayoutModel : ArModel {
    Krel::ClassObject pkg = package(root, "L");
    Krel::ClassObject layout = element(pkg, "types.SwRecordLayout", "RL");
    Krel::ClassObject maps = element(pkg, "arplatform.common.DataTypeMappingSet", "MS");

    Krel::ClassObject base(const char* name) const { return element(pkg, "types.SwBaseType", name); }
    // A primitive type of the class, owned in `role` of the owner, with the base type (when given).
    Krel::ClassObject primitive(const Krel::ClassObject& owner, const char* role, const char* cls, const char* name,
                                const Krel::ClassObject& baseType = Krel::ClassObject()) const {
        const Krel::ClassObject t = make(cls, owner, role, name);
        if (baseType.isValid()) t.set("SwBaseType", baseType);
        return t;
    }
    // A lookup table using RL, whose values are of base type f32.
    Krel::ClassObject table(const char* name, const char* category) const {
        const Krel::ClassObject t = element(pkg, "types.LookupTableType", name);
        t.setFromText("IsApplication", "true");
        t.setFromText("category", category);
        t.set("SwRecordLayout", layout);
        t.set("BaseType", primitive(t, "ownedType", "types.FloatingPoint", "Val", base("f32")));
        return t;
    }
    // An own axis of the table, of points of base type `pointBase` (none: a synthesized one).
    Krel::ClassObject ownAxis(const Krel::ClassObject& table, const char* name,
                              const Krel::ClassObject& pointBase) const {
        const Krel::ClassObject a = make("types.Axis", table, "Axes", name);
        a.set("Type", primitive(a, "ownedType", "types.Integer", name, pointBase));
        return a;
    }
    Krel::ClassObject sharedAxisType(const char* name, const Krel::ClassObject& pointBase) const {
        const Krel::ClassObject s = element(pkg, "types.SharedAxisType", name);
        const Krel::ClassObject a = make("types.Axis", s, "Axis", name);
        a.set("Type", primitive(a, "ownedType", "types.Integer", name, pointBase));
        a.setFromText("Dimensions", "4");
        return s;
    }
    // An axis of the table that uses the shared axis type; its points are of base type s16.
    Krel::ClassObject sharedAxis(const Krel::ClassObject& table, const char* name,
                                 const Krel::ClassObject& axisType) const {
        const Krel::ClassObject a = make("types.Axis", table, "Axes", name);
        a.set("SharedAxis", axisType);
        a.set("Type", primitive(a, "ownedType", "types.Integer", name, base("s16")));
        return a;
    }
    // Maps the application type to the implementation type.
    void map(const Krel::ClassObject& application, const Krel::ClassObject& implementation) const {
        const Krel::ClassObject m = make("arplatform.common.DataTypeMap", maps, "dataTypeMap");
        m.set("ApplicationType", application);
        m.set("ImplementationType", implementation);
    }
    // An implementation record of elements of the given types, in order.
    Krel::ClassObject record(const char* name, std::initializer_list<Krel::ClassObject> elementTypes) const {
        const Krel::ClassObject r = element(pkg, "types.Structure", name);
        int k = 0;
        for (const Krel::ClassObject& type : elementTypes)
            make("types.StructElement", r, "Elements", ("e" + std::to_string(++k)).c_str()).set("Type", type);
        return r;
    }
    Krel::ClassObject implementation(const char* cls, const char* name,
                                     const Krel::ClassObject& baseType = Krel::ClassObject()) const {
        return primitive(pkg, "packagedElement", cls, name, baseType);
    }
};

// The groups and values of RL's SW-RECORD-LAYOUT in short form: a group as [fields children], a
// value as (fields), the fields' texts joined by "," in file order, a base-type reference as
// "@" and the last step of its path.
std::string layoutTree(const std::string& text) {
    const std::string layout = element(text, "<SW-RECORD-LAYOUT UUID=\"u-RL\">");
    if (layout.empty()) return "(no layout)";
    std::istringstream lines(layout);
    std::string line, out;
    bool fieldBefore = false;
    while (std::getline(lines, line)) {
        line = line.substr(line.find_first_not_of(' '));
        const bool group = line == "<SW-RECORD-LAYOUT-GROUP>";
        if (group || line == "<SW-RECORD-LAYOUT-V>") {
            if (!out.empty() && out.back() != '[' && out.back() != '(') out += ' ';
            out += group ? '[' : '(';
            fieldBefore = false;
        } else if (line == "</SW-RECORD-LAYOUT-GROUP>" || line == "</SW-RECORD-LAYOUT-V>") {
            out += line == "</SW-RECORD-LAYOUT-V>" ? ')' : ']';
        } else if (line == "<SW-RECORD-LAYOUT-GROUP/>") {
            if (out.back() != '[' && out.back() != '(') out += ' ';
            out += "[]";
        } else if (!out.empty() && line.rfind("</", 0) != 0) {
            // A field: <TAG ...>text</TAG>.
            const std::size_t start = line.find('>') + 1;
            std::string field = line.substr(start, line.rfind("</") - start);
            if (line.rfind("<BASE-TYPE-REF", 0) == 0) field = "@" + field.substr(field.rfind('/') + 1);
            if (fieldBefore) out += ',';
            out += field;
            fieldBefore = true;
        }
    }
    return out;
}

std::string layoutOf(const LayoutModel& m) {
    Krel::testing::LogCapture log;  // lookup tables and shared axis types have no writer here yet
    return layoutTree(exportFixed(m));
}

// --- Labels -----------------------------------------------------------------------------------------

TEST(RecordLayoutLabels, ByAxisNumberAndAxisCount) {
    struct Case {
        int n;
        unsigned long c;
        const char* count;
        const char* axis;
    };
    const Case cases[] = {
        {1, 1, "Nx", "X"},   {2, 2, "Ny", "Y"},   {1, 3, "Nx", "X"},    {3, 3, "Nz", "Z"},
        {3, 4, "Nz1", "Z1"}, {4, 4, "Nz0", "Z0"}, {5, 5, "Nz1", "Z1"}, {0, 2, "Nz-4", "Z-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.c));
        // The outputs are replaced, not appended to.
        Krel::String count(u"old"), axis(u"old");
        mmArplatform::Transforms::getShortLabelsForSwRecordLayouts(c.n, c.c, count, axis);
        EXPECT_EQ(count.to_string(), c.count);
        EXPECT_EQ(axis.to_string(), c.axis);
    }
}

// --- Explicit groups --------------------------------------------------------------------------------

TEST(RecordLayoutGroups, TheModelsTreeWithValuesBeforeSubgroupsAndAWholeRangeWhereAnAxisIsSet) {
    LayoutModel m;
    const Krel::ClassObject u8 = m.base("u8");
    m.implementation("types.Integer", "Count", u8);
    const Krel::ClassObject top = m.make("types.SwRecordLayoutGroup", m.layout, "SwRecordLayoutGroup");
    top.setFromText("ShortLabel", "Top");
    // A subgroup made before the value: the value still comes first.
    const Krel::ClassObject sub = m.make("types.SwRecordLayoutGroup", top, "SwRecordLayoutGroup");
    sub.setFromText("ShortLabel", "Sub");
    sub.setFromText("Category", "COLUMN_DIR");
    sub.setFromText("SwRecordLayoutGroupAxis", "2");
    sub.setFromText("SwRecordLayoutGroupIndex", "Y");
    const Krel::ClassObject count = m.make("types.SwRecordLayoutV", top, "SwRecordLayoutV");
    count.setFromText("ShortLabel", "N");
    count.set("SwBaseType", u8);
    count.setFromText("SwRecordLayoutVAxis", "1");
    count.setFromText("SwRecordLayoutVProp", "COUNT");
    // Without axis: the element holds the unset integer's text; prop before index.
    const Krel::ClassObject values = m.make("types.SwRecordLayoutV", sub, "SwRecordLayoutV");
    values.setFromText("SwRecordLayoutVIndex", "X Y");
    values.setFromText("SwRecordLayoutVProp", "VALUE");
    // A group with only a label, and an empty group.
    m.make("types.SwRecordLayoutGroup", sub, "SwRecordLayoutGroup").setFromText("ShortLabel", "Leaf");
    m.make("types.SwRecordLayoutGroup", sub, "SwRecordLayoutGroup");
    // Lookup-table users do not matter beside an explicit tree.
    m.ownAxis(m.table("T", "CURVE"), "A", u8);
    EXPECT_EQ(layoutOf(m), "[Top (N,@u8,1,COUNT) [Sub,COLUMN_DIR,2,Y,1,-1 (0,VALUE,X Y) [Leaf] []]]");
}

TEST(RecordLayoutGroups, TreesDeeperThanTheStackAllowsARecursiveWalk) {
    LayoutModel m;
    Krel::ClassObject group = m.make("types.SwRecordLayoutGroup", m.layout, "SwRecordLayoutGroup");
    // As deep as the reader's nesting cap lets a file be.
    const int depth = 10000;
    for (int i = 1; i < depth; ++i) group = m.make("types.SwRecordLayoutGroup", group, "SwRecordLayoutGroup");
    group.setFromText("ShortLabel", "Deepest");
    Krel::testing::LogCapture log;
    const std::string text = exportFixed(m);
    EXPECT_NE(text.find("<SHORT-LABEL>Deepest</SHORT-LABEL>"), std::string::npos);
    std::size_t opened = 0;
    for (std::size_t at = text.find("<SW-RECORD-LAYOUT-GROUP"); at != std::string::npos;
         at = text.find("<SW-RECORD-LAYOUT-GROUP", at + 1))
        ++opened;
    EXPECT_EQ(opened, static_cast<std::size_t>(depth));
}

TEST(RecordLayouts, WithoutTreeAndUsersOnlyTheIdentifiableContent) {
    LayoutModel m;
    EXPECT_EQ(layoutOf(m), "");
    Krel::testing::LogCapture log;
    EXPECT_EQ(element(exportFixed(m), "<SW-RECORD-LAYOUT UUID=\"u-RL\">"),
              "        <SW-RECORD-LAYOUT UUID=\"u-RL\">\n"
              "          <SHORT-NAME>RL</SHORT-NAME>\n"
              "        </SW-RECORD-LAYOUT>\n");
}

// --- Derived from a lookup table --------------------------------------------------------------------

TEST(RecordLayouts, DerivedFromTheFirstLookupTableThatUsesIt) {
    enum Axes { S, SS, SSS, O, OO, OOO, OS, SO };  // shared (S) and own (O) axes in order
    enum Mapping { None, Record, Primitive };
    struct Case {
        const char* what;
        Axes axes;
        Mapping mapping;
        std::string expected;
    };
    const std::string val = "(Val,@f32,0,VALUE,";
    const Case cases[] = {
        {"one shared axis: the values in the top group", S, None, "[RL,COLUMN_DIR,0,X,1,-1 " + val + "X)]"},
        {"two shared axes", SS, None, "[RL [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
        {"three shared axes", SSS, None,
         "[RL [Val,COLUMN_DIR,3,Z,1,-1 [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "Z X Y)]]]]"},
        {"shared axes and a record mapping: no counts", SS, Record,
         "[RL [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
        {"one own axis", O, None,
         "[RL [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] [Val,COLUMN_DIR,0,X,1,-1 " + val + "X)]]"},
        {"one own axis, mapped to a primitive: no counts", O, Primitive,
         "[RL [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] [Val,COLUMN_DIR,0,X,1,-1 " + val + "X)]]"},
        {"two own axes", OO, None,
         "[RL [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] [Y,INDEX_INCR,2,Y,1,-1 (VALUE,@u8,2,VALUE)] "
         "[Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
        {"three own axes", OOO, None,
         "[RL [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] [Y,INDEX_INCR,2,Y,1,-1 (VALUE,@u8,2,VALUE)] "
         "[Z,INDEX_INCR,3,Z,1,-1 (VALUE,@u8,3,VALUE)] "
         "[Val,COLUMN_DIR,3,Z,1,-1 [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "Z X Y)]]]]"},
        {"two own axes, record [count, array, matrix]: the counts first, of the count's base type", OO, Record,
         "[RL (Nx,@u16,1,COUNT) (Ny,@u16,2,COUNT) [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] "
         "[Y,INDEX_INCR,2,Y,1,-1 (VALUE,@u8,2,VALUE)] [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
        {"own then shared axis with a record: one count, groups for both axes", OS, Record,
         "[RL (Nx,@u16,1,COUNT) [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] "
         "[Y,INDEX_INCR,2,Y,1,-1 (VALUE,@s16,2,VALUE)] [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
        {"shared then own axis with a record: the count of axis 2", SO, Record,
         "[RL (Ny,@u16,2,COUNT) [X,INDEX_INCR,1,X,1,-1 (VALUE,@s16,1,VALUE)] "
         "[Y,INDEX_INCR,2,Y,1,-1 (VALUE,@u8,2,VALUE)] [Val,COLUMN_DIR,1,X,1,-1 [Val,2,Y,1,-1 " + val + "X Y)]]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutModel m;
        const Krel::ClassObject u8 = m.base("u8");
        const Krel::ClassObject common = m.sharedAxisType("Common", m.base("s16"));
        const Krel::ClassObject t = m.table("T", "MAP");
        const std::string shape = std::vector<std::string>{"S", "SS", "SSS", "O", "OO", "OOO", "OS", "SO"}[c.axes];
        int k = 0;
        for (const char kind : shape) {
            const std::string name = "A" + std::to_string(++k);
            if (kind == 'S')
                m.sharedAxis(t, name.c_str(), common);
            else
                m.ownAxis(t, name.c_str(), u8);
        }
        // A second user of the layout plays no part.
        m.ownAxis(m.table("Later", "CURVE"), "B", u8);
        if (c.mapping == Record) {
            const Krel::ClassObject array = m.element(m.pkg, "types.Matrix", "Points");
            const Krel::ClassObject matrix = m.element(m.pkg, "types.Matrix", "Values");
            m.map(t, m.record("Rec", {m.implementation("types.Integer", "Count", m.base("u16")), array, matrix}));
        } else if (c.mapping == Primitive) {
            m.map(t, m.implementation("types.Integer", "Impl", u8));
        }
        EXPECT_EQ(layoutOf(m), c.expected);
    }
}

TEST(RecordLayouts, ACountWithoutBaseTypeTakesTheAxisPointsOne) {
    LayoutModel m;
    const Krel::ClassObject t = m.table("T", "CURVE");
    m.ownAxis(t, "A1", m.base("u8"));
    m.map(t, m.record("Rec", {m.implementation("types.Integer", "Count"), m.element(m.pkg, "types.Matrix", "P")}));
    EXPECT_EQ(layoutOf(m), "[RL (Nx,@u8,1,COUNT) [X,INDEX_INCR,1,X,1,-1 (VALUE,@u8,1,VALUE)] "
                           "[Val,COLUMN_DIR,0,X,1,-1 (Val,@f32,0,VALUE,X)]]");
}

TEST(RecordLayouts, ATableOfNoneOrMoreThanThreeAxesEndsTheExportWithoutAFile) {
    struct Case {
        const char* what;
        int shared;
        int own;
    };
    const Case cases[] = {{"no axes", 0, 0}, {"four shared axes", 4, 0}, {"four own axes", 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutModel m;
        const Krel::ClassObject t = m.table("T", "CUBE_4");
        const Krel::ClassObject common = m.sharedAxisType("Common", m.base("s16"));
        for (int i = 0; i < c.shared; ++i) m.sharedAxis(t, ("S" + std::to_string(i)).c_str(), common);
        for (int i = 0; i < c.own; ++i) m.ownAxis(t, ("O" + std::to_string(i)).c_str(), m.base("u8"));
        EXPECT_EQ(exportAssertion(m.model), "Lookup Table with more than 3 axes not supported.");
    }
}

// --- Derived from a shared axis type ----------------------------------------------------------------

TEST(RecordLayouts, DerivedFromTheFirstSharedAxisTypeByItsMappedKind) {
    enum Mapping { None, Record, RecordWithoutCount, Array };
    struct Case {
        const char* what;
        bool used;  // by axis 2 of a 3-axis table
        Mapping mapping;
        const char* expected;
    };
    const Case cases[] = {
        {"unmapped: no group", true, None, ""},
        {"common axis in a record: the count, then the points", true, Record,
         "[Y (N,@u16,1,COUNT) [Y,INDEX_INCR,1,1,-1 (VALUE,@s16,1,VALUE)]]"},
        {"common axis in a record without count", true, RecordWithoutCount,
         "[Y [Y,INDEX_INCR,1,1,-1 (VALUE,@s16,1,VALUE)]]"},
        {"common axis as an array: the points alone", true, Array, "[Y,INDEX_INCR,1,1,-1 (VALUE,@s16,1,VALUE)]"},
        {"value block in a record", false, Record,
         "[RL (N,@u16,1,COUNT) [Values,COLUMN_DIR,0,V,1,-1 (Values,@s16,0,VALUE,V)]]"},
        {"value block as an array", false, Array, "[Values,COLUMN_DIR,0,V,1,-1 (Values,@s16,0,VALUE,V)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutModel m;
        const Krel::ClassObject axisType = m.sharedAxisType("Common", m.base("s16"));
        axisType.set("SwRecordLayout", m.layout);
        if (c.used) {
            const Krel::ClassObject t = m.element(m.pkg, "types.LookupTableType", "T");
            m.ownAxis(t, "A1", m.base("u8"));
            m.sharedAxis(t, "A2", axisType);
            m.ownAxis(t, "A3", m.base("u8"));
        }
        const Krel::ClassObject array = m.element(m.pkg, "types.Matrix", "Points");
        if (c.mapping == Record)
            // Of two counts the later one gives the base type.
            m.map(axisType, m.record("Rec", {m.implementation("types.Integer", "C1", m.base("u32")), array,
                                             m.implementation("types.Integer", "C2", m.base("u16"))}));
        else if (c.mapping == RecordWithoutCount)
            m.map(axisType, m.record("Rec", {array}));
        else if (c.mapping == Array)
            m.map(axisType, array);
        EXPECT_EQ(layoutOf(m), c.expected);
    }
}

// --- Through a file ---------------------------------------------------------------------------------

// The export of a map over two own axes (the table, its layout and their base types) validates, and
// the layout read back from it is written as the same tree, now from its groups.
TEST(RecordLayouts, ADerivedLayoutValidatesAndComesBackAsTheSameTreeFromItsFile) {
    LayoutModel m;
    const Krel::ClassObject u8 = m.base("u8");
    const Krel::ClassObject t = m.table("T", "MAP");
    m.ownAxis(t, "A1", u8);
    m.ownAxis(t, "A2", m.base("u16"));
    std::string first;
    {
        Krel::testing::LogCapture log;
        first = exportFixed(m);
    }
    TempDir dir;
    const std::string exported = dir.path("first.arxml");
    const std::string again = dir.path("again.arxml");
    writeFile(exported, first);
    if (haveXmllint()) { EXPECT_TRUE(xmllint({exported}, kSchema403, dir).at(exported)) << first; }
    const std::string log = dir.path("log.txt");
    ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip '" + exported + "' -o '" + again + "' > '" + log +
                           "' 2>&1")
                              .c_str()),
              0)
        << readFile(log);
    EXPECT_EQ(layoutTree(readFile(again)), layoutTree(first));
}

} // namespace
} // namespace writer4test
