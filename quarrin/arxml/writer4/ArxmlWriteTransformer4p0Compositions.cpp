// AUTOSAR 4.0 compositions with their ports, component prototypes and connectors.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/AssemblyConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/composition/CompositionComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/Connector.hpp"
#include "Velmora/metamodel/arplatform/composition/DelegationConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/InstantiationTimingEventProps.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionRPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace composition = Velmora::metamodel::arplatform::composition;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

// Writes compositions, component prototypes and both connector kinds by calling shared templates
// with this class as the template argument and kCompositionTags4 as the tag table. Only the
// composition passes its role on; the other three overloads ignore theirs. The port reference at
// the end has a body of its own, which picks the tag from the kind of port.
void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::CompositionComponent& component,
                                                       const Context& parent, const Krel::String& role) {
    writeComposition<ArxmlWriteTransformer4p0>(component, parent, role, kCompositionTags4);
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::ComponentPrototype& prototype,
                                                       const Context& parent, const Krel::String&) {
    writeComponentPrototype<ArxmlWriteTransformer4p0>(prototype, parent, kCompositionTags4);
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::AssemblyConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeAssemblyConnector<ArxmlWriteTransformer4p0>(connector, parent, kCompositionTags4);
}

// Takes the same tag table as the assembly connector above, so a change to kCompositionTags4
// reaches both connector kinds as well as compositions and prototypes.
void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::DelegationConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeDelegationConnector<ArxmlWriteTransformer4p0>(connector, parent, kCompositionTags4);
}

// Writes the reference in two levels: an outer element that is the same for both port kinds, and
// inside it the instance reference whose tag tells a provided from a required port.
void ArxmlWriteTransformer4p0::writeCompositionPortIRef(const instance::CompositionPortInstanceRef& port,
                                                        const Context& parent) {
    // Opened before the port kind is known, because its top context is the parent for either
    // branch. A reference that is valid as neither kind adds nothing inside it.
    AutosarElement inner = addElement(parent, tags::kInnerPortIref, Krel::String(), Krel::String());
    // The typed handles serve only as tests; the visit still gets the original reference, and the
    // tag passed as role carries the kind. A required port fails the first test, passes the second
    // and is written with kRPortInCompositionInstanceRef.
    if (instance::CompositionPPortInstanceRef(port).isValid())
        writeAutosarIRefVisit(port, inner.getTop(), tags::kPPortInCompositionInstanceRef);
    else if (instance::CompositionRPortInstanceRef(port).isValid())
        writeAutosarIRefVisit(port, inner.getTop(), tags::kRPortInCompositionInstanceRef);
}

} // namespace Transforms
} // namespace mmArplatform
