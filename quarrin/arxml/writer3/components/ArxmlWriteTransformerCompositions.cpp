// Release-3.1.4 compositions: COMPOSITION-TYPE with its ports, component prototypes and
// connectors, on the bodies both schemas share (writer/ArxmlWriteTransformerComponents.hpp). The
// inner port of a delegation connector goes through the Composition family.
#include "Velmora/metamodel/arplatform/composition/AssemblyConnector.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/composition/CompositionComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/DelegationConnector.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"

namespace mmArplatform {
namespace Transforms {

namespace composition = Velmora::metamodel::arplatform::composition;
using Krel::Serializer::Context;

// The role is handed on to the shared body, unlike in the three writers below, which ignore
// theirs. kCompositionTags3 is what ties the shared bodies to this release, so all four writers
// have to pass the same table.
void ArxmlWriteTransformer::writeAutosarComposition(const composition::CompositionComponent& component,
                                                    const Context& parent, const Krel::String& role) {
    writeComposition<ArxmlWriteTransformer>(component, parent, role, kCompositionTags3);
}

// The role is unnamed because it has no influence: a prototype is written alike wherever it is
// visited from.
void ArxmlWriteTransformer::writeAutosarComposition(const composition::ComponentPrototype& prototype,
                                                    const Context& parent, const Krel::String&) {
    writeComponentPrototype<ArxmlWriteTransformer>(prototype, parent, kCompositionTags3);
}

void ArxmlWriteTransformer::writeAutosarComposition(const composition::AssemblyConnector& connector,
                                                    const Context& parent, const Krel::String&) {
    writeAssemblyConnector<ArxmlWriteTransformer>(connector, parent, kCompositionTags3);
}

void ArxmlWriteTransformer::writeAutosarComposition(const composition::DelegationConnector& connector,
                                                    const Context& parent, const Krel::String&) {
    writeDelegationConnector<ArxmlWriteTransformer>(connector, parent, kCompositionTags3);
}

// Takes the port as its general instance reference type and leaves the choice of the writer to the
// visit.
void ArxmlWriteTransformer::writeCompositionPortIRef(
    const Velmora::metamodel::arplatform::instance::CompositionPortInstanceRef& port, const Context& parent) {
    // INNER-PORT-IREF travels in the role argument, so the writer the visit reaches learns from
    // its role which element it is to write.
    writeAutosarCompositionVisit(port, parent, tags::kInnerPortIref);
}

} // namespace Transforms
} // namespace mmArplatform
