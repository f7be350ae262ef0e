// The AUTOSAR 4.0 writers of array, pointer and record types, on models built in the test and
// written by a whole export: the array-size rule, element categories and DESTs, the pointer target,
// inline types of record elements, and the assertions of record elements.
#include <gtest/gtest.h>

#include <regex>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

// A package "Types" with the types of the test, and "Defs" with the SW base type BT, the
// application Boolean B and the implementation Integer I.
struct CompositeModel : ArModel {
    // The members are initialised in the order they stand here, after the ArModel base: the
    // packages have to come before the elements put into them. The names matter too, since the
    // expected texts spell out paths such as /Defs/B and /Types/T.
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject defs = package(root, "Defs");
    Krel::ClassObject bt = element(defs, "types.SwBaseType", "BT");
    Krel::ClassObject boolean = element(defs, "types.Boolean", "B");
    Krel::ClassObject integer = element(defs, "types.Integer", "I");
    CompositeModel() {
        boolean.setFromText("IsApplication", "true");
        bt.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"1#Size#8"));
        integer.set("SwBaseType", bt);
    }
    // The flag is set in both cases, never left unset, because it picks the rendering: the same
    // class comes out as an APPLICATION element or as IMPLEMENTATION-DATA-TYPE. The returned
    // object refers to the model's element, so tests go on setting features on it after the call.
    Krel::ClassObject type(const char* cls, const char* name, bool application) const {
        const Krel::ClassObject t = element(typesPkg, cls, name);
        t.setFromText("IsApplication", application ? "true" : "false");
        return t;
    }
    // Without sizes the array has the one dimension 4, which is where the 4 in several expected
    // texts comes from. An invalid base leaves BaseType unset, the case of an array without
    // element type. Each text is a further entry of its list: {"2", "3"} makes two dimensions, not
    // one overwritten by the other.
    Krel::ClassObject array(const char* name, bool application, const Krel::ClassObject& base,
                            std::initializer_list<const char*> dimensions = {"4"},
                            std::initializer_list<const char*> symbolic = {}) const {
        const Krel::ClassObject a = type("types.Matrix", name, application);
        if (base.isValid()) a.set("BaseType", base);
        for (const char* d : dimensions) a.setFromText("Dimensions", d);
        for (const char* s : symbolic) a.setFromText("SymbolicDimensions", s);
        return a;
    }
    // The element starts without any type. The caller sets Type, or creates an InlineType below
    // it, or leaves both out to test the untyped case. Elements are expected in the output in the
    // order of these calls.
    Krel::ClassObject member(const Krel::ClassObject& structure, const char* name) const {
        return make("types.StructElement", structure, "Elements", name);
    }
};

// SW-DATA-DEF-PROPS with its two wrappers around the content (indented from 0).
std::string props(const std::string& conditional) {
    // Content has to end with a line end, as the closing tag follows it directly. Empty content
    // gives an opening and a closing CONDITIONAL tag here, whereas the writer closes an empty one
    // in itself, so a test of that case must spell its text out.
    return "<SW-DATA-DEF-PROPS>\n"
           "  <SW-DATA-DEF-PROPS-VARIANTS>\n"
           "    <SW-DATA-DEF-PROPS-CONDITIONAL>\n" +
           indent(conditional, 6) +
           "    </SW-DATA-DEF-PROPS-CONDITIONAL>\n"
           "  </SW-DATA-DEF-PROPS-VARIANTS>\n"
           "</SW-DATA-DEF-PROPS>\n";
}
// Expected in application arrays and records, also in an empty record, and in none of the
// implementation types. It is built by props() when the program starts, so it has to stay a
// constant of this file that is defined before its uses.
const std::string kReadWrite = props("<SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n");
// DEST is the same whatever the target is: an implementation array of B refers to /Defs/B as
// IMPLEMENTATION-DATA-TYPE although the model marks B as application type.
std::string implRef(const std::string& path) {
    return "<IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">" + path +
           "</IMPLEMENTATION-DATA-TYPE-REF>\n";
}
// The target has data definition props of its own inside those of the pointer. A caller wraps the
// result in props() once more, so the three wrapper tags appear twice, one set inside the other.
std::string pointerTarget(const std::string& inner) {
    return "<SW-POINTER-TARGET-PROPS>\n  <TARGET-CATEGORY>VALUE</TARGET-CATEGORY>\n" + indent(props(inner), 2) +
           "</SW-POINTER-TARGET-PROPS>\n";
}
const std::string kBaseTypeRef = "<BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/Defs/BT</BASE-TYPE-REF>\n";

