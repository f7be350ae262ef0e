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
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace doc = Velmora::metamodel::arplatform::documentation;
using Krel::Serializer::Context;

namespace {
// The names and texts this file writes.
const Krel::String kChange(u"CHANGE");
const Krel::String kDate(u"DATE");
const Krel::String kDocRevision(u"DOC-REVISION");
const Krel::String kIssuedBy(u"ISSUED-BY");
const Krel::String kL(u"L");
const Krel::String kL10(u"L-10");
const Krel::String kL2(u"L-2");
const Krel::String kL4(u"L-4");
const Krel::String kModification(u"MODIFICATION");
const Krel::String kModifications(u"MODIFICATIONS");
const Krel::String kReason(u"REASON");
const Krel::String kRevisionLabel(u"REVISION-LABEL");
const Krel::String kRevisionLabelP1(u"REVISION-LABEL-P-1");
const Krel::String kRevisionLabelP2(u"REVISION-LABEL-P-2");
const Krel::String kState(u"STATE");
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
    const bool preserveSpace = tag == kL10;
    for (const doc::LanguageSpecific& entry : entries) {
        const Krel::String body = entry.hasBody() ? entry.body() : Krel::String();
        const Krel::String language = entry.hasLanguage() ? entry.language() : kEnglish;
        if (preserveSpace)
            wrapper.addValueElementWithAttributes(tag, body, kL, language, kXmlSpace, kPreserve);
        else
            wrapper.addValueElementWithAttribute(tag, body, kL, language);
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
    writeLanguageTexts(wrapper, entries, kL4);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguageOverviewParagraph& text, const Context& parent,
                                            const Krel::String& role) {
    requireRole(role);
    if (!sendsOutput()) return;
    const Krel::Sequence<doc::LOverviewParagraph> entries = text.L2();
    if (entries.empty()) return;
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, entries, kL2);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::MultiLanguagePlainText& text, const Context& parent,
                                            const Krel::String& role) {
    requireRole(role);
    if (!sendsOutput()) return;
    // Written even without entries.
    AutosarElement wrapper = addElement(parent, role, Krel::String(), Krel::String());
    writeLanguageTexts(wrapper, text.L10(), kL10);
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::DocRevision& revision, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, kDocRevision, Krel::String(), Krel::String());
    // A label set to the empty text still gives its element.
    if (revision.hasRevisionLabel()) element.addValueElement(kRevisionLabel, revision.revisionLabel());
    if (revision.hasRevisionLabelP1()) element.addValueElement(kRevisionLabelP1, revision.revisionLabelP1());
    if (revision.hasRevisionLabelP2()) element.addValueElement(kRevisionLabelP2, revision.revisionLabelP2());
    if (revision.hasState()) element.addValueElement(kState, revision.state());
    if (revision.hasIssuedBy()) element.addValueElement(kIssuedBy, revision.issuedBy());
    const Krel::String date = revision.date();
    if (!date.empty()) element.addValueElement(kDate, date);
    const Krel::Sequence<doc::Modification> modifications = revision.modification();
    if (modifications.empty()) return;
    AutosarElement wrapper = addElement(element.getTop(), kModifications, Krel::String(), Krel::String());
    for (const doc::Modification& modification : modifications)
        writeAutosarVisit(modification, wrapper.getTop(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosar(const doc::Modification& modification, const Context& parent,
                                            const Krel::String&) {
    AutosarElement element = addElement(parent, kModification, Krel::String(), Krel::String());
    // The change is required: a modification without one ends the export ("Visitation on null object").
    writeAutosarVisit(modification.change(), element.getTop(), kChange);
    if (modification.hasReason()) writeAutosarVisit(modification.reason(), element.getTop(), kReason);
}

} // namespace Transforms
} // namespace mmArplatform
