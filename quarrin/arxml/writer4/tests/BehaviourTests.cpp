// The AUTOSAR 4.0 writers of internal behaviours, on behaviours built in the test: the wrapper with
// its groups, and the members of each group (variables, exclusive areas, memories, options, service
// dependencies, events, runnables and their access points).
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace behavior = mm::arplatform::behavior;

// /P/C, an atomic component with the behaviour Ib, and the package /P/T with a type and a constant.
struct BehaviourModel : ArModel {
    // These members initialise in the order they are declared, and each needs the one before it:
    // pkg hangs below the root of the base class, swc below pkg, and ib below swc. Moving one
    // above its owner would pass an object that does not exist yet.
    Krel::ClassObject pkg = package(root, "P");
    Krel::ClassObject swc = element(pkg, "arplatform.component.AtomicComponent", "C");
    Krel::ClassObject ib = make("arplatform.behavior.ApplicationComponentBehavior", swc, "Behavior", "Ib");

    // A member of the behaviour in its role.
    Krel::ClassObject member(const char* cls, const char* role, const char* name = nullptr) const {
        // Callers leave out the common prefix, so "behavior.Runnable" becomes
        // "arplatform.behavior.Runnable". The joined string is a temporary that lives until the
        // end of this statement, long enough for make to read it. A null name is for members made
        // without one, such as the port API options.
        return make((std::string("arplatform.") + cls).c_str(), ib, role, name);
    }
    // All parameters share the one role "Parameters", so the Kind text alone tells the writer
    // which group a parameter belongs to.
    Krel::ClassObject parameter(const char* name, const char* kind) const {
        const Krel::ClassObject data = member("interface.ParameterData", "Parameters", name);
        data.setFromText("Kind", kind);
        return data;
    }
    // As with parameters, the role is the same for each inter-runnable variable, and Kind picks
    // the explicit or the implicit group.
    Krel::ClassObject irv(const char* name, const char* kind) const {
        const Krel::ClassObject data = member("behavior.IrvData", "IRV", name);
        data.setFromText("Kind", kind);
        return data;
    }
};

// The text of one dispatch of the object with the role under /P/C/Ib/ (or /P/C/ for the behaviour
// itself), indented from 0.
std::string write(const BehaviourModel& m, const Krel::ClassObject& object, const char16_t* role = u"") {
    // The expected texts hold UUIDs made from the names, such as u-Ib for Ib, so this has to run
    // after the last member is made and before the writing. Calling it on each write lets a test
    // add members between two writes.
    fixUuids(m);
    Krel::testing::LogCapture log;
    // The path stack must hold the path of the object's owner. The behaviour's owner is the
    // component, P/C, while its members sit one level deeper, at P/C/Ib. The scope object has to
    // stay alive during the visit.
    const bool own = object.identity() == m.ib.identity();
    const std::string text = writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
        PathScope owner(w.getImpl().fPathStack, own ? u"P/C" : u"P/C/Ib");
        w.writeAutosarVisit(object, parent, Krel::String(role));
    });
    // Drops the two spaces of indentation that the element has in the written output, so that
    // expected texts start at the first column.
    return dedent(text, 2);
}

// --- The behaviour ---------------------------------------------------------------------------------

TEST(InternalBehaviour, EmptyOneHoldsItsFixedChildrenAndAnyRoleWritesTheSame) {
    // Nothing but a long name is set, so the two elements after it in the expected text show what
    // an empty behaviour always gets: the restart handling and the instantiation flag, which is
    // false by default.
    BehaviourModel m;
    addLongName(m, m.ib, {{"EN", "Behaviour"}});
    const std::string expected =
        "<SWC-INTERNAL-BEHAVIOR UUID=\"u-Ib\">\n"
        "  <SHORT-NAME>Ib</SHORT-NAME>\n"
        "  <LONG-NAME>\n"
        "    <L-4 L=\"EN\">Behaviour</L-4>\n"
        "  </LONG-NAME>\n"
        "  <HANDLE-TERMINATION-AND-RESTART>NO-SUPPORT</HANDLE-TERMINATION-AND-RESTART>\n"
        "  <SUPPORTS-MULTIPLE-INSTANTIATION>false</SUPPORTS-MULTIPLE-INSTANTIATION>\n"
        "</SWC-INTERNAL-BEHAVIOR>\n";
    EXPECT_EQ(write(m, m.ib), expected);
    // The role does not matter for a behaviour: an unknown one like X gives the same text as the
    // empty one.
    EXPECT_EQ(write(m, m.ib, u"X"), expected);
    behavior::ApplicationComponentBehavior(m.ib).setIsMultiInstantiable(true);
    EXPECT_NE(write(m, m.ib).find("<SUPPORTS-MULTIPLE-INSTANTIATION>true<"), std::string::npos);
}