// A package element `tag` of the name with its content lines (indented from 0), as written.
std::string typeElement(const std::string& tag, const std::string& name, const std::string& content) {
    // The depths are those of an element directly in a top-level package: 8 spaces for the
    // element, 10 for its content. The UUID is "u-" and the name, the form the export helpers give
    // to the objects of the model, so the whole element can be compared as text.
    return "        <" + tag + " UUID=\"u-" + name + "\">\n          <SHORT-NAME>" + name + "</SHORT-NAME>\n" +
           indent(content, 10) + "        </" + tag + ">\n";
}

// The element of the type `name` in the export of the model. The UUIDs an array's element derives
// (from the array type, for the element's role) read "derived".
std::string typeOf(const CompositeModel& m, const std::string& tag, const std::string& name) {
    // Each call exports the whole model again, so a test may change the model between two calls
    // and see the new state. A type that was not written gives an empty string, which the test of
    // application pointers relies on.
    Krel::testing::LogCapture log;
    // Matches lower-case hexadecimal in groups of 8-4-4-4-12 digits. Fixed UUIDs such as "u-App"
    // do not fit the pattern and stay readable. It is static because the table tests call this
    // function many times and compiling a regex is slow.
    static const std::regex derived("UUID=\"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\"");
    return std::regex_replace(element(exportFixed(m), "<" + tag + " UUID=\"u-" + name + "\">"), derived,
                              "UUID=\"derived\"");
}

// --- Arrays --------------------------------------------------------------------------------------------

TEST(Arrays, ApplicationAndImplementationRenderings) {
    // Both arrays have the same base type and size, so the differences below come from the
    // IsApplication flag alone.
    CompositeModel m;
    m.array("App", true, m.boolean);
    m.array("Impl", false, m.boolean);
    // The application element carries no UUID, takes the array's name and has the category of its
    // base type. ARRAY-SIZE-SEMANTICS stands before the size here; in the implementation rendering
    // it stands after it.
    EXPECT_EQ(typeOf(m, "APPLICATION-ARRAY-DATA-TYPE", "App"),
              typeElement("APPLICATION-ARRAY-DATA-TYPE", "App",
                          "<CATEGORY>ARRAY</CATEGORY>\n" + kReadWrite +
                              "<ELEMENT>\n"
                              "  <SHORT-NAME>App</SHORT-NAME>\n"
                              "  <CATEGORY>BOOLEAN</CATEGORY>\n"
                              "  <TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Defs/B</TYPE-TREF>\n"
                              "  <ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>\n"
                              "  <MAX-NUMBER-OF-ELEMENTS>4</MAX-NUMBER-OF-ELEMENTS>\n"
                              "</ELEMENT>\n"));
    // The category is TYPE_REFERENCE whatever B is, since the element names its type by a
    // reference inside the props. There is no READ-WRITE access entry, neither on the array nor on
    // its element.
    EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Impl"),
              typeElement("IMPLEMENTATION-DATA-TYPE", "Impl",
                          "<CATEGORY>ARRAY</CATEGORY>\n"
                          "<SUB-ELEMENTS>\n"
                          "  <IMPLEMENTATION-DATA-TYPE-ELEMENT UUID=\"derived\">\n"
                          "    <SHORT-NAME>Impl</SHORT-NAME>\n"
                          "    <CATEGORY>TYPE_REFERENCE</CATEGORY>\n"
                          "    <ARRAY-SIZE>4</ARRAY-SIZE>\n"
                          "    <ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>\n" +
                              indent(props(implRef("/Defs/B")), 4) +
                              "  </IMPLEMENTATION-DATA-TYPE-ELEMENT>\n"
                              "</SUB-ELEMENTS>\n"));
}

