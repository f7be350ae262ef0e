// The release-3.1.4 writers of constants and values, on models built in the test and written by a
// whole export: literal kinds by type (also a type no file defined), enumeration literal references,
// constant references, arrays and records, and the values release 3.1.4 cannot hold.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Writer3TestSupport.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"

namespace writer3test {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

// A package "Values" with the constant C, "Types" with the types.
struct ValueModel : ArModel {
    Krel::ClassObject values = package(root, "Values");
    Krel::ClassObject typesPkg = package(root, "Types");
    Krel::ClassObject constant = element(values, "types.ConstantSpecification", "C");

    Krel::ClassObject type(const char* cls, const char* name) const { return element(typesPkg, cls, name); }
    // A type no file defined: an object of a generic class outside every package, with the path and
    // the DEST (under the kind of the schema it was read in) a reference to it gave.
    Krel::ClassObject standIn(const char16_t* destKind, const char16_t* dest) const {
        const Krel::ClassObject t = make("types.Boolean", Krel::ClassObject(), nullptr, "T");
        t.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_ORGPATH", u"/Elsewhere/T"));
        t.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_" + std::u16string(destKind), dest));
        return t;
    }
    Krel::ClassObject literal(const Krel::ClassObject& owner, const char* role, const char* name, double number,
                              const Krel::ClassObject& type = Krel::ClassObject()) const {
        const Krel::ClassObject v = make("types.LiteralReal", owner, role, name);
        mm::types::LiteralReal(v).setValue(Krel::Real(number));
        if (type.isValid()) v.set("Type", type);
        return v;
    }
};

// The constant as written, from its start tag to its end tag, without the package's indentation.
std::string constantOf(const ValueModel& m) { return dedent(element(export314(m), "<CONSTANT-SPECIFICATION"), 8); }

// The constant C holding one value, around the value's lines.
std::string constantHolding(const std::string& value) {
    return "<CONSTANT-SPECIFICATION UUID=\"u-C\">\n"
           "  <SHORT-NAME>C</SHORT-NAME>\n"
           "  <VALUE>\n" +
           indent(value, 4) +
           "  </VALUE>\n"
           "</CONSTANT-SPECIFICATION>\n";
}

// One literal element: tag, SHORT-NAME L, the TYPE-TREF (none when `dest` is empty) and VALUE.
std::string literalLines(const std::string& tag, const std::string& dest, const std::string& path,
                         const std::string& value) {
    return "<" + tag + " UUID=\"u-L\">\n  <SHORT-NAME>L</SHORT-NAME>\n" +
           (dest.empty() ? "" : "  <TYPE-TREF DEST=\"" + dest + "\">" + path + "</TYPE-TREF>\n") + "  <VALUE>" +
           value + "</VALUE>\n</" + tag + ">\n";
}

TEST(Literals, TheTypeKindGivesTagTypeReferenceAndValueTextAndTheTagIsTheValuesDest) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    using Impl = mmArplatform::Transforms::ArxmlWriteTransformerImpl;
    struct Case {
        const char* what;
        std::function<Krel::ClassObject(const ValueModel&)> type;
        double value;
        const char *tag, *dest, *path, *text;
    };
    const auto typeOf = [](const char* cls) {
        return [cls](const ValueModel& m) { return m.type(cls, "T"); };
    };
    const auto none = [](const ValueModel&) { return Krel::ClassObject(); };
    const Case cases[] = {
        {"boolean 0", typeOf("types.Boolean"), 0, "BOOLEAN-LITERAL", "BOOLEAN-TYPE", "/Types/T", "false"},
        {"boolean 2", typeOf("types.Boolean"), 2, "BOOLEAN-LITERAL", "BOOLEAN-TYPE", "/Types/T", "true"},
        {"integer 2.5 to the even neighbour", typeOf("types.Integer"), 2.5, "INTEGER-LITERAL", "INTEGER-TYPE",
         "/Types/T", "2"},
        {"integer 3.5", typeOf("types.Integer"), 3.5, "INTEGER-LITERAL", "INTEGER-TYPE", "/Types/T", "4"},
        {"integer -0.4 without sign", typeOf("types.Integer"), -0.4, "INTEGER-LITERAL", "INTEGER-TYPE", "/Types/T",
         "0"},
        {"integer infinity", typeOf("types.Integer"), kInf, "INTEGER-LITERAL", "INTEGER-TYPE", "/Types/T", "inf"},
        {"fixed point", typeOf("types.FixedPoint"), 7, "INTEGER-LITERAL", "INTEGER-TYPE", "/Types/T", "7"},
        {"enumeration: the real text", typeOf("types.Enumeration"), 1.5, "INTEGER-LITERAL", "INTEGER-TYPE",
         "/Types/T", "1.5"},
        {"floating point infinity: xs:double's form", typeOf("types.FloatingPoint"), kInf, "REAL-LITERAL",
         "REAL-TYPE", "/Types/T", "INF"},
        {"untyped minus infinity", none, -kInf, "REAL-LITERAL", "", "", "-INF"},
        {"untyped", none, 0.25, "REAL-LITERAL", "", "", "0.25"},
        {"a type no release-3 file defined: the DEST it was read with",
         [](const ValueModel& m) { return m.standIn(mmArplatform::kRelease3ReferenceDestKind, u"INTEGER-TYPE"); }, 7,
         "INTEGER-LITERAL", "INTEGER-TYPE", "/Elsewhere/T", "7"},
        {"a type no AUTOSAR 4.0 file defined: untyped, its DEST is not one of release 3.1.4",
         [](const ValueModel& m) {
             return m.standIn(mmArplatform::kReferenceDestKind, u"APPLICATION-PRIMITIVE-DATA-TYPE");
         },
         7, "REAL-LITERAL", "", "", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        const Krel::ClassObject literal = m.literal(m.constant, "ConstantValue", "L", c.value, c.type(m));
        EXPECT_EQ(constantOf(m), constantHolding(literalLines(c.tag, c.dest, c.path, c.text)));
        EXPECT_EQ(Impl::getValueSpecDest(mm::foundation::ValueSpecification(literal)).to_string(), c.tag);
    }
}

TEST(Literals, EnumerationLiteralReferencesByTypeLiteralOrText) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    struct Case {
        const char* what;
        bool typed, withLiteral;
        std::string expected;
    };
    const Case cases[] = {
        {"typed: the literal's value", true, true, literalLines("INTEGER-LITERAL", "INTEGER-TYPE", "/Types/E", "3")},
        {"untyped with a literal: a real literal of its value", false, true, literalLines("REAL-LITERAL", "", "", "3")},
        {"neither: the stored text", false, false, literalLines("STRING-LITERAL", "", "", "On")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        const Krel::ClassObject enumeration = m.type("types.Enumeration", "E");
        const Krel::ClassObject literal = m.make("types.EnumerationLiteral", enumeration, "Literals", "On");
        literal.setFromText("value", "3");
        const Krel::ClassObject reference = m.make("types.EnumerationLiteralReference", m.constant, "ConstantValue", "L");
        reference.setFromText("LiteralText", "On");
        if (c.typed) reference.set("Type", enumeration);
        if (c.withLiteral) reference.set("literal", literal);
        EXPECT_EQ(constantOf(m), constantHolding(c.expected));
    }
}

TEST(Literals, ATypedEnumerationLiteralReferenceWithoutLiteralEndsTheExport) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    FixedHost host;
    ValueModel m;
    m.make("types.EnumerationLiteralReference", m.constant, "ConstantValue", "L")
        .set("Type", m.type("types.Enumeration", "E"));
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer);
    EXPECT_EQ(assertionMessage([&] { harness.write(m.model, dir.path("out.arxml")); }),
              "Cannot access NULL ref. Use isValid() before calling methods");
}

