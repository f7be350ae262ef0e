// The AUTOSAR 4.0 writers of shared axis types and lookup-table types on models built in the test:
// the category of a shared axis type and its two contents, SW-AXIS-INDEX, the axes of a table and
// the references of its value type.
#include <gtest/gtest.h>

#include <sstream>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// A package "T" with the compu method CM of unit U, the constraint DC, the unit V of the value
// types themselves, and the record layout RL with a group tree of its own.
struct AxisModel : ArModel {
    // Members are initialized in the order of declaration, and each of those below is created
    // inside pkg, so pkg has to stay first.
    Krel::ClassObject pkg = package(root, "T");
    Krel::ClassObject unit = element(pkg, "types.Unit", "U");
    // A second unit beside U, which only the compu method refers to. With two names the expected
    // texts can tell which one was written: they contain /T/V or no unit at all, never /T/U.
    Krel::ClassObject ownUnit = element(pkg, "types.Unit", "V");
    Krel::ClassObject cm = element(pkg, "types.CompuMethod", "CM");
    Krel::ClassObject dc = element(pkg, "types.DataConstr", "DC");
    Krel::ClassObject layout = element(pkg, "types.SwRecordLayout", "RL");
    AxisModel() {
        cm.set("Unit", unit);
        // An explicit tree: the layout is not derived from the types that use it.
        make("types.SwRecordLayoutGroup", layout, "SwRecordLayoutGroup");
    }

    // A value type owned by the owner, with compu method, constraint and unit.
    Krel::ClassObject valueType(const Krel::ClassObject& owner, const char* name) const {
        // The value type belongs to the axis or table passed as owner, not to the package.
        // IsApplication is left unset here, unlike in table().
        const Krel::ClassObject t = make("types.Integer", owner, "ownedType", name);
        t.set("CompuMethod", cm);
        t.set("DataConstr", dc);
        t.set("Unit", ownUnit);
        return t;
    }
    // Sets no record layout and no category on the type; a test that wants a layout reference sets
    // SwRecordLayout itself. The single axis inside carries both the size and the value type.
    Krel::ClassObject sharedAxisType(const char* name, const char* dimensions) const {
        const Krel::ClassObject s = element(pkg, "types.SharedAxisType", name);
        const Krel::ClassObject a = make("types.Axis", s, "Axis", "X");
        a.setFromText("Dimensions", dimensions);
        a.set("Type", valueType(a, name));
        return s;
    }
    // Starts with no axes, value type or layout. IsApplication has to be true for the table to be
    // written as an application type; the edge cases below set it back to false to show this.
    Krel::ClassObject table(const char* name, const char* category) const {
        const Krel::ClassObject t = element(pkg, "types.LookupTableType", name);
        t.setFromText("IsApplication", "true");
        t.setFromText("category", category);
        return t;
    }
    // Axes are numbered in the order they are added, so the order of these calls decides the
    // SW-AXIS-INDEX a test expects.
    Krel::ClassObject ownAxis(const Krel::ClassObject& table, const char* name, const char* dimensions) const {
        const Krel::ClassObject a = make("types.Axis", table, "Axes", name);
        a.setFromText("Dimensions", dimensions);
        a.set("Type", valueType(a, name));
        return a;
    }
    // Gets neither Dimensions nor Type of its own: both stay with the shared type it points to.
    Krel::ClassObject sharedAxis(const Krel::ClassObject& table, const char* name, const Krel::ClassObject& type) const {
        const Krel::ClassObject a = make("types.Axis", table, "Axes", name);
        a.set("SharedAxis", type);
        return a;
    }
    // A parameter of the type, with the category.
    void parameter(const Krel::ClassObject& type, const char* category) const {
        // The category goes on the parameter, not on the type, which is what lets a test see it
        // override the type's own choice. The interface name is fixed, so call this once per
        // model.
        const Krel::ClassObject interface = element(pkg, "arplatform.interface.ParameterInterface", "PI");
        const Krel::ClassObject p = make("arplatform.interface.ParameterData", interface, "DataElements", "P");
        p.set("Type", type);
        p.setFromText("category", category);
    }
};