// The rule the cases pin down: exactly one symbolic size is used with its binding time; otherwise
// exactly one dimension is used; otherwise there is no size. Without a size the implementation
// element leaves ARRAY-SIZE out, but the application element still has an empty
// MAX-NUMBER-OF-ELEMENTS.
TEST(Arrays, TheArraySizeRule) {
    struct Case {
        const char* what;
        // The lists do not own their texts. The arrays behind them live as long as the local table
        // they are initialised in, so a Case must be used through a reference to the table and not
        // be copied out of it to outlive the test.
        std::initializer_list<const char*> dimensions;
        std::initializer_list<const char*> symbolic;
        std::string implementation;  // the ARRAY-SIZE line, empty: none
        std::string application;     // the MAX-NUMBER-OF-ELEMENTS line
    };
    // For example {"5"} with {"N", "M"}: two symbolic sizes are not exactly one, so they are
    // ignored, and the single dimension gives 5 without BINDING-TIME. With {"2", "3"} and no
    // symbolic size neither list has exactly one entry, and no size is written.
    const Case cases[] = {
        {"one dimension", {"7"}, {}, "<ARRAY-SIZE>7</ARRAY-SIZE>", "<MAX-NUMBER-OF-ELEMENTS>7</MAX-NUMBER-OF-ELEMENTS>"},
        {"a symbolic size wins over the dimension, its markup kept", {"7"},
         {"<SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/N</SYSC-REF>"},
         "<ARRAY-SIZE BINDING-TIME=\"PRE-COMPILE-TIME\"><SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/N</SYSC-REF></ARRAY-SIZE>",
         "<MAX-NUMBER-OF-ELEMENTS BINDING-TIME=\"PRE-COMPILE-TIME\"><SYSC-REF DEST=\"SW-SYSTEMCONST\">/S/N</SYSC-REF>"
         "</MAX-NUMBER-OF-ELEMENTS>"},
        {"a plain symbolic text", {}, {"N+1"}, "<ARRAY-SIZE BINDING-TIME=\"PRE-COMPILE-TIME\">N+1</ARRAY-SIZE>",
         "<MAX-NUMBER-OF-ELEMENTS BINDING-TIME=\"PRE-COMPILE-TIME\">N+1</MAX-NUMBER-OF-ELEMENTS>"},
        {"two dimensions: no size", {"2", "3"}, {}, "", "<MAX-NUMBER-OF-ELEMENTS/>"},
        {"two symbolic sizes fall back to the one dimension", {"5"}, {"N", "M"}, "<ARRAY-SIZE>5</ARRAY-SIZE>",
         "<MAX-NUMBER-OF-ELEMENTS>5</MAX-NUMBER-OF-ELEMENTS>"},
        {"no size at all", {}, {}, "", "<MAX-NUMBER-OF-ELEMENTS/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompositeModel m;
        m.array("App", true, m.boolean, c.dimensions, c.symbolic);
        m.array("Impl", false, m.boolean, c.dimensions, c.symbolic);
        const std::string application = typeOf(m, "APPLICATION-ARRAY-DATA-TYPE", "App");
        // The size has to be the last line of ELEMENT: the 12 spaces before it and the closing tag
        // after it are part of the search. The rest of the element is compared in the test above.
        EXPECT_NE(application.find("            " + c.application + "\n          </ELEMENT>"), std::string::npos)
            << application;
        const std::string implementation = typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Impl");
        const std::string semantics = "<ARRAY-SIZE-SEMANTICS>";
        // The searched text runs from CATEGORY to the semantics without a gap. When no size is
        // expected the two lines must follow each other directly, so a stray ARRAY-SIZE between
        // them makes the search fail.
        EXPECT_NE(implementation.find("<CATEGORY>TYPE_REFERENCE</CATEGORY>\n" +
                                      (c.implementation.empty() ? "" : "              " + c.implementation + "\n") +
                                      "              " + semantics),
                  std::string::npos)
            << implementation;
    }
}

// The class of the base type decides two things at once, the element's CATEGORY and the DEST of
// its reference. A class without an application rendering, here the void pointer, keeps VALUE but
// gets the DEST UNKNOWN-TYPE. Without a base type both lines are missing and the semantics follow
// the name.
TEST(Arrays, ElementCategoryAndDestByTheBaseTypesClass) {
    struct Case {
        const char* cls;  // of the base type; nullptr: none
        std::string lines;
    };
    const Case cases[] = {
        {"types.Boolean", "<CATEGORY>BOOLEAN</CATEGORY>\n<TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Types/T"},
        {"types.Matrix", "<CATEGORY>ARRAY</CATEGORY>\n<TYPE-TREF DEST=\"APPLICATION-ARRAY-DATA-TYPE\">/Types/T"},
        {"types.Structure", "<CATEGORY>STRUCTURE</CATEGORY>\n<TYPE-TREF DEST=\"APPLICATION-RECORD-DATA-TYPE\">/Types/T"},
        {"types.Integer", "<CATEGORY>VALUE</CATEGORY>\n<TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Types/T"},
        {"types.Enumeration", "<CATEGORY>VALUE</CATEGORY>\n<TYPE-TREF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">/Types/T"},
        {"types.VoidPointer", "<CATEGORY>VALUE</CATEGORY>\n<TYPE-TREF DEST=\"UNKNOWN-TYPE\">/Types/T"},
        {nullptr, "<ARRAY-SIZE-SEMANTICS>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls ? c.cls : "no base type");
        CompositeModel m;
        // A default-made ClassObject is not valid, so array() does not set BaseType for it. Both
        // arms of the choice have to be ClassObject, which is why it is spelled out.
        m.array("A", true, c.cls ? m.type(c.cls, "T", true) : Krel::ClassObject());
        const std::string text = typeOf(m, "APPLICATION-ARRAY-DATA-TYPE", "A");
        std::string expected = "<SHORT-NAME>A</SHORT-NAME>\n" + indent(c.lines, 12);
        // The last line of each case stops in the middle of a line of the output, for example
        // before </TYPE-TREF>. The last character is dropped so that the search does not ask for a
        // line end there.
        expected.pop_back();
        EXPECT_NE(text.find("            " + expected), std::string::npos) << text;
    }
}

TEST(Arrays, AnArrayOfPointersAndATypeReference) {
    CompositeModel m;
    const Krel::ClassObject pointer = m.type("types.VoidPointer", "P", false);
    pointer.set("SwBaseType", m.bt);
    // The policy is set so that its absence from the element can be seen. For the pointer type
    // itself the same policy is written, as TheTargetsBaseTypeAndPolicy shows.
    pointer.setFromText("SwImplPolicy", "CONST");
    m.array("Pointers", false, pointer);
    // This array has a base type, a dimension and a symbolic size, everything that would normally
    // be written. The reference set next must win over all of it.
    const Krel::ClassObject referencing = m.array("Referencing", false, m.boolean, {"3"}, {"N"});
    referencing.set("ReferencedType", m.integer);
    // The element's pointer target has no SW-IMPL-POLICY, whatever the pointer's policy.
    EXPECT_NE(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Pointers")
                  .find("    <CATEGORY>DATA_REFERENCE</CATEGORY>\n"
                        "              <ARRAY-SIZE>4</ARRAY-SIZE>\n"
                        "              <ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>\n" +
                        indent(props(pointerTarget(kBaseTypeRef)), 14) + "            </IMPLEMENTATION-DATA-TYPE-ELEMENT>"),
              std::string::npos)
        << typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Pointers");
    // The whole element is compared, so a SUB-ELEMENTS or ARRAY-SIZE left beside the reference
    // would fail the test.
    EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Referencing"),
              typeElement("IMPLEMENTATION-DATA-TYPE", "Referencing",
                          "<CATEGORY>TYPE_REFERENCE</CATEGORY>\n" + props(implRef("/Defs/I"))));
}

// --- Pointers ------------------------------------------------------------------------------------------

TEST(Pointers, TheTargetsBaseTypeAndPolicy) {
    struct Case {
        const char* what;
        bool withBaseType;
        const char* policy;  // nullptr: unset
        std::string inner;
    };
    // Base type and policy are independent: each can be written without the other, and the base
    // type comes first if both are there. The policy is compared by its exact text, so "const" in
    // lower case counts as no policy.
    const Case cases[] = {
        {"base type, no policy", true, nullptr, kBaseTypeRef},
        {"CONST follows the base type", true, "CONST", kBaseTypeRef + "<SW-IMPL-POLICY>CONST</SW-IMPL-POLICY>\n"},
        {"another policy text is left out", true, "const", kBaseTypeRef},
        {"no base type: an empty conditional", false, nullptr, ""},
        {"no base type, only the policy", false, "CONST", "<SW-IMPL-POLICY>CONST</SW-IMPL-POLICY>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompositeModel m;
        const Krel::ClassObject pointer = m.type("types.VoidPointer", "P", false);
        if (c.withBaseType) pointer.set("SwBaseType", m.bt);
        if (c.policy) pointer.setFromText("SwImplPolicy", c.policy);
        std::string inner = indent(props(c.inner), 2);
        // props("") would give a pair of tags around nothing, but the writer is expected to close
        // the empty conditional in itself. The text carries its own indentation of 2, the same
        // that indent() gives to the other cases.
        if (c.inner.empty()) inner = "  <SW-DATA-DEF-PROPS>\n    <SW-DATA-DEF-PROPS-VARIANTS>\n"
                                     "      <SW-DATA-DEF-PROPS-CONDITIONAL/>\n"
                                     "    </SW-DATA-DEF-PROPS-VARIANTS>\n  </SW-DATA-DEF-PROPS>\n";
        EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "P"),
                  typeElement("IMPLEMENTATION-DATA-TYPE", "P",
                              "<CATEGORY>DATA_REFERENCE</CATEGORY>\n" +
                                  props("<SW-POINTER-TARGET-PROPS>\n  <TARGET-CATEGORY>VALUE</TARGET-CATEGORY>\n" +
                                        inner + "</SW-POINTER-TARGET-PROPS>\n")));
    }
}

TEST(Pointers, NothingForAnApplicationPointerOrAnotherRole) {
    CompositeModel m;
    // The flag is the first of two reasons to write nothing. The second part sets it to false,
    // after which the pointer would be written, so that there the role alone explains the empty
    // output.
    const Krel::ClassObject application = m.type("types.VoidPointer", "P", true);
    EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "P"), "");
    application.setFromText("IsApplication", "false");
    for (const char16_t* role : {u"SW-BASE-TYPE", u"X"}) {
        EXPECT_EQ(writeOne(m.model,
                           [&](ScriptedWriter4& w, const Context& parent) {
                               // The depth of the path stack is taken before and after the visit.
                               // A visit that writes nothing must still leave the stack as it
                               // found it, or the elements after it would be named below the wrong
                               // path.
                               const std::size_t depth = w.getImpl().fPathStack.size();
                               w.writeAutosarTypeVisit(application, parent, Krel::String(role));
                               EXPECT_EQ(w.getImpl().fPathStack.size(), depth);
                           }),
                  "");
    }
}

