// The shared queries of the writers: DEST texts, number texts, base type names and sizes, type
// categories, axis positions and the caches built before the root element.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/types/DataSize.hpp"
#include "Velmora/metamodel/types/Enums.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "WriterTestSupport.hpp"
#include "saltrim/fxpDataTypeProp.hpp"
#include "yv/YvFeature.hpp"

namespace writertest {
namespace {

using Impl = ArxmlWriteTransformerImpl;
using Type = mm::foundation::Type;
namespace types = mm::types;

const double kInf = std::numeric_limits<double>::infinity();

// Types in one package, made by class name.
struct TypeModel : ArModel {
    // The base part is built first, so root already exists when this initializer runs. Types made
    // through type() and sized() go into this package.
    Krel::ClassObject pkg = package(root, "T");
    // Takes the class name without its "types." prefix. With the default name, several types of
    // one test are all called "X" in the same package, so the tests tell them apart by object and
    // never by name.
    Krel::ClassObject type(const char* cls, const char* name = "X") const {
        return element(pkg, (std::string("types.") + cls).c_str(), name);
    }
    // An integer-like type of the class with a word length and signedness.
    Krel::ClassObject sized(const char* cls, std::int64_t bits, bool isSigned, int unit = 0) const {
        // The same object is offered to three typed wrappers, and only a wrapper that is valid for
        // it passes the size on. A class outside these three would keep its size unset without any
        // failure, so a new sized class needs its own line here.
        const Krel::ClassObject t = type(cls);
        // The unit comes in as a plain number and is cast, which lets a test pick a scale without
        // naming the enumerator. The default 0 leaves the count as the number of bits.
        const types::DataSize size(bits, types::DataSizeUnitKind(unit));
        if (const types::Integer integer{t}; integer.isValid()) integer.setSize(size);
        if (const types::FixedPoint fixedPoint{t}; fixedPoint.isValid()) fixedPoint.setSize(size);
        if (const types::Enumeration enumeration{t}; enumeration.isValid()) enumeration.setSize(size);
        t.setFromText("IsSigned", isSigned ? "true" : "false");
        return t;
    }
};

TEST(DestTexts, ByClassOfTheTargetFirstMatchDecides) {
    TypeModel m;
    const Krel::ClassObject floating = m.type("FloatingPoint");
    const Krel::ClassObject table = m.type("LookupTableType");
    // The base type is what the table's literal kind is read from: a FloatingPoint base gives
    // REAL-TYPE in the table row below.
    table.set("BaseType", floating);
    const Krel::ClassObject axis = m.make("types.Axis");
    axis.set("Type", m.type("Boolean"));
    const Krel::ClassObject shared = m.type("SharedAxisType");
    shared.set("Axis", axis);
    // A real literal with a fixed-point type. The two would lead to different tags, which shows
    // below which one decides.
    const Krel::ClassObject literal = m.make("types.LiteralReal", m.pkg, "packagedElement", "L");
    literal.set("Type", m.type("FixedPoint"));
    struct Case {
        const char* what;
        Krel::ClassObject type;
        const char16_t *literalKind, *typeDest, *appDest;
    };
    // The three texts are separate answers and one can't be derived from another: the shared axis
    // row has no type tag of its own (UNKNOWN-TYPE) but still counts as an application primitive
    // type.
    const Case cases[] = {
        {"Boolean", m.type("Boolean"), u"BOOLEAN-LITERAL", u"BOOLEAN-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"Integer", m.type("Integer"), u"INTEGER-LITERAL", u"INTEGER-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"FixedPoint", m.type("FixedPoint"), u"INTEGER-LITERAL", u"INTEGER-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"FloatingPoint", floating, u"REAL-LITERAL", u"REAL-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"Enumeration", m.type("Enumeration"), u"INTEGER-LITERAL", u"INTEGER-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"Matrix", m.type("Matrix"), u"ARRAY-SPECIFICATION", u"ARRAY-TYPE", u"APPLICATION-ARRAY-DATA-TYPE"},
        {"Structure", m.type("Structure"), u"RECORD-SPECIFICATION", u"RECORD-TYPE", u"APPLICATION-RECORD-DATA-TYPE"},
        // Axis and table types answer with the type kind of their axis or base type.
        {"SharedAxisType", shared, u"BOOLEAN-TYPE", u"UNKNOWN-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"LookupTableType", table, u"REAL-TYPE", u"UNKNOWN-TYPE", u"APPLICATION-PRIMITIVE-DATA-TYPE"},
        {"VoidPointer", m.type("VoidPointer"), u"UNKNOWN-LITERAL", u"UNKNOWN-TYPE", u"UNKNOWN-TYPE"},
        {"no type", Krel::ClassObject(), u"UNKNOWN-LITERAL", u"UNKNOWN-TYPE", u"UNKNOWN-TYPE"},
    };
    // Only the release 4.0 query needs a writer, since it depends on the writer's state. The other
    // three are static, and the row without a type is put to those alone.
    const ArxmlWriteTransformer writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Impl::getValueSpecDest(Type(c.type)), c.literalKind);
        EXPECT_EQ(Impl::getTypeDest(Type(c.type)), c.typeDest);
        EXPECT_EQ(Impl::getAppTypeDest(Type(c.type)), c.appDest);
        // Without an application-type mark every type is an implementation data type.
        if (c.type.isValid()) {
            EXPECT_EQ(writer.getImpl().get4p0TypeDest(Type(c.type)), u"IMPLEMENTATION-DATA-TYPE");
        }
    }
    using VS = mm::foundation::ValueSpecification;
    // The type wins over the class of the value: FixedPoint gives INTEGER-LITERAL although the
    // value is a LiteralReal.
    EXPECT_EQ(Impl::getValueSpecDest(VS(literal)), u"INTEGER-LITERAL");
    // The tag the value is written with: without type and literal, its text.
    EXPECT_EQ(Impl::getValueSpecDest(VS(m.make("types.EnumerationLiteralReference", m.pkg, "packagedElement", "E"))),
              u"STRING-LITERAL");
    // A constant reference has no type here either, and its own class supplies the tag.
    EXPECT_EQ(Impl::getValueSpecDest(VS(m.make("types.ConstantReference", m.pkg, "packagedElement", "C"))),
              u"CONSTANT-REFERENCE");
    // With no type and a class that has no tag of its own, the answer falls through to the unknown
    // text.
    EXPECT_EQ(Impl::getValueSpecDest(VS(m.make("types.ConstantSpecification", m.pkg, "packagedElement", "S"))),
              u"UNKNOWN-LITERAL");
}

TEST(DestTexts, PortKinds) {
    ArModel m;
    const Krel::ClassObject component = m.element(m.package(m.root, "C"), "arplatform.component.AtomicComponent", "Swc");
    namespace port = mm::arplatform::port;
    struct Case {
        const char *cls, *role;
        bool provided;
        const char16_t *prototype, *contextRef;
    };
    // The sender-receiver row is the edge case: isProvided is false for it, yet its tags are the
    // PR ones. A false answer therefore doesn't mean that the port is an R-PORT-PROTOTYPE.
    const Case cases[] = {
        {"DataSenderPort", "SenderPorts", true, u"P-PORT-PROTOTYPE", u"CONTEXT-P-PORT-REF"},
        {"DataReceiverPort", "ReceiverPorts", false, u"R-PORT-PROTOTYPE", u"CONTEXT-R-PORT-REF"},
        {"DataSenderReceiverPort", "SenderReceiverPorts", false, u"PR-PORT-PROTOTYPE", u"CONTEXT-PR-PORT-REF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The port is created under the component in the role that fits its class, then viewed
        // through the common Port wrapper, so the queries have to find the concrete kind
        // themselves.
        const port::Port p(m.make((std::string("arplatform.port.") + c.cls).c_str(), component, c.role, "P"));
        EXPECT_EQ(Impl::isProvided(p), c.provided);
        EXPECT_EQ(Impl::getPortString(p), c.prototype);
        EXPECT_EQ(Impl::getPortDest(p), c.contextRef);
    }
}

// Ties go to the even neighbour: 2.5 gives 2, while 3.5 gives 4 and -1.5 gives -2. Both -0.7 and
// -0.0 give a plain 0 without a minus sign. The value 1e20 lies beyond the 64-bit integer range,
// about 9.2e18, so its digits can't come from a cast to such an integer.
TEST(NumberTexts, IntegersRealsAndLiterals) {
    const struct {
        double value;
        const char16_t* text;
    } integers[] = {{2.5, u"2"},   {3.5, u"4"},  {-0.7, u"0"},   {-0.0, u"0"},    {-1.0, u"-1"},
                    {-1.5, u"-2"}, {1e20, u"100000000000000000000"}, {kInf, u"inf"}, {-kInf, u"-inf"}};
    for (const auto& c : integers) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Impl::getIntegerString(Krel::Real(c.value)), c.text);
    }
    EXPECT_EQ(Impl::getIntegerString(Krel::Integer(-42)), u"-42");
    // The sign is kept; -42 isn't wrapped to a large unsigned number.
    EXPECT_EQ(Impl::getUIntegerString(Krel::Integer(-42)), u"-42");
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(kInf)), u"inf");
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(-kInf)), u"-inf");
    // 0.125 is a power of two and exact in binary, so the expected text involves no rounding.
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(0.125)), u"0.125");
    EXPECT_EQ(Impl::getBoolString(true), u"true");

    TypeModel m;
    const Type boolean(m.type("Boolean")), integer(m.type("Integer")), floating(m.type("FloatingPoint"));
    // With a boolean type, the value is tested against zero and not rounded first; rounding would
    // turn 0.5 into 0 and so into false.
    EXPECT_EQ(Impl::getString(Krel::Real(0.5), boolean), u"true");
    EXPECT_EQ(Impl::getString(Krel::Real(0.0), boolean), u"false");
    // NaN compares unequal to zero, hence true.
    EXPECT_EQ(Impl::getString(Krel::Real(std::nan("")), boolean), u"true");
    EXPECT_EQ(Impl::getString(Krel::Real(2.0), integer), u"2");
    EXPECT_EQ(Impl::getString(Krel::Real(2.5), floating), u"2.5");
    // An empty type is accepted and leaves the plain real text.
    EXPECT_EQ(Impl::getString(Krel::Real(kInf), Type()), u"inf");
}

