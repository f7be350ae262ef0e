// The AUTOSAR 4.0 writers of application values of value blocks, common axes and lookup tables, on
// models built in the test: the shapes a value's type chooses, and the values without type that
// the reader makes, written from their own content.
#include <gtest/gtest.h>

#include <sstream>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// A package "T" with the compu method CM of unit U, and "C" with the constant K.
struct ValueModel : ArModel {
    // The members are built in this order, and the later ones need the packages above them.
    // Package and element names make up the paths in the expected texts: the unit is /T/U.
    Krel::ClassObject pkg = package(root, "T");
    Krel::ClassObject constants = package(root, "C");
    Krel::ClassObject unit = element(pkg, "types.Unit", "U");
    Krel::ClassObject cm = element(pkg, "types.CompuMethod", "CM");
    Krel::ClassObject constant = element(constants, "types.ConstantSpecification", "K");
    // The only link from a value type to the unit runs through CM, so a case can cut it for all
    // types at once by unsetting the unit here.
    ValueModel() { cm.set("Unit", unit); }

    // A value type with the compu method (and so the unit U).
    Krel::ClassObject valueType(const Krel::ClassObject& owner, const char* name, bool withCompuMethod = true) const {
        // The type belongs to the given owner and not to package T. Its compu method decides
        // whether the expected content has a UNIT-REF.
        const Krel::ClassObject t = make("types.Integer", owner, "ownedType", name);
        if (withCompuMethod) t.set("CompuMethod", cm);
        return t;
    }
    // Makes an axis with its own value type, which has the same name as the axis. The dimensions
    // are the source of the expected SW-ARRAYSIZE, independent of how many points a value holds.
    Krel::ClassObject axis(const Krel::ClassObject& owner, const char* role, const char* name, const char* dimensions,
                           bool withCompuMethod = true) const {
        const Krel::ClassObject a = make("types.Axis", owner, role, name);
        a.setFromText("Dimensions", dimensions);
        a.set("Type", valueType(a, name, withCompuMethod));
        return a;
    }
    // The constant's value of the class with the texts.
    Krel::ClassObject value(const char* cls, std::initializer_list<const char*> texts) const {
        const Krel::ClassObject v = make(cls, constant, "ConstantValue", "Label");
        // Setting "V" repeatedly adds one value each time, in the order of the texts. The fixed
        // name "Label" above is what head() expects as SHORT-LABEL.
        for (const char* text : texts) v.setFromText("V", text);
        return v;
    }
    // An axis entry is a lookup-table specification nested in the value. It has no axis number of
    // its own; the order of the calls gives the SW-AXIS-INDEX that is expected.
    Krel::ClassObject axisEntry(const Krel::ClassObject& value, std::initializer_list<const char*> texts) const {
        const Krel::ClassObject a = make("types.LookupTableSpecification", value, "Axes", "Axis");
        for (const char* text : texts) a.setFromText("V", text);
        return a;
    }
};

// The VALUE-SPEC content of K, one line, without indentation; "(none)" when K is not written.
std::string valueOf(const ValueModel& m) {
    Krel::testing::LogCapture log;
    const std::string text = element(exportFixed(m), "<VALUE-SPEC>");
    if (text.empty()) return "(none)";
    std::istringstream lines(text);
    std::string line, out;
    while (std::getline(lines, line)) {
        // Removes the indentation only, so the line must have a character other than a space: on a
        // blank line the search gives npos and substr throws.
        line = line.substr(line.find_first_not_of(' '));
        // The enclosing tags are dropped, so an expected text begins with the value specification
        // itself.
        if (line != "<VALUE-SPEC>" && line != "</VALUE-SPEC>") out += line;
    }
    return out;
}

