// The AUTOSAR 4.0 writers of primitive and enumeration data types and of the SW base types they
// synthesize, on models built in the test and written by a whole export.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace types = mm::types;

// A package "Types" with the type T of the class, and a package "Defs" with the compu method CM,
// the constraint DC, the unit U, the base type BT and the implementation type R it may refer to.
struct TypeModel : ArModel {
    // Default member initializers run in declaration order, so both packages must be declared
    // before the elements placed in them. T is declared last and is created by the constructor
    // from typesPkg, after everything it may refer to exists.
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject defs = package(root, "Defs");
    Krel::ClassObject cm = element(defs, "types.CompuMethod", "CM");
    Krel::ClassObject dc = element(defs, "types.DataConstr", "DC");
    Krel::ClassObject unit = element(defs, "types.Unit", "U");
    Krel::ClassObject bt = element(defs, "types.SwBaseType", "BT");
    Krel::ClassObject referenced = element(defs, "types.Integer", "R");
    Krel::ClassObject type;
    explicit TypeModel(const char* cls) : type(element(typesPkg, cls, "T")) {
        bt.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"1#Size#8"));
    }
    // The integer or enumeration T of the size.
    void size(std::int64_t bits, bool isSigned) const {
        if (const types::Integer integer{type}; integer.isValid()) integer.setSize(types::DataSize(bits));
        if (const types::Enumeration enumeration{type}; enumeration.isValid())
            enumeration.setSize(types::DataSize(bits));
        type.setFromText("IsSigned", isSigned ? "true" : "false");
    }
};

// The SW-DATA-DEF-PROPS lines of a type element around its conditional content.
std::string props(const std::string& conditional) {
    // The three nested wrappers are written even around empty content. The caller's text must
    // already be indented by sixteen spaces and end in a newline, because it is pasted in
    // unchanged and compared character by character.
    return "          <SW-DATA-DEF-PROPS>\n"
           "            <SW-DATA-DEF-PROPS-VARIANTS>\n"
           "              <SW-DATA-DEF-PROPS-CONDITIONAL>\n" +
           conditional +
           "              </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
           "            </SW-DATA-DEF-PROPS-VARIANTS>\n"
           "          </SW-DATA-DEF-PROPS>\n";
}

// These fragments fit inside props() and point at the fixed elements of TypeModel by absolute
// path. A case joins them in the order the export is expected to write them, so the order of
// concatenation is itself part of the expectation.
const std::string kCompuMethodRef = "                <COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/Defs/CM</COMPU-METHOD-REF>\n";
const std::string kDataConstrRef = "                <DATA-CONSTR-REF DEST=\"DATA-CONSTR\">/Defs/DC</DATA-CONSTR-REF>\n";
const std::string kUnitRef = "                <UNIT-REF DEST=\"UNIT\">/Defs/U</UNIT-REF>\n";
const std::string kReadWrite = "                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n";
// The path is a parameter because the target differs by case: a synthesized base type such as
// /Types/SwBaseTypes/uint8, or the model's own /Defs/BT.
std::string baseTypeRef(const std::string& path) {
    return "                <BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">" + path + "</BASE-TYPE-REF>\n";
}