// The groups have a fixed sequence that is not alphabetical, for example STATIC-MEMORYS before
// AR-TYPED-PER-INSTANCE-MEMORYS. Since the members are made roughly from the last group to the
// first, a writer that simply followed the model would fail here.
TEST(InternalBehaviour, GroupsInTheSchemaOrderWhateverTheModelOrder) {
    BehaviourModel m;
    // Members made in the reverse order of their groups.
    m.member("variant.VariationPointProxy", "variationPointProxy", "Proxy");
    m.parameter("Shared", "Shared");
    m.member("behavior.ServiceDependency", "ServiceDependency", "Need");
    m.member("behavior.Runnable", "Runnables", "Run");
    m.member("behavior.PortAPIOption", "PortAPIOptions");
    m.parameter("PerInstance", "Pim");
    m.member("behavior.PerInstanceMemory", "PIM", "Pim");
    m.member("behavior.IncludedDataTypeSet", "IncludedDataTypeSets");
    m.irv("Implicit", "Implicit");
    m.irv("Explicit", "Explicit");
    m.member("behavior.InitEvent", "Events", "Start");
    m.member("interface.VariableData", "ArTypedPIM", "Typed");
    m.member("interface.VariableData", "StaticMemory", "Static");
    m.member("behavior.ExclusiveArea", "exclusiveArea", "Area");
    // The mapping set is an element of the package and is only referenced by the behaviour, which
    // is why it shows up as a group of references and not as a group of contents.
    m.ib.set("DataTypeMapping", m.element(m.pkg, "arplatform.common.DataTypeMappingSet", "Maps"));
    m.parameter("Constant", "Const");
    // This kind has no group, so the expected tags hold nothing for it.
    m.parameter("Other", "Other");
    // Only the tags of the direct children are compared, so a change inside a group does not break
    // this test.
    EXPECT_EQ(childTags(write(m, m.ib)),
              "SHORT-NAME CONSTANT-MEMORYS DATA-TYPE-MAPPING-REFS EXCLUSIVE-AREAS STATIC-MEMORYS "
              "AR-TYPED-PER-INSTANCE-MEMORYS EVENTS EXPLICIT-INTER-RUNNABLE-VARIABLES HANDLE-TERMINATION-AND-RESTART "
              "IMPLICIT-INTER-RUNNABLE-VARIABLES INCLUDED-DATA-TYPE-SETS PER-INSTANCE-MEMORYS PER-INSTANCE-PARAMETERS "
              "PORT-API-OPTIONS RUNNABLES SERVICE-DEPENDENCYS SHARED-PARAMETERS SUPPORTS-MULTIPLE-INSTANTIATION "
              "VARIATION-POINT-PROXYS");
}

TEST(InternalBehaviour, ParametersAndVariablesGoToTheGroupOfTheirKind) {
    BehaviourModel m;
    m.parameter("Other", "Other");
    // A parameter of a kind without a group must not leave an empty wrapper behind either: only
    // the name and the two fixed children remain.
    EXPECT_EQ(childTags(write(m, m.ib)), "SHORT-NAME HANDLE-TERMINATION-AND-RESTART SUPPORTS-MULTIPLE-INSTANTIATION");
    // The kinds are interleaved on purpose. Shared1 and Shared2 have Const1 between them, so the
    // test sees both that the writer sorts by kind and that it keeps the model order within a
    // group.
    m.parameter("Shared1", "Shared");
    m.parameter("Const1", "Const");
    m.parameter("Shared2", "Shared");
    m.irv("Implicit1", "Implicit");
    m.irv("Explicit1", "Explicit");
    m.irv("Implicit2", "Implicit");
    const std::string text = write(m, m.ib);
    const auto names = [&](const std::string& group) {
        // Looks only inside the wrapper of the group, so a name that landed in another group is
        // not counted here.
        const std::string wrapper = element(text, "<" + group + ">");
        std::string result;
        for (std::size_t at = wrapper.find("<SHORT-NAME>"); at != std::string::npos;
             at = wrapper.find("<SHORT-NAME>", at + 1))
            result += (result.empty() ? "" : " ") + wrapper.substr(at + 12, wrapper.find('<', at + 12) - at - 12);
        return result;
    };
    EXPECT_EQ(names("CONSTANT-MEMORYS"), "Const1");
    EXPECT_EQ(names("SHARED-PARAMETERS"), "Shared1 Shared2");
    EXPECT_EQ(names("IMPLICIT-INTER-RUNNABLE-VARIABLES"), "Implicit1 Implicit2");
    EXPECT_EQ(names("EXPLICIT-INTER-RUNNABLE-VARIABLES"), "Explicit1");
    // Searches the whole text, since a parameter without a group must not turn up anywhere in the
    // behaviour.
    EXPECT_EQ(text.find("<SHORT-NAME>Other<"), std::string::npos);
}

