// The AUTOSAR 4.0 writers of port interfaces and what they hold, on models built in the test: the
// six interface kinds, data elements with their properties, initial values and invalidation
// policies, parameters, operations with their arguments and errors, modes and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeDeclarationGroupElement.hpp"
#include "Velmora/metamodel/arplatform/interface/Trigger.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace iface = mm::arplatform::interface;
namespace common = mm::arplatform::common;

// A package "If" for interfaces and groups, "Types" for data types and "Consts" for constants.
struct InterfaceModel : ArModel {
    // Member initialisers run in this order after the ArModel base, so root is ready when the
    // packages are made. The package names are part of the expected references below, such as
    // /If/Fast, /Types/Int and /Consts/C, so renaming one breaks those texts.
    Krel::ClassObject pkg = package(root, "If");
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject consts = package(root, "Consts");

    // `cls` is the bare class name, since the arplatform.interface. prefix is added here. The
    // joined string is a temporary that lives until the call returns, which is long enough for its
    // c_str().
    Krel::ClassObject interface(const char* cls, const char* name) const {
        return element(pkg, (std::string("arplatform.interface.") + cls).c_str(), name);
    }
    // Takes the full dotted class name, unlike interface() above. The owner comes first here,
    // while make() wants the class first.
    Krel::ClassObject member(const Krel::ClassObject& owner, const char* cls, const char* role, const char* name) const {
        return make(cls, owner, role, name);
    }
    // A constant C holding a literal value named `valueName`.
    Krel::ClassObject constantValue(const char* valueName) const {
        // The constant is called C on each call, so one call per model keeps /Consts/C unique. The
        // number 4 does not show in a reference to the value: the expected text holds just the
        // value's name as SHORT-LABEL and the constant's path.
        const Krel::ClassObject constant = element(consts, "types.ConstantSpecification", "C");
        const Krel::ClassObject value = make("types.LiteralReal", constant, "ConstantValue", valueName);
        mm::types::LiteralReal(value).setValue(Krel::Real(4));
        return value;
    }
    // A data element (FlowData) or parameter (ParameterData) D in an interface /If/Owner of its kind.
    Krel::ClassObject data(const char* cls) const {
        // A class other than FlowData gets a ParameterInterface. The role is DataElements in both
        // kinds, and the names Owner and D are fixed because prototype() and the path in
        // writeObject() are built on them. A second call on the same model would add a second
        // Owner.
        const bool flow = std::string(cls) == "arplatform.interface.FlowData";
        return make(cls, interface(flow ? "SenderReceiverInterface" : "ParameterInterface", "Owner"), "DataElements",
                    "D");
    }
    // The fixed name V and the number come back in the output as SHORT-LABEL and VALUE:
    // literal(data, "InitValue", 7) is what kOwnedValue spells out.
    Krel::ClassObject literal(const Krel::ClassObject& owner, const char* role, double number) const {
        const Krel::ClassObject v = make("types.LiteralReal", owner, role, "V");
        mm::types::LiteralReal(v).setValue(Krel::Real(number));
        return v;
    }
};

// The element of one writer call of the object with the role, written under /If/Owner/.
std::string writeObject(const InterfaceModel& m, const Krel::ClassObject& object, const Krel::String& role,
                        std::function<void(ScriptedWriter4&)> prepare = {}) {
    // Has to come before the writing, because the expected texts compare UUIDs as u- followed by
    // the object's name, for example u-D for D.
    fixUuids(m);
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        // Runs when the writer exists but has written nothing yet, so a test can fill writer state
        // that the visit reads, such as the queuedness cache.
        if (prepare) prepare(w);
        // The visit starts at the object itself, so the path that its package and interface would
        // have put on the stack is set by hand. It is the same for each object: an argument owned
        // by another interface is also written under If/Owner.
        PathScope owner(w.getImpl().fPathStack, u"If/Owner");
        w.writeAutosarVisit(object, parent, role);
    });
    // Indented from 0.
    std::istringstream lines(text);
    // writeOne() indents by one level, two spaces, which are cut here. substr throws when its
    // start lies past the end of the string, so the start is limited to the line's length. An
    // empty text gives an empty result, which the tests of unwritten roles compare with "".
    std::string result, line;
    while (std::getline(lines, line)) result += line.substr(std::min<std::size_t>(2, line.size())) + "\n";
    return result;
}

// The lines of a VARIABLE- or PARAMETER-DATA-PROTOTYPE named D (indented from 0) with the given
// SW-DATA-DEF-PROPS-CONDITIONAL children and lines after SW-DATA-DEF-PROPS.
std::string prototype(const std::string& tag, const std::string& conditional, const std::string& after = "",
                      const std::string& head = "") {
    // `head` goes between SHORT-NAME and the properties, `after` behind them, for TYPE-TREF or
    // INIT-VALUE. The parts are pasted in as they are, so `conditional` must come indented by
    // eight spaces, the other two by two, and each non-empty part must end in a newline.
    return "<" + tag + " UUID=\"u-D\">\n"
           "  <SHORT-NAME>D</SHORT-NAME>\n" +
           head +
           "  <SW-DATA-DEF-PROPS>\n"
           "    <SW-DATA-DEF-PROPS-VARIANTS>\n"
           "      <SW-DATA-DEF-PROPS-CONDITIONAL>\n" +
           conditional +
           "      </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
           "    </SW-DATA-DEF-PROPS-VARIANTS>\n"
           "  </SW-DATA-DEF-PROPS>\n" +
           after + "</" + tag + ">\n";
}
// What a prototype gets when the model sets no property at all: these two elements are written
// even then.
const std::string kReadOnlyStandard = "        <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
                                      "        <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n";
// Two objects feed this text: the label Four is the name of the value, while the path leads to the
// constant C that holds it. It matches constantValue("Four").
const std::string kConstantReference = "  <INIT-VALUE>\n"
                                       "    <CONSTANT-REFERENCE>\n"
                                       "      <SHORT-LABEL>Four</SHORT-LABEL>\n"
                                       "      <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/Consts/C</CONSTANT-REF>\n"
                                       "    </CONSTANT-REFERENCE>\n"
                                       "  </INIT-VALUE>\n";