// --- Records -------------------------------------------------------------------------------------------

TEST(Records, ApplicationRecordsAndTheirElements) {
    CompositeModel m;
    // A record without elements has no ELEMENTS wrapper, not an empty one.
    m.type("types.Structure", "Empty", true);
    const Krel::ClassObject record = m.type("types.Structure", "R", true);
    const Krel::ClassObject enumeration = m.type("types.Enumeration", "E", true);
    // One member for each kind of type the writer tells apart. The names b, a, e, r, i are not in
    // alphabetical order, so the comparison also shows that the order of the model is kept.
    const std::pair<const char*, Krel::ClassObject> members[] = {
        {"b", m.boolean}, {"a", m.array("Arr", true, m.boolean)}, {"e", enumeration},
        {"r", m.type("types.Structure", "Inner", true)}, {"i", m.integer},
    };
    for (const auto& [name, type] : members) m.member(record, name).set("Type", type);
    // An inline type has no application rendering: the element keeps its name only.
    m.make("types.Matrix", m.member(record, "inline"), "InlineType", "inline");
    EXPECT_EQ(typeOf(m, "APPLICATION-RECORD-DATA-TYPE", "Empty"),
              typeElement("APPLICATION-RECORD-DATA-TYPE", "Empty", "<CATEGORY>STRUCTURE</CATEGORY>\n" + kReadWrite));
    // Inside this test the lambda hides the helper function of the same name. typeOf() is not
    // affected, as it is defined outside and goes on calling the helper.
    const auto element = [](const char* name, const char* category, const char* dest, const char* path) {
        return "  <APPLICATION-RECORD-ELEMENT UUID=\"u-" + std::string(name) + "\">\n    <SHORT-NAME>" + name +
               "</SHORT-NAME>\n    <CATEGORY>" + category + "</CATEGORY>\n    <TYPE-TREF DEST=\"" + dest + "\">" +
               path + "</TYPE-TREF>\n  </APPLICATION-RECORD-ELEMENT>\n";
    };
    EXPECT_EQ(typeOf(m, "APPLICATION-RECORD-DATA-TYPE", "R"),
              typeElement("APPLICATION-RECORD-DATA-TYPE", "R",
                          "<CATEGORY>STRUCTURE</CATEGORY>\n" + kReadWrite + "<ELEMENTS>\n" +
                              element("b", "BOOLEAN", "APPLICATION-PRIMITIVE-DATA-TYPE", "/Defs/B") +
                              element("a", "ARRAY", "APPLICATION-ARRAY-DATA-TYPE", "/Types/Arr") +
                              element("e", "VALUE", "APPLICATION-PRIMITIVE-DATA-TYPE", "/Types/E") +
                              element("r", "STRUCTURE", "APPLICATION-RECORD-DATA-TYPE", "/Types/Inner") +
                              element("i", "VALUE", "APPLICATION-PRIMITIVE-DATA-TYPE", "/Defs/I") +
                              "  <APPLICATION-RECORD-ELEMENT UUID=\"u-inline\">\n"
                              "    <SHORT-NAME>inline</SHORT-NAME>\n"
                              "  </APPLICATION-RECORD-ELEMENT>\n"
                              "</ELEMENTS>\n"));
}

