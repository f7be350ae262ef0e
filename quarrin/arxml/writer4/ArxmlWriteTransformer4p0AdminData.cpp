// AUTOSAR 4.0 admin data, special data groups (SDG with its caption, SDX and SD entries) and
// address methods.
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Sd.hpp"
#include "Velmora/metamodel/arplatform/common/Sdg.hpp"
#include "Velmora/metamodel/arplatform/common/SdgCaption.hpp"
#include "Velmora/metamodel/arplatform/common/Sdx.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/documentation/DocRevision.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguagePlainText.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace common = Velmora::metamodel::arplatform::common;
using Krel::Serializer::Context;

namespace {
// The names this file writes.
} // namespace

void ArxmlWriteTransformer4p0::writeAutosar(const common::AdminData& adminData, const Context& parent,
                                            const Krel::String&) {
    if (!adminData.isValid()) return;
    // The first pass sends no element: it writes the language only when output is kept, and visits
    // the children for what they do besides (a child that cannot be written ends the export).
    AutosarElement element = addElement(parent, tags::kAdminData, Krel::String(), Krel::String());
    if (adminData.hasLanguage() && sendsOutput()) element.addValueElement(tags::kLanguage, adminData.language());
    if (adminData.hasUsedLanguage()) writeAutosarVisit(adminData.usedLanguage(), element.getTop(), tags::kUsedLanguages);
    element.addSequence(tags::kDocRevisions, adminData.docRevision(), Krel::String());
    element.addSequence(tags::kSdgs, adminData.sdg(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sdg& group, const Context& parent, const Krel::String&) {
    AutosarElement element = addElement(parent, tags::kSdg, Krel::String(), Krel::String());
    // The attribute and the reference are output only; the first pass visits the caption and the
    // contents.
    const bool sends = sendsOutput();
    if (sends) element.addAttribute(tags::kAttrGid, group.gid());
    if (group.hasSdgCaption()) writeAutosarVisit(group.sdgCaption(), element.getTop(), Krel::String());
    // No caption is named while writing, so the lookup has no path for it (see getAutosarQualifiedName).
    if (sends && group.hasSdgCaptionRef())
        element.addReference(tags::kSdgCaptionRef, tags::kSdgCaption, NamedElement(group.sdgCaptionRef()));
    for (const common::SdgContents& entry : group.sdgContents()) writeAutosarVisit(entry, element.getTop(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sdx& reference, const Context& parent, const Krel::String&) {
    // A reference to a port: output only.
    if (!sendsOutput()) return;
    const mm::arplatform::port::Port port(reference.sdx());
    if (!port.isValid()) return;
    AutosarElement into(this, parent);
    into.addValueElementWithAttribute(tags::kSdx, Utils::getAutosarQualifiedName(port), tags::kAttrIdClass,
                                      ArxmlWriteTransformerImpl::getPortString(port));
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::Sd& data, const Context& parent, const Krel::String&) {
    // A value: output only.
    if (!sendsOutput()) return;
    AutosarElement into(this, parent);
    const Krel::String gid = data.gid();
    if (gid.empty())
        into.addValueElement(tags::kSd, data.Value());
    else
        into.addValueElementWithAttribute(tags::kSd, data.Value(), tags::kAttrGid, gid);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::SdgCaption& caption, const Context& parent,
                                            const Krel::String&) {
    // A caption is referrable, not identifiable: it has no UUID attribute and holds SHORT-NAME,
    // LONG-NAME and DESC only (a category or admin data stored on it has no place in the element).
    AutosarElement element =
        addElement(parent, tags::kSdgCaption, Krel::String(getAutosarShortName(caption, Krel::String())), Krel::String());
    if (caption.hasLongName()) writeAutosarVisit(caption.longName(), element.getTop(), tags::kLongName);
    if (caption.hasDesc()) writeAutosarVisit(caption.desc(), element.getTop(), tags::kDesc);
}

void ArxmlWriteTransformer4p0::writeAutosar(const common::SwAddrMethod& method, const Context& parent,
                                            const Krel::String& role) {
    writePackageElement(method, tags::kSwAddrMethod, parent, role, [&](AutosarElement& element) {
        // Two values: output only.
        if (!sendsOutput()) return;
        const Krel::String policy = method.MemoryAllocationKeywordPolicy();
        if (!policy.empty()) element.addValueElement(tags::kMemoryAllocationKeywordPolicy, policy);
        const Krel::String sectionType = method.SectionType();
        if (!sectionType.empty()) element.addValueElement(tags::kSectionType, sectionType);
    });
}

} // namespace Transforms
} // namespace mmArplatform