// Matches literal(data, "InitValue", 7). A different number from the constant's 4, and a different
// label, make it plain which of the two sources was written.
const std::string kOwnedValue = "  <INIT-VALUE>\n"
                                "    <NUMERICAL-VALUE-SPECIFICATION>\n"
                                "      <SHORT-LABEL>V</SHORT-LABEL>\n"
                                "      <VALUE>7</VALUE>\n"
                                "    </NUMERICAL-VALUE-SPECIFICATION>\n"
                                "  </INIT-VALUE>\n";

// --- Data elements and parameters ----------------------------------------------------------------------

TEST(DataPrototypes, PropertiesInOrderWithTheirConditions) {
    // `build` sets properties on the prototype and may be empty. The three strings are handed to
    // prototype() unchanged, so each carries its own indentation and newlines.
    struct Case {
        const char* what;
        std::function<void(const InterfaceModel&, const Krel::ClassObject& data)> build;
        std::string conditional;
        std::string after;
        std::string head;  // after SHORT-NAME
    };
    const Case cases[] = {
        {"nothing optional: calibration access and policy only", {}, kReadOnlyStandard, "", ""},
        {"every property",
         [](const InterfaceModel& m, const Krel::ClassObject& d) {
             // The address method lives in If and the type in Types, which gives the references
             // /If/Fast and /Types/Int. No implementation policy is set, yet STANDARD closes the
             // list of properties. Setting the type has two effects outside that list: TYPE-TREF
             // after it and CATEGORY before it.
             d.set("SwAddrMethod", m.element(m.pkg, "arplatform.common.SwAddrMethod", "Fast"));
             d.setFromText("SwAlignment", "8");
             d.setFromText("SwCalibrationAccess", "NotAccessible");
             d.setFromText("DisplayFormat", "%3.1f");
             d.set("Type", m.element(m.typesPkg, "types.Integer", "Int"));
         },
         "        <SW-ADDR-METHOD-REF DEST=\"SW-ADDR-METHOD\">/If/Fast</SW-ADDR-METHOD-REF>\n"
         "        <SW-ALIGNMENT>8</SW-ALIGNMENT>\n"
         "        <SW-CALIBRATION-ACCESS>NOT-ACCESSIBLE</SW-CALIBRATION-ACCESS>\n"
         "        <DISPLAY-FORMAT>%3.1f</DISPLAY-FORMAT>\n"
         "        <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n",
         "  <TYPE-TREF DEST=\"IMPLEMENTATION-DATA-TYPE\">/Types/Int</TYPE-TREF>\n",
         // Without a category of its own a typed prototype takes its type's.
         "  <CATEGORY>VALUE</CATEGORY>\n"},
        {"an empty alignment is written, an empty display format is not",
         [](const InterfaceModel&, const Krel::ClassObject& d) {
             // Set to empty differs from not set: the first case leaves the alignment alone and
             // gets no SW-ALIGNMENT, while this one gets an empty element. For the display format
             // both come out the same, with nothing written.
             d.setFromText("SwAlignment", "");
             d.setFromText("DisplayFormat", "");
             d.setFromText("SwCalibrationAccess", "ReadWrite");
         },
         "        <SW-ALIGNMENT/>\n"
         "        <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n"
         "        <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n",
         "", ""},
    };
    for (const Case& c : cases) {
        for (const char* cls : {"arplatform.interface.FlowData", "arplatform.interface.ParameterData"}) {
            SCOPED_TRACE(std::string(c.what) + " / " + cls);
            // A fresh model for each class and case, because data() makes Owner and D under fixed
            // names and properties set by one case must not reach the next.
            InterfaceModel m;
            const bool flow = std::string(cls) == "arplatform.interface.FlowData";
            const Krel::ClassObject data = m.data(cls);
            // Calling an empty std::function throws, and the first case has no build step.
            if (c.build) c.build(m, data);
            // The role differs by class: a data element is written for VARIABLE-DATA-PROTOTYPE, a
            // parameter for the empty role. The expected element name differs too, but the content
            // is the same for both.
            EXPECT_EQ(writeObject(m, data, flow ? u"VARIABLE-DATA-PROTOTYPE" : u""),
                      prototype(flow ? "VARIABLE-DATA-PROTOTYPE" : "PARAMETER-DATA-PROTOTYPE", c.conditional,
                                c.after, c.head));
        }
    }
}

TEST(DataPrototypes, InitialValueReferenceFirstThenOwnedValue) {
    // `referenceValid` counts only when `reference` is true; when it is false, the constant's
    // value is destroyed after the reference has been set.
    struct Case {
        const char* what;
        bool reference;
        bool referenceValid;
        bool owned;
        std::string expected;
    };
    const Case cases[] = {
        {"a reference to a constant's value", true, true, false, kConstantReference},
        {"an owned value", false, false, true, kOwnedValue},
        {"both: the reference only", true, true, true, kConstantReference},
        // Deleting the constant's value removes the reference: the owned value is written.
        {"a reference whose value was deleted", true, false, true, kOwnedValue},
        {"neither", false, false, false, ""},
    };
    for (const Case& c : cases) {
        for (const char* cls : {"arplatform.interface.FlowData", "arplatform.interface.ParameterData"}) {
            SCOPED_TRACE(std::string(c.what) + " / " + cls);
            InterfaceModel m;
            const bool flow = std::string(cls) == "arplatform.interface.FlowData";
            const Krel::ClassObject data = m.data(cls);
            if (c.reference) {
                const Krel::ClassObject value = m.constantValue("Four");
                // DefaultValue refers to a value owned elsewhere, whereas InitValue holds one of
                // the prototype's own. The reference must be set before the value is destroyed, as
                // the case is about a reference that existed and was dropped by the deletion.
                data.set("DefaultValue", value);
                if (!c.referenceValid) value.destroy();
            }
            if (c.owned) m.literal(data, "InitValue", 7);
            EXPECT_EQ(writeObject(m, data, flow ? u"VARIABLE-DATA-PROTOTYPE" : u""),
                      prototype(flow ? "VARIABLE-DATA-PROTOTYPE" : "PARAMETER-DATA-PROTOTYPE", kReadOnlyStandard,
                                c.expected));
        }
    }
}

