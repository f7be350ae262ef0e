// Writer state: the DEST texts of references, port kinds, the texts of numbers and truth values, and
// the names and sizes of software base types. None of them changes any state.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/ProvidedPort.hpp"
#include "Velmora/metamodel/arplatform/port/ProvidedRequiredPort.hpp"
#include "Velmora/metamodel/arplatform/port/RequiredPort.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/ConstantReference.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/EnumerationLiteralReference.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/MatrixValueSpecification.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/StructureValueSpecification.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "quarrin/arxml/Utils.hpp"
#include "quarrin/arxml/utils/String.hpp"
#include "saltrim/fxpDataTypeProp.hpp"
#include "yv/YvFeature.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Type = ArxmlWriteTransformerImpl::Type;

namespace {

// NaN fails this comparison and the next one, so it counts as neither infinity and goes on to the
// ordinary number formatting.
bool isPositiveInfinity(double x) { return x >= std::numeric_limits<double>::infinity(); }
bool isNegativeInfinity(double x) { return x <= -std::numeric_limits<double>::infinity(); }

// The real text with "inf" and "-inf" for the infinities.
std::u16string realText(double x) {
    if (isPositiveInfinity(x)) return u"inf";
    if (isNegativeInfinity(x)) return u"-inf";
    return utils::String::getRealStringCompact(x);
}

// Each byte becomes one UTF-16 unit of the same value, which is right for ASCII; the callers here
// pass digits, a sign or the words printf writes. The step through unsigned char keeps a byte such
// as 0xE9 at 0x00E9, where a signed char would turn it into 0xFFE9.
std::u16string widen(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

// A bit count rounded up to the storage width of a platform type.
std::int64_t storageWidth(std::int64_t bits) {
    // The first limit that holds wins, so the tests must stay in rising order: 12 bits give 16, 33
    // bits give 64, and a count of 0 gives 8.
    if (bits <= 8) return 8;
    if (bits <= 16) return 16;
    if (bits <= 32) return 32;
    KREL_ASSERT(bits <= 64, "number of bits should be less than or equal to 32");
    return 64;
}

// Bit count and signedness of an integer-like type (Integer, FixedPoint, Enumeration, in this
// order); false for any other type.
bool integerShape(const Type& type, std::int64_t& bits, bool& isSigned) {
    // The sizes go through getValue, so bits is a plain count with the unit already multiplied in.
    // When no class matches, bits and isSigned are left untouched, which is why the callers
    // initialise them.
    if (const types::Integer integer{type}; integer.isValid()) {
        bits = ArxmlWriteTransformerImpl::getValue(integer.size());
        isSigned = integer.IsSigned();
        return true;
    }
    if (const types::FixedPoint fixedPoint{type}; fixedPoint.isValid()) {
        bits = ArxmlWriteTransformerImpl::getValue(fixedPoint.size());
        isSigned = fixedPoint.IsSigned();
        return true;
    }
    if (const types::Enumeration enumeration{type}; enumeration.isValid()) {
        bits = ArxmlWriteTransformerImpl::getValue(enumeration.size());
        isSigned = enumeration.IsSigned();
        return true;
    }
    return false;
}

// Only two outcomes exist for the callers: a kind other than IEEE_Single is named and sized as
// double precision.
bool isSinglePrecision(const types::FloatingPoint& type) {
    return type.Kind().value() == types::FloatingPointKind::IEEE_Single;
}

} // namespace

// --- DEST texts ------------------------------------------------------------------------------------

const Krel::String& ArxmlWriteTransformerImpl::getValueSpecDest(const mm::foundation::ValueSpecification& value) {
    // The class of the value decides first; the type behind it matters only for literals and
    // literal references. A LiteralReal with an invalid type still gets the real literal tag,
    // because getLiteralKind falls back to its untyped result.
    if (types::ConstantReference(value).isValid()) return tags::kConstantReference;
    if (types::MatrixValueSpecification(value).isValid()) return tags::kArraySpecification;
    if (types::StructureValueSpecification(value).isValid()) return tags::kRecordSpecification;
    if (const types::LiteralReal literal{value}; literal.isValid()) return *getLiteralKind(literal.Type()).tag;
    if (const types::EnumerationLiteralReference reference{value}; reference.isValid()) {
        const LiteralKind kind = getLiteralKind(reference.Type());
        if (kind.typed) return *kind.tag;
        return reference.hasLiteral() && reference.literal().isValid() ? tags::kRealLiteral : tags::kStringLiteral;
    }
    return tags::kUnknownLiteral;
}

namespace {
// The literal kinds of the release-3 type DESTs a stand-in type can have been referenced with.
struct KeptTypeKind {
    // The rows hold addresses of the tag constants, not copies, so the static table costs no
    // string construction and its entries can be handed on in a LiteralKind.
    const Krel::String* typeDest;
    const Krel::String* tag;
    ArxmlWriteTransformerImpl::ValueForm form;
};
} // namespace

// Gives tag, text form and whether the type was known in one result, so that the element name and
// the text from getValueText agree. It calls the Type overload of getValueSpecDest, which does not
// call back here, so the mutual use of the two functions ends.
ArxmlWriteTransformerImpl::LiteralKind ArxmlWriteTransformerImpl::getLiteralKind(const Type& type) {
    using Form = ValueForm;
    const LiteralKind untyped{&tags::kRealLiteral, Form::Real, false};
    if (!type.isValid()) return untyped;
    if (ToolInfoHelper::isStandIn(type)) {
        static const KeptTypeKind kinds[] = {{&tags::kBooleanType, &tags::kBooleanLiteral, Form::Boolean},
                                             {&tags::kIntegerType, &tags::kIntegerLiteral, Form::Integer},
                                             {&tags::kRealType, &tags::kRealLiteral, Form::Real},
                                             {&tags::kArrayType, &tags::kArraySpecification, Form::Real},
                                             {&tags::kRecordType, &tags::kRecordSpecification, Form::Real}};
        const Krel::String kept = ToolInfoHelper::getToolInfo(type, kRelease3ReferenceDestKind).getExternalId();
        // The comparison is by text. A kept text outside these five, an empty one included, leaves
        // the loop and counts as untyped.
        for (const KeptTypeKind& kind : kinds)
            if (kept == *kind.typeDest) return LiteralKind{kind.tag, kind.form, true};
        return untyped;
    }
    // An Enumeration is not tested here, so it gets the Real form although its tag is the integer
    // literal; getValueText then formats it through realText.
    const Form form = types::Integer(type).isValid() || types::FixedPoint(type).isValid() ? Form::Integer
                      : types::Boolean(type).isValid()                                    ? Form::Boolean
                                                                                          : Form::Real;
    // The address may be kept because getValueSpecDest returns a reference to a tag constant. Were
    // it changed to return by value, this pointer would dangle.
    return LiteralKind{&getValueSpecDest(type), form, true};
}

std::u16string ArxmlWriteTransformerImpl::getValueText(const Krel::Real& value, const LiteralKind& kind) {
    // Integer and Boolean return at once; the Real form leaves the switch because its text depends
    // on the tag as well.
    switch (kind.form) {
    case ValueForm::Integer:
        return getIntegerString(value);
    case ValueForm::Boolean:
        return getBoolString(value.value() != 0.0);
    case ValueForm::Real:
        break;
    }
    // The upper-case spelling belongs to the real literal tag alone. An infinite value of Real
    // form under another tag, such as that of an Enumeration, reaches realText and becomes "inf"
    // or "-inf".
    if (*kind.tag == tags::kRealLiteral) {
        if (isPositiveInfinity(value)) return u"INF";
        if (isNegativeInfinity(value)) return u"-INF";
    }
    return realText(value);
}

namespace {
// Wraps the class test in a plain function, so that its address can stand in a ClassText row:
// converting to C gives a valid object only if the type is of that class.
template <class C>
bool is(const Type& type) {
    return C(type).isValid();
}
// The text of the first row whose class the type is of, else the default.
struct ClassText {
    bool (*test)(const Type&);
    const Krel::String* text;
};
// Rows are tried in the order given, so a narrower class must stand before a wider one that also
// covers it. The result is null if the caller passes a null default.
const Krel::String* firstMatch(const Type& type, std::initializer_list<ClassText> rows, const Krel::String* otherwise) {
    for (const ClassText& row : rows)
        if (row.test(type)) return row.text;
    return otherwise;
}
} // namespace

const Krel::String& ArxmlWriteTransformerImpl::getValueSpecDest(const Type& type) {
    // The null default tells "no row matched" from a real answer, so the two indirect types below
    // still get their turn.
    if (const Krel::String* text = firstMatch(type,
                                          {{&is<types::Boolean>, &tags::kBooleanLiteral},
                                           {&is<types::Integer>, &tags::kIntegerLiteral},
                                           {&is<types::FixedPoint>, &tags::kIntegerLiteral},
                                           {&is<types::FloatingPoint>, &tags::kRealLiteral},
                                           {&is<types::Enumeration>, &tags::kIntegerLiteral},
                                           {&is<types::Matrix>, &tags::kArraySpecification},
                                           {&is<types::Structure>, &tags::kRecordSpecification}},
                                          nullptr))
        return *text;
    // The axis is read only if there is one; otherwise an empty Type goes on to getTypeDest.
    if (const types::SharedAxisType shared{type}; shared.isValid())
        return getTypeDest(shared.hasAxis() ? Type(shared.Axis().Type()) : Type());
    if (const types::LookupTableType table{type}; table.isValid()) return getTypeDest(table.BaseType());
    return tags::kUnknownLiteral;
}

// The default is the address of a constant, so the result can be dereferenced without a null test.
// Shared axes and lookup tables have no row here and give the unknown type tag.
const Krel::String& ArxmlWriteTransformerImpl::getTypeDest(const Type& type) {
    return *firstMatch(type,
                      {{&is<types::Boolean>, &tags::kBooleanType},
                       {&is<types::Integer>, &tags::kIntegerType},
                       {&is<types::FixedPoint>, &tags::kIntegerType},
                       {&is<types::FloatingPoint>, &tags::kRealType},
                       {&is<types::Matrix>, &tags::kArrayType},
                       {&is<types::Enumeration>, &tags::kIntegerType},
                       {&is<types::Structure>, &tags::kRecordType}},
                      &tags::kUnknownType);
}

// Unlike in getTypeDest, shared axes and lookup tables have rows of their own here and count as
// primitive. Enumeration is listed beside PrimitiveType, so it does not depend on being covered by
// that class.
std::u16string ArxmlWriteTransformerImpl::getAppTypeDest(const Type& type) {
    return firstMatch(type,
                      {{&is<types::PrimitiveType>, &tags::kApplicationPrimitiveDataType},
                       {&is<types::Enumeration>, &tags::kApplicationPrimitiveDataType},
                       {&is<types::SharedAxisType>, &tags::kApplicationPrimitiveDataType},
                       {&is<types::LookupTableType>, &tags::kApplicationPrimitiveDataType},
                       {&is<types::Matrix>, &tags::kApplicationArrayDataType},
                       {&is<types::Structure>, &tags::kApplicationRecordDataType}},
                      &tags::kUnknownType)
        ->str();
}

// The class of the type matters only for application types; the others share one tag, even those
// getAppTypeDest would not recognise.
std::u16string ArxmlWriteTransformerImpl::get4p0TypeDest(const Type& type) const {
    return IsApplicationType(type) ? getAppTypeDest(type) : tags::kImplementationDataType.str();
}

// --- Ports -------------------------------------------------------------------------------------------

bool ArxmlWriteTransformerImpl::isProvided(const mm::arplatform::port::Port& port) {
    // portKind makes the same test first, so a port that passes here has kind 0 there.
    return mm::arplatform::port::ProvidedPort(port).isValid();
}

namespace {
// 0 for a provided, 1 for a required, 2 for a provided-required port (tested in this order).
std::size_t portKind(const mm::arplatform::port::Port& port) {
    // The results are indexes into the tables of getPortString and getPortDest. A new kind or
    // another numbering must be carried into both tables, or a port gets the tag of a different
    // kind.
    if (mm::arplatform::port::ProvidedPort(port).isValid()) return 0;
    if (mm::arplatform::port::RequiredPort(port).isValid()) return 1;
    KREL_ASSERT(mm::arplatform::port::ProvidedRequiredPort(port).isValid(), "Did not recognize port kind");
    return 2;
}
} // namespace

std::u16string ArxmlWriteTransformerImpl::getPortString(const mm::arplatform::port::Port& port) {
    // The order must follow portKind: provided, required, provided-required.
    static const Krel::String* const texts[] = {&tags::kPPortPrototype, &tags::kRPortPrototype,
                                                &tags::kPrPortPrototype};
    return texts[portKind(port)]->str();
}

std::u16string ArxmlWriteTransformerImpl::getPortDest(const mm::arplatform::port::Port& port) {
    static const Krel::String* const texts[] = {&tags::kContextPPortRef, &tags::kContextRPortRef,
                                                &tags::kContextPrPortRef};
    return texts[portKind(port)]->str();
}

// --- Numbers and truth values ----------------------------------------------------------------------

std::u16string ArxmlWriteTransformerImpl::getBoolString(bool value) { return value ? u"true" : u"false"; }

// Spells the infinities in lower case, unlike getDoubleStringCompact; finite values give the same
// text in both.
std::u16string ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double value) { return realText(value); }