// The SW-BASE-TYPE elements of the text (name and package path), and the BASE-TYPE-REF texts, in
// output order.
struct BaseTypes {
    // Repeated paths are kept, so a base type written twice shows up as two entries and fails a
    // comparison that expects one.
    std::vector<std::string> written;
    std::vector<std::string> refs;
};
// A small line scanner rather than an XML parser. It relies on the layout of the export: one tag
// pair or opening tag per line, a SHORT-NAME directly identifying the element opened before it,
// and balanced AR-PACKAGE tags, since each closing tag pops one entry of the stack.
BaseTypes baseTypesOf(const std::string& text) {
    BaseTypes out;
    // Names of the packages open at the current line, outermost first. With P and its sub-package
    // SwBaseTypes open, a base type named uint8 is recorded as /P/SwBaseTypes/uint8.
    std::vector<std::string> path;
    std::istringstream lines(text);
    std::string line;
    bool inBaseType = false;
    while (std::getline(lines, line)) {
        const std::size_t name = line.find("<SHORT-NAME>");
        // Testing for a space or a closing bracket after the name keeps the list tag AR-PACKAGES
        // from counting as a package. The entry pushed is empty until the package's own SHORT-NAME
        // arrives.
        if (line.find("<AR-PACKAGE ") != std::string::npos || line.find("<AR-PACKAGE>") != std::string::npos)
            path.push_back("");
        else if (line.find("</AR-PACKAGE>") != std::string::npos)
            path.pop_back();
        else if (line.find("<SW-BASE-TYPE") != std::string::npos)
            inBaseType = true;
        else if (name != std::string::npos) {
            // The opening tag is 12 characters long. For a tag at position 0 around uint8, the
            // value starts at 12, the closing tag is found at 17, and 17 - 0 - 12 gives the 5
            // characters of the name.
            const std::string value = line.substr(name + 12, line.find("</SHORT-NAME>") - name - 12);
            // The first SHORT-NAME after an opening SW-BASE-TYPE belongs to that base type.
            // Clearing the flag afterwards lets later names be treated as package names or ignored
            // again.
            if (inBaseType) {
                std::string full;
                for (const std::string& p : path) full += "/" + p;
                out.written.push_back(full + "/" + value);
                inBaseType = false;
            } else if (!path.empty() && path.back().empty()) {
                // Reached just while the innermost package is still unnamed. Names of the elements
                // inside it come later, find the entry filled and are skipped, so they cannot
                // overwrite the package name.
                path.back() = value;
            }
        }
        const std::size_t ref = line.find("<BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">");
        if (ref != std::string::npos) {
            // The opening tag with its DEST attribute is 35 characters long, so the path begins
            // there and runs up to the closing tag. Changing the searched text means changing this
            // number too.
            const std::size_t from = ref + 35;
            out.refs.push_back(line.substr(from, line.find("</BASE-TYPE-REF>") - from));
        }
    }
    return out;
}

// Exports a fresh model per case and compares the whole element of T with the expected text. Exact
// equality also proves absence: a reference that is set in the model but must not be written would
// appear as an extra line and fail the case.
TEST(PrimitiveTypes, ApplicationAndImplementationRenderings) {
    struct Case {
        const char* what;
        const char* cls;
        bool application;
        // The order in which the roles are set, which need not be the output order. The
        // application integer sets Unit first, yet its expected text has the compu method, then
        // the constraint, then the unit.
        std::vector<const char*> refs;  // of CompuMethod, DataConstr, Unit, SwBaseType, ReferencedType
        bool internalConstraints;       // the root option "InternalDataConstraintExport" is "true"
        std::string tag;
        std::string category;
        std::string conditional;
    };
    // In these cases the access line appears for application types and a base type reference for
    // implementation types. A ReferencedType takes precedence on the implementation side: the
    // fixed point case sets SwBaseType as well, but TYPE_REFERENCE with the type reference is
    // expected and no base type.
    const Case cases[] = {
        {"application boolean: BOOLEAN, the default access, its compu method", "types.Boolean", true,
         {"CompuMethod"}, false, "APPLICATION-PRIMITIVE-DATA-TYPE", "BOOLEAN", kReadWrite + kCompuMethodRef},
        {"implementation boolean: VALUE, a synthesized base type, its compu method", "types.Boolean", false,
         {"CompuMethod"}, false, "IMPLEMENTATION-DATA-TYPE", "VALUE",
         baseTypeRef("/Types/SwBaseTypes/boolean") + kCompuMethodRef},
        {"application integer: every reference, in schema order", "types.Integer", true,
         {"Unit", "DataConstr", "CompuMethod", "SwBaseType", "ReferencedType"}, false,
         "APPLICATION-PRIMITIVE-DATA-TYPE", "VALUE", kReadWrite + kCompuMethodRef + kDataConstrRef + kUnitRef},
        {"implementation integer: no compu method, unit or constraint", "types.Integer", false,
         {"CompuMethod", "Unit", "DataConstr"}, false, "IMPLEMENTATION-DATA-TYPE", "VALUE",
         baseTypeRef("/Types/SwBaseTypes/uint8")},
        {"implementation integer: the constraint when internal constraints are exported", "types.Integer", false,
         {"CompuMethod", "Unit", "DataConstr"}, true, "IMPLEMENTATION-DATA-TYPE", "VALUE",
         baseTypeRef("/Types/SwBaseTypes/uint8") + kDataConstrRef},
        {"implementation float with a base type of the model", "types.FloatingPoint", false, {"SwBaseType"}, false,
         "IMPLEMENTATION-DATA-TYPE", "VALUE", baseTypeRef("/Defs/BT")},
        {"implementation fixed point naming another type: no base type", "types.FixedPoint", false,
         {"ReferencedType", "SwBaseType", "CompuMethod"}, false, "IMPLEMENTATION-DATA-TYPE", "TYPE_REFERENCE",
         "                <IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/Defs/R</IMPLEMENTATION-DATA-TYPE-REF>\n"},
        {"application enumeration", "types.Enumeration", true, {"CompuMethod", "DataConstr", "Unit"}, false,
         "APPLICATION-PRIMITIVE-DATA-TYPE", "VALUE", kReadWrite + kCompuMethodRef + kDataConstrRef + kUnitRef},
        {"implementation enumeration: its compu method, no unit", "types.Enumeration", false,
         {"CompuMethod", "DataConstr", "Unit"}, false, "IMPLEMENTATION-DATA-TYPE", "VALUE",
         baseTypeRef("/Types/SwBaseTypes/uint8") + kCompuMethodRef},
        {"implementation enumeration naming another type", "types.Enumeration", false,
         {"CompuMethod", "DataConstr", "ReferencedType"}, true, "IMPLEMENTATION-DATA-TYPE", "TYPE_REFERENCE",
         kCompuMethodRef + kDataConstrRef +
             "                <IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/Defs/R</IMPLEMENTATION-DATA-TYPE-REF>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeModel m(c.cls);
        m.type.setFromText("IsApplication", c.application ? "true" : "false");
        for (const char* role : c.refs) {
            const std::string r = role;
            // The last arm is a catch-all giving R, meant for ReferencedType. A role added to the
            // cases with another target needs its own arm, or it will be set to R.
            m.type.set(role, r == "CompuMethod"  ? m.cm
                             : r == "DataConstr" ? m.dc
                             : r == "Unit"       ? m.unit
                             : r == "SwBaseType" ? m.bt
                                                 : m.referenced);
        }
        // The option sits on the root of the model, not on T, and has to be there before the
        // export runs. Without it the implementation cases expect the constraint to be dropped
        // even though it is set.
        if (c.internalConstraints)
            m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_InternalDataConstraintExport", u"true#String"));
        const std::string text = exportFixed(m);
        EXPECT_EQ(element(text, "<" + c.tag + " UUID=\"u-T\">"),
                  "        <" + c.tag + " UUID=\"u-T\">\n          <SHORT-NAME>T</SHORT-NAME>\n          <CATEGORY>" +
                      c.category + "</CATEGORY>\n" + props(c.conditional) + "        </" + c.tag + ">\n")
            << text;
        // A type naming another type or a base type of the model synthesizes none (R synthesizes its
        // own in /Defs).
        const bool synthesizes = !c.application && !(m.type.isSet("ReferencedType") || m.type.isSet("SwBaseType"));
        const std::vector<std::string> written = baseTypesOf(text).written;
        // Counting the paths that start with the seven characters "/Types/" leaves out what is
        // written under /Defs. Expecting exactly 1 catches a duplicate as well as a missing base
        // type.
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [](const std::string& path) { return path.compare(0, 7, "/Types/") == 0; }),
                  synthesizes ? 1 : 0)
            << text;
    }
}

