// Variation points and variation point proxies. A VARIATION-POINT of a port prototype or runnable
// entity becomes a VariationPoint, named by its SHORT-LABEL (else after its owner, "<owner>_vp"),
// whose SW-SYSCOND becomes a ConditionByFormula; a VARIATION-POINT-PROXY of a behaviour becomes a
// VariationPointProxy with its CONDITION-ACCESS or one value access. Each condition and value access
// is a formula: its "Body" keeps the text pieces (escaped, so that the Body is always a well-formed
// fragment) and each SYSC-REF as <SYSC-REF DEST="SW-SYSTEMCONST">path</SYSC-REF>, and every SYSC-REF
// also gives a SysConst reference; its BINDING-TIME gives the "BindingTime".
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Tamsk/XmlEscape.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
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
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace variantNames = Velmora::metamodel::arplatform::variant::names;

namespace {

// Every element: the pattern of a rule that sees each element start inside the scope.
const Krel::String kAnyElement;
// The role of a port's variation point; a runnable's has the same name.
const Krel::String& kRoleVariationPoint = portNames::Port::kRoleVariationPoint;
const Krel::String& kRoleSysConst = variantNames::FormulaExpression::kRoleSysConst;
const std::u16string kSyscRefStart = u"<SYSC-REF DEST=\"SW-SYSTEMCONST\">";
const std::u16string kSyscRefEnd = u"</SYSC-REF>";
const std::u16string kUnlabelledSuffix = u"_vp";

// The elements whose VARIATION-POINT is read.
const Krel::String* const kVariationPointOwners[] = {&tags::kRunnableEntity, &tags::kRPortPrototype,
                                                     &tags::kPPortPrototype, &tags::kPrPortPrototype};

// BINDING-TIME texts and their BindingTimeKind literals, compared exactly.
struct BindingTimeRow {
    const char16_t* text;
    const char16_t* literal;
};
const BindingTimeRow kBindingTimes[] = {
    {u"PRE-COMPILE-TIME", u"PreCompileTime"},
    {u"CODE-GENERATION-TIME", u"CodeGenerationTime"},
    {u"SYSTEM-DESIGN-TIME", u"SystemDesignTime"},
    {u"LINK-TIME", u"LinkTime"},
};

// The value accesses of a proxy by their tag. The 4.0.3 schema writes a limit as LIMIT inside
// VALUE-ACCESS: it is the same limit value variation point.
struct ValueAccessRow {
    const Krel::String& tag;
    const Krel::String& className;
};
const ValueAccessRow kValueAccesses[] = {
    {tags::kIntegerValueVariationPoint, variantNames::IntegerValueVariationPoint::kClass},
    {tags::kPositiveIntegerValueVariationPoint, variantNames::PositiveIntegerValueVariationPoint::kClass},
    {tags::kUnlimitedIntegerValueVariationPoint, variantNames::UnlimitedIntegerValueVariationPoint::kClass},
    {tags::kFloatValueVariationPoint, variantNames::FloatValueVariationPoint::kClass},
    {tags::kBooleanValueVariationPoint, variantNames::BooleanValueVariationPoint::kClass},
    {tags::kNumericalValueVariationPoint, variantNames::NumericalValueVariationPoint::kClass},
    {tags::kLimitValueVariationPoint, variantNames::LimitValueVariationPoint::kClass},
    {tags::kLimit, variantNames::LimitValueVariationPoint::kClass},
};

// Inside a VARIATION-POINT only its SHORT-LABEL and SW-SYSCOND are read; the catch-all comes first,
// so that the rows after it take their elements.
const Impl::ScopeRow kVariationPointScope[] = {
    QZ_ENTER(kAnyElement, processVariationPointContent),
    QZ_LEAVE(tags::kShortLabel, postProcessShortLabel),
    QZ_ENTER(tags::kSwSyscond, processSWSysCond),
    QZ_LEAVE(tags::kVariationPoint, postProcessVariationPoint),
};
const Impl::ScopeRow kSysCondScope[] = {
    QZ_LEAVE(tags::kSwSyscond, postProcessSWSysCond),
};

#define QZ_ACCESS_ROWS(tag, handler) QZ_ENTER(tag, handler), QZ_LEAVE(tag, postProcessSysCondition)
const Impl::ScopeRow kVariationPointProxyScope[] = {
    QZ_ACCESS_ROWS(tags::kConditionAccess, processConditionAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kIntegerValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kPositiveIntegerValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kUnlimitedIntegerValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kFloatValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kBooleanValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kNumericalValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kLimitValueVariationPoint, processValueAccessSysCondition),
    QZ_ACCESS_ROWS(tags::kLimit, processValueAccessSysCondition),
};
#undef QZ_ACCESS_ROWS

Context endWithRole(const Krel::String& role) {
    Context end = Impl::endContext();
    end.setRoleName(role);
    return end;
}

} // namespace

