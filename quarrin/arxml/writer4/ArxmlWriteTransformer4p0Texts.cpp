// AUTOSAR 4.0 multilanguage texts (long names, overview paragraphs, plain texts) and the document
// revisions of admin data with their modifications. None of them is an identifiable: no SHORT-NAME,
// no UUID, no qualified name.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/LLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/LPlainText.hpp"
#include "Velmora/metamodel/arplatform/documentation/Modification.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace doc = Velmora::metamodel::arplatform::documentation;
using Krel::Serializer::Context;

namespace {
// The names and texts this file writes.
const Krel::String kEnglish(u"EN");
const Krel::String kXmlSpace(u"xml:space");
const Krel::String kPreserve(u"preserve");

// The wrapper of a multilanguage text is named by the caller's role.
void requireRole(const Krel::String& role) {
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, !role.empty(), "aContext should not be empty");
}

} // namespace

void writeLanguageTexts(ArxmlWriteTransformerBase::AutosarElement& wrapper,
                        const Krel::Sequence<doc::LanguageSpecific>& entries, const Krel::String& tag) {
    // Texts are output only.
    if (!wrapper.getTransformer()->sendsOutput()) return;
    const bool preserveSpace = tag == tags::kL10;
    for (const doc::LanguageSpecific& entry : entries) {
        const Krel::String body = entry.hasBody() ? entry.body() : Krel::String();
        const Krel::String language = entry.hasLanguage() ? entry.language() : kEnglish;
        if (preserveSpace)
            wrapper.addValueElementWithAttributes(tag, body, tags::kAttrL, language, kXmlSpace, kPreserve);
        else
            wrapper.addValueElementWithAttribute(tag, body, tags::kAttrL, language);
    }
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguageLongName& text, const Context& parent,
                                            const Krel::String& role) {
    requireRole(role);
    // Texts are output only.
    if (!sendsOutput()) return;
    const Krel::Sequence<doc::LLongName> entries = text.L4();
    if (entries.empty()) return;
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, entries, tags::kL4);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguageOverviewParagraph& text, const Context& parent,
                                            const Krel::String& role) {
    requireRole(role);
    if (!sendsOutput()) return;
    const Krel::Sequence<doc::LOverviewParagraph> entries = text.L2();
    if (entries.empty()) return;
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, entries, tags::kL2);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguagePlainText& text, const Context& parent,
                                            const Krel::String& role) {
    requireRole(role);
    if (!sendsOutput()) return;
    // Written even without entries.
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, text.L10(), tags::kL10);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::DocRevision& revision, const Context& parent,
                                            const Krel::String&) {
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

void ArxmlWriteTransformer4p0::writeAutosar(const doc::Modification& modification, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kModification, Krel::String(), Krel::String());
    // The change is required: a modification without one ends the export ("Visitation on null object").
    writeAutosarVisit(modification.change(), element.getTop(), tags::kChange);
    if (modification.hasReason()) writeAutosarVisit(modification.reason(), element.getTop(), tags::kReason);
}

} // namespace Transforms
} // namespace mmArplatform