// The element of the named type, one line, without indentation: its CATEGORY, then the content of
// SW-DATA-DEF-PROPS-CONDITIONAL after SW-CALIBRATION-ACCESS; "(none)" without element.
std::string typeOf(const AxisModel& m, const std::string& name) {
    Krel::testing::LogCapture log;  // the parameter interfaces have no writer here yet
    // Searches for the whole opening tag with its UUID, which is u- followed by the name, so
    // another type in the same export is not picked up by mistake.
    const std::string text =
        element(exportFixed(m), "<APPLICATION-PRIMITIVE-DATA-TYPE UUID=\"u-" + name + "\">");
    if (text.empty()) return "(none)";
    std::istringstream lines(text);
    std::string line, out;
    bool inside = false;
    while (std::getline(lines, line)) {
        // Expects at least one character other than a space in each line: on an empty line the
        // search gives npos and substr throws.
        line = line.substr(line.find_first_not_of(' '));
        // An empty category still leaves the separator, so it differs from a type without any
        // CATEGORY element.
        if (line == "<CATEGORY/>" && out.empty()) out = "|";
        // The opening tag has 10 characters and the closing one 11, together 21. For
        // <CATEGORY>MAP</CATEGORY> that is 24 - 21 = 3 characters from position 10, so out becomes
        // MAP|. As out is then no longer empty, the CATEGORY of an axis further down is not taken
        // for the type's.
        if (line.rfind("<CATEGORY>", 0) == 0 && out.empty()) out = line.substr(10, line.size() - 21) + "|";
        // The order of these three tests keeps both border lines out of the result: the closing
        // tag ends the copying before the append, and the calibration access line starts it after
        // the append.
        if (line == "</SW-DATA-DEF-PROPS-CONDITIONAL>") inside = false;
        if (inside) out += line;
        if (line.rfind("<SW-CALIBRATION-ACCESS>", 0) == 0) inside = true;
    }
    return out;
}

// Kept apart from the constraint because the point counts stand between the two in an axis, while
// in a value block they follow each other directly.
const std::string kRefs = "<COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/T/CM</COMPU-METHOD-REF>";
const std::string kConstr = "<DATA-CONSTR-REF DEST=\"DATA-CONSTR\">/T/DC</DATA-CONSTR-REF>";
const std::string kLayoutRef = "<SW-RECORD-LAYOUT-REF DEST=\"SW-RECORD-LAYOUT\">/T/RL</SW-RECORD-LAYOUT-REF>";
const std::string kOwnUnit = "<UNIT-REF DEST=\"UNIT\">/T/V</UNIT-REF>";

// The maximum and the minimum are the same number, since an axis here has one fixed size.
std::string points(const std::string& n) {
    return "<SW-MAX-AXIS-POINTS>" + n + "</SW-MAX-AXIS-POINTS><SW-MIN-AXIS-POINTS>" + n + "</SW-MIN-AXIS-POINTS>";
}
std::string individual(const std::string& content) {
    return "<SW-AXIS-INDIVIDUAL>" + content + "</SW-AXIS-INDIVIDUAL>";
}

// --- Shared axis types ------------------------------------------------------------------------------