// --- Variables and exclusive areas -----------------------------------------------------------------------

TEST(BehaviourVariables, InterRunnableVariableAndMemoryWriteOneElement) {
    BehaviourModel m;
    // Both objects are called V so that one expected text, UUID included, serves for both,
    // although their classes and roles differ.
    const Krel::ClassObject irv = m.irv("V", "Explicit");
    const Krel::ClassObject memory = m.member("interface.VariableData", "StaticMemory", "V");
    // Neither object sets any property, so READ-ONLY and STANDARD are the values the writer fills
    // in by itself. No type and no initial value are set, and both elements are left out.
    const std::string expected =
        "<VARIABLE-DATA-PROTOTYPE UUID=\"u-V\">\n"
        "  <SHORT-NAME>V</SHORT-NAME>\n"
        "  <SW-DATA-DEF-PROPS>\n"
        "    <SW-DATA-DEF-PROPS-VARIANTS>\n"
        "      <SW-DATA-DEF-PROPS-CONDITIONAL>\n"
        "        <SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>\n"
        "        <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n"
        "      </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
        "    </SW-DATA-DEF-PROPS-VARIANTS>\n"
        "  </SW-DATA-DEF-PROPS>\n"
        "</VARIABLE-DATA-PROTOTYPE>\n";
    EXPECT_EQ(write(m, irv), expected);
    EXPECT_EQ(write(m, memory), expected);
    EXPECT_EQ(write(m, memory, u"X"), expected);
}

