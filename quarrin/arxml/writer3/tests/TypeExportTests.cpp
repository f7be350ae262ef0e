// The release-3.1.4 writers of data types, compu methods, units and physical dimensions: on models
// built in the test and written by a whole export, and on AUTOSAR 4.0 samples exported as release
// 3.1.4 and validated against the 3.2.1 schema.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "Krel/Log.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/writer4/tests/Writer4TestSupport.hpp"

namespace writer3test {
namespace {

using namespace writer4test;
namespace types = mm::types;

// Used by the primitive type cases below, on its own side of a range and crossed over to the
// other, because the writer treats the two differently.
const double kInf = std::numeric_limits<double>::infinity();
// Stands for "no limit set" in TypeModel::limits. A NaN is unequal even to itself, so it has to be
// tested with std::isnan and not with ==.
const double kUnset = std::numeric_limits<double>::quiet_NaN();

// The root option `name` set to `value` ("CompuMethodDirection", "SwCalibrationAccessDefault").
void setOption(const ArModel& m, const char16_t* name, const char16_t* value) {
    // The stored name gets the prefix "ARXML_" and the value the suffix "#String", so callers pass
    // both bare: CompuMethodDirection and Bidirectional are stored as ARXML_CompuMethodDirection
    // and Bidirectional#String. The option sits on the root package, so it has to be set before
    // the export that should see it.
    m.root.setExternalToolInfo(Krel::ExternalToolInfo(std::u16string(u"ARXML_") + name, std::u16string(value) + u"#String"));
}

// The release-3.1.4 export of the model with the host's fixed answers and the model's UUIDs fixed.
std::string export314(const ArModel& m) {
    // Has to live until the write has finished, so it is a local of the whole function and not a
    // temporary.
    FixedHost host;
    // Runs after the caller has built its model and before the write, so that elements can be
    // looked up by a UUID made from their name, such as u-T for T. What the writer creates itself
    // during the export, like the ELEMENT of an array type, gets no such predictable UUID.
    fixUuids(m);
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer);
    harness.write(m.model, dir.path("out.arxml"));
    // The text is returned by value, so nothing refers to the temporary directory once it goes out
    // of scope.
    return readFile(dir.path("out.arxml"));
}

// A package "Types" with the type T of the class, and a package "Defs" with the compu method CM.
struct TypeModel : ArModel {
    // Members are initialised in the order of declaration: the packages have to stay above the
    // compu method and the type, which are created inside them.
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject defs = package(root, "Defs");
    types::CompuMethod cm{element(defs, "types.CompuMethod", "CM")};
    types::PrimitiveType type;
    explicit TypeModel(const char* cls) : type(element(typesPkg, cls, "T")) { cm.setFromText("Category", "Linear"); }
    // Looks at the type as each class that has a size and sets it where that view is valid. For a
    // real or a boolean no view fits and nothing is set, which lets a loop over several classes
    // call this for all of them.
    void size(std::int64_t bits) const {
        if (const types::Integer integer{type}; integer.isValid()) integer.setSize(types::DataSize(bits));
        if (const types::FixedPoint fixedPoint{type}; fixedPoint.isValid()) fixedPoint.setSize(types::DataSize(bits));
        if (const types::Enumeration enumeration{type}; enumeration.isValid())
            enumeration.setSize(types::DataSize(bits));
    }
    // Limits of T; a NaN leaves the limit unset.
    void limits(double min, bool minOpen, double max, bool maxOpen) const {
        // Infinite and unset are different states of the model, although both can be written as
        // INFINITE. The open flags below are set in either case, so a case can check that a flag
        // without a limit has no effect.
        if (!std::isnan(min)) type.setMinValue(Krel::Real(min));
        if (!std::isnan(max)) type.setMaxValue(Krel::Real(max));
        type.setIsMinOpen(minOpen);
        type.setIsMaxOpen(maxOpen);
    }
};

// The lines of a type element T after its SHORT-NAME.
std::string typeElement(const std::string& tag, const std::string& children) {
    // The expected texts are compared as a whole, so indentation and the order of the children
    // count. The children bring their own indentation of ten spaces and their own line ends.
    return "        <" + tag + " UUID=\"u-T\">\n          <SHORT-NAME>T</SHORT-NAME>\n"
           "          <CATEGORY>VALUE</CATEGORY>\n" + children + "        </" + tag + ">\n";
}
std::string props(const std::string& children) {
    // The order inside is up to the caller: number of bits, calibration access, then the compu
    // method reference, as the writer gives them.
    return "          <SW-DATA-DEF-PROPS>\n" + children + "          </SW-DATA-DEF-PROPS>\n";
}
// Takes the count as text. Cases without a size leave the whole block out instead of passing "0".
std::string bits(const std::string& count) {
    return "            <SW-BIT-REPRESENTATION>\n"
           "              <NUMBER-OF-BITS>" + count + "</NUMBER-OF-BITS>\n"
           "            </SW-BIT-REPRESENTATION>\n";
}
// The access expected as long as the root option SwCalibrationAccessDefault is not set;
// TheCalibrationAccessDefaultReachesEveryType covers a set option.
const std::string kReadWrite = "            <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n";
// The path follows from the names TypeModel gives, package Defs and compu method CM, and changes
// with them.
const std::string kCompuMethodRef = "            <COMPU-METHOD-REF DEST=\"COMPU-METHOD\">/Defs/CM</COMPU-METHOD-REF>\n";
// LOWER-LIMIT and UPPER-LIMIT; an empty text is an infinite limit.
std::string limits(const std::string& lower, const std::string& lowerType, const std::string& upper,
                   const std::string& upperType) {
    // With an empty text the tag closes itself and keeps only its interval type, as in LOWER-LIMIT
    // with INTERVAL-TYPE="INFINITE"; otherwise the text stands between a start and an end tag on
    // one line.
    const auto limit = [](const char* tag, const std::string& text, const std::string& type) {
        return "          <" + std::string(tag) + " INTERVAL-TYPE=\"" + type + "\"" +
               (text.empty() ? "/>\n" : ">" + text + "</" + tag + ">\n");
    };
    return limit("LOWER-LIMIT", lower, lowerType) + limit("UPPER-LIMIT", upper, upperType);
}
// Expected both for limits that were never set and for infinities on their own sides.
const std::string kInfiniteLimits = limits("", "INFINITE", "", "INFINITE");

// Each case builds a new TypeModel, changes it through its build function, exports the whole model
// and compares the complete element of T. A child too many, a missing one or a changed order
// therefore fails the case as much as a wrong value does.
TEST(Release314Types, EachPrimitiveClassWithItsLimits) {
    struct Case {
        const char* what;
        const char* cls;
        std::function<void(TypeModel&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {"an integer without limits: both infinite, whatever its flags", "types.Integer",
         [](TypeModel& m) {
             m.size(8);
             // Both limits stay unset while both flags say open. The output has to read INFINITE
             // and not OPEN, so the missing value wins over the flag.
             m.limits(kUnset, true, kUnset, true);
         },
         typeElement("INTEGER-TYPE", props(bits("8") + kReadWrite) + kInfiniteLimits)},
        {"closed integer limits", "types.Integer",
         [](TypeModel& m) {
             m.size(8);
             m.limits(-128, false, 127, false);
         },
         typeElement("INTEGER-TYPE", props(bits("8") + kReadWrite) + limits("-128", "CLOSED", "127", "CLOSED"))},
        {"an infinity is infinite only on its own side", "types.Integer",
         [](TypeModel& m) {
             // Plus infinity as the minimum and minus infinity as the maximum are ordinary values
             // to the writer: they come out as the texts "inf" and "-inf", and the interval types
             // follow the flags, OPEN and CLOSED.
             m.size(32);
             m.limits(kInf, true, -kInf, false);
         },
         typeElement("INTEGER-TYPE", props(bits("32") + kReadWrite) + limits("inf", "OPEN", "-inf", "CLOSED"))},
        {"infinities on their own sides", "types.Integer",
         [](TypeModel& m) {
             // The flags differ here, closed below and open above, and both sides still read
             // INFINITE.
             m.size(32);
             m.limits(-kInf, false, kInf, true);
         },
         typeElement("INTEGER-TYPE", props(bits("32") + kReadWrite) + kInfiniteLimits)},
        // A width import did not find is no 0-bit integer.
        {"an integer without size has no number of bits", "types.Integer", [](TypeModel&) {},
         typeElement("INTEGER-TYPE", props(kReadWrite) + kInfiniteLimits)},
        {"an integer names no compu method without coefficients", "types.Integer",
         [](TypeModel& m) { m.type.setCompuMethod(m.cm); },
         typeElement("INTEGER-TYPE", props(kReadWrite) + kInfiniteLimits)},
        {"an integer names a compu method with coefficients", "types.Integer",
         [](TypeModel& m) {
             m.type.setCompuMethod(m.cm);
             // One numerator coefficient is enough for the integer to refer to the compu method.
             // The case before is the same but for this line, and there the reference is missing.
             m.cm.Numerator().append(Krel::Real(2.0));
         },
         typeElement("INTEGER-TYPE", props(kReadWrite + kCompuMethodRef) + kInfiniteLimits)},
        {"a fixed point names its compu method always; integer limit texts", "types.FixedPoint",
         [](TypeModel& m) {
             m.size(16);
             // The compu method has no coefficients here and is still referred to, unlike that of
             // an integer.
             m.type.setCompuMethod(m.cm);
             // The limits become whole numbers towards zero: -0.5 gives 0, where rounding down
             // would give -1, and 2.5 gives 2, where rounding half up would give 3. The flags are
             // kept, so the upper limit stays open at 2.
             m.limits(-0.5, false, 2.5, true);
         },
         typeElement("INTEGER-TYPE", props(bits("16") + kReadWrite + kCompuMethodRef) +
                                         limits("0", "CLOSED", "2", "OPEN"))},
        {"a single real: compact limits, ALLOW-NAN and ENCODING", "types.FloatingPoint",
         [](TypeModel& m) {
             // Gives ENCODING SINGLE. The next case leaves Kind alone and gets DOUBLE.
             m.type.setFromText("Kind", "IEEE_Single");
             // Both values are exact in binary, so their shortest texts do not depend on rounding.
             m.limits(-0.25, true, 12.5, false);
         },
         typeElement("REAL-TYPE", props(kReadWrite) + limits("-0.25", "OPEN", "12.5", "CLOSED") +
                                      "          <ALLOW-NAN>true</ALLOW-NAN>\n"
                                      "          <ENCODING>SINGLE</ENCODING>\n")},
        {"a double real", "types.FloatingPoint", [](TypeModel&) {},
         typeElement("REAL-TYPE", props(kReadWrite) + kInfiniteLimits +
                                      "          <ALLOW-NAN>true</ALLOW-NAN>\n"
                                      "          <ENCODING>DOUBLE</ENCODING>\n")},
        {"a boolean: no compu method, limits or number of bits", "types.Boolean",
         [](TypeModel& m) {
             m.type.setCompuMethod(m.cm);
             // With coefficients present, the missing reference can only come from the type being
             // a boolean, not from the rule that an integer needs coefficients.
             m.cm.Numerator().append(Krel::Real(2.0));
         },
         typeElement("BOOLEAN-TYPE", props(kReadWrite))},
        {"an enumeration: the int32 range whatever its limits, its compu method always", "types.Enumeration",
         [](TypeModel& m) {
             m.size(8);
             m.type.setCompuMethod(m.cm);
             // Size 8 and the range 0 to 300 are both set to show that neither reaches the output:
             // there is no number of bits, and the limits are those of a 32-bit signed integer.
             m.limits(0, false, 300, false);
         },
         typeElement("INTEGER-TYPE", props(kReadWrite + kCompuMethodRef) +
                                         limits("-2147483648", "CLOSED", "2147483647", "CLOSED"))},
    };
    for (const Case& c : cases) {
        // Without the trace a failure in this loop would not tell which case it belongs to.
        SCOPED_TRACE(c.what);
        TypeModel m(c.cls);
        c.build(m);
        const std::string text = export314(m);
        // Looks T up by its UUID and not by its tag, because the tag depends on the class:
        // INTEGER-TYPE, REAL-TYPE or BOOLEAN-TYPE.
        EXPECT_EQ(element(text, "UUID=\"u-T\">"), c.expected) << text;
    }
}

// Checks the order of the children and not the text of the value: INVALID-VALUE has to come last,
// directly after the reference to the compu method, or after the calibration access where a type
// has no such reference.
TEST(Release314Types, TheInvalidValueEndsTheDataProperties) {
    for (const char* cls : {"types.Integer", "types.FixedPoint", "types.FloatingPoint", "types.Enumeration",
                            "types.Boolean"}) {
        SCOPED_TRACE(cls);
        TypeModel m(cls);
        m.size(8);
        m.type.setCompuMethod(m.cm);
        // Needed for the integer, which would otherwise leave out the reference that the check
        // below expects before the invalid value.
        m.cm.Numerator().append(Krel::Real(2.0));
        m.make("types.LiteralReal", m.type, "InvalidValue", "Invalid").setFromText("Value", "0");
        // Whatever writes the value itself.
        Krel::testing::LogCapture log;
        const std::string text = export314(m);
        const std::string found = element(text, "UUID=\"u-T\">");
        // This local hides the helper function props for the rest of the loop body. The block is
        // moved left by its own indentation of ten spaces, so that it starts in the first column
        // for childTags.
        const std::string props = dedent(element(found, "<SW-DATA-DEF-PROPS>"), 10);
        // A boolean names no compu method even when one with coefficients is set, so the
        // calibration access is what stands before its invalid value.
        const std::string last = std::string(cls) == "types.Boolean" ? "SW-CALIBRATION-ACCESS" : "COMPU-METHOD-REF";
        // Compares the tail of the tag list from the last occurrence of the expected tag on, for
        // example "COMPU-METHOD-REF INVALID-VALUE". If that tag is missing, rfind gives npos and
        // substr throws, so the test cannot pass by accident.
        EXPECT_EQ(childTags(props).substr(childTags(props).rfind(last)), last + " INVALID-VALUE") << found;
    }
}

// Calls the type visit directly with a role name instead of exporting the model. In a whole export
// all three classes end up as INTEGER-TYPE; with a role only the integer does, and the other two
// leave no such element.
TEST(Release314Types, FixedPointsAndEnumerationsInARoleWriteNothing) {
    for (const char* cls : {"types.Integer", "types.FixedPoint", "types.Enumeration"}) {
        SCOPED_TRACE(cls);
        TypeModel m(cls);
        // Done by hand here because export314, which otherwise does it, is not used.
        fixUuids(m);
        const std::string text = runScript(m.model, [&](ScriptedWriter& w) {
            // The path scope has to be open while the type is written and closes by itself when
            // the script ends.
            PathScope root(w.getImpl().fPathStack, u"/");
            AutosarElement test = w.addElement(Krel::String(u"TEST"));
            w.writeAutosarTypeVisit(m.type, test.getTop(), Krel::String(u"ROLE"));
        });
        const bool written = std::string(cls) == "types.Integer";
        // The start tag is INTEGER-TYPE even for the integer, so the role passed above does not
        // rename the element. The two other classes would show up under the same tag if they were
        // written.
        EXPECT_EQ(text.find("<INTEGER-TYPE UUID=\"u-T\">") != std::string::npos, written) << text;
    }
}

// An array type A of the integer B in "Types", a record R of a boolean element and an element with
// only an inline type.
struct CompositeModel : ArModel {
    // The order of the members matters here too: the package comes first because everything below
    // is created in it.
    Krel::ClassObject typesPkg = package(root, "Types");
    types::Matrix array{element(typesPkg, "types.Matrix", "A")};
    Krel::ClassObject base = element(typesPkg, "types.Integer", "B");
    Krel::ClassObject flag = element(typesPkg, "types.Boolean", "F");
    Krel::ClassObject record = element(typesPkg, "types.Structure", "R");
    CompositeModel() {
        // Set in the constructor body, once both the array and its base type exist.
        array.setBaseType(mm::foundation::Type(base));
        // Typed gets a reference to the boolean F and is the complete element of the record.
        types::StructElement(make("types.StructElement", record, "Elements", "Typed"))
            .setType(mm::foundation::Type(flag));
        // The inner call creates the element Inlined and the outer one puts a structure named In
        // under its InlineType. No type is set for Inlined, so every export of this model reports
        // the inline type as an error; tests that count messages have to reckon with it.
        make("types.Structure", make("types.StructElement", record, "Elements", "Inlined"), "InlineType", "In");
    }
};

// Covers one, two and no dimensions. A maximum number of elements is written for exactly one
// dimension: {4} gives 4, while {2, 3} gives no size at all, neither 2 nor the product 6.
TEST(Release314Types, ArrayTypesWithTheirOneElement) {
    struct Case {
        std::vector<std::int64_t> dimensions;
        std::string size;
    };
    const Case cases[] = {
        {{4}, "            <MAX-NUMBER-OF-ELEMENTS>4</MAX-NUMBER-OF-ELEMENTS>\n"},
        {{2, 3}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimensions.size());
        CompositeModel m;
        // Dimensions are appended in order to a new model for each case, so none carry over from
        // the case before.
        for (std::int64_t d : c.dimensions) m.array.Dimensions().append(Krel::Integer(d));
        const std::string text = export314(m);
        // The element is named like the array type, with a UUID of its own.
        const std::string found = element(text, "<ARRAY-TYPE UUID=\"u-A\">");
        // The match keeps iterators into found, which is why found is a named string that outlives
        // it.
        std::smatch uuid;
        // An assertion and not an expectation, because the checks below read the captured UUID.
        ASSERT_TRUE(std::regex_search(found, uuid, std::regex("<ELEMENT UUID=\"([^\"]+)\">"))) << found;
        EXPECT_NE(uuid[1].str(), "u-A");
        // The UUID of the element cannot be predicted, so it is cut out before the exact
        // comparison, once the check above has shown that it differs from the array's own.
        EXPECT_EQ(std::regex_replace(found, std::regex("<ELEMENT UUID=\"[^\"]+\">"), "<ELEMENT>"),
                  "        <ARRAY-TYPE UUID=\"u-A\">\n"
                  "          <SHORT-NAME>A</SHORT-NAME>\n"
                  "          <ELEMENT>\n"
                  "            <SHORT-NAME>A</SHORT-NAME>\n"
                  "            <SW-DATA-DEF-PROPS>\n"
                  "              <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n"
                  "            </SW-DATA-DEF-PROPS>\n"
                  "            <TYPE-TREF DEST=\"INTEGER-TYPE\">/Types/B</TYPE-TREF>\n" +
                      c.size +
                      "          </ELEMENT>\n"
                      "        </ARRAY-TYPE>\n");
    }
}

// Typed shows a complete record element. Inlined keeps its name and data properties but has no
// TYPE-TREF, and its inline structure is reported instead of written.
TEST(Release314Types, RecordElementsAndTheInlineTypeThisReleaseCannotHold) {
    CompositeModel m;
    Krel::testing::CollectingMessageStream messages;
    // Declared after the collector it points to, so it is destroyed first, and before the export,
    // so that the export's messages arrive there.
    Krel::testing::ScopedMessageStream scope(&messages);
    const std::string text = export314(m);
    EXPECT_EQ(element(text, "<RECORD-TYPE UUID=\"u-R\">"),
              "        <RECORD-TYPE UUID=\"u-R\">\n"
              "          <SHORT-NAME>R</SHORT-NAME>\n"
              "          <ELEMENTS>\n"
              "            <RECORD-ELEMENT UUID=\"u-Typed\">\n"
              "              <SHORT-NAME>Typed</SHORT-NAME>\n"
              "              <SW-DATA-DEF-PROPS>\n"
              "                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n"
              "              </SW-DATA-DEF-PROPS>\n"
              "              <TYPE-TREF DEST=\"BOOLEAN-TYPE\">/Types/F</TYPE-TREF>\n"
              "            </RECORD-ELEMENT>\n"
              "            <RECORD-ELEMENT UUID=\"u-Inlined\">\n"
              "              <SHORT-NAME>Inlined</SHORT-NAME>\n"
              "              <SW-DATA-DEF-PROPS>\n"
              "                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n"
              "              </SW-DATA-DEF-PROPS>\n"
              "            </RECORD-ELEMENT>\n"
              "          </ELEMENTS>\n"
              "        </RECORD-TYPE>\n")
        << text;
    // One error for the export, naming the element; the inline type itself is written nowhere.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].getType(), Krel::UserMessage::Error);
    // The single message also shows that Inlined gets no second warning about its missing
    // TYPE-TREF, unlike an element with no type of either kind in the next test.
    EXPECT_NE(messages.messages[0].getClassifier().find("UnsupportedInlineType"), std::string::npos);
    EXPECT_NE(messages.messages[0].getText().to_string().find("'Inlined'"), std::string::npos);
    // Searches the whole output and not just the record, so the inline structure may not turn up
    // as a type of its own elsewhere either.
    EXPECT_EQ(text.find("<SHORT-NAME>In</SHORT-NAME>"), std::string::npos);
}

TEST(Release314Types, ARecordElementWithoutAnyTypeIsWrittenWithoutOne) {
    CompositeModel m;
    // Added after the two elements of CompositeModel, so it is written last and its warning
    // follows the error for Inlined. The checks by index below rely on that order.
    m.make("types.StructElement", m.record, "Elements", "Bare");
    Krel::testing::CollectingMessageStream messages;
    Krel::testing::ScopedMessageStream scope(&messages);
    const std::string text = export314(m);
    EXPECT_EQ(element(text, "<RECORD-ELEMENT UUID=\"u-Bare\">"),
              "            <RECORD-ELEMENT UUID=\"u-Bare\">\n"
              "              <SHORT-NAME>Bare</SHORT-NAME>\n"
              "              <SW-DATA-DEF-PROPS>\n"
              "                <SW-CALIBRATION-ACCESS>READ-WRITE</SW-CALIBRATION-ACCESS>\n"
              "              </SW-DATA-DEF-PROPS>\n"
              "            </RECORD-ELEMENT>\n")
        << text;
    // The inline type's error, and the warning that names the bare element and what it lacks.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].getType(), Krel::UserMessage::Warning);
    EXPECT_NE(messages.messages[1].getClassifier().find("xmlWriterIncompleteElement"), std::string::npos);
    // The warning gives the full path of the element, package, record and element name, whereas
    // the error for the inline type is only checked for the short name.
    EXPECT_NE(messages.messages[1].getText().to_string().find("'/Types/R/Bare'"), std::string::npos)
        << messages.messages[1].getText().to_string();
    EXPECT_NE(messages.messages[1].getText().to_string().find("TYPE-TREF"), std::string::npos);
}

TEST(Release314Types, TheCalibrationAccessDefaultReachesEveryType) {
    CompositeModel m;
    // The option's text ReadOnly becomes READ-ONLY in the output.
    setOption(m, u"SwCalibrationAccessDefault", u"ReadOnly");
    const std::string text = export314(m);
    // B, F, the array's element and the two record elements.
    EXPECT_EQ(count(text, "<SW-CALIBRATION-ACCESS>READ-ONLY</SW-CALIBRATION-ACCESS>"), 5u) << text;
    // The array type A and the record R have no calibration access of their own, so the five
    // counted above are all there are, and none may keep the default.
    EXPECT_EQ(count(text, "<SW-CALIBRATION-ACCESS>READ-WRITE"), 0u);
}

// --- Compu methods ---------------------------------------------------------------------------------

// The COMPU-METHOD of the export in a short form, "none" when there is none: the CATEGORY text,
// "i2p:" and "p2i:" for the two directions, "n" and "/" before the numerator and denominator
// values, "[v=t]" for a text scale, "unit P" and "format F"; any other line as it stands.
std::string compuMethodOf(const CompuModel& m, const char16_t* direction = nullptr) {
    // A null direction leaves the option unset. The cases of TheCaseOfEachKindOfUse run this way
    // and expect the i2p direction alone, the same as for InternalToPhys.
    if (direction) setOption(m, u"CompuMethodDirection", direction);
    const std::string text = export314(m);
    const std::string found = element(text, "<COMPU-METHOD UUID=\"u-CM\">");
    // "none" means that the method is not in the output. An empty result is something else: the
    // element is there but holds nothing after its SHORT-NAME.
    if (found.empty()) return "none";
    std::istringstream lines(found);
    std::string line, out;
    // The first two lines, the start tag and the SHORT-NAME, are the same for all cases and are
    // dropped by position.
    std::getline(lines, line);  // the element
    std::getline(lines, line);  // SHORT-NAME
    // Matches an element that starts and ends on one line: group 1 is the tag, group 2 the
    // attributes with their leading blank, group 3 the content. A self-closing tag does not match
    // and is kept as it stands, as in "TEXTTABLE <COMPU-INTERNAL-TO-PHYS/>".
    const std::regex value("<([A-Z-]+)( [^>]*)?>(.*)</[A-Z-]+>");
    while (std::getline(lines, line)) {
        // Cuts the indentation, so the result does not depend on depth. It needs a character other
        // than a blank in each line.
        line = line.substr(line.find_first_not_of(' '));
        std::smatch match;
        std::string piece;
        if (line == "<COMPU-INTERNAL-TO-PHYS>") piece = "i2p:";
        else if (line == "<COMPU-PHYS-TO-INTERNAL>") piece = "p2i:";
        else if (line == "<COMPU-NUMERATOR>") piece = "n";
        else if (line == "<COMPU-DENOMINATOR>") piece = "/";
        else if (line == "<COMPU-SCALES>" || line == "<COMPU-SCALE>" || line == "<COMPU-RATIONAL-COEFFS>" ||
                 line == "<COMPU-CONST>" || line.compare(0, 2, "</") == 0)
            continue;
        else if (std::regex_match(line, match, value)) {
            // A text scale is put together from three lines: the closed lower limit 0 gives "[0",
            // the closed upper limit is dropped whatever its value, and the text OFF gives
            // "=OFF]", together "[0=OFF]". A limit of another interval type keeps its whole line
            // and so stands out in a comparison.
            const std::string tag = match[1], attributes = match[2], content = match[3];
            if (tag == "CATEGORY" || tag == "V") piece = content;
            else if (tag == "LOWER-LIMIT" && attributes == " INTERVAL-TYPE=\"CLOSED\"") piece = "[" + content;
            else if (tag == "UPPER-LIMIT" && attributes == " INTERVAL-TYPE=\"CLOSED\"") continue;
            else if (tag == "VT") piece = "=" + content + "]";
            else if (tag == "UNIT-REF") piece = "unit " + content;
            else if (tag == "DISPLAY-FORMAT") piece = "format " + content;
            else piece = line;
        } else {
            piece = line;
        }
        // Pieces are joined by one blank, except at the start and before "=", which has to stay
        // attached to the limit in front of it.
        out += (out.empty() || piece[0] == '=' ? "" : " ") + piece;
    }
    return out;
}

// A count of 4, then four pairs of name and value joined by "#". Two pairs make one scale, so this
// gives [0=OFF] and [1=ON].
const char16_t kOnOff[] = u"4#LiteralValue#0#LiteralText#OFF#LiteralValue#1#LiteralText#ON";

// The letters group the cases by what decides the output, from the strongest: a boolean user, an
// enumeration user, coefficients, a scaled fixed point and last the category. Several cases
// therefore give the method a category that disagrees with the result, such as Linear for a method
// that comes out as TEXTTABLE.
TEST(Release314CompuMethods, TheCaseOfEachKindOfUse) {
    struct Case {
        const char* what;
        const char* category;
        std::function<void(CompuModel&)> build;
        std::string expected;
    };
    const Case cases[] = {
        // A: a boolean, whatever the direction.
        {"A: a boolean user gets FALSE and TRUE", "Linear", [](CompuModel& m) { m.user("types.Boolean"); },
         "TEXTTABLE i2p: [0=FALSE] [1=TRUE]"},
        {"A: not for an identical method", "Identical", [](CompuModel& m) { m.user("types.Boolean"); }, "IDENTICAL"},
        // B: an enumeration, before any coefficients.
        {"B: an enumeration's literals whatever the category", "Linear",
         [](CompuModel& m) {
             const Krel::ClassObject e = m.user("types.Enumeration");
             m.make("types.EnumerationLiteral", e, "Literals", "Off").setFromText("value", "-1");
             m.make("types.EnumerationLiteral", e, "Literals", "On").setFromText("value", "1");
             // These coefficients would give a RATFUNC for an integer user. They are here to show
             // that the literals of the enumeration go first.
             m.coefficients({1, 2}, {1});
         },
         "TEXTTABLE i2p: [-1=Off] [1=On]"},
        {"B: an enumeration without literals", "TextTable", [](CompuModel& m) { m.user("types.Enumeration"); },
         "TEXTTABLE <COMPU-INTERNAL-TO-PHYS/>"},
        // C: coefficients.
        {"C: a rational function", "Identical",
         [](CompuModel& m) {
             m.user("types.Integer");
             // Coefficients are stored from the highest power down and lead from physical to
             // internal: internal = (2 * phys + 10) / 1. The output holds the inverse with the
             // lowest power first, phys = (-10 + 1 * internal) / 2, hence "n -10 1 / 2". The
             // category Identical is overruled.
             m.coefficients({2, 10}, {1});
         },
         "RATFUNC i2p: n -10 1 / 2"},
        {"C: a constant within 0.0001 of zero is zero", "RatFunc",
         [](CompuModel& m) {
             m.user("types.Integer");
             // The constant 0.00005 is below the tolerance and counts as 0, so the inverse is phys
             // = internal / 3, written "n 0 1 / 3" without a tiny offset.
             m.coefficients({3, 0.00005}, {1});
         },
         "RATFUNC i2p: n 0 1 / 3"},
        {"C: no numerator writes no scales", "RatFunc",
         [](CompuModel& m) {
             m.user("types.Integer");
             // A denominator alone is no function: even the CATEGORY is missing, which is why the
             // expected text is empty and not "RATFUNC".
             m.coefficients({}, {1});
         },
         ""},
        // D: a scaled fixed point.
        {"D: a scaled fixed point makes a text table linear", "TextTable", [](CompuModel& m) { m.fixedPoint(0, 0.25); },
         "LINEAR i2p: n 0 1 / 4"},
        {"D: with its stored texts", "LinearAndTextTable",
         [](CompuModel& m) {
             // An offset of 3 and a slope of 2 give phys = 3 + 2 * internal, written "n 3 2 / 1".
             // In the case before, the slope 0.25 becomes the fraction 1 / 4.
             m.fixedPoint(3, 2);
             // The stored texts follow the linear scale, so both parts of the category reach the
             // output.
             m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff));
         },
         "SCALE_LINEAR_AND_TEXTTABLE i2p: n 3 2 / 1 [0=OFF] [1=ON]"},
        {"D: a slope of NaN is scaled", "Identical",
         [](CompuModel& m) { m.fixedPoint(0, std::numeric_limits<double>::quiet_NaN()); }, "LINEAR"},
        // E: the category.
        {"E: within 0.0001 of the identity a fixed point takes its category", "TextTable",
         [](CompuModel& m) { m.fixedPoint(0.00002, 1.00005); }, "TEXTTABLE"},
        {"E: a linear method of an integer is the identity", "Linear", [](CompuModel& m) { m.user("types.Integer"); },
         "LINEAR i2p: n 0 1 / 1"},
        {"E: linear and text table of an integer: the identity and the stored texts", "LinearAndTextTable",
         [](CompuModel& m) {
             m.user("types.Integer");
             // Same texts as in the scaled case above; here the linear part is the identity "n 0 1
             // / 1", because a plain integer has no scaling.
             m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff));
         },
         "SCALE_LINEAR_AND_TEXTTABLE i2p: n 0 1 / 1 [0=OFF] [1=ON]"},
        {"E: a rational function without coefficients", "RatFunc",
         [](CompuModel& m) {
             m.user("types.Integer");
             // Format and unit are written straight after the category. With no coefficients there
             // are no scales, although the category is RATFUNC.
             m.cm.setDisplayFormat(Krel::String(u"%3.1f"));
             m.cm.set("Unit", m.element(m.defs, "types.Unit", "Kmh"));
         },
         "RATFUNC format %3.1f unit /Defs/Kmh"},
        // No user: what import stored, or nothing at all.
        {"unused with nothing stored: left out", "Identical", [](CompuModel&) {}, "none"},
        {"unused linear with nothing stored: left out", "Linear", [](CompuModel&) {}, "none"},
        {"unused text table: its stored scales", "TextTable",
         [](CompuModel& m) { m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff)); },
         "TEXTTABLE i2p: [0=OFF] [1=ON]"},
        {"unused rational function with stored pairs: its identity alone", "RatFunc",
         [](CompuModel& m) { m.cm.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_CompuMethodInfo", kOnOff)); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompuModel m(c.category);
        c.build(m);
        EXPECT_EQ(compuMethodOf(m), c.expected);
    }
}

