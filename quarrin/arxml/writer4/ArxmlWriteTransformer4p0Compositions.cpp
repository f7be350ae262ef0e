// AUTOSAR 4.0 compositions with their ports, component prototypes and connectors, and the element
// tags of component types.
#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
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
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace composition = Velmora::metamodel::arplatform::composition;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
// The names this file writes.
const Krel::String kAssemblySwConnector(u"ASSEMBLY-SW-CONNECTOR");
const Krel::String kComponents(u"COMPONENTS");
const Krel::String kCompositionSwComponentType(u"COMPOSITION-SW-COMPONENT-TYPE");
const Krel::String kConnectors(u"CONNECTORS");
const Krel::String kDataTypeMappingRef(u"DATA-TYPE-MAPPING-REF");
const Krel::String kDataTypeMappingRefs(u"DATA-TYPE-MAPPING-REFS");
const Krel::String kDataTypeMappingSet(u"DATA-TYPE-MAPPING-SET");
const Krel::String kDelegationSwConnector(u"DELEGATION-SW-CONNECTOR");
const Krel::String kInnerPortIref(u"INNER-PORT-IREF");
const Krel::String kInstantiationTimingEventProps(u"INSTANTIATION-TIMING-EVENT-PROPS");
const Krel::String kOuterPortRef(u"OUTER-PORT-REF");
const Krel::String kPPortInCompositionInstanceRef(u"P-PORT-IN-COMPOSITION-INSTANCE-REF");
const Krel::String kPorts(u"PORTS");
const Krel::String kProviderIref(u"PROVIDER-IREF");
const Krel::String kRPortInCompositionInstanceRef(u"R-PORT-IN-COMPOSITION-INSTANCE-REF");
const Krel::String kRequesterIref(u"REQUESTER-IREF");
const Krel::String kSwComponentPrototype(u"SW-COMPONENT-PROTOTYPE");
const Krel::String kTypeTref(u"TYPE-TREF");
} // namespace

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::CompositionComponent& component,
                                                       const Context& parent, const Krel::String& role) {
    if (impl->moveElement(component, role)) return;
    if (!role.empty()) return;
    writeOwnedElement(component, kCompositionSwComponentType, parent, [&](AutosarElement& element) {
        // The path scope of the composition is open: its prototypes and connectors are named below it.
        element.addSequence(kPorts, component.ownedPort(), Krel::String());
        element.addSequence(kComponents, component.Components(), Krel::String());
        element.addSequence(kConnectors, component.Connectors(), Krel::String());
        element.addSequence(kInstantiationTimingEventProps, component.InstantiationTimingEventProps(),
                            Krel::String());
        element.addReferences(kDataTypeMappingRefs, component.DataTypeMapping(), kDataTypeMappingRef,
                              kDataTypeMappingSet);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::ComponentPrototype& prototype,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(prototype, kSwComponentPrototype, parent, [&](AutosarElement& element) {
        const mm::arplatform::component::Component type = prototype.Type();
        element.addReference(kTypeTref, getComponentString(type), NamedElement(type));
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::AssemblyConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(connector, kAssemblySwConnector, parent, [&](AutosarElement& element) {
        // Both ends are required: a missing one ends the export ("Visitation on null object").
        writeConnectorIRef(connector.Provider(), element.getTop(), kProviderIref);
        writeConnectorIRef(connector.Requester(), element.getTop(), kRequesterIref);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarComposition(const composition::DelegationConnector& connector,
                                                       const Context& parent, const Krel::String&) {
    writeOwnedElement(connector, kDelegationSwConnector, parent, [&](AutosarElement& element) {
        writeCompositionPortIRef(connector.InnerPort(), element.getTop());
        const mm::arplatform::port::Port outer = connector.OuterPort();
        element.addReference(kOuterPortRef, ArxmlWriteTransformerImpl::getPortString(outer), NamedElement(outer));
    });
}

void ArxmlWriteTransformer4p0::writeCompositionPortIRef(const instance::CompositionPortInstanceRef& port,
                                                        const Context& parent) {
    AutosarElement inner = addElement(parent, kInnerPortIref, Krel::String(), Krel::String());
    if (instance::CompositionPPortInstanceRef(port).isValid())
        writeConnectorIRef(port, inner.getTop(), kPPortInCompositionInstanceRef);
    else if (instance::CompositionRPortInstanceRef(port).isValid())
        writeConnectorIRef(port, inner.getTop(), kRPortInCompositionInstanceRef);
}

void ArxmlWriteTransformer4p0::writeConnectorIRef(const Krel::ClassObject& reference, const Context& parent,
                                                  const Krel::String& role) {
    try {
        writeAutosarIRefVisit(reference, parent, role);
    } catch (const NoSuchVisitable&) {
        // No writer for this kind of instance reference: the connector keeps the rest of its content.
        krelLogError("writeAutosar skipping element of meta-class: %s", reference.getMetaClass().getName().c_str());
    }
}

std::u16string ArxmlWriteTransformer4p0::getComponentString(const Krel::ClassObject& component) {
    namespace kinds = mm::arplatform::component;
    if (composition::CompositionComponent(component).isValid()) return u"COMPOSITION-SW-COMPONENT-TYPE";
    if (kinds::ParameterComponent(component).isValid()) return u"PARAMETER-SW-COMPONENT-TYPE";
    const kinds::AtomicComponent atomic(component);
    if (!atomic.isValid()) return u"UNDEFINED";
    // By AtomicComponentKind value.
    static const char16_t* const tags[] = {
        u"APPLICATION-SW-COMPONENT-TYPE",     u"COMPLEX-DEVICE-DRIVER-SW-COMPONENT-TYPE",
        u"ECU-ABSTRACTION-SW-COMPONENT-TYPE", u"NV-BLOCK-SW-COMPONENT-TYPE",
        u"SENSOR-ACTUATOR-SW-COMPONENT-TYPE", u"SERVICE-PROXY-SW-COMPONENT-TYPE",
        u"SERVICE-SW-COMPONENT-TYPE"};
    const std::int32_t kind = atomic.Kind().value();
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, kind >= 0 && kind < 7, "Invalid component type");
    return tags[kind];
}

} // namespace Transforms
} // namespace mmArplatform
