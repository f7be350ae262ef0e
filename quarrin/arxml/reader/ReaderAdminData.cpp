// ADMIN-DATA (language, used languages, document revisions and their modifications, special data
// groups) of the AUTOSAR root and of every identifiable, and the multilanguage texts L-10, L-4 and
// L-2. For identifiables whose long name and description have no place in the model, the texts are
// collected per qualified name and stored as tool information after the read.
#include "arxml/reader/ReaderCore.hpp"
#include "arxml/reader/ReaderIds.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;

namespace {



// The letters of the ids of the elements below (qualifiedId).
const Krel::String kAdminDataSuffix = u"A";
const Krel::String kUsedLanguageSuffix = u"U";
const Krel::String kSdgSuffix = u"S";
const Krel::String kSdxSuffix = u"X";
// Keys under which recordIdentifiableText files the texts of an identifiable. They are
// std::u16string because its key parameter is.
const std::u16string kKeyL4 = tags::kL4;
const std::u16string kKeyL2 = tags::kL2;


// The rules of ADMIN-DATA, USED-LANGUAGES, DOC-REVISION, MODIFICATION, CHANGE and REASON, and SDG.
const Impl::ScopeRow kAdminDataScope[] = {
    QZ_LEAF(tags::kLanguage, Text, valueNames::kString, commonNames::AdminData::kRoleLanguage, true,
            "postProcessLanguage"),
    QZ_ENTER(tags::kUsedLanguages, processUsedLanguages),
    QZ_ENTER(tags::kDocRevision, processDocRevision),
    QZ_ENTER(tags::kSdgs, processSdgs),
    QZ_LEAVE(tags::kAdminData, postProcessAdminData),
};

const Impl::ScopeRow kUsedLanguagesScope[] = {
    QZ_LEAF(tags::kL10, LanguageText, docNames::LPlainText::kClass, docNames::MultiLanguagePlainText::kRoleL10, false,
            "postProcessL10"),
    QZ_LEAVE(tags::kUsedLanguages, postProcessUsedLanguages),
};

// The three label rows name the same hook and differ only in the role, which keeps the parts of a
// revision label apart.
const Impl::ScopeRow kDocRevisionScope[] = {
    QZ_LEAF(tags::kRevisionLabel, Text, valueNames::kString, docNames::DocRevision::kRoleRevisionLabel, false,
            "postProcessRevisionLabel"),
    QZ_LEAF(tags::kRevisionLabelP1, Text, valueNames::kString, docNames::DocRevision::kRoleRevisionLabelP1, false,
            "postProcessRevisionLabel"),
    QZ_LEAF(tags::kRevisionLabelP2, Text, valueNames::kString, docNames::DocRevision::kRoleRevisionLabelP2, false,
            "postProcessRevisionLabel"),
    QZ_LEAF(tags::kIssuedBy, Text, valueNames::kString, docNames::DocRevision::kRoleIssuedBy, false,
            "postProcessIssuedBy"),
    QZ_LEAF(tags::kState, Text, valueNames::kString, docNames::DocRevision::kRoleState, false, "postProcessState"),
    QZ_LEAF(tags::kDate, Text, valueNames::kString, docNames::DocRevision::kRoleDate, false, "postProcessDate"),
    QZ_ENTER(tags::kModification, processModification),
    QZ_LEAVE(tags::kDocRevision, postProcessDocRevision),
};

// Both tags enter the same handler, which tells them apart by the Context's role name.
const Impl::ScopeRow kModificationScope[] = {
    QZ_ENTER(tags::kChange, processChangeReason),
    QZ_ENTER(tags::kReason, processChangeReason),
    QZ_LEAVE(tags::kModification, postProcessModification),
};

// The L-2 rule is the same as in kReasonScope. The tables differ in the tag that closes them, so
// they cannot be merged as they stand.
const Impl::ScopeRow kChangeScope[] = {
    QZ_LEAF(tags::kL2, LanguageText, docNames::LOverviewParagraph::kClass,
            docNames::MultiLanguageOverviewParagraph::kRoleL2, false, "postProcessL2"),
    QZ_LEAVE(tags::kChange, postProcessChangeReason),
};

const Impl::ScopeRow kReasonScope[] = {
    QZ_LEAF(tags::kL2, LanguageText, docNames::LOverviewParagraph::kClass,
            docNames::MultiLanguageOverviewParagraph::kRoleL2, false, "postProcessL2"),
    QZ_LEAVE(tags::kReason, postProcessChangeReason),
};

const Impl::ScopeRow kSdgsScope[] = {
    QZ_ENTER(tags::kSdg, processSdg),
    QZ_LEAVE(tags::kSdgs, postProcessSdgs),
};

// SDG both enters and leaves here: a start tag inside the group opens a nested group with this
// same table, an end tag closes the current one. The caption reference and SDX have only a leave
// row, as their content is the element's text, which is complete at the end tag.
const Impl::ScopeRow kSdgScope[] = {
    QZ_ENTER(tags::kSdgCaption, processSdgCaption),
    QZ_LEAVE(tags::kSdgCaptionRef, postProcessSdgCaptionRef),
    QZ_LEAVE(tags::kSdx, postProcessSdx),
    QZ_ENTER(tags::kSd, processSd),
    QZ_ENTER(tags::kSdg, processSdg),
    QZ_LEAVE(tags::kSdg, postProcessSdg),
};

// A caption is an identifiable of its own, closed by the recorded-element close.
const Impl::ScopeRow kSdgCaptionScope[] = {
    QZ_LEAVE(tags::kSdgCaption, closeRecordedElement),
};

const Impl::ScopeRow kSdScope[] = {
    QZ_LEAVE(tags::kSd, postProcessSd),
};

} // namespace