std::string head(const std::string& category) {
    return "<SHORT-LABEL>Label</SHORT-LABEL>" + (category.empty() ? "" : "<CATEGORY>" + category + "</CATEGORY>");
}
std::string app(const std::string& content) {
    return "<APPLICATION-VALUE-SPECIFICATION>" + content + "</APPLICATION-VALUE-SPECIFICATION>";
}
std::string vs(std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* t : texts) out += std::string("<V>") + t + "</V>";
    return out;
}
// SW-VALUE-CONT or, with an index, an SW-AXIS-CONT of a standard axis.
std::string cont(bool unit, std::initializer_list<const char*> sizes, std::initializer_list<const char*> values,
                 const char* index = nullptr) {
    // The index both switches to the axis form and is its SW-AXIS-INDEX text; without one, no
    // category or index is expected.
    const std::string tag = index ? "SW-AXIS-CONT" : "SW-VALUE-CONT";
    // The pieces follow the order in which the children are expected: category, unit, index,
    // sizes, values. Missing sizes leave SW-ARRAYSIZE out altogether, while missing values still
    // give an empty SW-VALUES-PHYS.
    return "<" + tag + ">" + (index ? "<CATEGORY>STD_AXIS</CATEGORY>" : "") +
           (unit ? "<UNIT-REF DEST=\"UNIT\">/T/U</UNIT-REF>" : "") +
           (index ? std::string("<SW-AXIS-INDEX>") + index + "</SW-AXIS-INDEX>" : "") +
           (sizes.size() ? "<SW-ARRAYSIZE>" + vs(sizes) + "</SW-ARRAYSIZE>" : "") +
           (values.size() ? "<SW-VALUES-PHYS>" + vs(values) + "</SW-VALUES-PHYS>" : "<SW-VALUES-PHYS/>") + "</" +
           tag + ">";
}

// --- Typed values -----------------------------------------------------------------------------------

