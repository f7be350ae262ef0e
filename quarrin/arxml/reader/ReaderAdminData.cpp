// ADMIN-DATA (language, used languages, document revisions and their modifications, special data
// groups) of the AUTOSAR root and of every identifiable, and the multilanguage texts L-10, L-4 and
// L-2. For identifiables whose long name and description have no place in the model, the texts are
// collected per qualified name and stored as tool information after the read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/reader/ReaderNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {

const Krel::String kTagLanguage = u"LANGUAGE";
const Krel::String kTagUsedLanguages = u"USED-LANGUAGES";
const Krel::String kTagL10 = u"L-10";
const Krel::String kTagDocRevision = u"DOC-REVISION";
const Krel::String kTagRevisionLabel = u"REVISION-LABEL";
const Krel::String kTagRevisionLabelP1 = u"REVISION-LABEL-P-1";
const Krel::String kTagRevisionLabelP2 = u"REVISION-LABEL-P-2";
const Krel::String kTagIssuedBy = u"ISSUED-BY";
const Krel::String kTagState = u"STATE";
const Krel::String kTagDate = u"DATE";
const Krel::String kTagModification = u"MODIFICATION";
const Krel::String kTagChange = u"CHANGE";
const Krel::String kTagReason = u"REASON";
const Krel::String kTagSdgs = u"SDGS";
const Krel::String kTagSdg = u"SDG";
const Krel::String kTagSdgCaption = u"SDG-CAPTION";
const Krel::String kTagSdgCaptionRef = u"SDG-CAPTION-REF";
const Krel::String kTagSd = u"SD";
const Krel::String kTagSdx = u"SDX";

const Krel::String kRoleUsedLanguage = u"usedLanguage";
const Krel::String kRoleL10 = u"L10";
const Krel::String kRoleL4 = u"L4";
const Krel::String kRoleL2 = u"L2";
const Krel::String kRoleDocRevision = u"docRevision";
const Krel::String kRoleRevisionLabel = u"revisionLabel";
const Krel::String kRoleRevisionLabelP1 = u"revisionLabelP1";
const Krel::String kRoleRevisionLabelP2 = u"revisionLabelP2";
const Krel::String kRoleIssuedBy = u"issuedBy";
const Krel::String kRoleState = u"state";
const Krel::String kRoleDate = u"date";
const Krel::String kRoleModification = u"modification";
const Krel::String kRoleChange = u"change";
const Krel::String kRoleReason = u"reason";
const Krel::String kRoleSdg = u"sdg";
const Krel::String kRoleSdgContents = u"sdgContents";
const Krel::String kRoleSdgCaption = u"sdgCaption";
const Krel::String kRoleSdgCaptionRef = u"sdgCaptionRef";
const Krel::String kRoleSdx = u"sdx";
const Krel::String kRoleValue = u"Value";

const Krel::String kAdminDataSuffix = u"/AdminData";
const Krel::String kUsedLanguageSuffix = u"/UsedLanguage";
const Krel::String kSdgSuffix = u"/Sdg";
const Krel::String kSdxSuffix = u"/Sdx";
const std::u16string kKeyL4 = u"L-4";
const std::u16string kKeyL2 = u"L-2";

} // namespace

ContextSequence Impl::processAdminData(const Context&) {
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    pushScope();
    registerPostTransform(kTagLanguage, &Impl::postProcessLanguage);
    registerPreTransform(kTagUsedLanguages, &Impl::processUsedLanguages);
    registerPreTransform(kTagDocRevision, &Impl::processDocRevision);
    registerPreTransform(kTagSdgs, &Impl::processSdgs);
    registerPostTransform(names::kTagAdminData, &Impl::postProcessAdminData);
    Krel::String id(getQualifiedName(std::u16string()));
    id += kAdminDataSuffix;
    return handleContext(createElement(names::kAdminData, names::kRoleAdminData, id, Context()), 0);
}

