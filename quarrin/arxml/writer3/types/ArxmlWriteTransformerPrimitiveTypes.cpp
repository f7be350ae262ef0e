// Release-3.1.4 primitive and enumeration types: Boolean as BOOLEAN-TYPE, Integer, FixedPoint and
// Enumeration as INTEGER-TYPE, FloatingPoint as REAL-TYPE, each of CATEGORY VALUE with its
// SW-DATA-DEF-PROPS and limits; enumeration literals as the COMPU-SCALEs of their enumeration's
// compu method. A type references its compu method and never writes it: a fixed-point type's
// scaling is written by the compu method.
//
// The five writers share one skeleton; a row of its own per class holds what differs.
#include <optional>

#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "Velmora/metamodel/types/FloatingPoint.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "arxml/writer/TypeLimits.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;

namespace {

const Krel::String kValueCategory = u"VALUE";
const Krel::String kTrue = u"true";
const Krel::String kSingle = u"SINGLE";
const Krel::String kDouble = u"DOUBLE";
const Krel::String kNumberOfBitsChain = tags::kSwBitRepresentation.str() + u"/" + tags::kNumberOfBits.str();

// When a type names its compu method.
enum class CompuMethodRef {
    Never,
    // Only a compu method with coefficients (a rational function).
    WithCoefficients,
    Always,
};

// The size of an integer or fixed-point type, null when it has none: a width the import did not find
// is no number of bits.
std::optional<types::DataSize> sizeOf(const types::PrimitiveType& type) {
    if (const types::Integer integer{type}; integer.isValid())
        return integer.hasSize() ? std::optional<types::DataSize>(integer.size()) : std::nullopt;
    if (const types::FixedPoint fixedPoint{type}; fixedPoint.isValid())
        return fixedPoint.hasSize() ? std::optional<types::DataSize>(fixedPoint.size()) : std::nullopt;
    return std::nullopt;
}

} // namespace

// What the five writers do differently.
struct ArxmlWriteTransformer::PrimitiveRendering {
    const Krel::String& tag;
    // A type in a role (other than the empty one) writes nothing.
    bool withoutRole;
    // SW-BIT-REPRESENTATION/NUMBER-OF-BITS of the type's size.
    bool numberOfBits;
    CompuMethodRef compuMethodRef;
    // LOWER-LIMIT and UPPER-LIMIT by these texts (none when null): of the type's limits, or with
    // `fixedLimits` the texts of limits that are not set.
    const KindLimits* limits;
    bool fixedLimits;
    NumberText form;
    // ALLOW-NAN and ENCODING after the limits.
    bool real;
};

const ArxmlWriteTransformer::PrimitiveRendering ArxmlWriteTransformer::kBooleanType3{
    tags::kBooleanType, false, false, CompuMethodRef::Never, nullptr, false, NumberText::Integer, false};
const ArxmlWriteTransformer::PrimitiveRendering ArxmlWriteTransformer::kIntegerType3{
    tags::kIntegerType, false, true, CompuMethodRef::WithCoefficients, &kInfiniteLimits, false, NumberText::Integer,
    false};
const ArxmlWriteTransformer::PrimitiveRendering ArxmlWriteTransformer::kRealType3{
    tags::kRealType, false, false, CompuMethodRef::WithCoefficients, &kInfiniteLimits, false, NumberText::Real, true};
const ArxmlWriteTransformer::PrimitiveRendering ArxmlWriteTransformer::kFixedPointType3{
    tags::kIntegerType, true, true, CompuMethodRef::Always, &kInfiniteLimits, false, NumberText::Integer, false};
// The limits of an enumeration are those of its 32-bit integer, whatever its literals are.
const ArxmlWriteTransformer::PrimitiveRendering ArxmlWriteTransformer::kEnumerationType3{
    tags::kIntegerType, true, false, CompuMethodRef::Always, &kEnumerationLimits, true, NumberText::Integer, false};

void ArxmlWriteTransformer::writeAutosarType(const types::Boolean& type, const Context& parent,
                                             const Krel::String& role) {
    writePrimitiveType(type, parent, role, kBooleanType3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::Integer& type, const Context& parent,
                                             const Krel::String& role) {
    writePrimitiveType(type, parent, role, kIntegerType3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::FloatingPoint& type, const Context& parent,
                                             const Krel::String& role) {
    writePrimitiveType(type, parent, role, kRealType3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::FixedPoint& type, const Context& parent,
                                             const Krel::String& role) {
    writePrimitiveType(type, parent, role, kFixedPointType3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::Enumeration& type, const Context& parent,
                                             const Krel::String& role) {
    writePrimitiveType(type, parent, role, kEnumerationType3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::EnumerationLiteral& literal, const Context& parent,
                                             const Krel::String&) {
    writeTextScale(parent, literal.value().toString().str(), literal.Name().str());
}

void ArxmlWriteTransformer::writePrimitiveType(const types::PrimitiveType& type, const Context& parent,
                                               const Krel::String& role, const PrimitiveRendering& rendering) {
    if (impl->moveElement(type, role)) return;
    if (rendering.withoutRole && !role.empty()) return;
    writeOwnedElement<ArxmlWriteTransformer>(type, rendering.tag, parent, [&](AutosarElement& element) {
        element.addValueElement(tags::kCategory, kValueCategory);
        {
            AutosarElement props = addElement(element.getTop(), tags::kSwDataDefProps, Krel::String(), Krel::String());
            if (rendering.numberOfBits) {
                if (const std::optional<types::DataSize> size = sizeOf(type))
                    props.addElement(kNumberOfBitsChain, Krel::Integer(ArxmlWriteTransformerImpl::getValue(*size)).toString());
            }
            // The export's default, not the type's own setting.
            props.addValueElement(tags::kSwCalibrationAccess, impl->fSwCalibrationAccessDefault);
            if (rendering.compuMethodRef != CompuMethodRef::Never && type.hasCompuMethod()) {
                const types::CompuMethod method = type.CompuMethod();
                if (rendering.compuMethodRef == CompuMethodRef::Always || !method.Numerator().empty() ||
                    !method.Denominator().empty())
                    props.addReference(tags::kCompuMethodRef, tags::kCompuMethod, NamedElement(method));
            }
            // Streamed while SW-DATA-DEF-PROPS is open: its last child.
            writeInvalidValue(type, parent);
        }
        if (rendering.limits) {
            const bool own = !rendering.fixedLimits;
            const Limit lower = limitOf(own && type.hasMinValue(), type.minValue(), type.isMinOpen(), true,
                                        *rendering.limits, rendering.form, types::FixedPoint(), false);
            const Limit upper = limitOf(own && type.hasMaxValue(), type.maxValue(), type.isMaxOpen(), false,
                                        *rendering.limits, rendering.form, types::FixedPoint(), false);
            element.addValueElementWithAttribute(tags::kLowerLimit, lower.text, tags::kAttrIntervalType,
                                                 *lower.intervalType);
            element.addValueElementWithAttribute(tags::kUpperLimit, upper.text, tags::kAttrIntervalType,
                                                 *upper.intervalType);
        }
        if (rendering.real) {
            element.addValueElement(tags::kAllowNan, kTrue);
            const bool single =
                types::FloatingPoint(type).Kind().value() == types::FloatingPointKind::IEEE_Single;
            element.addValueElement(tags::kEncoding, single ? kSingle : kDouble);
        }
    });
}

} // namespace Transforms
} // namespace mmArplatform