TEST(SharedAxisTypes, CategoryAndContentByUsersAndParameter) {
    struct Case {
        const char* what;
        int users;                   // axes of one 3-axis table using it, from its second axis on
        const char* parameter;       // category of a parameter typed by it; nullptr: none
        std::string expected;
    };
    const std::string block = "<SW-VALUE-BLOCK-SIZE>3</SW-VALUE-BLOCK-SIZE>" + kRefs + kConstr;
    const std::string axisContent = individual(kRefs + points("3") + kConstr);
    // The unit V is expected just in the rows without users, whatever the parameter says. The row
    // with one user expects index 2 because only A2 uses the type; with two users, A2 and A3 would
    // give different indexes, and none is written.
    const Case cases[] = {
        {"no user: a value block with the value type's own unit", 0, nullptr, "VAL_BLK|" + block + kLayoutRef + kOwnUnit},
        {"one user, the second of three axes", 1, nullptr,
         "COM_AXIS|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDEX>2</SW-AXIS-INDEX>" + axisContent +
             "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>" + kLayoutRef},
        {"two users: no index", 2, nullptr,
         "COM_AXIS|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS>" + axisContent + "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>" +
             kLayoutRef},
        {"a parameter's VAL_BLK wins over users, still without unit", 1, "VAL_BLK", "VAL_BLK|" + block + kLayoutRef},
        {"a parameter's other category: the axis content", 0, "CURVE",
         "CURVE|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS>" + axisContent + "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>" +
             kLayoutRef + kOwnUnit},
        {"the comparison with VAL_BLK is exact", 0, "val_blk",
         "val_blk|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS>" + axisContent + "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>" +
             kLayoutRef + kOwnUnit},
        {"an empty parameter category falls back to the users", 0, "", "VAL_BLK|" + block + kLayoutRef + kOwnUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisModel m;
        const Krel::ClassObject s = m.sharedAxisType("SA", "3");
        s.set("SwRecordLayout", m.layout);
        const Krel::ClassObject t = m.table("Map", "CUBOID");
        // The first axis never uses the shared type, so an index of 1 written by default would not
        // pass for the right one.
        m.ownAxis(t, "A1", "2");
        // Always adds A2 and A3, so the table has three axes in each case. With users = 1, i = 0
        // makes A2 a user and i = 1 gives A3 a size of its own.
        for (int i = 0; i < 2; ++i) {
            if (i < c.users)
                m.sharedAxis(t, ("A" + std::to_string(i + 2)).c_str(), s);
            else
                m.ownAxis(t, ("A" + std::to_string(i + 2)).c_str(), "2");
        }
        // Tests the pointer only: an empty string still creates a parameter, which is the case
        // where its category is ignored.
        if (c.parameter) m.parameter(s, c.parameter);
        EXPECT_EQ(typeOf(m, "SA"), c.expected);
    }
}

TEST(SharedAxisTypes, ASymbolicSizeIsWrittenWithItsBindingTimeAndMarkup) {
    struct Case {
        const char* what;
        std::vector<const char*> symbolic;
        bool used;
        std::string expected;
    };
    // Markup, not plain text: the expected output has the SYSC-REF as a real element, with no
    // escaped angle brackets. The cases keep a pointer into this string, so it must outlive them.
    const std::string formula = "<SYSC-REF DEST=\"SW-SYSTEMCONST\">/T/N</SYSC-REF>+1";
    // Begins inside the opening tag, so the expected texts put the element name and a space before
    // it.
    const std::string symbolic = "BINDING-TIME=\"PRE-COMPILE-TIME\">" + formula;
    // One formula replaces the number 3 from Dimensions. Two formulas do not fit the single size,
    // and the 3 is written again.
    const Case cases[] = {
        {"value block", {formula.c_str()}, false, "<SW-VALUE-BLOCK-SIZE " + symbolic + "</SW-VALUE-BLOCK-SIZE>"},
        {"common axis: both point counts", {formula.c_str()}, true,
         "<SW-MAX-AXIS-POINTS " + symbolic + "</SW-MAX-AXIS-POINTS><SW-MIN-AXIS-POINTS " + symbolic +
             "</SW-MIN-AXIS-POINTS>"},
        {"two formulas: the number", {"A", "B"}, false, "<SW-VALUE-BLOCK-SIZE>3</SW-VALUE-BLOCK-SIZE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisModel m;
        const Krel::ClassObject s = m.sharedAxisType("SA", "3");
        for (const char* text : c.symbolic)
            mm::types::SharedAxisType(s).Axis().SymbolicDimensions().push_back(Krel::String(std::string(text)));
        // One axis using the type is enough to turn it from a value block into a common axis,
        // which moves the size into the two point counts.
        if (c.used) m.sharedAxis(m.table("Curve", "CURVE"), "A1", s);
        const std::string type = typeOf(m, "SA");
        EXPECT_NE(type.find(c.expected), std::string::npos) << type;
    }
}

TEST(SharedAxisTypes, WithoutValueTypeOnlyTheSizesAndWithAnotherRoleNothing) {
    AxisModel m;
    const Krel::ClassObject s = m.sharedAxisType("SA", "5");
    // Removes the value type that sharedAxisType() has set, and with it the compu method,
    // constraint and unit; only the size 5 is left to write.
    mm::types::Axis(mm::types::SharedAxisType(s).Axis()).unsetType();
    EXPECT_EQ(typeOf(m, "SA"), "VAL_BLK|<SW-VALUE-BLOCK-SIZE>5</SW-VALUE-BLOCK-SIZE>");
    // Calls the writer directly, because the role is an argument that typeOf() gives no way to
    // choose.
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        w.writeAutosarType(mm::types::SharedAxisType(s), parent, Krel::String(u"APPLICATION"));
    });
    EXPECT_EQ(text, "");
}