// The previous test expects READ-WRITE when nothing is configured. Here the option on the root
// changes that for the application form of each class listed.
TEST(PrimitiveTypes, TheCalibrationAccessIsTheExportDefault) {
    for (const char* cls : {"types.Boolean", "types.Integer", "types.FloatingPoint", "types.FixedPoint",
                            "types.Enumeration"}) {
        SCOPED_TRACE(cls);
        TypeModel m(cls);
        m.type.setFromText("IsApplication", "true");
        // The option value is spelled ReadOnly, while the export must write READ-ONLY, so the test
        // also covers the translation between the two spellings.
        m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwCalibrationAccessDefault", u"ReadOnly#String"));
        EXPECT_NE(exportFixed(m).find("<SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>"), std::string::npos);
    }
}

// Calls the visit directly with the role IMPL instead of running a whole export. The result must
// be entirely empty, so a writer may not emit even an opening tag before it has checked the role.
TEST(PrimitiveTypes, AnotherRoleWritesNothing) {
    for (const char* cls : {"types.Boolean", "types.Integer", "types.Enumeration"}) {
        SCOPED_TRACE(cls);
        TypeModel m(cls);
        fixUuids(m);
        EXPECT_EQ(writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                      w.writeAutosarVisit(m.type, parent, Krel::String(u"IMPL"));
                  }),
                  "");
    }
}