std::u16string ArxmlWriteTransformerImpl::getDoubleStringCompact(Krel::Double value) {
    // Tested before realText, which would answer "inf" in lower case.
    if (isPositiveInfinity(value)) return u"INF";
    if (isNegativeInfinity(value)) return u"-INF";
    return realText(value);
}

std::u16string ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double value, const types::FixedPoint& type) {
    const double x = value;
    // With the feature off, the type plays no part and the value is formatted like a plain real.
    if (!YVFEAT_TrennickBase10.isOn()) return utils::String::getRealStringCompact(x);
    if (isPositiveInfinity(x)) return u"inf";
    if (isNegativeInfinity(x)) return u"-inf";
    // The braces set the members to zero, so what the conversion leaves unset has a defined value
    // when the limit text is made.
    fxpDataTypeProp properties{};
    Utils::convertFixedPointToFxpDTProp(type, properties);
    return fhpGetDTLimitString(x, properties);
}

// Without the step to zero, "%.0f" would print -0.3 as "-0" and -0.7 as "-1"; both come out as "0"
// here. Values from -1 downwards are rounded as usual: -1.5 gives "-2", and 2.5 gives "2".
std::u16string ArxmlWriteTransformerImpl::getIntegerString(const Krel::Real& value) {
    double v = value;
    // Values in (-1, 0], negative zero included, are written as the digit 0 without a sign.
    if (v > -1.0 && v <= 0.0) v = 0.0;
    if (isPositiveInfinity(v)) return u"inf";
    if (isNegativeInfinity(v)) return u"-inf";
    // Fixed notation, no fraction digits, halfway cases to the even neighbour, every digit.
    const int length = std::snprintf(nullptr, 0, "%.0f", v);
    // The first snprintf call only measures: 1e20 needs 21 characters, so a fixed small buffer
    // would not do. A negative result, which means failure, becomes length 0 and thus an empty
    // text.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    // The size includes the terminating zero, which lands on the string's own terminator. Passing
    // text.size() alone would cut off the last digit.
    std::snprintf(&text[0], text.size() + 1, "%.0f", v);
    return widen(text.c_str());
}