// Boolean and literal tables ignore the direction and are written as i2p each time. The other
// cases follow it: a fixed point with offset 3 and slope 2 gives "n 3 2 / 1" as i2p and the
// inverse, internal = (-3 + phys) / 2, as "n -3 1 / 2" for p2i.
TEST(Release314CompuMethods, DirectionsOfEachCase) {
    struct Case {
        const char* what;
        const char* category;
        std::function<void(CompuModel&)> build;
        // For InternalToPhys, PhysToInternal, Bidirectional and an unknown direction text.
        std::string expected[4];
    };
    const Case cases[] = {
        {"A: the boolean table in every direction", "TextTable", [](CompuModel& m) { m.user("types.Boolean"); },
         {"TEXTTABLE i2p: [0=FALSE] [1=TRUE]", "TEXTTABLE i2p: [0=FALSE] [1=TRUE]", "TEXTTABLE i2p: [0=FALSE] [1=TRUE]",
          "TEXTTABLE i2p: [0=FALSE] [1=TRUE]"}},
        {"B: the literal table in every direction", "TextTable",
         [](CompuModel& m) {
             const Krel::ClassObject e = m.user("types.Enumeration");
             m.make("types.EnumerationLiteral", e, "Literals", "On").setFromText("value", "1");
         },
         {"TEXTTABLE i2p: [1=On]", "TEXTTABLE i2p: [1=On]", "TEXTTABLE i2p: [1=On]", "TEXTTABLE i2p: [1=On]"}},
        {"C: the inverse, then the model's own function", "RatFunc",
         [](CompuModel& m) {
             m.user("types.Integer");
             // PhysToInternal gives the model's own coefficients, only turned to lowest power
             // first: {2, 10} becomes "n 10 2 / 1". InternalToPhys gives the inverse, and
             // Bidirectional gives both, i2p first.
             m.coefficients({2, 10}, {1});
         },
         {"RATFUNC i2p: n -10 1 / 2", "RATFUNC p2i: n 10 2 / 1", "RATFUNC i2p: n -10 1 / 2 p2i: n 10 2 / 1",
          "RATFUNC"}},
        {"C: an empty denominator counts as one", "RatFunc",
         [](CompuModel& m) {
             m.user("types.Integer");
             // The expected texts are the same as in the case before, where the denominator {1} is
             // given explicitly.
             m.coefficients({2, 10}, {});
         },
         {"RATFUNC i2p: n -10 1 / 2", "RATFUNC p2i: n 10 2 / 1", "RATFUNC i2p: n -10 1 / 2 p2i: n 10 2 / 1",
          "RATFUNC"}},
        {"D: the fixed point's line and its inverse", "Identical", [](CompuModel& m) { m.fixedPoint(3, 2); },
         {"LINEAR i2p: n 3 2 / 1", "LINEAR p2i: n -3 1 / 2", "LINEAR i2p: n 3 2 / 1 p2i: n -3 1 / 2", "LINEAR"}},
        {"E: the identity", "Linear", [](CompuModel& m) { m.user("types.Integer"); },
         {"LINEAR i2p: n 0 1 / 1", "LINEAR p2i: n 0 1 / 1", "LINEAR i2p: n 0 1 / 1 p2i: n 0 1 / 1", "LINEAR"}},
    };
    // The last entry differs from the third only in its first letter. The option is compared with
    // its case, so this text is unknown: the function is left out and just the category remains.
    const char16_t* directions[] = {u"InternalToPhys", u"PhysToInternal", u"Bidirectional", u"bidirectional"};
    for (const Case& c : cases) {
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(std::string(c.what) + " / " + bx::i18n::to_string(directions[d]));
            // A new model for each direction, because compuMethodOf writes the direction into the
            // model's root options.
            CompuModel m(c.category);
            c.build(m);
            EXPECT_EQ(compuMethodOf(m, directions[d]), c.expected[d]);
        }
    }
}