TEST(Values, ConstantReferencesArraysAndRecords) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    ValueModel m;
    // C holds a record of two untyped literals, a reference to the constant D and an empty array.
    const Krel::ClassObject record = m.make("types.StructureValueSpecification", m.constant, "ConstantValue", "R");
    record.set("Type", m.type("types.Structure", "S"));
    const auto slot = [&] { return m.make("types.Slot", record, "OwnedSlot"); };
    m.literal(slot(), "Value", "L", 1);
    // A value without name: no name is made up for it.
    m.literal(slot(), "Value", nullptr, 2).setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"u-unnamed"));
    const Krel::ClassObject other = m.element(m.values, "types.ConstantSpecification", "D");
    m.make("types.ConstantReference", slot(), "Value", "Ref").set("Value", other);
    m.make("types.MatrixValueSpecification", slot(), "Value", "A").set("Type", m.type("types.Matrix", "M"));
    EXPECT_EQ(constantOf(m), constantHolding("<RECORD-SPECIFICATION UUID=\"u-R\">\n"
                                             "  <SHORT-NAME>R</SHORT-NAME>\n"
                                             "  <TYPE-TREF DEST=\"RECORD-TYPE\">/Types/S</TYPE-TREF>\n"
                                             "  <ELEMENTS>\n" +
                                             indent(literalLines("REAL-LITERAL", "", "", "1"), 4) +
                                             "    <REAL-LITERAL UUID=\"u-unnamed\">\n"
                                             "      <SHORT-NAME/>\n"
                                             "      <VALUE>2</VALUE>\n"
                                             "    </REAL-LITERAL>\n"
                                             "    <CONSTANT-REFERENCE UUID=\"u-Ref\">\n"
                                             "      <SHORT-NAME>Ref</SHORT-NAME>\n"
                                             "      <CONSTANT-REF DEST=\"CONSTANT-SPECIFICATION\">/Values/D</CONSTANT-REF>\n"
                                             "    </CONSTANT-REFERENCE>\n"
                                             "    <ARRAY-SPECIFICATION UUID=\"u-A\">\n"
                                             "      <SHORT-NAME>A</SHORT-NAME>\n"
                                             "      <TYPE-TREF DEST=\"ARRAY-TYPE\">/Types/M</TYPE-TREF>\n"
                                             "    </ARRAY-SPECIFICATION>\n"
                                             "  </ELEMENTS>\n"
                                             "</RECORD-SPECIFICATION>\n"));
    // A constant without value holds its name only.
    EXPECT_EQ(dedent(element(export314(m), "<CONSTANT-SPECIFICATION UUID=\"u-D\""), 8),
              "<CONSTANT-SPECIFICATION UUID=\"u-D\">\n  <SHORT-NAME>D</SHORT-NAME>\n</CONSTANT-SPECIFICATION>\n");
}

