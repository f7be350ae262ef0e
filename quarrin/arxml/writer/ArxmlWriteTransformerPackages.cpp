// Release-3.1.4 packages and the identifiable content (LONG-NAME, DESC, CATEGORY, ADMIN-DATA) of
// every element that writer produces.
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/common/Identifiable.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConst.hpp"
#include "Velmora/metamodel/arplatform/variant/SystemConstValueSet.hpp"
#include "Velmora/metamodel/foundation/Comment.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/SwBaseType.hpp"
#include "Velmora/metamodel/types/SwRecordLayout.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

namespace {

// The kinds release 3.1.4 cannot hold.
bool isSchema4OnlyKind(const Krel::ClassObject& element) {
    // Each typed handle is built from the same element and is valid only when the element is of
    // that kind, so the chain of isValid() calls is a kind test. A kind added to the model that
    // this release cannot hold needs its own line here, or a package holding nothing else would
    // count as exportable.
    return mm::types::DataConstr(element).isValid() || mm::types::SwBaseType(element).isValid() ||
           mm::types::SwRecordLayout(element).isValid() ||
           mm::arplatform::common::DataTypeMappingSet(element).isValid() ||
           mm::arplatform::variant::SystemConst(element).isValid() ||
           mm::arplatform::variant::SystemConstValueSet(element).isValid() ||
           mm::types::LookupTableType(element).isValid() || mm::types::SharedAxisType(element).isValid() ||
           mm::types::VoidPointer(element).isValid();
}

// One text element per entry ("L-4" or "L-2"), with the attribute L when the entry has a language.
void writeTexts(AutosarElement& container, const Krel::String& tag, const std::vector<IdentifiableInfo>& entries) {
    // Entries are written in stored order, so several languages give several sibling elements with
    // the same tag.
    for (const IdentifiableInfo& entry : entries) {
        if (entry.language.empty())
            container.addValueElement(tag, entry.text);
        else
            container.addValueElementWithAttribute(tag, entry.text, tags::kAttrL, entry.language);
    }
}

} // namespace

// The traversal is left to the shared package template; this overload contributes the wrapper tag
// that this release uses for nested packages.
void ArxmlWriteTransformer::writeAutosar(const mm::arplatform::common::Package& package, const Context& parent,
                                         const Krel::String& role) {
    writePackage<ArxmlWriteTransformer>(package, parent, role, tags::kSubPackages);
}

// Decides whether a package has content for this release. The search stops at the first element
// that can be written: two SwBaseType and one DataConstr give false, and one further element of
// another kind gives true. An empty package gives false, because the loop never runs.
bool ArxmlWriteTransformer::isExportablePackage(const mm::arplatform::common::Package& package) const {
    for (const mm::foundation::PackageableElement& element : package.packagedElement()) {
        // An element that is no NamedElement counts as content at once, before the kind test is
        // reached.
        if (!mm::foundation::NamedElement(element).isValid()) return true;
        if (!isSchema4OnlyKind(element)) return true;
    }
    return false;
}

// Writes into the already opened element, in the order the schema prescribes: LONG-NAME, DESC,
// CATEGORY, ADMIN-DATA. The texts come from one of two sources: the element's own Identifiable
// features, or, for elements that are not Identifiable, the texts that ToolInfoHelper holds for
// them.
void ArxmlWriteTransformer::writeIdentifiable(const NamedElement& element, AutosarElement& open) {
    if (!element.isValid()) return;
    // With documentation of its own, the element's comments go into the one DESC written here,
    // after the description's paragraphs (the element builder then wrote none after SHORT-NAME).
    // Packages are opened without comments.
    const bool withComments = !element.ownedComment().empty() && !mm::foundation::Package(element).isValid() &&
                              hasOwnDocumentation(element);

    const mm::arplatform::common::Identifiable identifiable(element);
    if (identifiable.isValid()) {
        if (identifiable.hasLongName())
            writeAutosarVisit(identifiable.longName(), open.getTop(), Krel::String(tags::kLongName));
        // DESC is opened by hand here because description and comments must share one element;
        // visiting the description as in the other branch would leave no open DESC to append the
        // comments to.
        if (withComments) {
            AutosarElement desc = addElement(open.getTop(), tags::kDesc, Krel::String(), Krel::String());
            if (identifiable.hasDesc()) writeLanguageTexts(desc, identifiable.desc().L2(), tags::kL2);
            desc.addCommentParagraphs(element);
        } else if (identifiable.hasDesc()) {
            writeAutosarVisit(identifiable.desc(), open.getTop(), Krel::String(tags::kDesc));
        }
        // An explicit category wins. Without one, a typed data element takes the category derived
        // from its type, and anything else gets no CATEGORY.
        if (identifiable.hasCategory()) {
            open.addValueElement(tags::kCategory, identifiable.category());
        } else {
            const mm::arplatform::common::Data data(element);
            if (data.isValid() && data.hasType()) open.addValueElement(tags::kCategory, getTypeCategory(data.Type()));
        }
        if (identifiable.hasAdminData()) writeAutosarVisit(identifiable.adminData(), open.getTop(), Krel::String());
        // Returning here keeps the stored texts below from adding a second LONG-NAME or DESC to an
        // Identifiable element.
        return;
    }

    // The stored long names and descriptions are output only.
    if (!sendsOutput()) return;
    IdentifiableMap map;
    if (!ToolInfoHelper::getIdentifiableTexts(element, map)) return;
    // The map is keyed by the tag text itself, so the same constant serves as lookup key and as
    // element name.
    const auto longNames = map.find(std::u16string(tags::kL4.view()));
    if (longNames != map.end() && !longNames->second.empty()) {
        AutosarElement longName = addElement(open.getTop(), tags::kLongName, Krel::String(), Krel::String());
        writeTexts(longName, tags::kL4, longNames->second);
    }
    const auto descriptions = map.find(std::u16string(tags::kL2.view()));
    const bool hasDescriptions = descriptions != map.end() && !descriptions->second.empty();
    // DESC is opened only when something will go into it, so an absent or empty list without
    // comments leaves no empty wrapper.
    if (hasDescriptions || withComments) {
        AutosarElement desc = addElement(open.getTop(), tags::kDesc, Krel::String(), Krel::String());
        if (hasDescriptions) writeTexts(desc, tags::kL2, descriptions->second);
        if (withComments) desc.addCommentParagraphs(element);
    }
}

// Cuts the last segment off the qualified name to get the path of the enclosing package: "/A/B/C"
// becomes "/A/B", and "/A" becomes an empty string. A name without a slash is returned unchanged.
std::u16string ArxmlWriteTransformer::getAutosarQualifiedPkgName(const NamedElement& element) {
    std::u16string name = getAutosarQualifiedName(element, Krel::String());
    const std::size_t slash = name.rfind(u'/');
    if (slash != std::u16string::npos) name.resize(slash);
    return name;
}

} // namespace Transforms
} // namespace mmArplatform