// --- The formula frame ---------------------------------------------------------------------------

void Impl::openFormula(const Context& context, ReaderHandler pieceHandler, const ScopeTable* ownRows) {
    pushScope();
    formulaTag = context.roleName();
    sysCondText.clear();
    // The element's own rows first, so that a child of its own tag is a piece like any other child.
    if (ownRows) registerScope(*ownRows);
    registerPreTransform(kAnyElement, &Impl::processFormulaContent);
    registerPostTransform(kAnyElement, pieceHandler, formulaTag);
}

void Impl::closeFormula(const Context& context) {
    postProcessElement(context);
    formulaTag = Krel::String();
    sysCondText.clear();
}

ContextSequence Impl::processFormulaContent(const Context& context) {
    // A direct child is a SYSC-REF, taken whole at its end; whatever lies deeper is no formula text
    // and meets no rule of the elements around.
    if (context.isElement() && context.parentRoleName() != formulaTag) passOverNotRead(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessSysConstRefOrText(const Context& context) {
    if (context.isTextNode()) {
        Tamsk::xml::appendEscapedText(sysCondText, context.value().view());
        return ContextSequence();
    }
    if (!context.isEndElement()) return ContextSequence();
    // A child element is a SYSC-REF, whatever its tag; its path has the DEST and reference bases
    // applied, and its markup names SW-SYSTEMCONST whatever DEST the input gave.
    const Krel::String path = getAbsoluteReference(context);
    sysCondText += kSyscRefStart;
    Tamsk::xml::appendEscapedText(sysCondText, path.view());
    sysCondText += kSyscRefEnd;
    const Context reference =
        createReference(variantNames::SystemConst::kClass, kRoleSysConst, path, Context(), getLocation(context));
    if (formulaTag == tags::kSwSyscond) {
        variationPointSequence.addContext(reference);
        return ContextSequence();
    }
    return handleContext(reference, 0);
}

Krel::String Impl::bindingTimeFromString(const Krel::String& text) {
    for (const BindingTimeRow& row : kBindingTimes)
        if (text == row.text) return Krel::String(row.literal);
    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Unrecognized binding time value: %s",
                          text.c_str());
}

Context Impl::bindingTimeAttribute(const Context& context) {
    for (const Krel::Serializer::XmlAttribute& attribute : context.attributes())
        if (attribute.name == tags::kBindingTime)
            return createAttribute(variantNames::BindingTimeKind::kClass,
                                   variantNames::FormulaExpression::kRoleBindingTime,
                                   bindingTimeFromString(attribute.value), Context());
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Warning,
                   qdk::autosar::xmlReaderIncompleteDefinition(context.roleName().str(),
                                                               getQualifiedName(std::u16string()), "BINDING-TIME",
                                                               location.getFileName(), location.getLine()));
    return Context();
}

// --- Variation points of ports and runnables -----------------------------------------------------

ContextSequence Impl::processVariationPoint(const Context& context) {
    bool owned = false;
    for (const Krel::String* owner : kVariationPointOwners) owned = owned || context.parentRoleName() == *owner;
    if (!owned || inVariationPoint) {
        passOverNotRead(context);
        return ContextSequence();
    }
    pushScope();
    registerScope(kVariationPointScope);
    inVariationPoint = true;
    variationPointSequence.clear();
    // Room for a variation point with a condition of a few references at once (its element, the
    // condition's, a reference per SYSC-REF, binding time, body, name and the two ends): the
    // sequence is handed on at the end, and starts empty for each.
    variationPointSequence.reserve(12);
    variationPointSequence.addContext(
        createElement(variantNames::VariationPoint::kClass, kRoleVariationPoint, Krel::String(), Context()));
    // A label read before never names this variation point.
    valueSpecLabel.clear();
    valueSpecLabelPending = false;
    return ContextSequence();
}