ContextSequence Impl::postProcessAdminData(const Context& context) {
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::postProcessLanguage(const Context& context) {
    removeLastPostTransform(context);
    return handleContext(createAttribute(names::kString, names::kRoleLanguage, context.value(), Context()), 0);
}

ContextSequence Impl::processUsedLanguages(const Context&) {
    pushScope();
    registerPostTransform(kTagL10, &Impl::postProcessL10);
    registerPostTransform(kTagUsedLanguages, &Impl::postProcessUsedLanguages);
    Krel::String id(getQualifiedName(std::u16string()));
    id += kUsedLanguageSuffix;
    return handleContext(createElement(names::kPlainText, kRoleUsedLanguage, id, Context()), 0);
}

ContextSequence Impl::postProcessUsedLanguages(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

namespace {

// One language text: its object, its language and body, and its end.
ContextSequence languageText(Impl& impl, const Krel::String& className, const Krel::String& role,
                             const Context& context) {
    const Context element = impl.createElement(className, role, Krel::String(), Context());
    const Krel::String language(impl.getAttributeValue(names::kAttrL, context));
    ContextSequence sequence = impl.handleContext(
        element, impl.createAttribute(names::kString, names::kRoleLanguage, language, element),
        impl.createAttribute(names::kString, names::kRoleBody, context.value(), element), 1);
    return sequence;
}

} // namespace

ContextSequence Impl::postProcessL10(const Context& context) {
    return languageText(*this, names::kLPlainText, kRoleL10, context);
}

ContextSequence Impl::postProcessL4(const Context& context) {
    return languageText(*this, names::kLLongName, kRoleL4, context);
}

ContextSequence Impl::postProcessL2(const Context& context) {
    return languageText(*this, names::kLOverviewParagraph, kRoleL2, context);
}

ContextSequence Impl::processDocRevision(const Context&) {
    pushScope();
    registerPostTransform(kTagRevisionLabel, &Impl::postProcessRevisionLabel);
    registerPostTransform(kTagRevisionLabelP1, &Impl::postProcessRevisionLabel);
    registerPostTransform(kTagRevisionLabelP2, &Impl::postProcessRevisionLabel);
    registerPostTransform(kTagIssuedBy, &Impl::postProcessIssuedBy);
    registerPostTransform(kTagState, &Impl::postProcessState);
    registerPostTransform(kTagDate, &Impl::postProcessDate);
    registerPreTransform(kTagModification, &Impl::processModification);
    registerPostTransform(kTagDocRevision, &Impl::postProcessDocRevision);
    return handleContext(createElement(names::kDocRevision, kRoleDocRevision, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessDocRevision(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::postProcessRevisionLabel(const Context& context) {
    const Krel::String& tag = context.roleName();
    const Krel::String& role = tag == kTagRevisionLabelP1   ? kRoleRevisionLabelP1
                               : tag == kTagRevisionLabelP2 ? kRoleRevisionLabelP2
                                                            : kRoleRevisionLabel;
    return handleContext(createAttribute(names::kString, role, context.value(), Context()), 0);
}

ContextSequence Impl::postProcessIssuedBy(const Context& context) {
    return handleContext(createAttribute(names::kString, kRoleIssuedBy, context.value(), Context()), 0);
}

ContextSequence Impl::postProcessState(const Context& context) {
    return handleContext(createAttribute(names::kString, kRoleState, context.value(), Context()), 0);
}

ContextSequence Impl::postProcessDate(const Context& context) {
    return handleContext(createAttribute(names::kString, kRoleDate, context.value(), Context()), 0);
}

ContextSequence Impl::processModification(const Context&) {
    pushScope();
    registerPreTransform(kTagChange, &Impl::processChangeReason);
    registerPreTransform(kTagReason, &Impl::processChangeReason);
    registerPostTransform(kTagModification, &Impl::postProcessModification);
    return handleContext(createElement(names::kModification, kRoleModification, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessModification(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processChangeReason(const Context& context) {
    const bool isChange = context.roleName() == kTagChange;
    pushScope();
    registerPostTransform(names::kTagL2, &Impl::postProcessL2);
    registerPostTransform(isChange ? kTagChange : kTagReason, &Impl::postProcessChangeReason);
    return handleContext(
        createElement(names::kOverviewParagraph, isChange ? kRoleChange : kRoleReason, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessChangeReason(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processSdgs(const Context&) {
    pushScope();
    registerPreTransform(kTagSdg, &Impl::processSdg);
    registerPostTransform(kTagSdgs, &Impl::postProcessSdgs);
    return ContextSequence();
}

ContextSequence Impl::postProcessSdgs(const Context& context) {
    postProcessElement(context);
    return ContextSequence();
}

ContextSequence Impl::processSdg(const Context& context) {
    const Krel::String& role = context.parentRoleName() == kTagSdgs ? kRoleSdg : kRoleSdgContents;
    pushScope();
    registerPreTransform(kTagSdgCaption, &Impl::processSdgCaption);
    registerPostTransform(kTagSdgCaptionRef, &Impl::postProcessSdgCaptionRef);
    registerPostTransform(kTagSdx, &Impl::postProcessSdx);
    registerPreTransform(kTagSd, &Impl::processSd);
    registerPreTransform(kTagSdg, &Impl::processSdg);
    registerPostTransform(kTagSdg, &Impl::postProcessSdg);
    Krel::String id(getQualifiedName(std::u16string()));
    id += kSdgSuffix;
    id += Krel::String(nextIdentifiableNumber());
    const Context element = createElement(names::kSdg, role, id, Context());
    const Krel::String gid(getAttributeValue(names::kAttrGid, context));
    return handleContext(element, createAttribute(names::kString, names::kRoleGid, gid, element), 0);
}

ContextSequence Impl::postProcessSdg(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processSdgCaption(const Context& context) {
    pushScope();
    pushContextInfo();
    registerIdentifiable(context, &Impl::processShortName);
    registerPostTransform(kTagSdgCaption, &Impl::postProcessSdgCaption);
    lookAheadContext = createElement(names::kSdgCaption, kRoleSdgCaption, Krel::String(), Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence Impl::postProcessSdgCaption(const Context& context) {
    // A caption without SHORT-NAME never had its object made: what it held back goes with it, and
    // its end closes nothing. (Handed on, its element would land in whatever comes next.)
    const bool named = !isUnnamedIdentifiable();
    ContextSequence caption;
    if (named) {
        if (lookAheadContext.kinds() != 0) caption.addContext(lookAheadContext);
        caption.append(pendingSequence);
    }
    popContextInfo();
    pendingSequence.append(caption);
    postProcessIdentifiableElement(context);
    return named ? handleContext(1) : ContextSequence();
}

ContextSequence Impl::postProcessSdgCaptionRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    removeLastPostTransform(context);
    return handleContext(createReference(names::kSdgCaption, kRoleSdgCaptionRef, path, Context(), Tamsk::Location()), 0);
}

ContextSequence Impl::processSd(const Context& context) {
    pushScope();
    registerPostTransform(kTagSd, &Impl::postProcessSd);
    const Context element = createElement(names::kSd, kRoleSdgContents, Krel::String(), Context());
    const Krel::String gid(getAttributeValue(names::kAttrGid, context));
    return handleContext(element, createAttribute(names::kString, names::kRoleGid, gid, element), 0);
}

ContextSequence Impl::postProcessSd(const Context& context) {
    postProcessElement(context);
    return handleContext(createAttribute(names::kString, kRoleValue, context.value(), Context()), 1);
}

ContextSequence Impl::postProcessSdx(const Context& context) {
    Krel::String id(getQualifiedName(std::u16string()));
    id += kSdxSuffix;
    id += Krel::String(nextIdentifiableNumber());
    const Context element = createElement(names::kSdx, kRoleSdgContents, id, Context());
    const Krel::String idClass(getAttributeValue(names::kAttrIdClass, context));
    return handleContext(element,
                         createReference(idClass, kRoleSdx, context.value(), element, Tamsk::Location()), 1);
}

ContextSequence Impl::processL4Ex(const Context& context) {
    recordIdentifiableText(kKeyL4, context);
    return ContextSequence();
}

ContextSequence Impl::processL2Ex(const Context& context) {
    recordIdentifiableText(kKeyL2, context);
    return ContextSequence();
}

void Impl::recordIdentifiableText(const std::u16string& key, const Context& context) {
    IdentifiableInfo info;
    info.language = getAttributeValue(names::kAttrL, context);
    info.text = context.value().str();
    identifiableInfos[getQualifiedName(std::u16string())][key].push_back(std::move(info));
}

} // namespace Transforms
} // namespace mmArplatform