TEST(Records, ImplementationElementsWithInlineTypesInPlace) {
    CompositeModel m;
    const Krel::ClassObject record = m.type("types.Structure", "R", false);
    // Referring to a pointer does not give a TYPE_REFERENCE: the member "p" is expected to repeat
    // the pointer's content as a DATA_REFERENCE, without a path to /Types/P.
    const Krel::ClassObject pointer = m.type("types.VoidPointer", "P", false);
    pointer.set("SwBaseType", m.bt);
    m.member(record, "p").set("Type", pointer);
    m.member(record, "i").set("Type", m.integer);
    // An inline structure holding an inline structure and an inline array.
    const Krel::ClassObject outer = m.make("types.Structure", m.member(record, "s"), "InlineType", "s");
    // Two inline structures inside each other make the writer call itself at least twice. The
    // array beside "t" shows that it comes back to the right level afterwards.
    const Krel::ClassObject inner = m.make("types.Structure", m.member(outer, "t"), "InlineType", "t");
    m.member(inner, "x").set("Type", m.integer);
    const Krel::ClassObject arr = m.make("types.Matrix", m.member(outer, "arr"), "InlineType", "arr");
    arr.set("BaseType", m.integer);
    arr.setFromText("Dimensions", "3");
    // An inline type that is neither: the element keeps its name only.
    m.make("types.Integer", m.member(record, "other"), "InlineType", "other");
    const std::string text = typeOf(m, "IMPLEMENTATION-DATA-TYPE", "R");
    // An empty uuid stands for the fixed one, "u-" and the name. Just the generated element of the
    // inline array passes "derived", the text typeOf() puts in place of computed UUIDs.
    const auto element = [](const std::string& name, const std::string& content, const std::string& uuid = "") {
        return "<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID=\"" + (uuid.empty() ? "u-" + name : uuid) +
               "\">\n  <SHORT-NAME>" + name +
               "</SHORT-NAME>\n" + indent(content, 2) + "</IMPLEMENTATION-DATA-TYPE-ELEMENT>\n";
    };
    const std::string typeRef = "<CATEGORY>TYPE_REFERENCE</CATEGORY>\n" + props(implRef("/Defs/I"));
    const auto subElements = [](const std::string& elements) {
        return "<SUB-ELEMENTS>\n" + indent(elements, 2) + "</SUB-ELEMENTS>\n";
    };
    // The expected text is built from the inside out: "x" in "t", then "t" and "arr" in "s". Each
    // wrapper indents what it gets by 2, so no piece needs to know how deep it ends up.
    const std::string t = element("t", "<CATEGORY>STRUCTURE</CATEGORY>\n" + subElements(element("x", typeRef)));
    // The inline array's one element takes the array's name and a UUID derived for its role.
    const std::string arrElement = element("arr",
                                           "<CATEGORY>TYPE_REFERENCE</CATEGORY>\n<ARRAY-SIZE>3</ARRAY-SIZE>\n"
                                           "<ARRAY-SIZE-SEMANTICS>FIXED-SIZE</ARRAY-SIZE-SEMANTICS>\n" +
                                               props(implRef("/Defs/I")),
                                           "derived");
    // The name "arr" is there twice on purpose: once for the member of "s", which has the category
    // ARRAY, and once for the single element below it, which carries the size and the reference.
    const std::string arrMember = element("arr", "<CATEGORY>ARRAY</CATEGORY>\n" + subElements(arrElement));
    EXPECT_EQ(text, typeElement("IMPLEMENTATION-DATA-TYPE", "R",
                                "<CATEGORY>STRUCTURE</CATEGORY>\n" +
                                    subElements(element("p", "<CATEGORY>DATA_REFERENCE</CATEGORY>\n" +
                                                                 props(pointerTarget(kBaseTypeRef))) +
                                                element("i", typeRef) +
                                                element("s", "<CATEGORY>STRUCTURE</CATEGORY>\n" + subElements(t + arrMember)) +
                                                element("other", ""))));
    // The inline types are no package elements: written in their place only.
    EXPECT_EQ(exportFixed(m).find("<SHORT-NAME>s</SHORT-NAME>"), exportFixed(m).rfind("<SHORT-NAME>s</SHORT-NAME>"));
}