// The literal's value becomes both limits and its name becomes the VT text. With both intervals
// closed, -3 to -3 contains the single value -3, and the negative sign must survive. No
// enumeration is built around the literal, so the visit has to work from the literal alone.
TEST(PrimitiveTypes, EnumerationLiteralIsOneClosedScale) {
    ArModel m;
    const Krel::ClassObject literal = m.make("types.EnumerationLiteral", Krel::ClassObject(), nullptr, "Minus");
    literal.setFromText("value", "-3");
    EXPECT_EQ(writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                  w.writeAutosarVisit(literal, parent, Krel::String());
              }),
              "  <COMPU-SCALE>\n"
              "    <LOWER-LIMIT INTERVAL-TYPE=\"CLOSED\">-3</LOWER-LIMIT>\n"
              "    <UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">-3</UPPER-LIMIT>\n"
              "    <COMPU-CONST>\n"
              "      <VT>Minus</VT>\n"
              "    </COMPU-CONST>\n"
              "  </COMPU-SCALE>\n");
}

// --- Synthesized SW base types ---------------------------------------------------------------------

// An implementation type of the class in the package.
Krel::ClassObject implementationType(const ArModel& m, const Krel::ClassObject& pkg, const char* cls, const char* name,
                                     std::int64_t bits = 8, bool isSigned = false) {
    // IsApplication is left unset, and the tests below expect such types to be exported as
    // implementation types with a synthesized base type.
    const Krel::ClassObject type = m.element(pkg, cls, name);
    // Constructing the typed wrapper and asking isValid serves as the class test. For a class that
    // is neither an integer nor an enumeration, such as a boolean or a float, bits has no effect.
    if (const types::Integer integer{type}; integer.isValid()) integer.setSize(types::DataSize(bits));
    if (const types::Enumeration enumeration{type}; enumeration.isValid()) enumeration.setSize(types::DataSize(bits));
    // For an unsigned type the attribute stays unset rather than being set to false, so the uint
    // names expected below also rest on the default of IsSigned.
    if (isSigned) type.setFromText("IsSigned", "true");
    return type;
}

