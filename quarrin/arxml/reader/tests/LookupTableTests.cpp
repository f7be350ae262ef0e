// Lookup tables of an AUTOSAR 4.0 import: the base data types made after reading for the axes and
// values of lookup-table and shared-axis types, and how the axes find their SW base types.
#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"


namespace {

using Impl = mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
namespace mm = Velmora::metamodel;


// The first line of the dump of an object: its class, name and attributes (a reference to an
// object outside packages shows its class).
std::string describe(const Krel::ClassObject& object) {
    if (!object.isValid()) return "";
    const std::string dump = arxmlhost::dump(object);
    const std::size_t start = dump.find(": ") + 2;
    return dump.substr(start, dump.find('\n') - start);
}

Impl::SemanticInfo linearScale(double offset, double factor) {
    Impl::SemanticInfo s;
    s.numerator = {offset, factor};
    s.denominator = {1};
    s.direction = Krel::String(u"COMPU-INTERNAL-TO-PHYS");
    return s;
}

struct AxisTypeCase {
    const char* name;
    const char16_t* table;
    Impl::AxisData axis;
    const char* expected;  // the line of the type made; empty: none
};

Impl::AxisData axis(std::int32_t index, const char16_t* category, const char16_t* baseType,
                    const char16_t* constraint = u"", const char16_t* method = u"") {
    Impl::AxisData a;
    a.index = index;
    a.category = Krel::String(category);
    a.baseTypeRef = baseType;
    a.dataConstrRef = constraint;
    a.compuMethodRef = method;
    return a;
}

TEST(AxisBaseDataType, NameAndClassFollowTheAxisAndItsBaseType) {
    const AxisTypeCase cases[] = {
        {"SecondAxisIsY", u"/Pkg/Map1", axis(2, u"STD_AXIS", u"/BT/uint16"),
         "types.Integer \"Map1_Y_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=16 IsSigned=false"},
        {"ValuesOfATableEndingInUnderscore", u"/Pkg/Curve_", axis(0, u"", u"/BT/sint8"),
         "types.Integer \"Curve_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=8 IsSigned=true"},
        {"FourthAxisHasNoSuffix", u"/Pkg/Cube", axis(4, u"STD_AXIS", u"/BT/uint16"),
         "types.Integer \"Cube_\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false size=16 IsSigned=false"},
        {"NativeDeclarationNamesThePlatformType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/Flag"),
         "types.Boolean \"M_X_DT\" IsApplication=true SwBaseType->#types.SwBaseType minValue=inf maxValue=inf "
         "isMinOpen=false isMaxOpen=false"},
        {"FloatWithPhysicalLimits", u"/Pkg/M", axis(3, u"STD_AXIS", u"/BT/float32", u"/DC/Phys"),
         "types.FloatingPoint \"M_Z_DT\" IsApplication=true DataConstr->#types.DataConstr SwBaseType->#types.SwBaseType "
         "minValue=0 maxValue=100 isMinOpen=false isMaxOpen=true Kind=IEEE_Single"},
        {"LinearScalingGivesAFixedPoint", u"/Pkg/M", axis(1, u"COM_AXIS", u"/BT/sint16", u"", u"/CM/Lin"),
         "types.FixedPoint \"M_DT\" IsApplication=true CompuMethod->#types.CompuMethod SwBaseType->#types.SwBaseType minValue=inf "
         "maxValue=inf isMinOpen=false isMaxOpen=false size=16 IsSigned=true slopeFactor=1 slopeExponent=-1 bias=10"},
        {"NoPlatformNameNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/MyInt16"), ""},
        {"UnknownBaseTypeNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/none"), ""},
        {"OnlyInternalLimitsNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"/DC/Int"), ""},
        {"UnknownConstraintNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"/DC/none"), ""},
        {"UnreadCompuMethodNoType", u"/Pkg/M", axis(1, u"STD_AXIS", u"/BT/uint16", u"", u"/CM/none"), ""},
    };
    for (const AxisTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        readertest::Reader r;
        readertest::Messages messages;
        const auto base = [&](const char* path, int size, const char16_t* encoding, const char16_t* native = u"") {
            r.make("Velmora.metamodel.types.SwBaseType", path);
            Impl::SwBaseTypeInfo info;
            info.size = size;
            info.encoding = encoding;
            info.nativeDeclaration = native;
            r.impl.swBaseTypes[Krel::String(path).str()] = info;
        };
        base("/BT/uint16", 16, u"NONE");
        base("/BT/sint8", 8, u"2C");
        base("/BT/sint16", 16, u"2C");
        base("/BT/float32", 32, u"IEEE754");
        base("/BT/Flag", 8, u"BOOLEAN", u"boolean");
        base("/BT/MyInt16", 16, u"2C", u"notAPlatformType");
        r.make("Velmora.metamodel.types.DataConstr", "/DC/Phys");
        Impl::DataConstrInfo internal{-5, 5, false, false, true};
        Impl::DataConstrInfo physical{0, 100, false, true, false};
        r.impl.dataConstraints[u"/DC/Phys"] = {internal, physical};
        r.impl.dataConstraints[u"/DC/Int"] = {internal};
        r.make("Velmora.metamodel.types.CompuMethod", "/CM/Lin");
        r.impl.compuMethodSemantics[u"/CM/Lin"] = {linearScale(10, 0.5)};
        Impl::AxisData a = c.axis;
        const Krel::ClassObject made = r.impl.createAxisBaseDataType(c.table, a);
        EXPECT_EQ(describe(made), c.expected);
        if (*c.expected) {
            const std::u16string table(c.table);
            EXPECT_EQ(r.impl.resolveReference(table + u"/" + mm::types::PrimitiveType(made).Name().str()), made);
        }
        EXPECT_TRUE(messages.keys().empty());
    }
}

} // namespace
