// The AUTOSAR 4.0 writers of constants and values, on models built in the test and written by a
// whole export: the literal choice, literal references, constant references, arrays and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Writer4TestSupport.hpp"
#include "bx/sanitizers.hpp"

namespace writer4test {
namespace {

// A package "Values" with the constant C, "Types" with the types, "Defs" with the compu method CM
// of the unit U, and "Maps" whose mapping set makes a type an application type.
struct ValueModel : ArModel {
    // Members are initialised in declaration order, so the packages must stay above the elements
    // made in them: cm and unit need defs, mappingSet needs maps, and constant needs values.
    Krel::ClassObject values = package(root, "Values");
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject defs = package(root, "Defs");
    Krel::ClassObject maps = package(root, "Maps");
    Krel::ClassObject cm = element(defs, "types.CompuMethod", "CM");
    Krel::ClassObject unit = element(defs, "types.Unit", "U");
    Krel::ClassObject mappingSet = element(maps, "arplatform.common.DataTypeMappingSet", "MS");
    Krel::ClassObject constant = element(values, "types.ConstantSpecification", "C");
    // The unit hangs on the compu method and never on a type here. A test that wants a UNIT-REF to
    // /Defs/U therefore has to set CompuMethod on its type.
    ValueModel() { cm.set("Unit", unit); }

