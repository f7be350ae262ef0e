// AUTOSAR 4.0 variant handling: variation point proxies, conditions, attribute-value variation
// points, system constants, their value sets and predefined variants.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/variant/BooleanValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/ConditionByFormula.hpp"
#include "Velmora/metamodel/arplatform/variant/FloatValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/FormulaExpression.hpp"
#include "Velmora/metamodel/arplatform/variant/IntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/LimitValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/Names.hpp"
#include "Velmora/metamodel/arplatform/variant/NumericalValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/PositiveIntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/PredefinedVariant.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConst.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValue.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValueSet.hpp"
#include "Velmora/metamodel/arplatform/variant/UnlimitedIntegerValueVariationPoint.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPointProxy.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace variant = Velmora::metamodel::arplatform::variant;
namespace variantNames = Velmora::metamodel::arplatform::variant::names;
using Krel::Serializer::Context;

namespace {

// The BINDING-TIME text of a formula, or null when the model holds no binding time (an imported
// formula without the attribute): the schema lets the attribute out, and no binding time is made up.
// A value outside the four texts asserts before anything of the formula is written.
const char16_t* bindingTimeText(const variant::FormulaExpression& formula) {
    if (!formula.isSet(variantNames::FormulaExpression::kRoleBindingTime)) return nullptr;
    return ArxmlWriteTransformer4p0::bindingTimeEnumToString(formula.BindingTime());
}

} // namespace

const char16_t* ArxmlWriteTransformer4p0::bindingTimeEnumToString(const variant::BindingTimeKind& kind) {
    static const char16_t* const texts[] = {u"SYSTEM-DESIGN-TIME", u"CODE-GENERATION-TIME", u"PRE-COMPILE-TIME",
                                            u"LINK-TIME"};
    const std::int32_t value = kind.value();
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, value >= 0 && value < 4,
                   "Unrecognized binding time value");
    return texts[value];
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const variant::VariationPointProxy& proxy, const Context& parent,
                                               const Krel::String&) {
    writeOwnedElement(proxy, tags::kVariationPointProxy, parent, [&](AutosarElement& element) {
        if (proxy.hasConditionAccess()) writeAutosarVisit(proxy.ConditionAccess(), element.getTop(), Krel::String());
        if (proxy.hasValueAccess()) writeAutosarVisit(proxy.ValueAccess(), element.getTop(), Krel::String());
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const variant::ConditionByFormula& condition, const Context& parent,
                                               const Krel::String& role) {
    const char16_t* const bindingTime = bindingTimeText(condition);
    const Krel::String& tag = role == u"variationPoint" ? tags::kSwSyscond : tags::kConditionAccess;
    AutosarElement element = addElement(parent, tag, Krel::String(), Krel::String());
    if (bindingTime) element.addAttribute(tags::kBindingTime, bindingTime);
    // SYSC-REF markup stays markup; any other markup is written as text.
    element.setMixedContent(condition.Body());
}

void ArxmlWriteTransformer4p0::writeAttributeValueVariationPoint(const variant::AttributeValueVariationPoint& value,
                                                                 const Context& parent, const Krel::String&,
                                                                 const Krel::String& tag) {
    const char16_t* const bindingTime = bindingTimeText(value);
    AutosarElement access = addElement(parent, tags::kValueAccess, Krel::String(), Krel::String());
    AutosarElement element = addElement(access.getTop(), tag, Krel::String(), Krel::String());
    if (bindingTime) element.addAttribute(tags::kBindingTime, bindingTime);
    // The formula as its Body holds it: its text and every SYSC-REF in their order (markup stays
    // markup), as the import keeps it.
    if (value.hasBody()) {
        element.setMixedContent(value.Body());
        return;
    }
    // Without a formula text, the first system constant is referred to; without one there is nothing
    // to refer to.
    const Krel::Sequence<variant::SystemConst> constants = value.SysConst();
    if (!constants.empty()) element.addReference(tags::kSyscRef, tags::kSwSystemconst, NamedElement(constants.front()));
}

#define QUARRIN_VALUE_VARIATION_POINT(Kind, tag)                                                              \
    void ArxmlWriteTransformer4p0::writeAutosarBhv(const variant::Kind& value, const Context& parent,          \
                                                   const Krel::String& role) {                                \
        writeAttributeValueVariationPoint(value, parent, role, tag);                                          \
    }

QUARRIN_VALUE_VARIATION_POINT(IntegerValueVariationPoint, tags::kIntegerValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(PositiveIntegerValueVariationPoint, tags::kPositiveIntegerValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(UnlimitedIntegerValueVariationPoint, tags::kUnlimitedIntegerValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(FloatValueVariationPoint, tags::kFloatValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(BooleanValueVariationPoint, tags::kBooleanValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(NumericalValueVariationPoint, tags::kNumericalValueVariationPoint)
QUARRIN_VALUE_VARIATION_POINT(LimitValueVariationPoint, tags::kLimitValueVariationPoint)

#undef QUARRIN_VALUE_VARIATION_POINT

void ArxmlWriteTransformer4p0::writeAutosar(const variant::SystemConst& constant, const Context& parent,
                                            const Krel::String& role) {
    writePackageElement(constant, tags::kSwSystemconst, parent, role, [](AutosarElement&) {});
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const variant::PredefinedVariant& variant, const Context& parent,
                                               const Krel::String& role) {
    writePackageElement(variant, tags::kPredefinedVariant, parent, role, [&](AutosarElement& element) {
        element.addReferences(tags::kIncludedVariantRefs, variant.IncludedVariant(), tags::kIncludedVariantRef,
                              tags::kPredefinedVariant);
        element.addReferences(tags::kSwSystemconstantValueSetRefs, variant.SysConstValueSet(),
                              tags::kSwSystemconstantValueSetRef, tags::kSwSystemconstantValueSet);
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const variant::SystemConstValueSet& values, const Context& parent,
                                            const Krel::String& role) {
    writePackageElement(values, tags::kSwSystemconstantValueSet, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kSwSystemconstantValues, values.SysConstValue(), Krel::String());
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const variant::SystemConstValue& value, const Context& parent,
                                            const Krel::String&) {
    // A reference and a value: output only.
    if (!sendsOutput()) return;
    AutosarElement element = addElement(parent, tags::kSwSystemconstValue, Krel::String(), Krel::String());
    element.addReference(tags::kSwSystemconstRef, tags::kSwSystemconst, NamedElement(value.SysConst()));
    const Krel::Sequence<Krel::String> formulas = value.ValueVariationPoint();
    if (formulas.size() == 1) {
        // The formula's text as stored (UTF-16 throughout, so no character is lost); SYSC-REF
        // markup stays markup.
        AutosarElement formula = addElement(element.getTop(), tags::kValue, Krel::String(), Krel::String());
        formula.setMixedContent(formulas.front());
    } else if (value.hasValue()) {
        // An entry without a value has no VALUE, which the schema allows: none is made up.
        element.addValueElement(tags::kValue, value.Value().toString());
    }
}

} // namespace Transforms
} // namespace mmArplatform