TEST(DataPrototypes, ParameterOfLookupTableOrAxisTakesOnlyATypedOwnedValue) {
    // `typedValue` says whether the initial value itself has a type, which is separate from the
    // type of the parameter.
    struct Case {
        const char* typeClass;  // nullptr: the parameter has no type
        bool typedValue;
        bool written;
    };
    // For a lookup table or shared axis the value's own type decides: untyped gives no INIT-VALUE,
    // typed gives one. With an Integer type or none, the untyped value is written, so the
    // restriction hangs on the parameter's type.
    const Case cases[] = {
        {"types.LookupTableType", false, false}, {"types.LookupTableType", true, true},
        {"types.SharedAxisType", false, false},  {"types.SharedAxisType", true, true},
        {"types.Integer", false, true},          {nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeClass ? c.typeClass : "no type") + (c.typedValue ? ", typed value" : ""));
        InterfaceModel m;
        const Krel::ClassObject owner = m.interface("ParameterInterface", "Owner");
        const Krel::ClassObject data = m.member(owner, "arplatform.interface.ParameterData", "DataElements", "D");
        Krel::ClassObject type;
        if (c.typeClass) data.set("Type", type = m.element(m.typesPkg, c.typeClass, "T"));
        const Krel::ClassObject value = m.literal(data, "InitValue", 7);
        // The parameter's type is called T and the value's Int, so both can stand in the Types
        // package without a name clash.
        if (c.typedValue) value.set("Type", m.element(m.typesPkg, "types.Integer", "Int"));
        const std::string text = writeObject(m, data, u"");
        // Looks just for the opening tag, as the value's text depends on its type and is not what
        // this test is about. The full text is printed on a mismatch.
        EXPECT_EQ(text.find("<INIT-VALUE>") != std::string::npos, c.written) << text;
    }
    // The rule reads only the owned value: a lookup-table parameter still gets its reference.
    InterfaceModel m;
    const Krel::ClassObject owner = m.interface("ParameterInterface", "Owner");
    const Krel::ClassObject data = m.member(owner, "arplatform.interface.ParameterData", "DataElements", "D");
    data.set("Type", m.element(m.typesPkg, "types.LookupTableType", "T"));
    data.set("DefaultValue", m.constantValue("Four"));
    // The search string carries its indentation and matches because writeObject() has moved the
    // prototype to column 0, leaving INIT-VALUE at two spaces.
    EXPECT_NE(writeObject(m, data, u"").find(kConstantReference), std::string::npos);
}