    // An application type gets two things: the IsApplication flag and a DataTypeMap in the shared
    // mapping set whose ApplicationType is the type. An implementation type gets neither and is
    // just an element of "Types".
    Krel::ClassObject type(const char* cls, const char* name, bool application) const {
        const Krel::ClassObject t = element(typesPkg, cls, name);
        if (application) {
            t.setFromText("IsApplication", "true");
            make("arplatform.common.DataTypeMap", mappingSet, "dataTypeMap").set("ApplicationType", t);
        }
        return t;
    }
    // An enumeration with the (name, value) literals.
    Krel::ClassObject enumeration(const char* name, bool application,
                                  std::initializer_list<std::pair<const char*, int>> literals) const {
        // Literals are added in the order of the list, and the tests depend on that order for
        // literalAt() and for the choice between equal values. Duplicate values and empty names
        // are passed on unchanged, because some cases need them.
        const Krel::ClassObject e = type("types.Enumeration", name, application);
        for (const auto& [literalName, value] : literals)
            make("types.EnumerationLiteral", e, "Literals", literalName).setFromText("value", std::to_string(value));
        return e;
    }
    // The index is zero-based and follows the list given to enumeration(), so index 1 of {OFF, ON,
    // AUS} is ON. It is not checked here.
    Krel::ClassObject literalAt(int index, const Krel::ClassObject& enumeration) const {
        return mm::types::Enumeration(enumeration).Literals()[index];
    }
    // A value of the class in the role of the owner.
    Krel::ClassObject value(const char* cls, const Krel::ClassObject& owner, const char* role, const char* name) const {
        return make(cls, owner, role, name);
    }
    // The number is stored as a Real rather than through setFromText, so infinities, NaN and
    // fractions reach the model without a detour through text. The type is left unset; a test that
    // needs one sets it on the returned object.
    Krel::ClassObject literal(const Krel::ClassObject& owner, const char* role, const char* name, double number) const {
        const Krel::ClassObject v = make("types.LiteralReal", owner, role, name);
        mm::types::LiteralReal(v).setValue(Krel::Real(number));
        return v;
    }
};

// The CONSTANT-SPECIFICATION of C in the export of the model.
std::string constantOf(const ValueModel& m) {
    // Each call exports the whole model again, and the capture lasts as long as that call. A test
    // that wants to look at the log has to export by itself with its own capture.
    Krel::testing::LogCapture log;
    const std::string text = exportFixed(m);
    // This is the text overload of element(), which cuts one element out of the export. The result
    // keeps its leading indentation and final newline, which is why constantWith() starts with
    // eight spaces.
    return element(text, "<CONSTANT-SPECIFICATION UUID=\"u-C\">");
}

// The expected CONSTANT-SPECIFICATION of C with the value lines (indented from 0) in VALUE-SPEC.
std::string constantWith(const std::string& valueLines) {
    // The indentation is part of the comparison. The helpers for single values write their lines
    // from column 0, and the 12 added here put a VALUE line, itself indented by 2, at column 14.
    return "        <CONSTANT-SPECIFICATION UUID=\"u-C\">\n"
           "          <SHORT-NAME>C</SHORT-NAME>\n"
           "          <VALUE-SPEC>\n" +
           indent(valueLines, 12) +
           "          </VALUE-SPEC>\n"
           "        </CONSTANT-SPECIFICATION>\n";
}

// The number is passed as text so that a case pins its exact spelling, such as "2.5" or
// "4294967296". The result ends in a newline, so several values can be joined or indented as
// blocks.
std::string numerical(const std::string& label, const std::string& value) {
    return "<NUMERICAL-VALUE-SPECIFICATION>\n  <SHORT-LABEL>" + label + "</SHORT-LABEL>\n  <VALUE>" + value +
           "</VALUE>\n</NUMERICAL-VALUE-SPECIFICATION>\n";
}
// An empty value gives the self-closing VALUE, but an empty label would still give a start and an
// end tag. Cases with unnamed values therefore spell out their empty SHORT-LABEL by hand.
std::string text(const std::string& label, const std::string& value) {
    return "<TEXT-VALUE-SPECIFICATION>\n  <SHORT-LABEL>" + label + "</SHORT-LABEL>\n" +
           (value.empty() ? "  <VALUE/>\n" : "  <VALUE>" + value + "</VALUE>\n") + "</TEXT-VALUE-SPECIFICATION>\n";
}
// An application value of one literal: the unit reference (when given), then V or VT.
std::string application(const std::string& label, const std::string& unitPath, const std::string& valueTag,
                        const std::string& value) {
    return "<APPLICATION-VALUE-SPECIFICATION>\n  <SHORT-LABEL>" + label +
           "</SHORT-LABEL>\n  <CATEGORY>VALUE</CATEGORY>\n  <SW-VALUE-CONT>\n" +
           (unitPath.empty() ? "" : "    <UNIT-REF DEST=\"UNIT\">" + unitPath + "</UNIT-REF>\n") +
           "    <SW-VALUES-PHYS>\n      <" + valueTag + ">" + value + "</" + valueTag +
           ">\n    </SW-VALUES-PHYS>\n  </SW-VALUE-CONT>\n</APPLICATION-VALUE-SPECIFICATION>\n";
}

// --- Literal values ---------------------------------------------------------------------------------

TEST(LiteralValues, ElementByTypeAndLiteralMatch) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        const char* cls;  // the value's type; nullptr: none
        bool application;
        bool withCompuMethod;
        // An initializer_list does not own its pairs. They stay valid here because the braces in
        // the table below tie the backing arrays to the lifetime of cases, so a Case must not be
        // copied to outlive the table.
        std::initializer_list<std::pair<const char*, int>> literals;  // of an enumeration type
        double value;
        std::string expected;
    };
    // The enumeration cases separate ways of turning the number into a literal's value. 1.9 must
    // become 1 (GREEN), where rounding would give 2 and no match; -0.5 must become 0 (RED), where
    // rounding down would give -1. 4294967296 is 2 to the power 32, which wraps to 0 in 32 bits
    // and would then name ZERO, so the expected output is the number. In the case of the unnamed
    // literal the search has to stop at the first match: going on would give B.
    const Case cases[] = {
        {"integer type: the number", "types.Integer", false, false, {}, 3, numerical("L", "3")},
        {"no type: the number", nullptr, false, false, {}, 2.5, numerical("L", "2.5")},
        {"enumeration and a literal of the value: its name", "types.Enumeration", false, false,
         {{"RED", 0}, {"GREEN", 1}}, 1, text("L", "GREEN")},
        {"truncated toward zero: 1.9", "types.Enumeration", false, false, {{"RED", 0}, {"GREEN", 1}}, 1.9,
         text("L", "GREEN")},
        {"truncated toward zero: -0.5 names the literal of 0", "types.Enumeration", false, false,
         {{"RED", 0}, {"GREEN", 1}}, -0.5, text("L", "RED")},
        {"no literal of the value: the number", "types.Enumeration", false, false, {{"RED", 0}, {"GREEN", 1}}, 5,
         numerical("L", "5")},
        {"two literals of the value: the first", "types.Enumeration", false, false, {{"A", 1}, {"B", 1}}, 1,
         text("L", "A")},
        {"a matching literal without name: the number, no later literal", "types.Enumeration", false, false,
         {{"", 1}, {"B", 1}}, 1, numerical("L", "1")},
        {"out of the literals' range: no literal of the wrapped value", "types.Enumeration", false, false,
         {{"ZERO", 0}}, 4294967296.0, numerical("L", "4294967296")},
        {"positive infinity", "types.Enumeration", false, false, {{"ZERO", 0}}, inf, numerical("L", "inf")},
        {"negative infinity", "types.Integer", false, false, {}, -inf, numerical("L", "-inf")},
        {"application enumeration: VT of the literal, no unit without compu method", "types.Enumeration", true,
         false, {{"RED", 0}, {"GREEN", 1}}, 1, application("L", "", "VT", "GREEN")},
        {"application enumeration without match: V", "types.Enumeration", true, true, {{"RED", 0}}, 7,
         application("L", "/Defs/U", "V", "7")},
        {"application integer: the unit of its compu method first", "types.Integer", true, true, {}, 4,
         application("L", "/Defs/U", "V", "4")},
        {"application integer without compu method: no unit", "types.Integer", true, false, {}, 4,
         application("L", "", "V", "4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case keeps the type "T" and its mapping from leaking into the next
        // one.
        ValueModel m;
        const Krel::ClassObject literal = m.literal(m.constant, "ConstantValue", "L", c.value);
        // With no class the literal keeps its Type unset, which is the case expected to fall back
        // to the plain number.
        if (c.cls) {
            // The class name is turned into a string first, since comparing two const char
            // pointers would compare addresses. Enumerations take their own path because they
            // alone carry literals.
            const Krel::ClassObject type = std::string(c.cls) == "types.Enumeration"
                                               ? m.enumeration("T", c.application, c.literals)
                                               : m.type(c.cls, "T", c.application);
            if (c.withCompuMethod) type.set("CompuMethod", m.cm);
            literal.set("Type", type);
        }
        // The whole element is compared, so an extra or misplaced line fails the case as well as a
        // wrong value.
        EXPECT_EQ(constantOf(m), constantWith(c.expected));
    }
}

// Converting NaN to an integer is undefined in C++, and the literal ZERO is there to catch a
// conversion that happens to give 0. The first check would also pass if the constant were absent
// from the export; the second one rules that out. The text written for NaN itself is not pinned.
TEST(LiteralValues, NotANumberNamesNoLiteral) {
    ValueModel m;
    m.literal(m.constant, "ConstantValue", "L", std::nan("")).set("Type", m.enumeration("T", false, {{"ZERO", 0}}));
    EXPECT_EQ(constantOf(m).find("TEXT-VALUE-SPECIFICATION"), std::string::npos);
    EXPECT_NE(constantOf(m).find("<NUMERICAL-VALUE-SPECIFICATION>"), std::string::npos);
}

// The type has the same make-up as the application integer whose constant is written with a
// UNIT-REF, so the missing unit comes from the place of the value and not from a missing compu
// method. The literal is owned by the type and also refers back to it as its Type.
TEST(LiteralValues, AnInvalidValueOfAValueTypeHasNoUnit) {
    ValueModel m;
    const Krel::ClassObject type = m.type("types.Integer", "T", true);
    type.set("CompuMethod", m.cm);
    m.literal(type, "InvalidValue", "Bad", 9).set("Type", type);
    Krel::testing::LogCapture log;
    const std::string invalid = element(exportFixed(m), "<INVALID-VALUE>");
    EXPECT_NE(invalid.find("<V>9</V>"), std::string::npos) << invalid;
    EXPECT_EQ(invalid.find("UNIT-REF"), std::string::npos) << invalid;
}

// --- Enumeration literal references -------------------------------------------------------------------

TEST(LiteralReferences, TheTypesLiteralOfTheValueElseTheStoredText) {
    // Target picks the literal the reference points to: On is ON of the type T, or EIN of O when T
    // has no literals; Other is EIN of O; Twice is AUS of T, which shares its value 0 with OFF.
    enum Target { None, On, Other, Twice };
    struct Case {
        const char* what;
        bool enumerationType;
        bool application;
        Target target;
        const char* storedText;  // nullptr: none
        std::string expected;
    };
    // The name comes from the reference's type, looked up by the value of the referenced literal.
    // For Other, EIN has the value 1, and 1 in T is ON. For Twice, AUS has the value 0, and the
    // first 0 in T is OFF, so even a literal of T itself can come out under another name. The
    // stored text "X" or "Stale" would show up in the output if it were preferred.
    const Case cases[] = {
        {"the literal of the type", true, false, On, "ON", text("R", "ON")},
        {"a found literal wins over the stored text", true, false, On, "Stale", text("R", "ON")},
        {"a literal of another enumeration: the type's literal of its value", true, false, Other, "X",
         text("R", "ON")},
        {"a value the type holds twice: the first literal", true, false, Twice, "X", text("R", "OFF")},
        {"no literal: the stored text", true, false, None, "Stored", text("R", "Stored")},
        {"a type of another kind: the stored text", false, false, On, "Stored", text("R", "Stored")},
        {"neither literal nor text: an empty VALUE", true, false, None, nullptr, text("R", "")},
        {"application enumeration: VT after the unit", true, true, On, "ON", application("R", "/Defs/U", "VT", "ON")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        const Krel::ClassObject type = c.enumerationType ? m.enumeration("T", c.application, {{"OFF", 0}, {"ON", 1}, {"AUS", 0}})
                                                         : m.type("types.Integer", "T", c.application);
        // The compu method is set in all cases, yet the application case alone expects the unit:
        // the text values of implementation types have no place for it.
        type.set("CompuMethod", m.cm);
        // X comes first so that EIN sits at index 1, and its value 7 has no counterpart in T.
        const Krel::ClassObject other = m.enumeration("O", false, {{"X", 7}, {"EIN", 1}});
        const Krel::ClassObject reference = m.value("types.EnumerationLiteralReference", m.constant, "ConstantValue", "R");
        reference.set("Type", type);
        if (c.storedText) reference.setFromText("LiteralText", c.storedText);
        // An integer type has no literals, so its reference takes one from O. The case then shows
        // that a literal is ignored when the type is not an enumeration.
        if (c.target == On) reference.set("literal", m.literalAt(1, c.enumerationType ? type : other));
        if (c.target == Other) reference.set("literal", m.literalAt(1, other));
        if (c.target == Twice) reference.set("literal", m.literalAt(2, type));
        EXPECT_EQ(constantOf(m), constantWith(c.expected));
    }
}

// --- Constants, constant references, arrays and records ---------------------------------------------

TEST(Constants, ConstantsReferencesArraysAndRecords) {
    struct Case {
        const char* what;
        std::function<void(ValueModel&)> build;
        // The expected text is the whole element because some cases have no VALUE-SPEC or an empty
        // one, which constantWith() cannot express.
        std::string expected;  // the whole CONSTANT-SPECIFICATION of C
    };
    const Case cases[] = {
        {"no value: no VALUE-SPEC", [](ValueModel&) {},
         "        <CONSTANT-SPECIFICATION UUID=\"u-C\">\n          <SHORT-NAME>C</SHORT-NAME>\n"
         "        </CONSTANT-SPECIFICATION>\n"},
        {"comments: DESC before VALUE-SPEC, no long name",
         [](ValueModel& m) {
             // The comment is made as a Comment owned by the constant. The literal after it has an
             // empty name, which is expected as an empty SHORT-LABEL rather than a left-out one.
             m.make("foundation.Comment", m.constant, "ownedComment").setFromText("body", "note");
             m.literal(m.constant, "ConstantValue", "", 1);
         },
         "        <CONSTANT-SPECIFICATION UUID=\"u-C\">\n          <SHORT-NAME>C</SHORT-NAME>\n"
         "          <DESC>\n            <L-2 L=\"FOR-ALL\">note</L-2>\n          </DESC>\n"
         "          <VALUE-SPEC>\n" +
             indent("<NUMERICAL-VALUE-SPECIFICATION>\n  <SHORT-LABEL/>\n  <VALUE>1</VALUE>\n"
                    "</NUMERICAL-VALUE-SPECIFICATION>\n",
                    12) +
             "          </VALUE-SPEC>\n        </CONSTANT-SPECIFICATION>\n"},
        {"a constant reference: its target's path, no type",
         [](ValueModel& m) {
             // The target lies in the same package as C, so its path is /Values/D. The type set on
             // the reference below must leave no trace in the expected text.
             const Krel::ClassObject target = m.element(m.values, "types.ConstantSpecification", "D");
             const Krel::ClassObject ref = m.value("types.ConstantReference", m.constant, "ConstantValue", "Ref1");
             ref.set("Value", target);
             ref.set("Type", m.type("types.Integer", "T", false));
         },
         constantWith("<CONSTANT-REFERENCE>\n  <SHORT-LABEL>Ref1</SHORT-LABEL>\n"
                      "  <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/Values/D</CONSTANT-REF>\n"
                      "</CONSTANT-REFERENCE>\n")},
        {"a constant reference without target: an empty VALUE-SPEC",
         [](ValueModel& m) { m.value("types.ConstantReference", m.constant, "ConstantValue", "Ref1"); },
         "        <CONSTANT-SPECIFICATION UUID=\"u-C\">\n          <SHORT-NAME>C</SHORT-NAME>\n"
         "          <VALUE-SPEC/>\n        </CONSTANT-SPECIFICATION>\n"},
        {"an array without cells: SHORT-LABEL only",
         [](ValueModel& m) { m.value("types.MatrixValueSpecification", m.constant, "ConstantValue", "A"); },
         constantWith("<ARRAY-VALUE-SPECIFICATION>\n  <SHORT-LABEL>A</SHORT-LABEL>\n</ARRAY-VALUE-SPECIFICATION>\n")},
        {"cells in sequence order whatever their index; a nested array in place",
         [](ValueModel& m) {
             // The indexes run against the sequence: the first cell has index 2 and the value 10,
             // the second has index 1 and holds the inner array with 20. Sorting by index would
             // put the inner array first, while the expected text starts with 10. Both cells have
             // the same name, which must not merge them.
             const Krel::ClassObject array = m.value("types.MatrixValueSpecification", m.constant, "ConstantValue", "A");
             const Krel::ClassObject first = m.make("types.Cell", array, "ownedCell", "c");
             first.setFromText("index", "2");
             m.literal(first, "Value", "x", 10);
             const Krel::ClassObject second = m.make("types.Cell", array, "ownedCell", "c");
             second.setFromText("index", "1");
             // The inner array has no name and its cell has neither name nor index, so the nested
             // case also covers their absence.
             const Krel::ClassObject inner = m.value("types.MatrixValueSpecification", second, "Value", "");
             m.literal(m.make("types.Cell", inner, "ownedCell"), "Value", "y", 20);
         },
         constantWith("<ARRAY-VALUE-SPECIFICATION>\n  <SHORT-LABEL>A</SHORT-LABEL>\n  <ELEMENTS>\n" +
                      indent(numerical("x", "10"), 4) +
                      "    <ARRAY-VALUE-SPECIFICATION>\n      <SHORT-LABEL/>\n      <ELEMENTS>\n" +
                      indent(numerical("y", "20"), 8) +
                      "      </ELEMENTS>\n    </ARRAY-VALUE-SPECIFICATION>\n  </ELEMENTS>\n"
                      "</ARRAY-VALUE-SPECIFICATION>\n")},
        {"a record: the slots' values in FIELDS, in slot order",
         [](ValueModel& m) {
             // The slot names s1 and s2 do not appear in the output; the labels are the names of
             // the values. These are "b" and then "a", so sorting by label would fail the case.
             const Krel::ClassObject record =
                 m.value("types.StructureValueSpecification", m.constant, "ConstantValue", "Rec");
             m.literal(m.make("types.Slot", record, "OwnedSlot", "s1"), "Value", "b", 2);
             const Krel::ClassObject reference = m.value("types.EnumerationLiteralReference",
                                                         m.make("types.Slot", record, "OwnedSlot", "s2"), "Value", "a");
             // This reference has neither type nor literal, which leaves the stored text as the
             // one source of its value.
             reference.setFromText("LiteralText", "On");
         },
         constantWith("<RECORD-VALUE-SPECIFICATION>\n  <SHORT-LABEL>Rec</SHORT-LABEL>\n  <FIELDS>\n" +
                      indent(numerical("b", "2"), 4) + indent(text("a", "On"), 4) +
                      "  </FIELDS>\n</RECORD-VALUE-SPECIFICATION>\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        c.build(m);
        EXPECT_EQ(constantOf(m), c.expected);
    }
}

// The block is the barest one possible: no type and no values. Its expected form still has the
// category VAL_BLK and an empty SW-VALUES-PHYS. The second constant shows that the export carries
// on after it.
TEST(Constants, AValueBlockWithoutTypeOrValuesIsWrittenAndTheNextConstantFollows) {
    ValueModel m;
    m.value("types.ApplicationValueSpecification", m.constant, "ConstantValue", "Blk");
    m.element(m.values, "types.ConstantSpecification", "Next");
    // The capture has to exist before the export, since its messages are read afterwards. That is
    // why this test calls exportFixed() itself instead of using constantOf().
    Krel::testing::LogCapture log;
    // This local hides the helper text() for the rest of the test.
    const std::string text = exportFixed(m);
    EXPECT_EQ(element(text, "<CONSTANT-SPECIFICATION UUID=\"u-C\">"),
              constantWith("<APPLICATION-VALUE-SPECIFICATION>\n  <SHORT-LABEL>Blk</SHORT-LABEL>\n"
                           "  <CATEGORY>VAL_BLK</CATEGORY>\n  <SW-VALUE-CONT>\n    <SW-VALUES-PHYS/>\n"
                           "  </SW-VALUE-CONT>\n</APPLICATION-VALUE-SPECIFICATION>\n"));
    EXPECT_NE(text.find("<SHORT-NAME>Next</SHORT-NAME>"), std::string::npos);
    const std::vector<std::string> errors = log.texts(Krel::LogError);
    // The search is for this exact message, so other errors in the log do not fail the test.
    EXPECT_EQ(std::find(errors.begin(), errors.end(), "writeAutosar skipping element of meta-class: ConstantSpecification"),
              errors.end());
}

// Unlike an empty array or a record without slots, a cell or slot that exists must have a value.
// The export stops with an assertion here, and an empty directory afterwards shows that no partial
// output stays behind.
TEST(Constants, AMemberWithoutValueEndsTheExportWithoutFile) {
    for (const char* member : {"types.Cell", "types.Slot"}) {
        SCOPED_TRACE(member);
        ValueModel m;
        const bool cell = std::string(member) == "types.Cell";
        const Krel::ClassObject owner = m.value(cell ? "types.MatrixValueSpecification" : "types.StructureValueSpecification",
                                                m.constant, "ConstantValue", "V");
        m.make(member, owner, cell ? "ownedCell" : "OwnedSlot", "m");
        // The steps are spelled out instead of calling exportFixed(), because the test needs both
        // the assertion message and the directory after a failed write.
        FixedHost host;
        fixUuids(m);
        TempDir dir;
        Harness harness(new ArxmlWriteTransformer4p0);
        EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }), "Visitation on null object");
        EXPECT_TRUE(dir.files().empty());
    }
}

// AddressSanitizer's frames are larger than plain ones.
#define QUARRIN_LARGE_FRAMES BX_ADDRESS_SANITIZER

// The import caps element nesting at 10 000 levels; a record value takes two of them (the value and
// its FIELDS), so about 4 990 values can nest below a constant in a file. Such a value is written in
// full; with a stack too small for it (the sanitizers' larger frames) the export ends with the
// clear error instead, and writes no file.
TEST(Constants, AValueNestedAsDeepAsTheImportAllowsIsWritten) {
    // 4990 records take 9980 levels, which leaves 20 of the 10 000 for the elements around the
    // constant and for the innermost literal.
    const int depth = 4990;
    ValueModel m;
    Krel::ClassObject owner = m.constant;
    const char* role = "ConstantValue";
    // The chain is built from the outside in: each pass hangs a record below the current owner and
    // makes the record's slot the next owner. The first record goes into ConstantValue and the
    // later ones into the Value of a slot.
    for (int i = 0; i < depth; ++i) {
        const Krel::ClassObject value = m.value("types.StructureValueSpecification", owner, role, "V");
        owner = m.make("types.Slot", value, "OwnedSlot", "s");
        role = "Value";
    }
    // The last slot needs a value too, or the export would end with the assertion for a null
    // object and not test the depth.
    m.literal(owner, "Value", "L", 7);
    FixedHost host;
    fixUuids(m);
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer4p0);
    const std::string message = assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); });
#if QUARRIN_LARGE_FRAMES
    // Either outcome is accepted with large frames, but a failure has to be this one and leave no
    // file. rfind with position 0 tests just the start of the message, so what follows may vary.
    // When the export succeeds, the checks below apply as usual.
    if (message != "(no assertion)") {
        EXPECT_EQ(message.rfind("The model is nested too deeply to be exported with this stack size", 0), 0u) << message;
        EXPECT_TRUE(dir.files().empty());
        return;
    }
#endif
    // This is an ASSERT because the file read next does not exist after a failed export.
    ASSERT_EQ(message, "(no assertion)");
    const std::string text = readFile(dir.path("out.arxml"));
    std::size_t records = 0;
    // Counting start tags shows that no level was dropped; end tags begin with a slash and are not
    // counted.
    for (std::size_t at = text.find("<RECORD-VALUE-SPECIFICATION>"); at != std::string::npos;
         at = text.find("<RECORD-VALUE-SPECIFICATION>", at + 1))
        ++records;
    EXPECT_EQ(records, static_cast<std::size_t>(depth));
    EXPECT_NE(text.find("<SHORT-LABEL>L</SHORT-LABEL>"), std::string::npos);
}

} // namespace
} // namespace writer4test