// The digits come from the integer itself and not through a double, which could not hold values
// above 2^53 exactly. The temporary behind the view lives until the copy is made.
std::u16string ArxmlWriteTransformerImpl::getIntegerString(const Krel::Integer& value) {
    return std::u16string(value.toString().view());
}

std::u16string ArxmlWriteTransformerImpl::getUIntegerString(const Krel::Integer& value) {
    return std::u16string(value.toString().view());
}

std::u16string ArxmlWriteTransformerImpl::getString(const Krel::Real& value, const Type& type) {
    if (type.isValid()) {
        if (types::Integer(type).isValid() || types::FixedPoint(type).isValid()) return getIntegerString(value);
        if (types::Boolean(type).isValid()) return getBoolString(value.value() != 0.0);
    }
    return realText(value);
}

// The result is the value multiplied out: 2 with Times2Pow10 gives 2048, and 4 with Times2Pow8
// gives 1024. A size without unit, or with a unit not listed, is returned as it is.
std::int64_t ArxmlWriteTransformerImpl::getValue(const types::DataSize& size) {
    // Scaled in 64 bits, so that large units cannot overflow.
    const std::int64_t v = size.getValue();
    if (!size.hasUnit()) return v;
    switch (size.getUnit().value()) {
    case types::DataSizeUnitKind::Times2Pow8:
        return v * (std::int64_t(1) << 8);
    case types::DataSizeUnitKind::Times2Pow10:
        return v * (std::int64_t(1) << 10);
    case types::DataSizeUnitKind::Times2Pow20:
        return v * (std::int64_t(1) << 20);
    case types::DataSizeUnitKind::Times2Pow30:
        return v * (std::int64_t(1) << 30);
    default:
        return v;
    }
}

