// The documentation bodies both schemas write, with the schema's row (DocumentationRendering):
// multilanguage texts, document revisions and their modifications, admin data, special data groups
// with their captions, SD and SDX entries. None of them but the caption is an identifiable: no
// SHORT-NAME, no UUID, no qualified name.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/LanguageSpecific.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace common = Velmora::metamodel::arplatform::common;
namespace doc = Velmora::metamodel::arplatform::documentation;
using Krel::Serializer::Context;

namespace {
const Krel::String kXmlSpace(u"xml:space");
const Krel::String kPreserve(u"preserve");
} // namespace

void ArxmlWriteTransformer::writeLanguageTexts(AutosarElement& wrapper, const Krel::Sequence<doc::LanguageSpecific>& texts,
                                               const Krel::String& tag) {
    // Texts are output only.
    if (!sendsOutput()) return;
    const DocumentationRendering& row = *fDocumentation;
    const bool preserveSpace = row.preservePlainTextSpace && tag == tags::kL10;
    for (const doc::LanguageSpecific& text : texts) {
        const Krel::String body = text.hasBody() ? text.body() : Krel::String();
        if (!text.hasLanguage() && !row.defaultLanguage) {
            wrapper.addValueElement(tag, body);
            continue;
        }
        const Krel::String& language = text.hasLanguage() ? text.language() : *row.defaultLanguage;
        if (preserveSpace)
            wrapper.addValueElementWithAttributes(tag, body, tags::kAttrL, language, kXmlSpace, kPreserve);
        else
            wrapper.addValueElementWithAttribute(tag, body, tags::kAttrL, language);
    }
}

void ArxmlWriteTransformer::writeMultiLanguageText(const Krel::Sequence<doc::LanguageSpecific>& texts,
                                                   const Context& parent, const Krel::String& role,
                                                   const Krel::String& tag) {
    // The wrapper is named by the caller's role.
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer", __LINE__, !role.empty(), "aContext should not be empty");
    if (!sendsOutput()) return;
    if (texts.empty() && tag != tags::kL10 && !fDocumentation->emptyTextWrapper) return;
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, texts, tag);
}

void ArxmlWriteTransformer::writeDocRevision(const doc::DocRevision& revision, const Context& parent) {
    AutosarElement element = addElement(parent, tags::kDocRevision, Krel::String(), Krel::String());
    // A label set to the empty text still gives its element.
    if (revision.hasRevisionLabel()) element.addValueElement(tags::kRevisionLabel, revision.revisionLabel());
    if (revision.hasRevisionLabelP1()) element.addValueElement(tags::kRevisionLabelP1, revision.revisionLabelP1());
    if (revision.hasRevisionLabelP2()) element.addValueElement(tags::kRevisionLabelP2, revision.revisionLabelP2());
    if (revision.hasState()) element.addValueElement(tags::kState, revision.state());
    if (revision.hasIssuedBy()) element.addValueElement(tags::kIssuedBy, revision.issuedBy());
    const Krel::String date = revision.date();
    if (!date.empty()) element.addValueElement(tags::kDate, date);
    const Krel::Sequence<doc::Modification> modifications = revision.modification();
    if (modifications.empty()) return;
    AutosarElement wrapper = addElement(element.getTop(), tags::kModifications, Krel::String(), Krel::String());
    for (const doc::Modification& modification : modifications)
        writeAutosarVisit(modification, wrapper.getTop(), Krel::String());
}

void ArxmlWriteTransformer::writeModification(const doc::Modification& modification, const Context& parent) {
    AutosarElement element = addElement(parent, tags::kModification, Krel::String(), Krel::String());
    // The change is required: a modification without one ends the export ("Visitation on null object").
    writeAutosarVisit(modification.change(), element.getTop(), tags::kChange);
    if (modification.hasReason()) writeAutosarVisit(modification.reason(), element.getTop(), tags::kReason);
}

void ArxmlWriteTransformer::writeAdminData(const common::AdminData& adminData, const Context& parent) {
    if (!adminData.isValid()) return;
    // The first pass sends no element: it writes the language only when output is kept, and visits
    // the children for what they do besides (a child that cannot be written ends the export).
    AutosarElement element = addElement(parent, tags::kAdminData, Krel::String(), Krel::String());
    if (adminData.hasLanguage() && sendsOutput()) element.addValueElement(tags::kLanguage, adminData.language());
    if (adminData.hasUsedLanguage()) writeAutosarVisit(adminData.usedLanguage(), element.getTop(), tags::kUsedLanguages);
    element.addSequence(tags::kDocRevisions, adminData.docRevision(), Krel::String());
    element.addSequence(tags::kSdgs, adminData.sdg(), Krel::String());
}

void ArxmlWriteTransformer::writeSdg(const common::Sdg& group, const Context& parent) {
    AutosarElement element = addElement(parent, tags::kSdg, Krel::String(), Krel::String());
    // The attribute and the reference are output only; the first pass visits the caption and the
    // contents. GID is optional: a group without one is written without the attribute.
    const bool sends = sendsOutput();
    if (sends) {
        const Krel::String gid = group.gid();
        if (!gid.empty()) element.addAttribute(tags::kAttrGid, gid);
    }
    if (group.hasSdgCaption()) writeAutosarVisit(group.sdgCaption(), element.getTop(), Krel::String());
    // No caption is named while writing, so the lookup has no path for it (see getAutosarQualifiedName).
    if (sends && group.hasSdgCaptionRef())
        element.addReference(tags::kSdgCaptionRef, tags::kSdgCaption, NamedElement(group.sdgCaptionRef()));
    for (const common::SdgContents& entry : group.sdgContents()) writeAutosarVisit(entry, element.getTop(), Krel::String());
}

void ArxmlWriteTransformer::writeSdx(const common::Sdx& reference, const Context& parent) {
    // A reference to a port: output only.
    if (!sendsOutput()) return;
    const mm::arplatform::port::Port port(reference.sdx());
    if (!port.isValid()) return;
    AutosarElement into(this, parent);
    into.addValueElementWithAttribute(tags::kSdx, Utils::getAutosarQualifiedName(port), tags::kAttrIdClass,
                                      ArxmlWriteTransformerImpl::getPortString(port));
}

void ArxmlWriteTransformer::writeSd(const common::Sd& data, const Context& parent) {
    // A value: output only. GID is optional, as on the group.
    if (!sendsOutput()) return;
    AutosarElement into(this, parent);
    const Krel::String gid = data.gid();
    if (gid.empty())
        into.addValueElement(tags::kSd, data.Value());
    else
        into.addValueElementWithAttribute(tags::kSd, data.Value(), tags::kAttrGid, gid);
}

void ArxmlWriteTransformer::writeSdgCaption(const common::SdgCaption& caption, const Context& parent) {
    // No qualified name is recorded for a caption: its references find none (see writeSdg).
    if (fDocumentation->identifiableCaption) {
        AutosarElement element = addElement(parent, tags::kSdgCaption, caption);
        ArxmlWriteTransformer::writeIdentifiable(caption, element);
        return;
    }
    // A referrable: no UUID attribute; SHORT-NAME, LONG-NAME and DESC only (a category or admin data
    // stored on it has no place in the element).
    AutosarElement element =
        addElement(parent, tags::kSdgCaption, Krel::String(getAutosarShortName(caption, Krel::String())), Krel::String());
    if (caption.hasLongName()) writeAutosarVisit(caption.longName(), element.getTop(), tags::kLongName);
    if (caption.hasDesc()) writeAutosarVisit(caption.desc(), element.getTop(), tags::kDesc);
}

} // namespace Transforms
} // namespace mmArplatform