TEST(NumberTexts, FixedPointLimitsFollowTheHostSwitch) {
    TypeModel m;
    const types::FixedPoint type(m.sized("FixedPoint", 8, false));
    type.setSlopeExponent(types::DataSize(-2));  // steps of 0.25
    // The switch is shared by the whole test program, so the first half holds only if it is off on
    // entry.
    EXPECT_FALSE(YVFEAT_TrennickBase10.isOn());
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(1.3), type), u"1.3");
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(kInf), type), u"Inf");  // the compact formatter's text
    YVFEAT_TrennickBase10.set(true);
    // With steps of 0.25, 1.3 is 5.2 steps; the nearest whole count is 5, and 5 * 0.25 = 1.25.
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(1.3), type), u"1.25");  // the nearest stored value
    // Infinity isn't clamped to the largest value of the type, which is 255 * 0.25 = 63.75 for 8
    // unsigned bits.
    EXPECT_EQ(Impl::getRealStringCompact(Krel::Double(kInf), type), u"inf");
    // The setting outlives this test, so it is put back for the tests that run after it. A failed
    // EXPECT doesn't leave the function, so this line is still reached then.
    YVFEAT_TrennickBase10.set(false);
}

// Units 0 to 4 scale by 1, 256, 2^10, 2^20 and 2^30. The unit 4 row gives 4 * 2^30 = 2^32, which
// no longer fits in 32 bits. Unit 9 matches none of them and leaves the count 5 unscaled.
TEST(NumberTexts, SizesScaledByTheirUnitInSixtyFourBits) {
    const struct {
        std::int64_t count;
        int unit;
        std::int64_t value;
    } cases[] = {{4, 0, 4}, {4, 1, 1024}, {4, 2, 4096}, {3, 3, 3 << 20}, {4, 4, std::int64_t(4) << 30}, {5, 9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(Impl::getValue(types::DataSize(c.count, types::DataSizeUnitKind(c.unit))), c.value);
    }
}

TEST(SwBaseTypes, NamesAndSizesByWordLength) {
    TypeModel m;
    const Krel::ClassObject single = m.type("FloatingPoint");
    // The "double" row below leaves the kind unset and gets float64, so only the single type needs
    // this call.
    types::FloatingPoint(single).setKind(types::FloatingPointKind::IEEE_Single);
    struct Case {
        const char* what;
        Krel::ClassObject type;
        const char16_t* name;
        std::int64_t size;
    };
    // Word lengths go up to the next of 8, 16, 32 and 64: 12 becomes 16 and 33 becomes 64, while 0
    // and 1 both end at 8. The signedness chooses between sint and uint. Boolean and void pointer
    // have fixed answers.
    const Case cases[] = {
        {"unsigned 12", m.sized("Integer", 12, false), u"uint16", 16},
        {"signed fixed 32", m.sized("FixedPoint", 32, true), u"sint32", 32},
        {"signed 33", m.sized("Integer", 33, true), u"sint64", 64},
        {"1 bit", m.sized("Integer", 1, false), u"uint8", 8},
        {"0 bits", m.sized("Integer", 0, true), u"sint8", 8},
        {"enumeration 8", m.sized("Enumeration", 8, false), u"uint8", 8},
        {"boolean", m.type("Boolean"), u"boolean", 8},
        {"void pointer", m.type("VoidPointer"), u"void", 32},
        {"single", single, u"float32", 32},
        {"double", m.type("FloatingPoint"), u"float64", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Impl::getSwBaseTypeName(Type(c.type)), c.name);
        EXPECT_EQ(Impl::getSwBaseTypeSize(Type(c.type)), c.size);
    }
    // The first type is one bit past the widest base type. The second has a count of only 2, but
    // unit 1 makes it 2 * 256 = 512 bits, so it is caught only if the unit is applied before the
    // check.
    for (const Krel::ClassObject& tooWide : {m.sized("Integer", 65, false), m.sized("Integer", 2, false, 1)}) {
        EXPECT_EQ(assertionMessage([&] { Impl::getSwBaseTypeName(Type(tooWide)); }),
                  "number of bits should be less than or equal to 32");
    }
    const Krel::ClassObject matrix = m.type("Matrix");
    // The plus sign turns each lambda into a plain function pointer. Without it the two would have
    // different types, and the braced list could not be looped over.
    for (const auto& call : {+[](const Type& t) { Impl::getSwBaseTypeName(t); },
                             +[](const Type& t) { Impl::getSwBaseTypeSize(t); }})
        EXPECT_EQ(assertionMessage([&] { call(Type(matrix)); }), "Should not be generating SW-BASE-TYPE for this type");
}

// A matrix is judged by its base type: Structure gives STRUCTURE_ARRAY, while Integer and no base
// type at all both give VALUE_ARRAY.
TEST(TypeCategory, ByKindOfTheType) {
    TypeModel m;
    const Krel::ClassObject ofStructures = m.type("Matrix");
    ofStructures.set("BaseType", m.type("Structure"));
    const Krel::ClassObject ofValues = m.type("Matrix");
    ofValues.set("BaseType", m.type("Integer"));
    const Krel::ClassObject table = m.type("LookupTableType");
    // A lookup table's category is its own stored text, not derived from its axes. The table row
    // without this setting gives an empty category.
    table.setFromText("category", "CURVE");
    struct Case {
        Krel::ClassObject type;
        const char* category;
    };
    const Case cases[] = {{m.type("Boolean"), "BOOLEAN"},         {m.type("FloatingPoint"), "VALUE"},
                          {ofStructures, "STRUCTURE_ARRAY"},     {ofValues, "VALUE_ARRAY"},
                          {m.type("Matrix"), "VALUE_ARRAY"},     {m.type("Structure"), "STRUCTURE"},
                          {m.type("SharedAxisType"), "COM_AXIS"}, {table, "CURVE"},
                          {m.type("LookupTableType"), ""},       {m.type("VoidPointer"), "REFERENCE"}};
    ArxmlWriteTransformer writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(writer.getTypeCategory(Type(c.type)), c.category);
    }
}