// The initial value can come from a literal inside a shared constant or from one the variable
// owns. The table fixes which of them is written: with both present the reference wins and the
// owned value 2 does not appear.
TEST(BehaviourVariables, PropertiesInOrderAndTheInitialValueRule) {
    struct Case {
        const char* what;
        bool reference;  // a DefaultValue inside a constant
        bool owned;  // an InitValue
        // The content is indented for its place below INIT-VALUE, because it is pasted unchanged
        // into the expected text.
        const char* initValue;  // expected INIT-VALUE content, null for none
    };
    const Case cases[] = {
        {"both: the constant reference", true, true,
         "    <CONSTANT-REFERENCE>\n"
         "      <SHORT-LABEL>Zero</SHORT-LABEL>\n"
         "      <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/P/K</CONSTANT-REF>\n"
         "    </CONSTANT-REFERENCE>\n"},
        {"owned only", false, true,
         "    <NUMERICAL-VALUE-SPECIFICATION>\n"
         "      <SHORT-LABEL>Own</SHORT-LABEL>\n"
         "      <VALUE>2</VALUE>\n"
         "    </NUMERICAL-VALUE-SPECIFICATION>\n"},
        {"none", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BehaviourModel m;
        const Krel::ClassObject memory = m.member("interface.VariableData", "ArTypedPIM", "V");
        // Replaces the READ-ONLY that the writer gives when nothing is set. The implementation
        // policy is left alone here and stays STANDARD.
        memory.setFromText("SwCalibrationAccess", "NotAccessible");
        memory.setFromText("DisplayFormat", "%d");
        memory.setFromText("SwAlignment", "8");
        memory.set("SwAddrMethod", m.element(m.pkg, "arplatform.common.SwAddrMethod", "Ram"));
        memory.set("Type", m.element(m.pkg, "types.Integer", "Int"));
        const Krel::ClassObject constant = m.element(m.pkg, "types.ConstantSpecification", "K");
        // The literal belongs to the constant K. The written reference therefore points to /P/K,
        // and the literal's own name, Zero, becomes the short label.
        const Krel::ClassObject zero = m.make("types.LiteralReal", constant, "ConstantValue", "Zero");
        if (c.reference) memory.set("DefaultValue", zero);
        if (c.owned) {
            // Owned by the variable itself, so there is no path to refer to and the value is
            // written in place, with its name as the label.
            const Krel::ClassObject own = m.make("types.LiteralReal", memory, "InitValue", "Own");
            own.setFromText("Value", "2");
        }
        std::string expected =
            "<VARIABLE-DATA-PROTOTYPE UUID=\"u-V\">\n"
            "  <SHORT-NAME>V</SHORT-NAME>\n"
            "  <SW-DATA-DEF-PROPS>\n"
            "    <SW-DATA-DEF-PROPS-VARIANTS>\n"
            "      <SW-DATA-DEF-PROPS-CONDITIONAL>\n"
            "        <SW-ADDR-METHOD-REF DEST=\"SW-ADDR-METHOD\">/P/Ram</SW-ADDR-METHOD-REF>\n"
            "        <SW-ALIGNMENT>8</SW-ALIGNMENT>\n"
            "        <SW-CALIBRATION-ACCESS>NOT-ACCESSIBLE</SW-CALIBRATION-ACCESS>\n"
            "        <DISPLAY-FORMAT>%d</DISPLAY-FORMAT>\n"
            "        <SW-IMPL-POLICY>STANDARD</SW-IMPL-POLICY>\n"
            "      </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
            "    </SW-DATA-DEF-PROPS-VARIANTS>\n"
            "  </SW-DATA-DEF-PROPS>\n"
            "  <TYPE-TREF DEST=\"IMPLEMENTATION-DATA-TYPE\">/P/Int</TYPE-TREF>\n";
        // The initial value comes last, after the type reference. Without one, the whole wrapper
        // is missing, not just its content.
        if (c.initValue) expected += std::string("  <INIT-VALUE>\n") + c.initValue + "  </INIT-VALUE>\n";
        expected += "</VARIABLE-DATA-PROTOTYPE>\n";
        std::string text = write(m, memory);
        // The CATEGORY that the type gives a prototype without one of its own is not at issue here.
        const std::size_t category = text.find("  <CATEGORY>");
        // The match starts at the two leading blanks, and the + 1 takes the line break too. With
        // the match at 60 and the line break at 89, 30 characters go and no empty line stays.
        if (category != std::string::npos) text.erase(category, text.find('\n', category) - category + 1);
        EXPECT_EQ(text, expected);
    }
}

TEST(BehaviourVariables, ExclusiveAreaAndInterRunnableVariableAccess) {
    BehaviourModel m;
    const Krel::ClassObject area = m.member("behavior.ExclusiveArea", "exclusiveArea", "Area");
    addLongName(m, area, {{"EN", "Lock"}});
    EXPECT_EQ(write(m, area),
              "<EXCLUSIVE-AREA UUID=\"u-Area\">\n"
              "  <SHORT-NAME>Area</SHORT-NAME>\n"
              "  <LONG-NAME>\n"
              "    <L-4 L=\"EN\">Lock</L-4>\n"
              "  </LONG-NAME>\n"
              "</EXCLUSIVE-AREA>\n");

    const Krel::ClassObject run = m.member("behavior.Runnable", "Runnables", "Run");
    // The access belongs to the runnable, while write sets the path of the behaviour. That makes
    // no difference here, as the only path in the expected texts is that of the target variable.
    const Krel::ClassObject access = m.make("arplatform.behavior.IrvAccess", run, "irvRead", "Read");
    const Krel::ClassObject target = m.make("arplatform.instance.FlowDataCompInstanceRef");
    access.set("instanceRef", target);
    // The instance reference exists but names no variable yet. The access is still written,
    // without ACCESSED-VARIABLE.
    EXPECT_EQ(write(m, access),
              "<VARIABLE-ACCESS UUID=\"u-Read\">\n"
              "  <SHORT-NAME>Read</SHORT-NAME>\n"
              "</VARIABLE-ACCESS>\n");
    // With a target, the same access gains a local reference with the variable's full path below
    // the behaviour.
    target.set("DataElements", m.irv("V", "Implicit"));
    EXPECT_EQ(write(m, access),
              "<VARIABLE-ACCESS UUID=\"u-Read\">\n"
              "  <SHORT-NAME>Read</SHORT-NAME>\n"
              "  <ACCESSED-VARIABLE>\n"
              "    <LOCAL-VARIABLE-REF DEST=\"VARIABLE-DATA-PROTOTYPE\">/P/C/Ib/V</LOCAL-VARIABLE-REF>\n"
              "  </ACCESSED-VARIABLE>\n"
              "</VARIABLE-ACCESS>\n");
    // A missing instance reference is not treated like an empty one: the writer calls methods on
    // it without a check, so the export stops with an assertion. A model must give each access an
    // instance reference, even one without a target.
    access.unset("instanceRef");
    EXPECT_EQ(assertionMessage([&] { write(m, access); }), "Cannot access NULL ref. Use isValid() before calling methods");
}

} // namespace
} // namespace writer4test