// Compares both lists in order: which base types are written and where, and which path each type
// refers to. The two can differ, because a package may receive a base type that its own type does
// not refer to.
TEST(SynthesizedBaseTypes, PlacementWithAndWithoutOptionsAndUserPaths) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(ArModel&)> build;
        // Runs while the export is being set up, when the model is already built, so it can change
        // options on the root or register paths on the writer. Cases that need neither leave it
        // empty.
        std::function<void(ArxmlWriteTransformer4p0&, ArModel&)> configure;
        Strings written;
        Strings refs;
    };
    // Sizes 16 and 12 are chosen on purpose: 12 bits is rounded up to the next standard width, 16,
    // so both types need uint16 and one element serves both references.
    const auto twoInP = [](ArModel& m) {
        const Krel::ClassObject p = m.package(m.root, "P");
        implementationType(m, p, "types.Integer", "A", 16);
        implementationType(m, p, "types.Integer", "B", 12);
    };
    // The inner function keeps the bare pointer, so the argument must outlive the case table. The
    // string literals passed here do.
    const auto option = [](const char16_t* value) {
        return [value](ArxmlWriteTransformer4p0&, ArModel& m) {
            m.root.setExternalToolInfo(
                Krel::ExternalToolInfo(u"ARXML_SwBaseTypePackage", std::u16string(value) + u"#String"));
        };
    };
    // Both types have the default 8 bits and are unsigned, so both need a uint8 from different
    // packages. Whether one or two are written then depends on the package option alone.
    const auto inAAndB = [](ArModel& m) {
        implementationType(m, m.package(m.root, "A"), "types.Integer", "X");
        implementationType(m, m.package(m.root, "B"), "types.Integer", "Y");
    };
    const Case cases[] = {
        {"two 16-bit types of one package share one base type beside them", twoInP, {},
         {"/P/SwBaseTypes/uint16"}, {"/P/SwBaseTypes/uint16", "/P/SwBaseTypes/uint16"}},
        {"an absolute package option holds them all", inAAndB, option(u"/Platform/BaseTypes"),
         {"/Platform/BaseTypes/uint8"}, {"/Platform/BaseTypes/uint8", "/Platform/BaseTypes/uint8"}},
        {"a relative package option is a sub-package of each type's package", inAAndB, option(u"BaseTypes"),
         {"/A/BaseTypes/uint8", "/B/BaseTypes/uint8"}, {"/A/BaseTypes/uint8", "/A/BaseTypes/uint8"}},
        {"without option: a later package refers to the first one written, and still gets its own", inAAndB, {},
         {"/A/SwBaseTypes/uint8", "/B/SwBaseTypes/uint8"}, {"/A/SwBaseTypes/uint8", "/A/SwBaseTypes/uint8"}},
        {"a user path for the role: its package, the base-type name",
         [](ArModel& m) { implementationType(m, m.package(m.root, "P"), "types.Integer", "X"); },
         [](ArxmlWriteTransformer4p0& w, ArModel& m) {
             // Finds X by position, as the first element of the first package, so it depends on
             // what the build step of this case creates. Mapping X for the role SW-BASE-TYPE
             // supplies just the package: from /U/V/MyBase the export uses /U/V and keeps the name
             // uint8.
             const Krel::ClassObject x = mm::foundation::Package(m.root).nestedPackage()[0].packagedElement()[0];
             w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(x), u"/U/V/MyBase", Krel::String(u"SW-BASE-TYPE"));
         },
         {"/U/V/uint8"}, {"/U/V/uint8"}},
        {"float, boolean, signed enumeration: their names",
         [](ArModel& m) {
             const Krel::ClassObject p = m.package(m.root, "P");
             // The Kind selects the 32-bit float. Where it is left unset, as in the last test, the
             // expected name is float64.
             implementationType(m, p, "types.FloatingPoint", "F").setFromText("Kind", "IEEE_Single");
             implementationType(m, p, "types.Boolean", "B");
             implementationType(m, p, "types.Enumeration", "E", 8, true);
         },
         {}, {"/P/SwBaseTypes/float32", "/P/SwBaseTypes/boolean", "/P/SwBaseTypes/sint8"},
         {"/P/SwBaseTypes/float32", "/P/SwBaseTypes/boolean", "/P/SwBaseTypes/sint8"}},
        {"an integer and an enumeration of one name share one base type",
         [](ArModel& m) {
             // The name depends on size and sign, not on the class: 8 bits and signed gives sint8
             // for both. One element is written, while each type still has its own reference.
             const Krel::ClassObject p = m.package(m.root, "P");
             implementationType(m, p, "types.Integer", "I", 8, true);
             implementationType(m, p, "types.Enumeration", "E", 8, true);
         },
         {}, {"/P/SwBaseTypes/sint8"}, {"/P/SwBaseTypes/sint8", "/P/SwBaseTypes/sint8"}},
        {"a model base type at the same path is written, the synthesized one is not",
         [](ArModel& m) {
             const Krel::ClassObject p = m.package(m.root, "P");
             implementationType(m, p, "types.Integer", "I");
             const Krel::ClassObject base = m.element(m.package(p, "SwBaseTypes"), "types.SwBaseType", "uint8");
             base.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"1#Size#8"));
         },
         {}, {"/P/SwBaseTypes/uint8"}, {"/P/SwBaseTypes/uint8"}},
        {"a model base type moved to the synthesized one's path: still one",
         [](ArModel& m) {
             const Krel::ClassObject p = m.package(m.root, "P");
             implementationType(m, p, "types.Integer", "I");
             const Krel::ClassObject base = m.element(m.package(m.root, "Q"), "types.SwBaseType", "uint8");
             base.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"1#Size#8"));
         },
         [](ArxmlWriteTransformer4p0& w, ArModel& m) {
             // Q is the second package built, hence index 1. The base type lives at /Q/uint8 in
             // the model and collides only through this mapping, so the check for an existing base
             // type has to use mapped output paths, not model paths.
             const Krel::ClassObject base = mm::foundation::Package(m.root).nestedPackage()[1].packagedElement()[0];
             w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(base), u"/P/SwBaseTypes/uint8", Krel::String());
         },
         {"/P/SwBaseTypes/uint8"}, {"/P/SwBaseTypes/uint8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        c.build(m);
        // The model must be complete before this call because the configure functions look up its
        // elements. An empty std::function throws when called, hence the test before the call.
        const std::string text =
            exportFixed(m, [&](ArxmlWriteTransformer4p0& w) { if (c.configure) c.configure(w, m); });
        const BaseTypes found = baseTypesOf(text);
        EXPECT_EQ(found.written, c.written) << text;
        EXPECT_EQ(found.refs, c.refs) << text;
        // Where the model has a base type of that path, the one written is the model's.
        if (std::string(c.what).find("model base type") != std::string::npos) {
            // The check is selected by the words "model base type" in the case title, so rewording
            // a title can silently switch it off. The UUID u-uint8 belongs to the element built in
            // the model and tells it apart from a synthesized one with the same path.
            EXPECT_NE(text.find("<SW-BASE-TYPE UUID=\"u-uint8\">"), std::string::npos) << text;
        }
    }
}