// --- Units and dimensions ------------------------------------------------------------------------

TEST(Release314Units, TheSymbolIsTheOnlyDisplayName) {
    ArModel m;
    const Krel::ClassObject pkg = m.package(m.root, "Units");
    const types::Dimension speed(m.element(pkg, "types.Dimension", "Speed"));
    // The symbol of a dimension does not appear in the expected element; only that of a unit is
    // written, as its DISPLAY-NAME.
    speed.setSymbol(Krel::String(u"lt"));
    // The position in the list selects the exponent: the first entry is the length and the second
    // the time, so 1 and -1 describe length per time.
    speed.BaseExponent().append(Krel::Integer(1));
    speed.BaseExponent().append(Krel::Integer(-1));
    const types::Unit kmh(m.element(pkg, "types.Unit", "Kmh"));
    kmh.setSymbol(Krel::String(u"km/h"));
    kmh.setConvFactor(Krel::Real(3.6));
    // An offset of 0 is written out as "0" and not left out.
    kmh.setConvOffset(Krel::Real(0.0));
    kmh.setDimension(speed);
    // Superscripts are AUTOSAR 4.0's display name of a unit without symbol.
    const types::Unit squared(m.element(pkg, "types.Unit", "Sq"));
    // The unit has a superscript but no symbol, and the expected element has no DISPLAY-NAME: the
    // superscript does not stand in for it in this release.
    squared.Superscript().append(Krel::String(u"2"));
    squared.setConvFactor(Krel::Real(1.0));
    squared.setConvOffset(Krel::Real(0.0));
    const std::string text = export314(m);
    EXPECT_EQ(element(text, "<PHYSICAL-DIMENSION UUID=\"u-Speed\">"),
              "        <PHYSICAL-DIMENSION UUID=\"u-Speed\">\n"
              "          <SHORT-NAME>Speed</SHORT-NAME>\n"
              "          <LENGTH-EXP>1</LENGTH-EXP>\n"
              "          <TIME-EXP>-1</TIME-EXP>\n"
              "        </PHYSICAL-DIMENSION>\n");
    EXPECT_EQ(element(text, "<UNIT UUID=\"u-Kmh\">"),
              "        <UNIT UUID=\"u-Kmh\">\n"
              "          <SHORT-NAME>Kmh</SHORT-NAME>\n"
              "          <DISPLAY-NAME>km/h</DISPLAY-NAME>\n"
              "          <FACTOR-SI-TO-UNIT>3.6</FACTOR-SI-TO-UNIT>\n"
              "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"
              "          <PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">/Units/Speed</PHYSICAL-DIMENSION-REF>\n"
              "        </UNIT>\n");
    EXPECT_EQ(element(text, "<UNIT UUID=\"u-Sq\">"),
              "        <UNIT UUID=\"u-Sq\">\n"
              "          <SHORT-NAME>Sq</SHORT-NAME>\n"
              "          <FACTOR-SI-TO-UNIT>1</FACTOR-SI-TO-UNIT>\n"
              "          <OFFSET-SI-TO-UNIT>0</OFFSET-SI-TO-UNIT>\n"
              "        </UNIT>\n");
}

