// The AUTOSAR 4.0 writers of type-side definitions: units, physical dimensions and SW base types,
// on models built in the test and written by a whole export.
#include <gtest/gtest.h>

#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "Writer4TestSupport.hpp"

namespace writer4test {
namespace {

namespace types = mm::types;

// --- Units and dimensions ---------------------------------------------------------------------------------

TEST(Units, WhatAUnitWrites) {
    // The expected children are compared as exact text, so a case pins the order and the
    // indentation of the tags as well as their values.
    struct Case {
        const char* what;
        const char* symbol;  // null: unset
        std::vector<const char*> superscripts;
        std::vector<const char*> subscripts;
        bool dimension;
        std::string children;  // after SHORT-NAME
    };
    // The expected texts put the display name first, then factor, offset and dimension reference.
    // A symbol, even an empty one, replaces the scripts: "m2" with superscript "2" and subscript
    // "x" gives plain m2 and neither SUP nor SUB.
    const Case cases[] = {
        {"symbol, factor, offset, dimension in this order", "km/h", {}, {}, true,
         "          <DISPLAY-NAME>km/h</DISPLAY-NAME>\n"
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"
         "          <PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">/Units/Speed</PHYSICAL-DIMENSION-REF>\n"},
        {"one superscript without symbol", nullptr, {"2"}, {}, false,
         "          <DISPLAY-NAME>\n"
         "            <SUP>2</SUP>\n"
         "          </DISPLAY-NAME>\n"
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"},
        {"superscripts first, then subscripts, each in order; texts escaped", nullptr, {"2", "a<b&c"}, {"x"}, false,
         "          <DISPLAY-NAME>\n"
         "            <SUP>2</SUP>\n"
         "            <SUP>a&lt;b&amp;c</SUP>\n"
         "            <SUB>x</SUB>\n"
         "          </DISPLAY-NAME>\n"
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"},
        {"a symbol hides the scripts", "m2", {"2"}, {"x"}, false,
         "          <DISPLAY-NAME>m2</DISPLAY-NAME>\n"
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"},
        {"neither: factor and offset only", nullptr, {}, {}, false,
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"},
        {"an empty symbol is a symbol", "", {"2"}, {}, false,
         "          <DISPLAY-NAME/>\n"
         "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
         "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"},
    };
    // Each case gets a fresh model, so no symbol or script of one case can leak into the next and
    // the name U stays unique.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject pkg = m.package(m.root, "Units");
        const types::Unit unit(m.element(pkg, "types.Unit", "U"));
        // Created in every case but referred to only where c.dimension is set; the other cases
        // thus show that a dimension merely present in the package adds no reference to the unit.
        const types::Dimension speed(m.element(pkg, "types.Dimension", "Speed"));
        // Null must leave the symbol unset rather than set it to an empty text, because the two
        // export differently: unset lets the scripts through, while empty gives <DISPLAY-NAME/>
        // and hides them.
        if (c.symbol) unit.setSymbol(Krel::String(c.symbol));
        for (const char* text : c.superscripts) unit.Superscript().append(Krel::String(text));
        for (const char* text : c.subscripts) unit.Subscript().append(Krel::String(text));
        // Factor and offset are set in every case, so both tags are expected throughout. The
        // offset of 0.0 shows that a zero is written, as 0, and not dropped as a default.
        unit.setConvFactor(Krel::Real(3.6));
        unit.setConvOffset(Krel::Real(0.0));
        if (c.dimension) unit.setDimension(speed);
        const std::string text = exportFixed(m);
        // The comparison runs from the start tag to the end tag of the unit, so an extra child
        // fails the case just as a missing one does.
        EXPECT_EQ(element(text, "<UNIT UUID=\"u-U\">"),
                  "        <UNIT UUID=\"u-U\">\n"
                  "          <SHORT-NAME>U</SHORT-NAME>\n" +
                      c.children + "        </UNIT>\n")
            << text;
    }
}

// The symbol and the exponent list are parallel: the letter at position i names the quantity and
// the exponent at position i is its value. The tags come out in the order of the letters, not in a
// fixed one.
TEST(Units, DimensionExponentsFollowTheLettersOfItsSymbol) {
    struct Case {
        const char* symbol;
        std::vector<std::int64_t> exponents;
        std::string children;
    };
    // "lmt" with 1, 1, -2 and "tlm" with -2, 1, 1 describe the same dimension and differ in tag
    // order alone. In "TtLlInx" the capital T is temperature and the small t time, L luminous
    // intensity and l length; x takes the 9 and writes nothing.
    const Case cases[] = {
        {"lmt", {1, 1, -2},
         "          <LENGTH-EXP>1</LENGTH-EXP>\n"
         "          <MASS-EXP>1</MASS-EXP>\n"
         "          <TIME-EXP>-2</TIME-EXP>\n"},
        {"tlm", {-2, 1, 1},
         "          <TIME-EXP>-2</TIME-EXP>\n"
         "          <LENGTH-EXP>1</LENGTH-EXP>\n"
         "          <MASS-EXP>1</MASS-EXP>\n"},
        // Case matters; an exponent of 0 is written; a letter of no quantity uses up its exponent.
        {"TtLlInx", {1, 2, 3, 4, 5, 0, 9},
         "          <TEMPERATURE-EXP>1</TEMPERATURE-EXP>\n"
         "          <TIME-EXP>2</TIME-EXP>\n"
         "          <LUMINOUS-INTENSITY-EXP>3</LUMINOUS-INTENSITY-EXP>\n"
         "          <LENGTH-EXP>4</LENGTH-EXP>\n"
         "          <CURRENT-EXP>5</CURRENT-EXP>\n"
         "          <MOLAR-AMOUNT-EXP>0</MOLAR-AMOUNT-EXP>\n"},
        // A letter past the end of the exponents writes nothing.
        {"lmt", {3}, "          <LENGTH-EXP>3</LENGTH-EXP>\n"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        ArModel m;
        const types::Dimension dimension(m.element(m.package(m.root, "Units"), "types.Dimension", "D"));
        dimension.setSymbol(Krel::String(c.symbol));
        // Appended in the order of the case, since the position of an exponent is what ties it to
        // its letter.
        for (std::int64_t e : c.exponents) dimension.BaseExponent().append(Krel::Integer(e));
        const std::string text = exportFixed(m);
        EXPECT_EQ(element(text, "<PHYSICAL-DIMENSION UUID=\"u-D\">"),
                  "        <PHYSICAL-DIMENSION UUID=\"u-D\">\n"
                  "          <SHORT-NAME>D</SHORT-NAME>\n" +
                      c.children + "        </PHYSICAL-DIMENSION>\n")
            << text;
    }
}

// --- SW base types of the model ---------------------------------------------------------------------------

// A type of the class in /Types that refers to the base type.
Krel::ClassObject referringType(const ArModel& m, const Krel::ClassObject& base, const char* cls, const char* name,
                                std::int64_t bits = 0, bool isSigned = false) {
    // This variable has the name of the namespace alias. The uses of types:: below still reach the
    // namespace, because lookup of a name before :: ignores variables.
    Krel::ClassObject types = Krel::ClassObject();
    // Looks for a Types package made by an earlier call, so that a case with two referring types
    // puts both in one package, in call order, instead of making a second package of the same
    // name.
    for (const Krel::ClassObject& member : mm::foundation::Package(m.root).packagedElement())
        if (mm::foundation::NamedElement(member).Name() == "Types") types = member;
    if (!types.isValid()) types = m.package(m.root, "Types");
    const Krel::ClassObject type = m.element(types, cls, name);
    type.set("SwBaseType", base);
    // Zero means that no size is set, which is what the boolean and floating point cases want.
    if (bits) {
        // The object is wrapped as both classes in turn, and isValid decides which wrapper may set
        // the size; this lets one helper serve integers and enumerations.
        if (const types::Integer integer{type}; integer.isValid()) integer.setSize(types::DataSize(bits));
        if (const types::Enumeration enumeration{type}; enumeration.isValid()) enumeration.setSize(types::DataSize(bits));
    }
    // Set by attribute name, so the same line works for an integer and an enumeration. When it is
    // not asked for, the attribute stays untouched.
    if (isSigned) type.setFromText("IsSigned", "true");
    return type;
}

// The four value children of an SW-BASE-TYPE of category FIXED_LENGTH.
std::string values(const std::string& size, const std::string& encoding, const std::string& native) {
    // An empty native text gives an empty tag, not a missing one. A case that expects no
    // NATIVE-DECLARATION at all has to spell out its children itself.
    return "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n"
           "          <BASE-TYPE-SIZE>" + size + "</BASE-TYPE-SIZE>\n"
           "          <BASE-TYPE-ENCODING>" + encoding + "</BASE-TYPE-ENCODING>\n" +
           (native.empty() ? std::string("          <NATIVE-DECLARATION/>\n")
                           : "          <NATIVE-DECLARATION>" + native + "</NATIVE-DECLARATION>\n");
}

// The sources are tried in a fixed order: stored information if there is any, even if it holds
// nothing, then the types that refer to the base type, and last a void pointer. With none of them
// no base type is written.
TEST(BaseTypes, ValuesComeFromStoredInformationThenTheWidestReferringTypeThenAPointer) {
    struct Case {
        const char* what;
        std::function<void(ArModel&, const Krel::ClassObject&)> build;
        std::string children;  // after SHORT-NAME; empty: no SW-BASE-TYPE at all; " ": nothing after it
    };
    const Case cases[] = {
        {"the wider of an unsigned 8-bit and a signed 16-bit integer",
         [](ArModel& m, const Krel::ClassObject& base) {
             // The narrow type comes first on purpose: if the first type decided, the result would
             // be an unsigned 8-bit one. The 16 bits win, and the sign of that same type gives 2C
             // and sint16.
             referringType(m, base, "types.Integer", "U8", 8);
             referringType(m, base, "types.Integer", "S16", 16, true);
         },
         values("16", "2C", "sint16")},
        {"of two of the largest size the first decides",
         [](ArModel& m, const Krel::ClassObject& base) {
             // Both have 32 bits, so size cannot decide. The unsigned one was added first and
             // gives NONE and uint32; letting a later equal size replace it would give 2C and
             // sint32.
             referringType(m, base, "types.Integer", "U32", 32);
             referringType(m, base, "types.Integer", "S32", 32, true);
         },
         values("32", "NONE", "uint32")},
        {"a boolean", [](ArModel& m, const Krel::ClassObject& base) { referringType(m, base, "types.Boolean", "B"); },
         values("8", "BOOLEAN", "boolean")},
        {"a single-precision float",
         [](ArModel& m, const Krel::ClassObject& base) {
             // No size is passed: the expected 32 bits have to follow from the kind of the float.
             referringType(m, base, "types.FloatingPoint", "F", 0).setFromText("Kind", "IEEE_Single");
         },
         values("32", "IEEE754", "float32")},
        {"a double-precision float",
         [](ArModel& m, const Krel::ClassObject& base) {
             referringType(m, base, "types.FloatingPoint", "F", 0).setFromText("Kind", "IEEE_Double");
         },
         values("64", "IEEE754", "float64")},
        {"an enumeration", [](ArModel& m, const Krel::ClassObject& base) {
             referringType(m, base, "types.Enumeration", "E", 8, true);
         },
         values("8", "2C", "sint8")},
        {"stored information, as stored",
         [](ArModel&, const Krel::ClassObject& base) {
             // The stored text is a count followed by that many key and value pairs, all separated
             // by #. Here 4 stands for Size, Encoding, Category and NativeDeclaration.
             base.setExternalToolInfo(Krel::ExternalToolInfo(
                 u"ARXML_SwBaseTypeInfo", u"4#Size#32#Encoding#2C#Category#FIXED_LENGTH#NativeDeclaration#unsigned long"));
         },
         values("32", "2C", "unsigned long")},
        {"stored information without a native declaration: none written",
         [](ArModel&, const Krel::ClassObject& base) {
             base.setExternalToolInfo(
                 Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"3#Size#16#Encoding#NONE#Category#FIXED_LENGTH"));
         },
         "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n          <BASE-TYPE-SIZE>16</BASE-TYPE-SIZE>\n"
         "          <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING>\n"},
        {"all six in the schema's order, the last of a key stored twice",
         [](ArModel&, const Krel::ClassObject& base) {
             // Seven pairs for six keys: Size is stored as 7 and later as 8, and 8 is written. The
             // native declaration is stored first but written last, so the stored order does not
             // reach the output.
             base.setExternalToolInfo(Krel::ExternalToolInfo(
                 u"ARXML_SwBaseTypeInfo", u"7#NativeDeclaration#char#ByteOrder#MOST-SIGNIFICANT-BYTE-LAST#MemAlignment#"
                                          u"8#Encoding#NONE#Size#7#Category#FIXED_LENGTH#Size#8"));
         },
         "          <CATEGORY>FIXED_LENGTH</CATEGORY>\n          <BASE-TYPE-SIZE>8</BASE-TYPE-SIZE>\n"
         "          <BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING>\n          <MEM-ALIGNMENT>8</MEM-ALIGNMENT>\n"
         "          <BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</BYTE-ORDER>\n"
         "          <NATIVE-DECLARATION>char</NATIVE-DECLARATION>\n"},
        // What import read of a base type is how the file had it: the types built from it do not
        // change it, a referring boolean included.
        {"stored information wins over a referring type",
         [](ArModel& m, const Krel::ClassObject& base) {
             // Had the boolean any say, size 8 and encoding BOOLEAN would appear. Not even the
             // keys that are not stored are filled in from it.
             base.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"1#Size#99"));
             referringType(m, base, "types.Boolean", "B");
         },
         "          <BASE-TYPE-SIZE>99</BASE-TYPE-SIZE>\n"},
        {"stored information that holds nothing: the base type without attributes",
         [](ArModel& m, const Krel::ClassObject& base) {
             // A count of 0 still is stored information. The 8-bit integer is there to show that
             // the writer does not fall back to it.
             base.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_SwBaseTypeInfo", u"0"));
             referringType(m, base, "types.Integer", "U8", 8);
         },
         " "},
        {"named only by a void pointer",
         [](ArModel& m, const Krel::ClassObject& base) {
             m.element(m.package(m.root, "Types"), "types.VoidPointer", "P").set("SwBaseType", base);
         },
         values("32", "VOID", "void")},
        {"nothing to write it from", [](ArModel&, const Krel::ClassObject&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArModel m;
        const Krel::ClassObject base = m.element(m.package(m.root, "Base"), "types.SwBaseType", "B0");
        c.build(m, base);
        const std::string text = exportFixed(m);
        // Three outcomes: empty children expect no element at all, a single space expects the
        // element with nothing but its name, and other text is placed after the name. The empty
        // case relies on element() giving an empty string when the start tag is not found.
        const std::string expected = c.children.empty() ? std::string()
                                                        : "        <SW-BASE-TYPE UUID=\"u-B0\">\n"
                                                          "          <SHORT-NAME>B0</SHORT-NAME>\n" +
                                                              (c.children == " " ? "" : c.children) +
                                                              "        </SW-BASE-TYPE>\n";
        EXPECT_EQ(element(text, "<SW-BASE-TYPE UUID=\"u-B0\">"), expected) << text;
    }
}

TEST(BaseTypes, AModelBaseTypeIsWrittenOnceWhereverItIsPlaced) {
    ArModel m;
    const Krel::ClassObject base = m.element(m.package(m.root, "Base"), "types.SwBaseType", "B0");
    // Gives the base type something to be written from; without a referring type or stored
    // information it would not be exported, wherever it is mapped.
    referringType(m, base, "types.Boolean", "B");
    // The callback gets the transformer to set the mapping that sends the base type from its own
    // package /Base to /Moved.
    const std::string text = exportFixed(m, [&](ArxmlWriteTransformer4p0& w) {
        w.mapNamedElementToAutosarPath(mm::foundation::NamedElement(base), u"/Moved/B0", Krel::String());
    });
    EXPECT_EQ(count(text, "<SHORT-NAME>B0</SHORT-NAME>"), 1u) << text;
    // Position shows the placement: the name of the new package has to come before the name of the
    // base type. A missing Moved fails too, since npos is larger than any position, and a missing
    // B0 is caught by the count above.
    EXPECT_LT(text.find("<SHORT-NAME>Moved</SHORT-NAME>"), text.find("<SHORT-NAME>B0</SHORT-NAME>")) << text;
}

} // namespace
} // namespace writer4test