// Checks the content of a synthesized base type where the previous test checks its place. Sizes
// round up to the next standard width: 12 gives 16, 20 gives 32 and 33 gives 64. In these cases
// signed integers and enumerations are encoded as 2C and unsigned ones as NONE.
TEST(SynthesizedBaseTypes, WhatASynthesizedBaseTypeHolds) {
    struct Case {
        const char* cls;
        // Zero for the boolean and the float, whose size does not come from this value: they are
        // expected to be 8 and 64 bits wide.
        std::int64_t bits;
        bool isSigned;
        std::string name, size, encoding;
    };
    const Case cases[] = {
        {"types.Boolean", 0, false, "boolean", "8", "BOOLEAN"},
        {"types.Integer", 12, true, "sint16", "16", "2C"},
        {"types.Integer", 33, false, "uint64", "64", "NONE"},
        {"types.FloatingPoint", 0, false, "float64", "64", "IEEE754"},
        // Name, size and encoding agree, so that the base type reads back to the type it came from.
        {"types.Enumeration", 8, false, "uint8", "8", "NONE"},
        {"types.Enumeration", 20, true, "sint32", "32", "2C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArModel m;
        implementationType(m, m.package(m.root, "P"), c.cls, "T", c.bits, c.isSigned);
        const std::string text = exportFixed(m);
        // The model holds one type and no base type of its own, so the first match is the
        // synthesized element. The tag is left open to match whether or not attributes follow.
        const std::string start = "<SW-BASE-TYPE";
        const std::string found = element(text, start);
        // Searching for a fragment leaves the opening tag out of the comparison. From the name to
        // the closing tag the text must still match without gaps, so an additional or reordered
        // child element fails.
        EXPECT_NE(found.find("<SHORT-NAME>" + c.name + "</SHORT-NAME>\n"
                             "              <CATEGORY>FIXED_LENGTH</CATEGORY>\n"
                             "              <BASE-TYPE-SIZE>" + c.size + "</BASE-TYPE-SIZE>\n"
                             "              <BASE-TYPE-ENCODING>" + c.encoding + "</BASE-TYPE-ENCODING>\n"
                             "              <NATIVE-DECLARATION>" + c.name + "</NATIVE-DECLARATION>\n"
                             "            </SW-BASE-TYPE>\n"),
                  std::string::npos)
            << text;
    }
}

} // namespace
} // namespace writer4test