TEST(DataPrototypes, ImplementationPolicyFromTheQueuednessCacheForDataElementsOnly) {
    // The cache is set by hand here, so the policy can be tested without the rest of an export.
    // The parameter row has 1 in the cache and still expects STANDARD, which shows that the entry
    // has no effect for parameters.
    struct Case {
        const char* cls;
        int cached;  // -1: not in the cache
        const char* expected;
    };
    const Case cases[] = {
        {"arplatform.interface.FlowData", 1, "QUEUED"},
        {"arplatform.interface.FlowData", 0, "STANDARD"},
        {"arplatform.interface.FlowData", -1, "STANDARD"},
        {"arplatform.interface.ParameterData", 1, "STANDARD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " cached " + std::to_string(c.cached));
        InterfaceModel m;
        const Krel::ClassObject data = m.data(c.cls);
        const bool flow = std::string(c.cls) == "arplatform.interface.FlowData";
        const std::string text = writeObject(m, data, flow ? u"VARIABLE-DATA-PROTOTYPE" : u"", [&](ScriptedWriter4& w) {
            // Three states come out of one number: 1 stores true, 0 stores false, and -1 leaves
            // the object without an entry. A missing entry gives the same STANDARD as a stored
            // false.
            if (c.cached >= 0) w.getImpl().fQueuedness[data] = c.cached == 1;
        });
        EXPECT_NE(text.find(std::string("<SW-IMPL-POLICY>") + c.expected + "</SW-IMPL-POLICY>"), std::string::npos)
            << text;
    }
}

TEST(DataPrototypes, RolesAndEnumerationTextsWithTheirAssertions) {
    InterfaceModel m;
    // data() has taken the interface name Owner, so the parameter, the operation and the mode
    // group each get an interface with a name of their own.
    const Krel::ClassObject data = m.data("arplatform.interface.FlowData");
    const Krel::ClassObject parameter =
        m.member(m.interface("ParameterInterface", "P"), "arplatform.interface.ParameterData", "DataElements", "P");
    // A parameter renders only for the empty role.
    EXPECT_EQ(writeObject(m, parameter, u"VARIABLE-DATA-PROTOTYPE"), "");
    EXPECT_EQ(writeObject(m, parameter, u"INVALIDATION-POLICY"), "");
    // Role names are compared exactly: the right name in lower case is refused just like the empty
    // role and the name of the model's list. A parameter given a foreign role writes nothing, but
    // a data element raises an assertion.
    for (const char16_t* role : {u"", u"variable-data-prototype", u"DATA-ELEMENTS"}) {
        SCOPED_TRACE(Krel::String(role).to_string());
        EXPECT_EQ(assertionMessage([&] { writeObject(m, data, role); }), "Unrecognized aContext value for FlowData");
    }
    // Invalidation policies: the reference to the element and HANDLE-INVALID by the policy.
    const std::pair<int, const char*> policies[] = {{1, "DONT-INVALIDATE"}, {2, "KEEP"}, {3, "REPLACE"}};
    // The same element is reused, and each setter call replaces the policy of the round before.
    // The path in DATA-ELEMENT-REF is that of the element D, although the text written here holds
    // no prototype.
    for (const auto& [value, text] : policies) {
        iface::FlowData(data).setInvalidationPolicy(iface::InvalidationPolicyKind(value));
        EXPECT_EQ(writeObject(m, data, u"INVALIDATION-POLICY"),
                  std::string("<INVALIDATION-POLICY>\n"
                              "  <DATA-ELEMENT-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/If/Owner/D</DATA-ELEMENT-REF>\n"
                              "  <HANDLE-INVALID>") +
                      text + "</HANDLE-INVALID>\n</INVALIDATION-POLICY>\n");
    }
    // The numbers just below and just above the table 1 to 3. The cast lets them through as
    // enumeration values, so the writer itself has to refuse them when it picks the text for
    // HANDLE-INVALID.
    for (int value : {0, 4}) {
        iface::FlowData(data).setInvalidationPolicy(iface::InvalidationPolicyKind(value));
        EXPECT_EQ(assertionMessage([&] { writeObject(m, data, u"INVALIDATION-POLICY"); }),
                  "Unrecognized invalidation policy enumeration value.");
    }
    // Calibration access outside its table, for data elements, parameters, arguments and mode groups.
    const Krel::ClassObject argument = m.member(m.interface("ClientServerInterface", "CS"), "arplatform.interface.Operation",
                                                "Operations", "Op");
    // The variable `argument` holds the operation Op; the argument data object is A, kept in
    // `arg`.
    const Krel::ClassObject arg = m.member(argument, "arplatform.interface.ArgumentData", "Arguments", "A");
    const Krel::ClassObject group = m.member(m.interface("ModeSwitchInterface", "MS"),
                                             "arplatform.interface.ModeDeclarationGroupElement", "ModeGroup", "G");
    // These three classes share the setter of common::Data, while the mode group element has its
    // own, hence the separate call after the loop. The values 3 and -1 put one object on either
    // side of the table.
    for (const Krel::ClassObject& object : {data, parameter, arg})
        common::Data(object).setSwCalibrationAccess(common::SwCalibrationAccessKind(3));
    iface::ModeDeclarationGroupElement(group).setSwCalibrationAccess(common::SwCalibrationAccessKind(-1));
    // Each object is paired with a role it accepts. With an empty role the data element would give
    // the aContext message tested above, not the one about calibration access.
    const std::pair<Krel::ClassObject, const char16_t*> calls[] = {
        {data, u"VARIABLE-DATA-PROTOTYPE"}, {parameter, u""}, {arg, u""}, {group, u""}};
    for (const auto& call : calls)
        EXPECT_EQ(assertionMessage([&] { writeObject(m, call.first, call.second); }),
                  "Unrecognized SwCalibrationAccessKind");
}

TEST(DataPrototypes, InitialValueOfAReferenceSetButNotValidIsNothing) {
    // A model holds no reference to a deleted object, so the writer is called with one directly.
    InterfaceModel m;
    // The owned value is real and could be written, so the missing INIT-VALUE below comes from the
    // invalid reference and not from having nothing to fall back on.
    const Krel::ClassObject owned = m.literal(m.data("arplatform.interface.FlowData"), "InitValue", 7);
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        AutosarElement owner(&w, parent);
        // The two calls differ in the element name and in the flag that says a reference is set.
        // With true, the invalid reference wins over the owned value and nothing is written; with
        // false, the owned value 7 is written. The differing names show which call produced the
        // output.
        w.writeInitialValue(owner, u"INIT-VALUE", true, mm::foundation::ValueSpecification(),
                            mm::foundation::ValueSpecification(owned), true);
        w.writeInitialValue(owner, u"RAM-BLOCK-INIT-VALUE", false, mm::foundation::ValueSpecification(),
                            mm::foundation::ValueSpecification(owned), true);
    });
    // writeOne() is called directly here, not through writeObject(), so the two leading spaces are
    // still there.
    EXPECT_EQ(text, "  <RAM-BLOCK-INIT-VALUE>\n"
                    "    <NUMERICAL-VALUE-SPECIFICATION>\n"
                    "      <SHORT-LABEL>V</SHORT-LABEL>\n"
                    "      <VALUE>7</VALUE>\n"
                    "    </NUMERICAL-VALUE-SPECIFICATION>\n"
                    "  </RAM-BLOCK-INIT-VALUE>\n");
}

// --- Operations, arguments, errors --------------------------------------------------------------------