TEST(SharedAxisTypes, WithoutAxisTheExportEnds) {
    AxisModel m;
    // Creates the type without the helper, which would add the axis. The export is expected to
    // stop with this exact message.
    m.element(m.pkg, "types.SharedAxisType", "SA");
    EXPECT_EQ(exportAssertion(m.model), "Cannot access NULL ref. Use isValid() before calling methods");
}

// --- Lookup-table types -----------------------------------------------------------------------------

TEST(LookupTableTypes, OneCalprmAxisPerAxisThenTheValueTypesReferences) {
    AxisModel m;
    const Krel::ClassObject s = m.sharedAxisType("SA", "4");
    // A1 is described in place with its 3 points. A2 is only a reference to SA, so SA's size of 4
    // must not appear in the table. The value type's references follow after the axis set, with
    // the layout between constraint and unit.
    const Krel::ClassObject t = m.table("Map", "MAP");
    m.ownAxis(t, "A1", "3");
    m.sharedAxis(t, "A2", s);
    t.set("BaseType", m.valueType(t, "Val"));
    t.set("SwRecordLayout", m.layout);
    EXPECT_EQ(typeOf(m, "Map"),
              "MAP|<SW-CALPRM-AXIS-SET>"
              "<SW-CALPRM-AXIS><SW-AXIS-INDEX>1</SW-AXIS-INDEX><CATEGORY>STD_AXIS</CATEGORY>" +
                  individual(kRefs + points("3") + kConstr) +
                  "</SW-CALPRM-AXIS>"
                  "<SW-CALPRM-AXIS><SW-AXIS-INDEX>2</SW-AXIS-INDEX><CATEGORY>COM_AXIS</CATEGORY><SW-AXIS-GROUPED>"
                  "<SHARED-AXIS-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/T/SA</SHARED-AXIS-TYPE-REF>"
                  "</SW-AXIS-GROUPED></SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>" +
                  kRefs + kConstr + kLayoutRef + kOwnUnit);
}