TEST(AxisIndex, PositionOfTheFirstReferringAxisInItsTable) {
    // The shared axis type's own axis lives in the type itself; what counts is the first axis that
    // uses the type.
    TypeModel m;
    // Gives the type an axis of its own that refers to nothing. It is there to show that this axis
    // is not mistaken for a user of the type.
    const auto shared = [&] {
        const Krel::ClassObject s = m.type("SharedAxisType");
        m.make("types.Axis", s, "Axis");
        return s;
    };
    const auto table = [&](int axes) {
        const Krel::ClassObject t = m.type("LookupTableType");
        for (int i = 0; i < axes; ++i) m.make("types.Axis", t, "Axes");
        return t;
    };
    // The index here counts from 0, whereas getAxisIndex answers from 1.
    const auto axis = [](const Krel::ClassObject& t, std::size_t i) { return types::LookupTableType(t).Axes()[i]; };

    const Krel::ClassObject first = shared();
    const Krel::ClassObject second = shared();
    const Krel::ClassObject twoAxes = table(2);
    const Krel::ClassObject threeAxes = table(3);
    // Index 0 of two axes, so position 1 with count 2. This table is both made and linked before
    // threeAxes, which makes its axis the first to refer to the type.
    axis(twoAxes, 0).setSharedAxis(types::SharedAxisType(first));
    axis(threeAxes, 2).setSharedAxis(types::SharedAxisType(first));  // a later referring axis: not looked at
    // Index 1 of three axes, so position 2 with count 3.
    axis(threeAxes, 1).setSharedAxis(types::SharedAxisType(second));
    const Krel::ClassObject unused = shared();
    const Krel::ClassObject outsideTable = shared();
    // The referring axis belongs to another shared axis type and not to a lookup table, so there
    // is no table to take a position or count from.
    m.make("types.Axis", m.type("SharedAxisType"), "Axis").set("SharedAxis", outsideTable);

    struct Case {
        const char* what;
        Krel::ClassObject type;
        std::int64_t index;
        unsigned long count;
    };
    const Case cases[] = {
        {"second of three", second, 2, 3},
        {"first of two", first, 1, 2},
        {"no axis uses it", unused, 1, 7},
        {"used by an axis outside a table", outsideTable, 1, 7},
    };
    ArxmlWriteTransformer writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row. No table here has 7 axes, so a 7 afterwards proves that the call
        // left the count alone, as it does when it falls back to position 1.
        unsigned long count = 7;
        EXPECT_EQ(writer.getAxisIndex(types::SharedAxisType(c.type), count), c.index);
        EXPECT_EQ(count, c.count);
    }
}

} // namespace
} // namespace writertest
