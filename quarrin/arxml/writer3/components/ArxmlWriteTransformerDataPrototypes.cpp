// Release-3.1.4 data prototypes of port interfaces: DATA-ELEMENT-PROTOTYPE with IS-QUEUED,
// CALPRM-ELEMENT-PROTOTYPE, and the LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT of a behaviour's
// calibration parameter. SW-DATA-DEF-PROPS and TYPE-TREF are the body both schemas share, with
// this schema's row.
#include "Velmora/metamodel/arplatform/interface/FlowData.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace interface = Velmora::metamodel::arplatform::interface;
using Krel::Serializer::Context;

void ArxmlWriteTransformer::writeAutosar(const interface::FlowData& data, const Context& parent, const Krel::String&) {
    // Every role renders alike: an NV data interface dispatches its elements as data element prototypes.
    writeOwnedElement<ArxmlWriteTransformer>(data, tags::kDataElementPrototype, parent, [&](AutosarElement& element) {
        writeDataPrototypeProps(data, element, tags::kStandard, kDataProps3);
        // Queued when a port's com spec for it is queued.
        bool queued = false;
        impl->hasIsQueued(data, queued);
        element.addElement(tags::kIsQueued, Krel::String(ArxmlWriteTransformerImpl::getBoolString(queued)));
    });
}

void ArxmlWriteTransformer::writeAutosar(const interface::ParameterData& data, const Context& parent,
                                         const Krel::String& role) {
    if (role.empty()) {
        // A lookup table or shared axis type is the calibration element's own layout: no TYPE-TREF.
        const bool layoutType = data.hasType() && (mm::types::LookupTableType(data.Type()).isValid() ||
                                                   mm::types::SharedAxisType(data.Type()).isValid());
        writeOwnedElement<ArxmlWriteTransformer>(data, tags::kCalprmElementPrototype, parent,
                                                 [&](AutosarElement& element) {
            writeDataPrototypeProps(data, element, tags::kStandard,
                                    layoutType ? kDataPropsWithoutType3 : kDataProps3);
        });
        return;
    }
    // Named for every role, so that PARAMETER-REF and every other reference find it.
    PathScope scope(impl->fPathStack, impl->setQName(data, Krel::String()));
    if (!(role == tags::kInitValue)) return;
    // The initial value of a 3.x calibration parameter is the value it references.
    if (!data.hasType() || !data.hasDefaultValue()) return;
    const mm::foundation::ValueSpecification value = data.DefaultValue();
    AutosarElement assignment =
        addElement(parent, tags::kLocalParameterInitValueAssignment, Krel::String(), Krel::String());
    assignment.addReference(tags::kInitValueRef, Krel::String(ArxmlWriteTransformerImpl::getValueSpecDest(value)),
                            NamedElement(value));
    assignment.addReference(tags::kParameterRef, tags::kCalprmElementPrototype, NamedElement(data));
}

} // namespace Transforms
} // namespace mmArplatform