TEST(LookupTableTypes, EdgeCases) {
    struct Case {
        const char* what;
        // Changes a fresh CURVE table that has no axes, value type or layout yet, so each case
        // states only what differs from that.
        std::function<void(AxisModel&, const Krel::ClassObject&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"no axes: an empty axis set", [](AxisModel&, const Krel::ClassObject&) {}, "CURVE|<SW-CALPRM-AXIS-SET/>"},
        {"a layout without value type: no layout reference",
         [](AxisModel& m, const Krel::ClassObject& t) { t.set("SwRecordLayout", m.layout); },
         "CURVE|<SW-CALPRM-AXIS-SET/>"},
        {"a value type without layout", [](AxisModel& m, const Krel::ClassObject& t) { t.set("BaseType", m.valueType(t, "Val")); },
         "CURVE|<SW-CALPRM-AXIS-SET/>" + kRefs + kConstr + kOwnUnit},
        {"an empty category", [](AxisModel&, const Krel::ClassObject& t) { t.setFromText("category", ""); },
         "|<SW-CALPRM-AXIS-SET/>"},
        {"an axis with an application input-variable type and a symbolic size",
         [](AxisModel& m, const Krel::ClassObject& t) {
             // The input type is referred to because its IsApplication is true, and its reference
             // comes before the compu method. The symbolic N takes the place of the 3 in both
             // point counts.
             const Krel::ClassObject axis = m.ownAxis(t, "A1", "3");
             const Krel::ClassObject input = m.element(m.pkg, "types.Integer", "In");
             input.setFromText("IsApplication", "true");
             axis.set("InputVariableType", input);
             mm::types::Axis(axis).SymbolicDimensions().push_back(Krel::String(u"N"));
         },
         "CURVE|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDEX>1</SW-AXIS-INDEX><CATEGORY>STD_AXIS</CATEGORY>" +
             individual("<INPUT-VARIABLE-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/T/In"
                        "</INPUT-VARIABLE-TYPE-REF>" +
                        kRefs +
                        "<SW-MAX-AXIS-POINTS BINDING-TIME=\"PRE-COMPILE-TIME\">N</SW-MAX-AXIS-POINTS>"
                        "<SW-MIN-AXIS-POINTS BINDING-TIME=\"PRE-COMPILE-TIME\">N</SW-MIN-AXIS-POINTS>" +
                        kConstr) +
             "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>"},
        {"an implementation input-variable type is not referred to",
         [](AxisModel& m, const Krel::ClassObject& t) {
             // The same input type without IsApplication; the expected axis is the one a table
             // would have with no input type at all.
             const Krel::ClassObject axis = m.ownAxis(t, "A1", "3");
             axis.set("InputVariableType", m.element(m.pkg, "types.Integer", "In"));
         },
         "CURVE|<SW-CALPRM-AXIS-SET><SW-CALPRM-AXIS><SW-AXIS-INDEX>1</SW-AXIS-INDEX><CATEGORY>STD_AXIS</CATEGORY>" +
             individual(kRefs + points("3") + kConstr) + "</SW-CALPRM-AXIS></SW-CALPRM-AXIS-SET>"},
        {"no application type: nothing", [](AxisModel&, const Krel::ClassObject& t) { t.setFromText("IsApplication", "false"); },
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisModel m;
        const Krel::ClassObject t = m.table("Curve", "CURVE");
        c.build(m, t);
        EXPECT_EQ(typeOf(m, "Curve"), c.expected);
    }
}

// The type writes no element, yet its qualified name has to be known after writing, so that
// references to it can be formed.
TEST(LookupTableTypes, ATableThatIsNoApplicationTypeIsStillNamed) {
    AxisModel m;
    const Krel::ClassObject t = m.table("Curve", "CURVE");
    t.setFromText("IsApplication", "false");
    std::u16string name;
    writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        // Puts T on the path stack while the type is written, which supplies the first part of
        // /T/Curve. The name is asked for after writeAutosarType() and from the same writer, then
        // kept in a variable outside the lambda for the check.
        PathScope scope(w.getImpl().fPathStack, u"T");
        w.writeAutosarType(mm::types::LookupTableType(t), parent, Krel::String());
        name = w.getAutosarQualifiedName(mm::foundation::ImmutableNamedElement(t), Krel::String());
    });
    EXPECT_EQ(name, u"/T/Curve");
}

} // namespace
} // namespace writer4test