// --- AUTOSAR 4.0 samples as release 3.1.4 ------------------------------------------------------------

struct Sample314 {
    // Used for the input path, the output file name and the failure trace alike.
    const char* name;  // below the py-armodel test files, without "AUTOSAR_MOD_AISpecification_"
    // Searched as plain text. The blank at the end of "<UNIT " matters: without it the count would
    // also take in "<UNIT-REF".
    std::vector<std::pair<const char*, std::size_t>> counts;  // element start tag, count
    // Leaves of the input the output must keep, outside these tags' subtrees (documentation, which
    // the data-type writers do not write, and references the input gave relative to a base).
    std::vector<const char*> ignored;
};

// The numbers of a sample have to agree with each other: 175 text tables and 115 linear methods
// make up the 290 compu methods, and each brings one unit reference. The dimension references of
// the units are ignored in the comparison with the input, so their count with the absolute path is
// what checks them.
const Sample314 kSamples314[] = {
    {"PhysicalDimension_Standard", {{"<PHYSICAL-DIMENSION ", 27}}, {"ADMIN-DATA", "LONG-NAME"}},
    {"Unit_Standard",
     {{"<UNIT ", 30}, {"<DISPLAY-NAME>", 30}, {"<FACTOR-SI-TO-UNIT>", 30}, {"<OFFSET-SI-TO-UNIT>", 30},
      {"<PHYSICAL-DIMENSION-REF DEST=\"PHYSICAL-DIMENSION\">/AUTOSAR/AISpecification/PhysicalDimensions_obsolete/", 30}},
     {"ADMIN-DATA", "LONG-NAME", "DESC", "INTRODUCTION", "REFERENCE-BASES", "PHYSICAL-DIMENSION-REF"}},
    // The 29 identical ones have nothing stored and are left out.
    {"CompuMethod_Blueprint",
     {{"<COMPU-METHOD ", 290}, {"<CATEGORY>TEXTTABLE</CATEGORY>", 175}, {"<CATEGORY>LINEAR</CATEGORY>", 115},
      {"<UNIT-REF DEST=\"UNIT\">", 290}},
     {}},
};