// A reference to a target no file defined keeps the DEST it was read with only in the schema of
// the file it was read from; the other schema's writer gives its own.
TEST(References, AKeptDestIsTakenOnlyByTheWriterOfTheSchemaItWasReadIn) {
    Krel::testing::LogCapture log;  // what the export logs stays out of the test output
    struct Case {
        const char* what;
        std::function<std::string(const ArModel&)> write;
        const char16_t* keptUnder;
        const char* dest;
    };
    const auto release314 = [](const ArModel& m) { return export314(m); };
    const auto autosar4 = [](const ArModel& m) { return exportFixed(m); };
    const Case cases[] = {
        {"release 3.1.4, read from a release-3 file", release314, mmArplatform::kRelease3ReferenceDestKind, "KEPT"},
        {"release 3.1.4, read from an AUTOSAR 4.0 file", release314, mmArplatform::kReferenceDestKind,
         "CONSTANT-SPECIFICATION"},
        {"AUTOSAR 4.0, read from an AUTOSAR 4.0 file", autosar4, mmArplatform::kReferenceDestKind, "KEPT"},
        {"AUTOSAR 4.0, read from a release-3 file", autosar4, mmArplatform::kRelease3ReferenceDestKind,
         "CONSTANT-SPECIFICATION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueModel m;
        const Krel::ClassObject target = m.make("types.ConstantSpecification", Krel::ClassObject(), nullptr, "D");
        target.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_ORGPATH", u"/Elsewhere/D"));
        target.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_" + std::u16string(c.keptUnder), u"KEPT"));
        m.make("types.ConstantReference", m.constant, "ConstantValue", "Ref").set("Value", target);
        const std::string text = c.write(m);
        EXPECT_EQ(dedent(between(text, "<CONSTANT-REF ", "</CONSTANT-REF>"), 14),
                  std::string("<CONSTANT-REF DEST=\"") + c.dest + "\">/Elsewhere/D</CONSTANT-REF>\n");
    }
}

TEST(Values, AKindReleaseThreeCannotHoldIsLoggedWithTheElementThatHoldsIt) {
    Krel::testing::LogCapture log;
    ValueModel m;
    // An array whose second cell holds an application value: that cell is skipped, the others written.
    const Krel::ClassObject array = m.make("types.MatrixValueSpecification", m.constant, "ConstantValue", "A");
    m.literal(m.make("types.Cell", array, "ownedCell"), "Value", "L", 1);
    m.make("types.ApplicationValueSpecification", m.make("types.Cell", array, "ownedCell"), "Value", "V");
    m.literal(m.make("types.Cell", array, "ownedCell"), "Value", "L", 2);
    // A constant holding one directly stays half-written, with an empty VALUE.
    const Krel::ClassObject half = m.element(m.values, "types.ConstantSpecification", "H");
    m.make("types.ApplicationValueSpecification", half, "ConstantValue", "V");
    const std::string text = export314(m);
    EXPECT_EQ(dedent(element(text, "<ARRAY-SPECIFICATION"), 12),
              "<ARRAY-SPECIFICATION UUID=\"u-A\">\n"
              "  <SHORT-NAME>A</SHORT-NAME>\n"
              "  <ELEMENTS>\n" +
                  indent(literalLines("REAL-LITERAL", "", "", "1") + literalLines("REAL-LITERAL", "", "", "2"), 4) +
                  "  </ELEMENTS>\n"
                  "</ARRAY-SPECIFICATION>\n");
    EXPECT_EQ(dedent(element(text, "<CONSTANT-SPECIFICATION UUID=\"u-H\""), 8),
              "<CONSTANT-SPECIFICATION UUID=\"u-H\">\n  <SHORT-NAME>H</SHORT-NAME>\n  <VALUE/>\n</CONSTANT-SPECIFICATION>\n");
    // Each pass of the write logs them once.
    const std::vector<std::string> lines = log.texts(Krel::LogError);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "writeAutosar skipping element of meta-class: Cell"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "writeAutosar skipping element of meta-class: ConstantSpecification"),
              2);
}

} // namespace
} // namespace writer3test
