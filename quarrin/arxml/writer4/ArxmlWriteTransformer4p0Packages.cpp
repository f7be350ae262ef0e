// AUTOSAR 4.0 packages (AR-PACKAGE with ELEMENTS and nested AR-PACKAGES), the test of which packages
// are worth writing, and the identifiable content every element writer starts with.
#include "Velmora/metamodel/arplatform/common/AdminData.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/Identifiable.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/arplatform/documentation/LOverviewParagraph.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageLongName.hpp"
#include "Velmora/metamodel/arplatform/documentation/MultiLanguageOverviewParagraph.hpp"
#include "Velmora/metamodel/foundation/Comment.hpp"
#include "Velmora/metamodel/foundation/Package.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

void ArxmlWriteTransformer4p0::writeAutosar(const mm::arplatform::common::Package& package, const Context& parent,
                                            const Krel::String& role) {
    writePackage<ArxmlWriteTransformer4p0>(package, parent, role, tags::kArPackages);
}

bool ArxmlWriteTransformer4p0::isExportablePackage(const mm::arplatform::common::Package& package) const {
    if (impl->fInternalDataConstraintExport) return true;
    for (const mm::foundation::PackageableElement& member : package.packagedElement()) {
        const mm::types::DataConstr constraint(member);
        if (!constraint.isValid()) return true;
        // A data constraint counts only when an application primitive type uses it.
        for (const mm::types::PrimitiveType& type : constraint.Types())
            if (type.isValid() && type.IsApplication()) return true;
    }
    return false;
}

void ArxmlWriteTransformer4p0::writeIdentifiable(const NamedElement& element, AutosarElement& open) {
    if (!element.isValid()) return;
    const mm::arplatform::common::Identifiable identifiable(element);
    if (!identifiable.isValid()) {
        // The long names and descriptions import stored on the element; the schemas write them alike.
        ArxmlWriteTransformer::writeIdentifiable(element, open);
        return;
    }

    // With documentation of its own, the element's host comments go into its one DESC, after the
    // description's paragraphs (the element builder then wrote none after SHORT-NAME). Packages are
    // opened without comments.
    const bool withComments = !element.ownedComment().empty() && !mm::foundation::Package(element).isValid() &&
                              (identifiable.hasLongName() || identifiable.hasDesc());
    if (identifiable.hasLongName()) writeAutosarVisit(identifiable.longName(), open.getTop(), tags::kLongName);
    // The DESC of the comments and the category are output only.
    const bool sends = sendsOutput();
    if (withComments) {
        if (sends) {
            AutosarElement desc = addElement(open.getTop(), tags::kDesc, Krel::String(), Krel::String());
            if (identifiable.hasDesc()) writeLanguageTexts(desc, identifiable.desc().L2(), tags::kL2);
            desc.addCommentParagraphs(element);
        }
    } else if (identifiable.hasDesc()) {
        writeAutosarVisit(identifiable.desc(), open.getTop(), tags::kDesc);
    }

    if (identifiable.hasCategory()) {
        if (sends) open.addValueElement(tags::kCategory, identifiable.category());
    } else {
        // The category of a data element's type is looked up in both passes: a type it does not
        // know ends the export.
        const mm::arplatform::common::Data data(element);
        if (data.isValid() && data.hasType()) open.addValueElement(tags::kCategory, getTypeCategory(data.Type()));
    }
    if (identifiable.hasAdminData()) writeAutosarVisit(identifiable.adminData(), open.getTop(), Krel::String());
}

} // namespace Transforms
} // namespace mmArplatform
