// Release-3.1.4 array and record types: a Matrix as ARRAY-TYPE with one ELEMENT named like the array
// type, a Structure as RECORD-TYPE, its StructElements as RECORD-ELEMENTs. Release 3.1.4 has no
// inline types: a record element with only an inline type is reported and written without a type.
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/StructElement.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;

namespace {

const Krel::String kCalibrationAccessChain = tags::kSwDataDefProps.str() + u"/" + tags::kSwCalibrationAccess.str();
// Record elements are written by the Type family.
constexpr auto kTypeFamily = &ArxmlWriteTransformerBase::writeAutosarTypeVisit;

} // namespace

void ArxmlWriteTransformer::writeAutosarType(const types::Matrix& matrix, const Context& parent,
                                             const Krel::String& role) {
    writePackageElement<ArxmlWriteTransformer>(matrix, tags::kArrayType, parent, role, [&](AutosarElement& element) {
        // Named like the array type, with an identifier of its own.
        AutosarElement arrayElement = addElement(element.getTop(), tags::kElement,
                                                 Krel::String(impl->setQName(matrix, Krel::String())),
                                                 Krel::String(getUuid(matrix, tags::kElement)));
        // The export's default, not the type's own setting.
        arrayElement.addElement(kCalibrationAccessChain, impl->fSwCalibrationAccessDefault);
        const mm::foundation::Type base = matrix.hasBaseType() ? matrix.BaseType() : mm::foundation::Type();
        arrayElement.addReference(tags::kTypeTref, Krel::String(ArxmlWriteTransformerImpl::getTypeDest(base)),
                                  NamedElement(base));
        const Krel::Sequence<Krel::Integer> dimensions = matrix.Dimensions();
        if (dimensions.isValid() && dimensions.size() == 1)
            arrayElement.addValueElement(tags::kMaxNumberOfElements, dimensions[0].toString());
    });
}

void ArxmlWriteTransformer::writeAutosarType(const types::Structure& structure, const Context& parent,
                                             const Krel::String& role) {
    writePackageElement<ArxmlWriteTransformer>(structure, tags::kRecordType, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kElements, structure.Elements(), Krel::String(), kTypeFamily);
    });
}

void ArxmlWriteTransformer::writeAutosarType(const types::StructElement& member, const Context& parent,
                                             const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(member, tags::kRecordElement, parent, [&](AutosarElement& element) {
        element.addElement(kCalibrationAccessChain, impl->fSwCalibrationAccessDefault);
        if (member.hasType()) {
            const mm::foundation::Type type = member.Type();
            element.addReference(tags::kTypeTref, Krel::String(ArxmlWriteTransformerImpl::getTypeDest(type)),
                                 NamedElement(type));
            return;
        }
        // A valid AUTOSAR 4.0 file may give an element neither (CATEGORY VALUE without base type):
        // written without its type, as the AUTOSAR 4.0 export writes it, and said so.
        if (!member.hasInlineType()) {
            reportIncomplete(tags::kTypeTref);
            return;
        }
        // Once per export: the framework runs the writers twice for the file, the message goes with
        // the run that writes the output.
        if (impl->multiFileMode())
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::UnsupportedInlineType(
                               Krel::String(getAutosarShortName(member, Krel::String())).to_string()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