TEST(Operations, DirectionsUpperCasedErrorArgumentsLeftOutBlockOperationsAllIn) {
    struct Case {
        const char* operation;
        const char* direction;
        const char* expected;  // nullptr: not written
    };
    // ReadBlock and RestoreBlockDefaults turn each direction but Error into IN. The match is on
    // the exact name: readblock and ReadBlocks keep the direction of their argument. Error is
    // dropped first, so even RestoreBlockDefaults does not write such an argument as IN.
    const Case cases[] = {
        {"Op", "In", "IN"},
        {"Op", "Out", "OUT"},
        {"Op", "InOut", "INOUT"},
        {"Op", "Error", nullptr},
        {"ReadBlock", "InOut", "IN"},
        {"ReadBlock", "Out", "IN"},
        {"readblock", "InOut", "INOUT"},
        {"RestoreBlockDefaults", "Out", "IN"},
        {"RestoreBlockDefaults", "Error", nullptr},
        {"ReadBlocks", "Out", "OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.direction);
        InterfaceModel m;
        const Krel::ClassObject owner = m.interface("ClientServerInterface", "Owner");
        const Krel::ClassObject operation = m.member(owner, "arplatform.interface.Operation", "Operations", c.operation);
        const Krel::ClassObject argument = m.member(operation, "arplatform.interface.ArgumentData", "Arguments", "A");
        // Set by its model text, such as InOut, while the file takes the upper-case INOUT.
        argument.setFromText("Direction", c.direction);
        const std::string text = writeObject(m, operation, u"");
        // The start that both outcomes share. The UUID follows the operation's name, so ReadBlock
        // gives u-ReadBlock.
        const std::string head = "<CLIENT-SERVER-OPERATION UUID=\"u-" + std::string(c.operation) +
                                 "\">\n  <SHORT-NAME>" + c.operation + "</SHORT-NAME>\n";
        if (!c.expected) {
            // The wrapper follows the list, not what its members write.
            EXPECT_EQ(text, head + "  <ARGUMENTS/>\n</CLIENT-SERVER-OPERATION>\n");
            continue;
        }
        // The argument stands two levels below the operation, so prototype() does not fit: its
        // text is indented from 0. With no property set, the argument has the same READ-ONLY and
        // STANDARD as a data element or parameter.
        EXPECT_EQ(text, head +
                            "  <ARGUMENTS>\n"
                            "    <ARGUMENT-DATA-PROTOTYPE UUID=\"u-A\">\n"
                            "      <SHORT-NAME>A</SHORT-NAME>\n"
                            "      <SW-DATA-DEF-PROPS>\n"
                            "        <SW-DATA-DEF-PROPS-VARIANTS>\n"
                            "          <SW-DATA-DEF-PROPS-CONDITIONAL>\n"
                            "            <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
                            "            <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n"
                            "          </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
                            "        </SW-DATA-DEF-PROPS-VARIANTS>\n"
                            "      </SW-DATA-DEF-PROPS>\n"
                            "      <DIRECTION>" +
                            c.expected +
                            "</DIRECTION>\n"
                            "    </ARGUMENT-DATA-PROTOTYPE>\n"
                            "  </ARGUMENTS>\n"
                            "</CLIENT-SERVER-OPERATION>\n");
    }
}

// --- Interfaces ---------------------------------------------------------------------------------------

// The export of the model's interface /If/I (its lines from the element on).
std::string exportInterface(const InterfaceModel& m, const std::string& tag) {
    // Declared before the export so that it is in place while the export logs, and removed when
    // the function returns.
    Krel::testing::LogCapture log;
    // This element() is the overload that cuts a piece out of a text, not the one that adds an
    // object to a package. The result keeps the indentation of the full file, with the interface
    // at column 8, and the outline in the next test counts on that.
    return element(exportFixed(m), "<" + tag + " UUID=\"u-I\">");
}

TEST(Interfaces, KindsWithTheirListsInOrderAndNoEmptyWrappers) {
    // `more` runs after the member M has been made and is handed it, so whatever it adds stands
    // behind M in the lists.
    struct Case {
        const char* cls;
        const char* tag;
        const char* memberClass;  // one member M of the class in the role
        const char* memberRole;
        std::function<void(const InterfaceModel&, const Krel::ClassObject& i, const Krel::ClassObject& member)> more;
        std::string lists;  // the outline below
    };
    // The two sender-receiver rows belong together: the wrapper INVALIDATION-POLICYS appears when
    // an element has a policy and is missing when none has. For an NvDataInterface the same model
    // role gives NV-DATAS, and for a ParameterInterface it gives PARAMETERS.
    const Case cases[] = {
        {"SenderReceiverInterface", "SENDER-RECEIVER-INTERFACE", "arplatform.interface.FlowData", "DataElements",
         [](const InterfaceModel& m, const Krel::ClassObject& i, const Krel::ClassObject&) {
             // The policy is set on E alone, which leads to two prototypes but one
             // INVALIDATION-POLICY.
             iface::FlowData(m.member(i, "arplatform.interface.FlowData", "DataElements", "E"))
                 .setInvalidationPolicy(iface::InvalidationPolicyKind::Keep);
         },
         "DATA-ELEMENTS VARIABLE-DATA-PROTOTYPE:M VARIABLE-DATA-PROTOTYPE:E INVALIDATION-POLICYS INVALIDATION-POLICY"},
        {"SenderReceiverInterface", "SENDER-RECEIVER-INTERFACE", "arplatform.interface.FlowData", "DataElements", {},
         "DATA-ELEMENTS VARIABLE-DATA-PROTOTYPE:M"},
        {"NvDataInterface", "NV-DATA-INTERFACE", "arplatform.interface.FlowData", "DataElements", {},
         "NV-DATAS VARIABLE-DATA-PROTOTYPE:M"},
        {"ParameterInterface", "PARAMETER-INTERFACE", "arplatform.interface.ParameterData", "DataElements", {},
         "PARAMETERS PARAMETER-DATA-PROTOTYPE:M"},
        {"ClientServerInterface", "CLIENT-SERVER-INTERFACE", "arplatform.interface.Operation", "Operations",
         [](const InterfaceModel& m, const Krel::ClassObject& i, const Krel::ClassObject& operation) {
             // One error is used in two ways: the interface owns it, which gives POSSIBLE-ERRORS,
             // and the operation refers to it, which gives the POSSIBLE-ERROR-REF checked at the
             // end of the loop.
             const Krel::ClassObject error = m.member(i, "arplatform.common.ApplicationError", "PossibleError", "E");
             error.setFromText("errorCode", "0");
             operation.set("PossibleError", error);
         },
         "OPERATIONS CLIENT-SERVER-OPERATION:M POSSIBLE-ERRORS APPLICATION-ERROR:E"},
        {"TriggerInterface", "TRIGGER-INTERFACE", "arplatform.interface.Trigger", "Triggers", {}, "TRIGGERS TRIGGER:M"},
        {"ModeSwitchInterface", "MODE-SWITCH-INTERFACE", "arplatform.interface.ModeDeclarationGroupElement",
         "ModeGroup", {}, "MODE-GROUP:M SW-CALIBRATION-ACCESS"},
    };
    // The outline of the interface's content: the tags two levels down (its children and theirs),
    // each named member with ":" and its SHORT-NAME.
    const auto outline = [](const std::string& text) {
        // Works by columns, as each level is two spaces: the interface is at 8, its children at
        // 10, theirs at 12. DATA-ELEMENTS at 10, VARIABLE-DATA-PROTOTYPE at 12 and its SHORT-NAME
        // M at 14 become "DATA-ELEMENTS VARIABLE-DATA-PROTOTYPE:M". A change in the writer's
        // indentation changes the result.
        std::string result;
        std::istringstream lines(text);
        std::string line;
        // Drops the interface's own start tag.
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            // Each line must hold a tag: without a '<' the position is npos and compare() throws.
            const std::size_t at = line.find('<');
            if (line.compare(at, 2, "</") == 0) continue;
            // The name ends at the first space, '>' or '/', so MODE-GROUP with a UUID attribute
            // and an empty element are both cut down to the bare name.
            const std::string tag = line.substr(at + 1, line.find_first_of(" >/", at + 1) - at - 1);
            // A member's SHORT-NAME is at column 12 when the member is a direct child, as
            // MODE-GROUP is, and at 14 when it sits in a list. The interface's own name at column
            // 10 falls outside this range and is also kept out by the next condition.
            if (tag == "SHORT-NAME" && at > 10 && at <= 14)
                result += ":" + line.substr(line.find('>') + 1, line.find("</") - line.find('>') - 1);
            else if ((at == 10 && tag != "SHORT-NAME" && tag != "IS-SERVICE") || at == 12)
                result += (result.empty() ? "" : " ") + tag;
        }
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        {
            // Empty: the head, its identifiable content and IS-SERVICE only (a mode switch
            // interface always has its group).
            if (std::string(c.cls) != "ModeSwitchInterface") {
                // No member is added, and the whole text is compared, so a list wrapper written
                // for an empty list would show up here.
                InterfaceModel m;
                const Krel::ClassObject i = m.interface(c.cls, "I");
                i.setFromText("IsService", "false");
                i.setFromText("category", "CAT");
                EXPECT_EQ(exportInterface(m, c.tag), std::string("        <") + c.tag +
                                                         " UUID=\"u-I\">\n"
                                                         "          <SHORT-NAME>I</SHORT-NAME>\n"
                                                         "          <CATEGORY>CAT</CATEGORY>\n"
                                                         "          <IS-SERVICE>false</IS-SERVICE>\n"
                                                         "        </" +
                                                         c.tag + ">\n");
            }
        }
        InterfaceModel m;
        const Krel::ClassObject i = m.interface(c.cls, "I");
        i.setFromText("IsService", "true");
        const Krel::ClassObject member = m.member(i, c.memberClass, c.memberRole, "M");
        if (c.more) c.more(m, i, member);
        const std::string text = exportInterface(m, c.tag);
        // Checked on its own because the outline leaves IS-SERVICE out.
        EXPECT_NE(text.find("<IS-SERVICE>true</IS-SERVICE>"), std::string::npos) << text;
        EXPECT_EQ(outline(text), c.lists) << text;
        if (std::string(c.cls) == "ClientServerInterface") {
            // The reference lies inside the operation, deeper than the two levels the outline
            // lists, so it needs its own search.
            EXPECT_NE(text.find("<POSSIBLE-ERROR-REF DEST=\"APPLICATION-ERROR\">/If/I/E</POSSIBLE-ERROR-REF>"),
                      std::string::npos);
        }
    }
}