ContextSequence Impl::processAdminData(const Context&) {
    // An ADMIN-DATA that fails this test yields nothing and opens no scope. postProcessAdminData
    // repeats the same condition, and the two must stay alike, or an end would be processed for an
    // element that was never started.
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    openScope(kAdminDataScope);
    // The element is made under a generated id rather than a plain createElement. The 0 goes with
    // an element that stays open for its children; the closing hook passes 1.
    return handleContext(createLocalIdElement(*this, commonNames::AdminData::kClass,
                                              commonNames::Identifiable::kRoleAdminData,
                                              qualifiedId(*this, kAdminDataSuffix)),
                         0);
}

ContextSequence Impl::postProcessAdminData(const Context& context) {
    if ((!isDirectChild() && nestingDepth != 1) || isUnnamedIdentifiable()) return ContextSequence();
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processUsedLanguages(const Context&) {
    openScope(kUsedLanguagesScope);
    return handleContext(createLocalIdElement(*this, docNames::MultiLanguagePlainText::kClass,
                                              commonNames::AdminData::kRoleUsedLanguage,
                                              qualifiedId(*this, kUsedLanguageSuffix)),
                         0);
}

ContextSequence Impl::postProcessUsedLanguages(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

// Turns one L-10, L-4 or L-2 text into three Contexts: the element, its language and its body. The
// class and role come from the caller, so one routine serves each kind of text. When no paragraph
// id is set, the element gets an empty id.
ContextSequence Impl::postProcessLanguageTextGeneric(const Context& context, const Krel::String& className,
                                                     const Krel::String& role) {
    // Without the language attribute this refers to a shared empty text, so the id built below has
    // an empty middle part, such as "P//0".
    const Krel::String& language = getAttributeText(tags::kAttrL, context);
    // A text of a LONG-NAME or DESC is known by its paragraph, its language and its place among the
    // paragraph's texts of that language, so that reading the same element again (the same file
    // twice, or a package in two files) finds the text it made before instead of adding a second.
    Krel::String id;
    if (!paragraphId.empty()) {
        int* seen = nullptr;
        // A linear search over the languages met so far in this paragraph; an unseen one is added
        // with count 0.
        for (auto& entry : paragraphLanguages)
            if (entry.first == language) seen = &entry.second;
        if (!seen) {
            paragraphLanguages.emplace_back(language, 0);
            seen = &paragraphLanguages.back().second;
        }
        // The post-increment gives the place before counting this text. For paragraph id P, two EN
        // texts with a DE text between them get P/EN/0, P/DE/0 and P/EN/1.
        const int place = (*seen)++;
        // A member buffer is reused for building the id, and assign replaces whatever the previous
        // call left in it.
        std::u16string& text = textIdScratch;
        text.assign(paragraphId.view());
        text += u'/';
        text += language.view();
        text += u'/';
        // The place's decimal digits (it counts from 0).
        char16_t digits[16];
        std::size_t n = 0;
        // Digits come out lowest first and are appended in reverse: 12 is stored as 2, 1 and
        // written as "12". The exit test follows the store, so 0 still yields one digit.
        for (unsigned value = static_cast<unsigned>(place);; value /= 10) {
            digits[n++] = static_cast<char16_t>(u'0' + value % 10);
            if (value < 10) break;
        }
        while (n > 0) text += digits[--n];
        id = Krel::String(std::u16string_view(text));
    }
    // createLocalIdElement has the text's slot in the merger's index fetched while its body is read
    // into the Contexts.
    Context element = createLocalIdElement(*this, className, role, std::move(id));
    // Both attributes name the element as their parent, so they must be made before it is moved
    // into the result.
    Context text = createAttribute(valueNames::kString, docNames::LanguageSpecific::kRoleLanguage, language, element);
    Context body = createAttribute(valueNames::kString, docNames::LanguageSpecific::kRoleBody, context.value(), element);
    return handleContext(std::move(element), std::move(text), std::move(body), 1);
}

ContextSequence Impl::processDocRevision(const Context&) {
    openScope(kDocRevisionScope);
    // A revision is made with an empty value and an empty parent Context, so unlike ADMIN-DATA it
    // gets no generated id here.
    return handleContext(createElement(docNames::DocRevision::kClass, commonNames::AdminData::kRoleDocRevision,
                                       Krel::String(), Context()),
                         0);
}

ContextSequence Impl::postProcessDocRevision(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processModification(const Context&) {
    openScope(kModificationScope);
    return handleContext(createElement(docNames::Modification::kClass, docNames::DocRevision::kRoleModification,
                                       Krel::String(), Context()),
                         0);
}

ContextSequence Impl::postProcessModification(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

ContextSequence Impl::processChangeReason(const Context& context) {
    // The role name of the incoming Context is the XML tag. It selects both the scope, which must
    // close on the same tag, and the role of the paragraph in the modification.
    const bool isChange = context.roleName() == tags::kChange;
    if (isChange)
        openScope(kChangeScope);
    else
        openScope(kReasonScope);
    return handleContext(
        createElement(docNames::MultiLanguageOverviewParagraph::kClass,
                      isChange ? docNames::Modification::kRoleChange : docNames::Modification::kRoleReason,
                      Krel::String(), Context()),
        0);
}

ContextSequence Impl::postProcessChangeReason(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

// SDGS is only a wrapper: it opens a scope for the groups inside but makes no element.
ContextSequence Impl::processSdgs(const Context&) {
    openScope(kSdgsScope);
    return ContextSequence();
}

// There is no element to finish, so nothing is handed on, but postProcessElement still runs as in
// the other closing hooks.
ContextSequence Impl::postProcessSdgs(const Context& context) {
    postProcessElement(context);
    return ContextSequence();
}

ContextSequence Impl::processSdg(const Context& context) {
    // A group directly under SDGS belongs to the admin data; a group inside another SDG is part of
    // that group's contents.
    const Krel::String &role =
        context.parentRoleName() == tags::kSdgs ? commonNames::AdminData::kRoleSdg : commonNames::Sdg::kRoleSdgContents;
    openScope(kSdgScope);
    Context element = createLocalIdElement(*this, commonNames::Sdg::kClass, role, qualifiedId(*this, kSdgSuffix, true));
    const Krel::String& gid = getAttributeText(tags::kAttrGid, context);
    // The GID attribute is made even when the XML has none; its value is then empty.
    Context gidAttribute = createAttribute(valueNames::kString, commonNames::Sdg::kRoleGid, gid, element);
    return handleContext(std::move(element), std::move(gidAttribute), 0);
}

ContextSequence Impl::postProcessSdg(const Context& context) {
    postProcessElement(context);
    return handleContext(1);
}

// The caption's element and its scope are both set up by openRecordedElement, so no Context is
// returned from here.
ContextSequence Impl::processSdgCaption(const Context& context) {
    openRecordedElement(context, commonNames::SdgCaption::kClass, commonNames::Sdg::kRoleSdgCaption, kSdgCaptionScope);
    return ContextSequence();
}

ContextSequence Impl::postProcessSdgCaptionRef(const Context& context) {
    const Krel::String path = getAbsoluteReference(context);
    // This hook calls removeLastPostTransform itself and passes 0 below, where the other closing
    // hooks that return Contexts pass 1.
    removeLastPostTransform(context);
    return handleContext(createReference(commonNames::SdgCaption::kClass, commonNames::Sdg::kRoleSdgCaptionRef, path,
                                         Context(), Tamsk::Location()),
                         0);
}

// Only the GID is handed on at the start tag; the text of the SD follows from postProcessSd at the
// end tag.
ContextSequence Impl::processSd(const Context& context) {
    openScope(kSdScope);
    Context element = createElement(commonNames::Sd::kClass, commonNames::Sdg::kRoleSdgContents, Krel::String(), Context());
    const Krel::String& gid = getAttributeText(tags::kAttrGid, context);
    Context gidAttribute = createAttribute(valueNames::kString, commonNames::Sd::kRoleGid, gid, element);
    return handleContext(std::move(element), std::move(gidAttribute), 0);
}

ContextSequence Impl::postProcessSd(const Context& context) {
    postProcessElement(context);
    // The element was made in an earlier call and is not at hand here, so the value is made with
    // an empty parent Context.
    return handleContext(createAttribute(valueNames::kString, commonNames::Sd::kRoleValue, context.value(), Context()),
                         1);
}

// An SDX is made whole at its end tag: the element, and in it a reference whose class comes from
// the id class attribute and whose path is the element's text, taken as written.
ContextSequence Impl::postProcessSdx(const Context& context) {
    Context element = createLocalIdElement(*this, commonNames::Sdx::kClass, commonNames::Sdg::kRoleSdgContents,
                                           qualifiedId(*this, kSdxSuffix, true));
    const Krel::String& idClass = getAttributeText(tags::kAttrIdClass, context);
    Context reference = createReference(idClass, commonNames::Sdx::kRoleSdx, context.value(), element, Tamsk::Location());
    return handleContext(std::move(element), std::move(reference), 1);
}

// Emits no Context: the text is only collected, as the identifiable has no place for it in the
// model.
ContextSequence Impl::processL4Ex(const Context& context) {
    recordIdentifiableText(kKeyL4, context);
    return ContextSequence();
}

ContextSequence Impl::processL2Ex(const Context& context) {
    recordIdentifiableText(kKeyL2, context);
    return ContextSequence();
}

// Stores a text with its language under the current path node and the given key. Several texts of
// one key, such as one per language, are kept in reading order.
void Impl::recordIdentifiableText(const std::u16string& key, const Context& context) {
    IdentifiableInfo info;
    info.language = getAttributeValue(tags::kAttrL, context);
    info.text = std::u16string(context.value().view());
    // at() does not create an entry, so the one for the current path node must exist before the
    // first text arrives. The list for the key is created on first use.
    identifiableInfos.at(currentPathNode())[key].push_back(std::move(info));
}

} // namespace Transforms
} // namespace mmArplatform