TEST(Records, ATypeReferenceWritesNoElements) {
    CompositeModel m;
    const Krel::ClassObject record = m.type("types.Structure", "R", false);
    // The record also gets a member below, which must not be written: with a ReferencedType the
    // record is a mere reference. "Empty" is the counterpart, a structure by category with no
    // SUB-ELEMENTS at all.
    record.set("ReferencedType", m.integer);
    m.member(record, "i").set("Type", m.integer);
    m.type("types.Structure", "Empty", false);
    EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "R"),
              typeElement("IMPLEMENTATION-DATA-TYPE", "R",
                          "<CATEGORY>TYPE_REFERENCE</CATEGORY>\n" + props(implRef("/Defs/I"))));
    EXPECT_EQ(typeOf(m, "IMPLEMENTATION-DATA-TYPE", "Empty"),
              typeElement("IMPLEMENTATION-DATA-TYPE", "Empty", "<CATEGORY>STRUCTURE</CATEGORY>\n"));
}

TEST(Records, AnUnknownRoleEndsTheExportAndAnUntypedElementIsWrittenWithoutType) {
    {
        CompositeModel m;
        // The member has a valid type, so the role is the only thing wrong with this call. Unlike
        // a pointer visited with the role X, which is passed over silently, a record element with
        // an unknown role ends in an assertion.
        const Krel::ClassObject member = m.member(m.type("types.Structure", "R", false), "m");
        member.set("Type", m.integer);
        EXPECT_EQ(assertionMessage([&] {
                      writeOne(m.model, [&](ScriptedWriter4& w, const Context& parent) {
                          w.writeAutosarTypeVisit(member, parent, Krel::String(u"OTHER"));
                      });
                  }),
                  "Did not recognize context: OTHER");
    }
    // An element of CATEGORY TYPE_REFERENCE without its reference is valid, and the import keeps it;
    // without its CATEGORY it would not.
    CompositeModel m;
    m.member(m.type("types.Structure", "R", false), "untyped");
    // The stream is declared before the scope that points to it, so that it is destroyed after it.
    // It has to be in place before the export, as the message is given while writing.
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    const std::string text = exportFixed(m);
    EXPECT_NE(text.find("<IMPLEMENTATION-DATA-TYPE-ELEMENT UUID=\"u-untyped\">\n"
                        "              <SHORT-NAME>untyped</SHORT-NAME>\n"
                        "              <CATEGORY>TYPE_REFERENCE</CATEGORY>\n"
                        "            </IMPLEMENTATION-DATA-TYPE-ELEMENT>\n"),
              std::string::npos)
        << text;
    // The count is asserted, not just expected, because the next check reads the first entry. It
    // also shows that one missing reference gives one message.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].getText().to_string(),
              "Element '/Types/R/untyped' is written without its IMPLEMENTATION-DATA-TYPE-REF, which the model does not "
              "hold");
}

} // namespace
} // namespace writer4test
