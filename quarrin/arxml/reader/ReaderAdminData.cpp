// ADMIN-DATA (language, used languages, document revisions and their modifications, special data
// groups) of the AUTOSAR root and of every identifiable, and the multilanguage texts L-10, L-4 and
// L-2. For identifiables whose long name and description have no place in the model, the texts are
// collected per qualified name and stored as tool information after the read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "arxml/reader/ReaderNames.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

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


// The rules of ADMIN-DATA, USED-LANGUAGES, DOC-REVISION, MODIFICATION, CHANGE and REASON, and SDG.
const Impl::ScopeRow kAdminDataScope[] = {
    QZ_LEAF(kTagLanguage, Text, names::kString, names::kRoleLanguage, true, "postProcessLanguage"),
    QZ_ENTER(kTagUsedLanguages, processUsedLanguages),
    QZ_ENTER(kTagDocRevision, processDocRevision),
    QZ_ENTER(kTagSdgs, processSdgs),
    QZ_LEAVE(names::kTagAdminData, postProcessAdminData),
};

const Impl::ScopeRow kUsedLanguagesScope[] = {
    QZ_LEAF(kTagL10, LanguageText, names::kLPlainText, kRoleL10, false, "postProcessL10"),
    QZ_LEAVE(kTagUsedLanguages, postProcessUsedLanguages),
};

const Impl::ScopeRow kDocRevisionScope[] = {
    QZ_LEAF(kTagRevisionLabel, Text, names::kString, kRoleRevisionLabel, false, "postProcessRevisionLabel"),
    QZ_LEAF(kTagRevisionLabelP1, Text, names::kString, kRoleRevisionLabelP1, false, "postProcessRevisionLabel"),
    QZ_LEAF(kTagRevisionLabelP2, Text, names::kString, kRoleRevisionLabelP2, false, "postProcessRevisionLabel"),
    QZ_LEAF(kTagIssuedBy, Text, names::kString, kRoleIssuedBy, false, "postProcessIssuedBy"),
    QZ_LEAF(kTagState, Text, names::kString, kRoleState, false, "postProcessState"),
    QZ_LEAF(kTagDate, Text, names::kString, kRoleDate, false, "postProcessDate"),
    QZ_ENTER(kTagModification, processModification),
    QZ_LEAVE(kTagDocRevision, postProcessDocRevision),
};

const Impl::ScopeRow kModificationScope[] = {
    QZ_ENTER(kTagChange, processChangeReason),
    QZ_ENTER(kTagReason, processChangeReason),
    QZ_LEAVE(kTagModification, postProcessModification),
};

const Impl::ScopeRow kChangeScope[] = {
    QZ_LEAF(names::kTagL2, LanguageText, names::kLOverviewParagraph, names::kRoleL2, false, "postProcessL2"),
    QZ_LEAVE(kTagChange, postProcessChangeReason),
};

const Impl::ScopeRow kReasonScope[] = {
    QZ_LEAF(names::kTagL2, LanguageText, names::kLOverviewParagraph, names::kRoleL2, false, "postProcessL2"),
    QZ_LEAVE(kTagReason, postProcessChangeReason),
};

const Impl::ScopeRow kSdgsScope[] = {
    QZ_ENTER(kTagSdg, processSdg),
    QZ_LEAVE(kTagSdgs, postProcessSdgs),
};

const Impl::ScopeRow kSdgScope[] = {
    QZ_ENTER(kTagSdgCaption, processSdgCaption),
    QZ_LEAVE(kTagSdgCaptionRef, postProcessSdgCaptionRef),
    QZ_LEAVE(kTagSdx, postProcessSdx),
    QZ_ENTER(kTagSd, processSd),
    QZ_ENTER(kTagSdg, processSdg),
    QZ_LEAVE(kTagSdg, postProcessSdg),
};

// A caption is an identifiable of its own, closed by the recorded-element close.
const Impl::ScopeRow kSdgCaptionScope[] = {
    QZ_LEAVE(kTagSdgCaption, closeRecordedElement),
};

const Impl::ScopeRow kSdScope[] = {
    QZ_LEAVE(kTagSd, postProcessSd),
};

} // namespace

ContextSequence Impl::processAdminData(const Context&) {
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    openScope(kAdminDataScope);
    Krel::String id(getQualifiedName(std::u16string()));
    id += kAdminDataSuffix;
    return handleContext(createElement(names::kAdminData, names::kRoleAdminData, id, Context()), 0);
}

ContextSequence Impl::postProcessAdminData(const Context& context) {
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processUsedLanguages(const Context&) {
    openScope(kUsedLanguagesScope);
    Krel::String id(getQualifiedName(std::u16string()));
    id += kUsedLanguageSuffix;
    return handleContext(createElement(names::kPlainText, kRoleUsedLanguage, id, Context()), 0);
}

ContextSequence Impl::postProcessUsedLanguages(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::postProcessLanguageTextGeneric(const Context& context, const Krel::String& className,
                                                     const Krel::String& role) {
    const Context element = createElement(className, role, Krel::String(), Context());
    const Krel::String language(getAttributeValue(names::kAttrL, context));
    return handleContext(element, createAttribute(names::kString, names::kRoleLanguage, language, element),
                         createAttribute(names::kString, names::kRoleBody, context.value(), element), 1);
}

ContextSequence Impl::processDocRevision(const Context&) {
    openScope(kDocRevisionScope);
    return handleContext(createElement(names::kDocRevision, kRoleDocRevision, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessDocRevision(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processModification(const Context&) {
    openScope(kModificationScope);
    return handleContext(createElement(names::kModification, kRoleModification, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessModification(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processChangeReason(const Context& context) {
    const bool isChange = context.roleName() == kTagChange;
    if (isChange)
        openScope(kChangeScope);
    else
        openScope(kReasonScope);
    return handleContext(
        createElement(names::kOverviewParagraph, isChange ? kRoleChange : kRoleReason, Krel::String(), Context()), 0);
}

ContextSequence Impl::postProcessChangeReason(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processSdgs(const Context&) {
    openScope(kSdgsScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSdgs(const Context& context) {
    postProcessElement(context);
    return ContextSequence();
}

ContextSequence Impl::processSdg(const Context& context) {
    const Krel::String& role = context.parentRoleName() == kTagSdgs ? kRoleSdg : kRoleSdgContents;
    openScope(kSdgScope);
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
    openRecordedElement(context, names::kSdgCaption, kRoleSdgCaption, kSdgCaptionScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSdgCaptionRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    removeLastPostTransform(context);
    return handleContext(createReference(names::kSdgCaption, kRoleSdgCaptionRef, path, Context(), Tamsk::Location()), 0);
}

ContextSequence Impl::processSd(const Context& context) {
    openScope(kSdScope);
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