TEST(ApplicationValues, ShapeByTheValuesType) {
    struct Case {
        const char* what;
        std::function<void(ValueModel&)> build;
        std::string expected;
    };
    // SA is referred to by no table axis at first, so a value of this type is a value block. A
    // case that wants a common axis has to add the reference itself.
    const auto sharedAxisType = [](ValueModel& m, const char* dimensions, bool withCompuMethod) {
        const Krel::ClassObject s = m.element(m.pkg, "types.SharedAxisType", "SA");
        m.axis(s, "Axis", "X", dimensions, withCompuMethod);
        return s;
    };
    const Case cases[] = {
        {"value block of a shared axis type", [&](ValueModel& m) {
             // The unit is found through the axis: its value type has CM, and CM has U.
             m.value("types.ApplicationValueSpecification", {"1", "2", "4"}).set("Type", sharedAxisType(m, "3", true));
         },
         app(head("VAL_BLK") + cont(true, {"3"}, {"1", "2", "4"}))},
        {"no values: an empty SW-VALUES-PHYS, the size from the axis", [&](ValueModel& m) {
             // The size 3 can come only from the axis here, as there is no value to count.
             m.value("types.ApplicationValueSpecification", {}).set("Type", sharedAxisType(m, "3", true));
         },
         app(head("VAL_BLK") + cont(true, {"3"}, {}))},
        {"a compu method without unit: no UNIT-REF, though the value type has one", [&](ValueModel& m) {
             const Krel::ClassObject s = sharedAxisType(m, "2", true);
             // The unit is taken away from the compu method and given to the value type directly.
             // The expected content has no UNIT-REF, which shows that a value's unit is looked up
             // by way of the compu method only.
             m.cm.unset("Unit");
             mm::types::SharedAxisType(s).Axis().Type().set("Unit", m.unit);
             m.value("types.ApplicationValueSpecification", {"1", "2"}).set("Type", s);
         },
         app(head("VAL_BLK") + cont(false, {"2"}, {"1", "2"}))},
        {"a primitive application type: its category, no values", [&](ValueModel& m) {
             const Krel::ClassObject t = m.element(m.pkg, "types.Integer", "I");
             t.setFromText("IsApplication", "true");
             m.make("arplatform.common.DataTypeMap", m.element(m.pkg, "arplatform.common.DataTypeMappingSet", "MS"),
                    "dataTypeMap")
                 .set("ApplicationType", t);
             // Two values are set and neither is expected in the output: for this type only the
             // label and the category VALUE are written.
             m.value("types.ApplicationValueSpecification", {"1", "2"}).set("Type", t);
         },
         app(head("VALUE"))},
        {"a curve of a lookup-table type", [&](ValueModel& m) {
             const Krel::ClassObject t = m.element(m.pkg, "types.LookupTableType", "LT");
             // Each part of the expected text has its own source: the category comes from the
             // table, the size of the values from ArraySize, their unit from BaseType, and size
             // and unit of the axis entry from A1.
             t.setFromText("category", "CURVE");
             t.setFromText("ArraySize", "3");
             t.set("BaseType", m.valueType(t, "Val"));
             m.axis(t, "Axes", "A1", "3");
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1", "2", "3"});
             v.set("Type", t);
             m.axisEntry(v, {"0", "10", "20"});
         },
         app(head("CURVE") + "<SW-AXIS-CONTS>" + cont(true, {"3"}, {"0", "10", "20"}, "1") + "</SW-AXIS-CONTS>" +
             cont(true, {"3"}, {"1", "2", "3"}))},
        {"a map whose second axis is common and has no compu method; a value type without one", [&](ValueModel& m) {
             const Krel::ClassObject s = sharedAxisType(m, "2", true);
             const Krel::ClassObject t = m.element(m.pkg, "types.LookupTableType", "LT");
             t.setFromText("category", "MAP");
             t.setFromText("ArraySize", "4");
             t.set("BaseType", m.valueType(t, "Val", false));
             m.axis(t, "Axes", "A1", "2");
             // A2 gets neither dimensions nor a type of its own. The expected second entry has no
             // unit and the size 0, although SA has the size 2 and a compu method and the entry
             // holds three points: neither SA nor the number of points is consulted.
             m.make("types.Axis", t, "Axes", "A2").set("SharedAxis", s);
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1", "2", "3", "4"});
             v.set("Type", t);
             m.axisEntry(v, {"0", "1"});
             m.axisEntry(v, {"5", "6", "7"});
         },
         app(head("MAP") + "<SW-AXIS-CONTS>" + cont(true, {"2"}, {"0", "1"}, "1") + cont(false, {"0"}, {"5", "6", "7"}, "2") +
             "</SW-AXIS-CONTS>" + cont(false, {"4"}, {"1", "2", "3", "4"}))},
        {"a table value without axis entries: only the values", [&](ValueModel& m) {
             const Krel::ClassObject t = m.element(m.pkg, "types.LookupTableType", "LT");
             t.setFromText("category", "CURVE");
             t.setFromText("ArraySize", "2");
             // The table has an axis but the value has no entry for it. This is accepted, and
             // SW-AXIS-CONTS is left out; no UNIT-REF is expected since the table has no BaseType.
             m.axis(t, "Axes", "A1", "2");
             m.value("types.LookupTableSpecification", {"1", "2"}).set("Type", t);
         },
         app(head("CURVE") + cont(false, {"2"}, {"1", "2"}))},
        {"a common axis value ignores axis entries", [&](ValueModel& m) {
             const Krel::ClassObject s = sharedAxisType(m, "3", true);
             // This reference alone turns SA from a value block into a common axis, and with it
             // the expected category from VAL_BLK to COM_AXIS.
             m.make("types.Axis", m.element(m.pkg, "types.LookupTableType", "LT"), "Axes", "A1").set("SharedAxis", s);
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1", "2", "3"});
             v.set("Type", s);
             // The entry with the 9 must not show up in the output, as a common axis has no axes
             // of its own.
             m.axisEntry(v, {"9"});
         },
         app(head("COM_AXIS") + cont(true, {"3"}, {"1", "2", "3"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each case, since build changes it, for example by unsetting the unit
        // of CM.
        ValueModel m;
        c.build(m);
        EXPECT_EQ(valueOf(m), c.expected);
    }
}

// Once a value has axis entries, there must be one per axis of its table. Three axes against two
// entries make the export fail with the assertion text, in contrast to a value with no entries at
// all, which is written without them.
TEST(ApplicationValues, AxisEntriesThatAreNotTheTablesAxesEndTheExportWithoutAFile) {
    ValueModel m;
    const Krel::ClassObject t = m.element(m.pkg, "types.LookupTableType", "LT");
    t.setFromText("category", "CUBOID");
    for (const char* name : {"A1", "A2", "A3"}) m.axis(t, "Axes", name, "2");
    const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1"});
    v.set("Type", t);
    m.axisEntry(v, {"0", "1"});
    m.axisEntry(v, {"0", "1"});
    EXPECT_EQ(exportAssertion(m.model), "LookupTable Axes count must match its value specification axes count.");
}

// --- Values without type ----------------------------------------------------------------------------

TEST(ApplicationValues, WithoutTypeFromTheirOwnSizesValuesAndAxes) {
    // None of these values has a type, so neither a unit nor a category can be looked up: the
    // expected contents have no UNIT-REF, and the category follows from the class of the value and
    // its number of axis entries.
    struct Case {
        const char* what;
        std::function<void(ValueModel&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"a value block", [](ValueModel& m) {
             m.value("types.ApplicationValueSpecification", {"1", "2", "4"}).setFromText("Dimensions", "3");
         },
         app(head("VAL_BLK") + cont(false, {"3"}, {"1", "2", "4"}))},
        {"a value block of two sizes and no stated size", [](ValueModel& m) {
             const Krel::ClassObject v = m.value("types.ApplicationValueSpecification", {"1", "2", "3", "4"});
             // Each call adds one size. Both are kept as separate entries, 2 and 2, and are not
             // multiplied to the 4 values.
             v.setFromText("Dimensions", "2");
             v.setFromText("Dimensions", "2");
         },
         app(head("VAL_BLK") + cont(false, {"2", "2"}, {"1", "2", "3", "4"}))},
        {"a common axis: no axes", [](ValueModel& m) {
             // The class makes the difference to the value block above: a lookup-table
             // specification without axis entries counts as a common axis.
             m.value("types.LookupTableSpecification", {"0", "5"}).setFromText("Dimensions", "2");
         },
         app(head("COM_AXIS") + cont(false, {"2"}, {"0", "5"}))},
        {"a map: the sizes of the values, then one per axis", [](ValueModel& m) {
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1", "2", "3", "4", "5", "6"});
             // One list holds the sizes of the values and of the axes. With two axis entries the
             // last two sizes, 2 and 3, belong to the axes in order, and the 2 and 3 before them
             // to the values, of which there are 2 * 3 = 6.
             for (const char* d : {"2", "3", "2", "3"}) v.setFromText("Dimensions", d);
             m.axisEntry(v, {"0", "1"});
             m.axisEntry(v, {"10", "20", "30"});
         },
         app(head("MAP") + "<SW-AXIS-CONTS>" + cont(false, {"2"}, {"0", "1"}, "1") +
             cont(false, {"3"}, {"10", "20", "30"}, "2") + "</SW-AXIS-CONTS>" +
             cont(false, {"2", "3"}, {"1", "2", "3", "4", "5", "6"}))},
        {"a curve without sizes: the axis' size is its number of points", [](ValueModel& m) {
             // With no sizes stated, the axis size is counted from its two points. For the values
             // nothing is counted, and their SW-ARRAYSIZE is left out.
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1", "2"});
             m.axisEntry(v, {"0", "1"});
         },
         app(head("CURVE") + "<SW-AXIS-CONTS>" + cont(false, {"2"}, {"0", "1"}, "1") + "</SW-AXIS-CONTS>" +
             cont(false, {}, {"1", "2"}))},
        {"three and four axes", [](ValueModel& m) {
             const Krel::ClassObject v = m.value("types.LookupTableSpecification", {"1"});
             // The category follows the number of entries: one gives CURVE, two give MAP in the
             // cases above, and four give CUBE_4 here. Each entry has a single point, hence the
             // size 1 four times.
             for (int i = 0; i < 4; ++i) m.axisEntry(v, {"0"});
         },
         app(head("CUBE_4") + "<SW-AXIS-CONTS>" + cont(false, {"1"}, {"0"}, "1") + cont(false, {"1"}, {"0"}, "2") +
             cont(false, {"1"}, {"0"}, "3") + cont(false, {"1"}, {"0"}, "4") + "</SW-AXIS-CONTS>" +
             cont(false, {}, {"1"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        c.build(m);
        // Compares the whole content at once, so an additional element or a different order of
        // children fails the case too.
        EXPECT_EQ(valueOf(m), c.expected);
    }
}

} // namespace
} // namespace writer4test