TEST(Interfaces, SenderReceiverWithModeGroupsBecomesModeSwitchInterfacesOrIsRefused) {
    // Stands outside the two blocks so that it is in place for the exports of both.
    FixedHost host;
    {
        InterfaceModel m;
        const Krel::ClassObject i = m.interface("SenderReceiverInterface", "I");
        i.setFromText("IsService", "true");
        // A text that would be easy to find in the output; the check at the end of the block shows
        // that the long name is not carried over to the interfaces written in its place.
        addLongName(m, i, {{"EN", "not written"}});
        const Krel::ClassObject group = m.element(m.pkg, "arplatform.common.ModeDeclarationGroup", "Modes");
        // Two elements of the same declaration group, so the number of interfaces written follows
        // the elements and not the distinct groups.
        for (const char* name : {"G1", "G2"})
            m.member(i, "arplatform.interface.ModeDeclarationGroupElement", "ModeGroup", name).set("ModeGroup", group);
        // The UUIDs of the model are fixed once, before both exports. What differs between the two
        // texts then comes from the exports themselves.
        fixUuids(m);
        Krel::testing::LogCapture log;
        const std::string first = exportText(m.model);
        const std::string second = exportText(m.model);
        std::vector<std::string> uuids;
        for (const std::string* text : {&first, &second}) {
            std::size_t at = 0;
            int count = 0;
            while ((at = text->find("<MODE-SWITCH-INTERFACE UUID=\"", at)) != std::string::npos) {
                // 29 is the length of the search string, so `at` now points at the first character
                // of the UUID. Moving past the match also keeps the loop from finding the same one
                // again.
                at += 29;
                uuids.push_back(text->substr(at, text->find('"', at) - at));
                ++count;
            }
            EXPECT_EQ(count, 2) << *text;
        }
        // A fresh UUID for each, in each export; none is stored.
        std::sort(uuids.begin(), uuids.end());
        // Sorting puts equal UUIDs side by side, where std::unique would drop one and return an
        // earlier end. Getting the old end back means that all four, two from each export, differ.
        EXPECT_EQ(std::unique(uuids.begin(), uuids.end()), uuids.end());
        // The usual text form of a UUID has 32 hexadecimal digits and 4 hyphens. A fixed one such
        // as u-I would be too short.
        for (const std::string& uuid : uuids) EXPECT_EQ(uuid.size(), 36u) << uuid;
        std::string expected;
        for (const char* name : {"G1", "G2"})
            expected += "          <SHORT-NAME>I</SHORT-NAME>\n"
                        "          <IS-SERVICE>true</IS-SERVICE>\n"
                        "          <MODE-GROUP UUID=\"u-" +
                        std::string(name) + "\">\n            <SHORT-NAME>" + name +
                        "</SHORT-NAME>\n"
                        "            <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
                        "            <TYPE-TREF DEST=\"MODE-DECLARATION-GROUP\">/If/Modes</TYPE-TREF>\n"
                        "          </MODE-GROUP>\n";
        std::string written;
        std::istringstream lines(first);
        std::string line;
        // True between a start tag and its end tag. The two tag lines only switch it and are not
        // collected, so `written` is the content of both interfaces joined in file order.
        bool inside = false;
        while (std::getline(lines, line)) {
            if (line.find("<MODE-SWITCH-INTERFACE ") != std::string::npos) inside = true;
            else if (line.find("</MODE-SWITCH-INTERFACE>") != std::string::npos) inside = false;
            else if (inside) written += line + "\n";
        }
        EXPECT_EQ(written, expected);
        EXPECT_EQ(first.find("SENDER-RECEIVER-INTERFACE"), std::string::npos);
        EXPECT_EQ(first.find("not written"), std::string::npos);
    }
    {
        // Data elements as well: nothing is written, one error, the export goes on.
        InterfaceModel m;
        // The interface holds one mode group and one data element, enough to meet both halves of
        // the condition. Next comes after it in the package and shows that the export did not
        // stop.
        const Krel::ClassObject i = m.interface("SenderReceiverInterface", "I");
        m.member(i, "arplatform.interface.ModeDeclarationGroupElement", "ModeGroup", "G");
        m.member(i, "arplatform.interface.FlowData", "DataElements", "D");
        m.interface("NvDataInterface", "Next");
        fixUuids(m);
        Krel::testing::LogCapture log;
        Krel::testing::CollectingMessageStream messages;
        // Declared after the stream it points to, so it is destroyed first and the stream outlives
        // its use.
        Krel::testing::ScopedMessageStream scope(&messages);
        const std::string text = exportText(m.model);
        // Neither form may appear: not the interface under its own UUID, nor a mode switch
        // interface made from its group.
        EXPECT_EQ(text.find("UUID=\"u-I\""), std::string::npos) << text;
        EXPECT_EQ(text.find("MODE-SWITCH-INTERFACE"), std::string::npos) << text;
        EXPECT_NE(text.find("<NV-DATA-INTERFACE UUID=\"u-Next\">"), std::string::npos) << text;
        // ASSERT and not EXPECT, because the lines below index the first message and must not run
        // on an empty list.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].getType(), Krel::UserMessage::Error);
        EXPECT_NE(messages.messages[0].getClassifier().find("Invalid4p0SRInterfaceError"), std::string::npos);
        // Both arguments are the interface's SHORT-NAME.
        EXPECT_EQ(messages.messages[0].getText().to_string(),
                  "Sender-receiver interface 'I' holds both mode groups and data elements, which AUTOSAR 4.0 does not "
                  "allow ('I')");
    }
}