ContextSequence Impl::processVariationPointContent(const Context& context) {
    // DESC, BLUEPRINT-CONDITION, POST-BUILD-VARIANT-CONDITIONS, SDG: not read, and kept from the rules
    // of the port or runnable around.
    if (context.isElement() && !(context.parentRoleName() == tags::kVariationPoint && context.roleName() == tags::kShortLabel))
        passOverNotRead(context);
    return ContextSequence();
}

ContextSequence Impl::processSWSysCond(const Context& context) {
    if (context.parentRoleName() != tags::kVariationPoint || !formulaTag.empty()) {
        passOverNotRead(context);
        return ContextSequence();
    }
    variationPointSequence.addContext(createElement(variantNames::ConditionByFormula::kClass,
                                                    variantNames::VariationPoint::kRoleCondition, Krel::String(),
                                                    Context()));
    const ScopeTable ownRows(kSysCondScope);
    openFormula(context, &Impl::postProcessSysConstRefOrText, &ownRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessSWSysCond(const Context& context) {
    if (formulaTag != tags::kSwSyscond) return ContextSequence();
    const Context bindingTime = bindingTimeAttribute(context);
    if (bindingTime.kinds() != 0) variationPointSequence.addContext(bindingTime);
    variationPointSequence.addContext(createAttribute(valueNames::kString, variantNames::FormulaExpression::kRoleBody,
                                                      Krel::String(sysCondText), Context()));
    variationPointSequence.addContext(endWithRole(variantNames::VariationPoint::kRoleCondition));
    closeFormula(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessVariationPoint(const Context& context) {
    if (!inVariationPoint || !formulaTag.empty()) return ContextSequence();
    std::u16string name = valueSpecLabel;
    if (name.empty()) name = (shortNamePath.empty() ? std::u16string() : shortNamePath.back()) + kUnlabelledSuffix;
    variationPointSequence.addContext(
        createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, Krel::String(name), Context()));
    variationPointSequence.addContext(endWithRole(kRoleVariationPoint));
    postProcessElement(context);
    inVariationPoint = false;
    ContextSequence block = std::move(variationPointSequence);
    variationPointSequence.clear();
    valueSpecLabel.clear();
    // The port or runnable records: the block joins what it holds back.
    if (recording) {
        pendingSequence.append(block);
        return ContextSequence();
    }
    return block;
}

// --- Variation point proxies ---------------------------------------------------------------------

ContextSequence Impl::processVariationPointProxy(const Context& context) {
    openRecordedElement(context, variantNames::VariationPointProxy::kClass,
                        behaviorNames::ApplicationComponentBehavior::kRoleVariationPointProxy,
                        kVariationPointProxyScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessVariationPointProxy(const Context& context) { return closeRecordedElement(context); }

ContextSequence Impl::processConditionAccessSysCondition(const Context& context) {
    if (context.parentRoleName() != tags::kVariationPointProxy || !formulaTag.empty()) {
        passOverNotRead(context);
        return ContextSequence();
    }
    const Context element = createElement(variantNames::ConditionByFormula::kClass,
                                          variantNames::VariationPointProxy::kRoleConditionAccess, Krel::String(),
                                          Context());
    const Context bindingTime = bindingTimeAttribute(context);
    openFormula(context, &Impl::postProcessSysConstRefOrText, nullptr);
    return handleContext(element, bindingTime, 0);
}

ContextSequence Impl::processValueAccessSysCondition(const Context& context) {
    const ValueAccessRow* kind = nullptr;
    for (const ValueAccessRow& row : kValueAccesses)
        if (context.roleName() == row.tag) kind = &row;
    if (!kind || context.parentRoleName() != tags::kValueAccess || !formulaTag.empty()) {
        passOverNotRead(context);
        return ContextSequence();
    }
    const Context element =
        createElement(kind->className, variantNames::VariationPointProxy::kRoleValueAccess, Krel::String(), Context());
    const Context bindingTime = bindingTimeAttribute(context);
    openFormula(context, &Impl::postProcessSysConstRefOrText, nullptr);
    return handleContext(element, bindingTime, 0);
}

ContextSequence Impl::postProcessSysCondition(const Context& context) {
    // Only the end of the access that opened the formula: another element of the tag was passed over.
    if (formulaTag.empty() || context.roleName() != formulaTag) return ContextSequence();
    const Context body = createAttribute(valueNames::kString, variantNames::FormulaExpression::kRoleBody,
                                         Krel::String(sysCondText), Context());
    closeFormula(context);
    return handleContext(body, 1);
}

} // namespace Transforms
} // namespace mmArplatform
