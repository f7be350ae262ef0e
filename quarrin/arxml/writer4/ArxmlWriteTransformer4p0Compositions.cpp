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
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace composition = Velmora::metamodel::arplatform::composition;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
// The names this file writes.
} // namespace

// One end of an assembly connector, as the instance reference of the role's tag; a connector that
// lacks it (a valid file may leave it out) is written without it.
void ArxmlWriteTransformer4p0::writeConnectorEnd(const instance::CompositionPortInstanceRef& end,
                                                 AutosarElement& connector, const Krel::String& tag) {
    if (end.isValid())
        writeAutosarIRefVisit(end, connector.getTop(), tag);
    else
        reportIncomplete(tag);
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::CompositionComponent& component,
                                                       const Context& parent, const Krel::String& role) {
    if (impl->moveElement(component, role)) return;
    if (!role.empty()) return;
    writeOwnedElement(component, tags::kCompositionSwComponentType, parent, [&](AutosarElement& element) {
        // The path scope of the composition is open: its prototypes and connectors are named below it.
        element.addSequence(tags::kPorts, component.ownedPort(), Krel::String());
        element.addSequence(tags::kComponents, component.Components(), Krel::String());
        element.addSequence(tags::kConnectors, component.Connectors(), Krel::String());
        element.addSequence(tags::kInstantiationTimingEventProps, component.InstantiationTimingEventProps(),
                            Krel::String());
        element.addReferences(tags::kDataTypeMappingRefs, component.DataTypeMapping(), tags::kDataTypeMappingRef,
                              tags::kDataTypeMappingSet);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::ComponentPrototype& prototype,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(prototype, tags::kSwComponentPrototype, parent, [&](AutosarElement& element) {
        const mm::arplatform::component::Component type = prototype.Type();
        element.addReference(tags::kTypeTref, getComponentString(type), NamedElement(type));
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::AssemblyConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(connector, tags::kAssemblySwConnector, parent, [&](AutosarElement& element) {
        writeConnectorEnd(connector.Provider(), element, tags::kProviderIref);
        writeConnectorEnd(connector.Requester(), element, tags::kRequesterIref);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::DelegationConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(connector, tags::kDelegationSwConnector, parent, [&](AutosarElement& element) {
        if (connector.InnerPort().isValid())
            writeCompositionPortIRef(connector.InnerPort(), element.getTop());
        else
            reportIncomplete(tags::kInnerPortIref);
        const mm::arplatform::port::Port outer = connector.OuterPort();
        if (outer.isValid())
            element.addReference(tags::kOuterPortRef, ArxmlWriteTransformerImpl::getPortString(outer),
                                 NamedElement(outer));
        else
            reportIncomplete(tags::kOuterPortRef);
    });
}

void ArxmlWriteTransformer4p0::writeCompositionPortIRef(const instance::CompositionPortInstanceRef& port,
                                                        const Context& parent) {
    AutosarElement inner = addElement(parent, tags::kInnerPortIref, Krel::String(), Krel::String());
    if (instance::CompositionPPortInstanceRef(port).isValid())
        writeAutosarIRefVisit(port, inner.getTop(), tags::kPPortInCompositionInstanceRef);
    else if (instance::CompositionRPortInstanceRef(port).isValid())
        writeAutosarIRefVisit(port, inner.getTop(), tags::kRPortInCompositionInstanceRef);
}

} // namespace Transforms
} // namespace mmArplatform