TEST(Interfaces, ModeSwitchInterfaceWithoutItsGroupIsWrittenWithoutAndSaid) {
    // The schema lets a file leave the group out, and the import keeps such an interface.
    InterfaceModel m;
    m.interface("ModeSwitchInterface", "I");
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    // Exported through exportFixed() and not exportInterface(), so the messages of this one export
    // can be collected and the full text printed on failure.
    const std::string text = exportFixed(m);
    // IS-SERVICE is written as false although the test does not set it.
    EXPECT_EQ(element(text, "<MODE-SWITCH-INTERFACE UUID=\"u-I\">"),
              "        <MODE-SWITCH-INTERFACE UUID=\"u-I\">\n"
              "          <SHORT-NAME>I</SHORT-NAME>\n"
              "          <IS-SERVICE>false</IS-SERVICE>\n"
              "        </MODE-SWITCH-INTERFACE>\n")
        << text;
    ASSERT_EQ(messages.messages.size(), 1u);
    // A warning here, because the interface is still written; the refused sender-receiver
    // interface above gives an error. The text names the element by its full path, not by its
    // SHORT-NAME.
    EXPECT_EQ(messages.messages[0].getType(), Krel::UserMessage::Warning);
    EXPECT_EQ(messages.messages[0].getText().to_string(),
              "Element '/If/I' is written without its MODE-GROUP, which the model does not hold");
}

// --- Modes and triggers -------------------------------------------------------------------------------

TEST(Modes, GroupWithInitialModeModesInOrderAndValues) {
    InterfaceModel m;
    const Krel::ClassObject group = m.element(m.pkg, "arplatform.common.ModeDeclarationGroup", "G");
    const Krel::ClassObject a = m.member(group, "arplatform.common.ModeDeclaration", "Mode", "A");
    const Krel::ClassObject b = m.member(group, "arplatform.common.ModeDeclaration", "Mode", "B");
    // A alone gets a value, so the expected text shows VALUE for A and none for B.
    a.setFromText("Value", "3");
    // The initial mode is the second in the list, so a writer that just took the first one would
    // fail. The reference is written ahead of MODE-DECLARATIONS although it points into it.
    group.set("InitialMode", b);
    // A negative number shows that the sign is kept. The element comes last, after the modes.
    group.setFromText("OnTransitionValue", "-1");
    Krel::testing::LogCapture log;
    FixedHost host;
    fixUuids(m);
    EXPECT_EQ(element(exportText(m.model), "<MODE-DECLARATION-GROUP UUID=\"u-G\">"),
              "        <MODE-DECLARATION-GROUP UUID=\"u-G\">\n"
              "          <SHORT-NAME>G</SHORT-NAME>\n"
              "          <INITIAL-MODE-REF DEST=\"MODE-DECLARATION\">/If/G/B</INITIAL-MODE-REF>\n"
              "          <MODE-DECLARATIONS>\n"
              "            <MODE-DECLARATION UUID=\"u-A\">\n"
              "              <SHORT-NAME>A</SHORT-NAME>\n"
              "              <VALUE>3</VALUE>\n"
              "            </MODE-DECLARATION>\n"
              "            <MODE-DECLARATION UUID=\"u-B\">\n"
              "              <SHORT-NAME>B</SHORT-NAME>\n"
              "            </MODE-DECLARATION>\n"
              "          </MODE-DECLARATIONS>\n"
              "          <ON-TRANSITION-VALUE>-1</ON-TRANSITION-VALUE>\n"
              "        </MODE-DECLARATION-GROUP>\n");
}