TEST(Release314Samples, AUTOSAR4SamplesExportValidly) {
    // Python is needed for the comparison with the input; the test is skipped before any export is
    // made.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    TempDir dir;
    std::vector<std::string> outputs;
    for (const Sample314& sample : kSamples314) {
        SCOPED_TRACE(sample.name);
        const std::string input =
            kSamples + "py-armodel/tests/integration_tests/test_files/AUTOSAR_MOD_AISpecification_" + sample.name +
            ".arxml";
        const std::string output = dir.path(std::string(sample.name) + ".arxml");
        const std::string log = dir.path("log.txt");
        // The paths are put in single quotes for the shell, so they may hold blanks but no single
        // quote. Output and errors both go to the log, which is shown if the exit code is not 0.
        ASSERT_EQ(std::system(("'" ARXML_HOST_BIN "' roundtrip '" + input + "' -o '" + output +
                               "' --schema 3.1.4 > '" + log + "' 2>&1")
                                  .c_str()),
                  0)
            << readFile(log);
        std::string text = readFile(output);
        for (const auto& [tag, expected] : sample.counts) EXPECT_EQ(count(text, tag), expected) << tag;
        // An empty list turns the comparison with the input off altogether, as for
        // CompuMethod_Blueprint, where methods are left out on purpose.
        if (!sample.ignored.empty()) {
            std::string command = "python3 '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + input + "' '" +
                                  output + "' --show 1000";
            for (const char* tag : sample.ignored) command += std::string(" --ignore ") + tag;
            // Reuses the log file of the export. The result is judged from the text of the log
            // below and not from the exit code.
            std::system((command + " > '" + log + "' 2>&1").c_str());
            // Only the packages' time stamps (T), which release 3.1.4 packages do not hold, may be lost.
            std::istringstream lines(readFile(log));
            std::string line, lost;
            while (std::getline(lines, line))
                if (line.find("missing") != std::string::npos && line.find("AR-PACKAGE @T=") == std::string::npos)
                    lost += line + "\n";
            // Compared as text, so that a failure lists the lost lines themselves.
            EXPECT_EQ(lost, "");
            // Shows that the tool really ran and reported: if it had failed to start, the log
            // would have no "missing" lines either and the check above would pass.
            EXPECT_NE(readFile(log).find("kept "), std::string::npos) << readFile(log);
        }
        // The closest public schema is 3.2.1's.
        for (std::size_t at; (at = text.find("http://autosar.org/3.1.4")) != std::string::npos;)
            text.replace(at, 24, "http://autosar.org/3.2.1");
        // The changed text goes into a second file, and the export itself keeps its own namespace.
        // The namespace searched for above and its replacement are both 24 characters long, and
        // the loop ends because the replacement no longer contains the text searched for.
        writeFile(output + ".xml", text);
        outputs.push_back(output + ".xml");
    }
    // Comes after the counts and the comparison with the input, so those have run even where
    // xmllint is missing.
    if (!haveXmllint()) GTEST_SKIP() << kNoXmllint;
    // Validates all outputs in one call after the loop instead of one by one.
    for (const auto& [file, valid] : xmllint(outputs, QUARRIN_SHARED_DIR "/schemas/3.2.1/AUTOSAR_3-2-1.xsd", dir))
        EXPECT_TRUE(valid) << file;
    for (const std::string& file : outputs) std::remove(file.c_str());
}

} // namespace
} // namespace writer3test