// --- Software base types ---------------------------------------------------------------------------

std::u16string ArxmlWriteTransformerImpl::getSwBaseTypeName(const Type& type) {
    // Boolean has a name of its own with no width in it, so it is settled before the integer names
    // are built.
    if (types::Boolean(type).isValid()) return u"boolean";
    std::int64_t bits = 0;
    bool isSigned = false;
    // The name is built from sign and storage width, not from the declared size: a signed type of
    // 12 bits becomes "sint16", an unsigned one of 8 bits "uint8".
    if (integerShape(type, bits, isSigned)) {
        const std::int64_t width = storageWidth(bits);
        return (isSigned ? u"sint" : u"uint") + widen(std::to_string(width).c_str());
    }
    if (const types::FloatingPoint floating{type}; floating.isValid())
        return isSinglePrecision(floating) ? u"float32" : u"float64";
    if (types::VoidPointer(type).isValid()) return u"void";
    KREL_ASSERT(false, "Should not be generating SW-BASE-TYPE for this type");
    return std::u16string();
}

// Must agree with getSwBaseTypeName. Both take the width from storageWidth and the precision from
// isSinglePrecision, so "uint16" goes with 16 and "float32" with 32; a type class added to one
// needs its counterpart in the other.
std::int64_t ArxmlWriteTransformerImpl::getSwBaseTypeSize(const Type& type) {
    std::int64_t bits = 0;
    bool isSigned = false;
    if (integerShape(type, bits, isSigned)) return storageWidth(bits);
    // The size of a pointer is fixed here and does not depend on the type it is asked for.
    if (types::VoidPointer(type).isValid()) return 32;
    if (types::Boolean(type).isValid()) return 8;
    if (const types::FloatingPoint floating{type}; floating.isValid()) return isSinglePrecision(floating) ? 32 : 64;
    KREL_ASSERT(false, "Should not be generating SW-BASE-TYPE for this type");
    return 0;
}

} // namespace Transforms
} // namespace mmArplatform