TEST(Triggers, CseCodesFactorsAndQueuedness) {
    struct Case {
        const char* cse;
        const char* factor;  // nullptr: not set
        bool queued;
        std::string expected;  // after SHORT-NAME
    };
    const std::string standard = "  <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n";
    // Builds the TRIGGER-PERIOD block from the code and factor as texts, so a case states the two
    // numbers exactly as they should appear.
    const auto period = [](const char* code, const char* factor) {
        return std::string("  <TRIGGER-PERIOD>\n    <CSE-CODE>") + code + "</CSE-CODE>\n    <CSE-CODE-FACTOR>" + factor +
               "</CSE-CODE-FACTOR>\n  </TRIGGER-PERIOD>\n";
    };
    // None writes no period, even with a factor of 5 set, while a factor of 0 is still written
    // with CSE20. The code is the number in the model's text: CSE102 gives 102. Queuedness changes
    // only the policy and leaves the period as it is.
    const Case cases[] = {
        {"None", "5", false, standard},
        {"CSE0", "1", false, standard + period("0", "1")},
        {"CSE10", "2", false, standard + period("10", "2")},
        {"CSE20", "0", false, standard + period("20", "0")},
        {"CSE28", "3", false, standard + period("28", "3")},
        {"CSE100", "3", false, standard + period("100", "3")},
        {"CSE102", "3", false, standard + period("102", "3")},
        {"CSE997", "3", false, standard + period("997", "3")},
        {"CSE1000", "7", true, "  <SW-IMPL-POLICY>QUEUED</SW-IMPL-POLICY>\n" + period("1000", "7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cse);
        InterfaceModel m;
        const Krel::ClassObject trigger =
            m.member(m.interface("TriggerInterface", "Owner"), "arplatform.interface.Trigger", "Triggers", "T");
        trigger.setFromText("CseCode", c.cse);
        if (c.factor) trigger.setFromText("CseCodeFactor", c.factor);
        EXPECT_EQ(writeObject(m, trigger, u"TRIGGER",
                              [&](ScriptedWriter4& w) {
                                  // Without an entry in the cache the policy is STANDARD, so the
                                  // cases that are not queued leave the cache alone.
                                  if (c.queued) w.getImpl().fQueuedness[trigger] = true;
                              }),
                  "<TRIGGER UUID=\"u-T\">\n  <SHORT-NAME>T</SHORT-NAME>\n" + c.expected + "</TRIGGER>\n");
    }
    // The argument is not the code that gets written: CSE28 gives 28 in the table above, yet the
    // number 28 is refused here. Together with -1 this covers both ends of the accepted range.
    EXPECT_EQ(assertionMessage([] { ArxmlWriteTransformer4p0::cseCodeOf(28); }), "Unrecognized CseCodeType");
    EXPECT_EQ(assertionMessage([] { ArxmlWriteTransformer4p0::cseCodeOf(-1); }), "Unrecognized CseCodeType");
}

// --- The whole export ---------------------------------------------------------------------------------

TEST(Interfaces, ExportOfEveryKindValidatesAgainstTheSchema) {
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    InterfaceModel m;
    // Shared by all the data objects below. constantValue() is called once, because its constant
    // has a fixed name.
    const Krel::ClassObject integer = m.element(m.typesPkg, "types.Integer", "Int");
    const Krel::ClassObject method = m.element(m.pkg, "arplatform.common.SwAddrMethod", "Fast");
    const Krel::ClassObject constantValue = m.constantValue("Four");
    // Sets the properties and exactly one kind of initial value, so the schema check sees both
    // forms: D and P refer to the constant, while E, N and the arguments have a value of their
    // own.
    const auto fill = [&](const Krel::ClassObject& data, bool reference) {
        data.set("Type", integer);
        data.set("SwAddrMethod", method);
        data.setFromText("SwAlignment", "8");
        data.setFromText("DisplayFormat", "%d");
        if (reference) data.set("DefaultValue", constantValue);
        else m.literal(data, "InitValue", 1);
    };
    const Krel::ClassObject sr = m.interface("SenderReceiverInterface", "SR");
    fill(m.member(sr, "arplatform.interface.FlowData", "DataElements", "D"), true);
    const Krel::ClassObject e = m.member(sr, "arplatform.interface.FlowData", "DataElements", "E");
    fill(e, false);
    iface::FlowData(e).setInvalidationPolicy(iface::InvalidationPolicyKind::Replace);
    fill(m.member(m.interface("NvDataInterface", "NV"), "arplatform.interface.FlowData", "DataElements", "N"), false);
    fill(m.member(m.interface("ParameterInterface", "PI"), "arplatform.interface.ParameterData", "DataElements", "P"),
         true);
    const Krel::ClassObject cs = m.interface("ClientServerInterface", "CS");
    // Made before the operation, which refers to it further down.
    const Krel::ClassObject error = m.member(cs, "arplatform.common.ApplicationError", "PossibleError", "Failed");
    error.setFromText("errorCode", "1");
    const Krel::ClassObject operation = m.member(cs, "arplatform.interface.Operation", "Operations", "Get");
    operation.set("PossibleError", error);
    // The direction also serves as the argument's name, which keeps the four names distinct. The
    // Error argument is part of the model but is left out of the file, as the operations test
    // shows.
    for (const char* direction : {"In", "Out", "InOut", "Error"}) {
        const Krel::ClassObject argument =
            m.member(operation, "arplatform.interface.ArgumentData", "Arguments", direction);
        argument.setFromText("Direction", direction);
        fill(argument, false);
    }
    const Krel::ClassObject group = m.element(m.pkg, "arplatform.common.ModeDeclarationGroup", "Modes");
    const Krel::ClassObject on = m.member(group, "arplatform.common.ModeDeclaration", "Mode", "On");
    on.setFromText("Value", "1");
    group.set("InitialMode", on);
    group.setFromText("OnTransitionValue", "255");
    m.member(m.interface("ModeSwitchInterface", "MS"), "arplatform.interface.ModeDeclarationGroupElement", "ModeGroup",
             "G")
        .set("ModeGroup", group);
    // Written as two mode switch interfaces.
    const Krel::ClassObject srModes = m.interface("SenderReceiverInterface", "SRModes");
    for (const char* name : {"G1", "G2"})
        m.member(srModes, "arplatform.interface.ModeDeclarationGroupElement", "ModeGroup", name).set("ModeGroup", group);
    const Krel::ClassObject trigger =
        m.member(m.interface("TriggerInterface", "TI"), "arplatform.interface.Trigger", "Triggers", "T");
    // A code other than None is needed for a TRIGGER-PERIOD to be written and so be checked
    // against the schema.
    trigger.setFromText("CseCode", "CSE3");
    trigger.setFromText("CseCodeFactor", "10");

    Krel::testing::LogCapture log;
    // Has to live until the schema check is done, as the exported file and xmllint's working files
    // go there.
    TempDir dir;
    const std::string file = dir.path("out.arxml");
    writeFile(file, exportFixed(m));
    // The result is looked up by the same path that was passed in. On failure the whole exported
    // file is printed.
    EXPECT_TRUE(xmllint({file}, kSchema403, dir).at(file)) << readFile(file);
}

} // namespace
} // namespace writer4test
