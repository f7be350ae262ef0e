// System constants, their value sets and predefined variants: the package-level elements of variant
// handling. A system constant and a value set are held back while they are read and handed on whole
// at their end; a predefined variant goes out at its SHORT-NAME and its references as they come.
// A SW-SYSTEMCONST-VALUE refers to its system constant and holds its VALUE: a number ("Value"), or
// else a formula ("ValueVariationPoint", SYSC-REFs kept as markup, without references of their own).
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Values.hpp"
#include "Velmora/metamodel/arplatform/variant/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace variantNames = Velmora::metamodel::arplatform::variant::names;

namespace {

// Its data definition properties are not read.
const Impl::ScopeRow kSystemConstScope[] = {
    QZ_ENTER(tags::kSwDataDefProps, dontProcessElement),
};
const Impl::ScopeRow kSystemConstValueSetScope[] = {
    QZ_ENTER(tags::kSwSystemconstValue, processSysConstValue),
    QZ_LEAVE(tags::kSwSystemconstValue, postProcessSysConstValue),
};
const Impl::ScopeRow kSystemConstValueScope[] = {
    QZ_LEAF(tags::kSwSystemconstRef, Reference, variantNames::SystemConst::kClass,
            variantNames::SystemConstValue::kRoleSysConst, false, "postProcessSysConstRef"),
    QZ_ENTER(tags::kValue, processConstValue),
};
const Impl::ScopeRow kConstValueScope[] = {
    QZ_LEAVE(tags::kValue, postProcessConstValue),
};
const Impl::ScopeRow kPredefinedVariantScope[] = {
    QZ_LEAF(tags::kIncludedVariantRef, Reference, variantNames::PredefinedVariant::kClass,
            variantNames::PredefinedVariant::kRoleIncludedVariant, false, "postProcessIncludedVariant"),
    QZ_LEAF(tags::kSwSystemconstantValueSetRef, Reference, variantNames::SystemConstValueSet::kClass,
            variantNames::PredefinedVariant::kRoleSysConstValueSet, false, "postProcessSystemConstValueSetRef"),
};

// A value the "Value" property holds: a decimal number. Any other text (a formula, and also the
// words of infinity and NaN, or a hexadecimal text, which the property cannot hold) stays a formula,
// so that it comes back as it was written. `same` is the text as a Krel::String, converted once by
// the caller.
bool isNumberValue(const std::u16string& text, const Krel::String& same) {
    if (!Impl::stringIsNumerical(text)) return false;
    try {
        (void)Krel::Real::fromString(same);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

ContextSequence Impl::processSystemConst(const Context& context) {
    openPackageElement(context, variantNames::SystemConst::kClass, kSystemConstScope, true);
    inArray = false;
    inRecord = false;
    return ContextSequence();
}

ContextSequence Impl::postProcessSystemConst(const Context& context) { return closePackageElement(context); }

ContextSequence Impl::processSystemConstValueSet(const Context& context) {
    openPackageElement(context, variantNames::SystemConstValueSet::kClass, kSystemConstValueSetScope, true);
    inArray = false;
    inRecord = false;
    return ContextSequence();
}

ContextSequence Impl::postProcessSystemConstValueSet(const Context& context) { return closePackageElement(context); }

ContextSequence Impl::processSysConstValue(const Context& context) {
    // Read in the set's list only: elsewhere its end could not close what its start opened.
    if (context.parentRoleName() != tags::kSwSystemconstantValues) {
        passOverNotRead(context);
        return ContextSequence();
    }
    openScope(kSystemConstValueScope);
    return handleContext(createElement(variantNames::SystemConstValue::kClass,
                                       variantNames::SystemConstValueSet::kRoleSysConstValue, Krel::String(),
                                       Context()),
                         0);
}

ContextSequence Impl::postProcessSysConstValue(const Context& context) {
    if (context.parentRoleName() != tags::kSwSystemconstantValues) return ContextSequence();
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processConstValue(const Context& context) {
    if (context.parentRoleName() != tags::kSwSystemconstValue || !formulaTag.empty()) {
        passOverNotRead(context);
        return ContextSequence();
    }
    // Only the first VALUE of a value is read.
    removeLastPreTransform(context);
    const ScopeTable ownRows(kConstValueScope);
    openFormula(context, &Impl::postProcessSwSystemconstDependentFormula, &ownRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessConstValue(const Context& context) {
    if (formulaTag != tags::kValue) return ContextSequence();
    const Krel::String text(sysCondText);
    if (text.empty()) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderEmptyValueElement(context.roleName().str(), location.getFileName(),
                                                                location.getLine()));
    }
    // A number goes as "Krel.Integer", fractions and exponents included: the property's type (a real)
    // takes the text.
    const Context value = isNumberValue(sysCondText, text)
                              ? createAttribute(valueNames::kInteger, variantNames::SystemConstValue::kRoleValue, text,
                                                Context())
                              : createAttribute(valueNames::kString,
                                                variantNames::SystemConstValue::kRoleValueVariationPoint, text,
                                                Context());
    closeFormula(context);
    return handleContext(value, 0);
}

ContextSequence Impl::processPredefinedVariant(const Context& context) {
    openIdentifiableElement(context, variantNames::PredefinedVariant::kClass,
                            foundationNames::Package::kRolePackagedElement, kPredefinedVariantScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessPredefinedVariant(const Context& context) {
    return postProcessIdentifiableElement(context);
}

} // namespace Transforms
} // namespace mmArplatform
