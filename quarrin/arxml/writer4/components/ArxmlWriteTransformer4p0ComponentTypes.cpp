// AUTOSAR 4.0 component types that are not compositions: the seven atomic kinds and the parameter
// component, and the element tag of any component type (the composition writer names the type of a
// component prototype with it).
//
// An atomic component queues its SWC-IMPLEMENTATION in the first pass; the queued entry comes back
// here with the role "IMPL" when the package it was queued for is written.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/component/ParameterComponent.hpp"
#include "Velmora/metamodel/arplatform/composition/CompositionComponent.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerComponents.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;

std::u16string ArxmlWriteTransformer4p0::getAtomicComponentString(const component::AtomicComponent& atomic) {
    return atomicComponentTag(atomic, kComponentTags4);
}

std::u16string ArxmlWriteTransformer4p0::getComponentString(const Krel::ClassObject& type) {
    return componentTag(type, kComponentTags4);
}

void ArxmlWriteTransformer4p0::writeAutosar(const component::AtomicComponent& atomic, const Context& parent,
                                            const Krel::String& role) {
    // The internal behaviour is written in place.
    writeAtomicComponent<ArxmlWriteTransformer4p0>(atomic, parent, role, [&](AutosarElement& element) {
        const mm::arplatform::behavior::ApplicationComponentBehavior behaviour = atomic.Behavior();
        if (behaviour.isValid()) {
            AutosarElement behaviours =
                addElement(element.getTop(), tags::kInternalBehaviors, Krel::String(), Krel::String());
            writeAutosarBhv(behaviour, behaviours.getTop(), Krel::String());
        }
    });
}

void ArxmlWriteTransformer4p0::writeAutosar(const component::ParameterComponent& parameters, const Context& parent,
                                            const Krel::String& role) {
    if (impl->moveElement(parameters, role)) return;
    if (!role.empty()) return;
    writeOwnedElement(parameters, tags::kParameterSwComponentType, parent, [&](AutosarElement& element) {
        element.addSequence(tags::kPorts, parameters.ownedPort(), Krel::String());
        element.addReferences(tags::kDataTypeMappingRefs, parameters.DataTypeMapping(), tags::kDataTypeMappingRef,
                              tags::kDataTypeMappingSet);
    });
}

} // namespace Transforms
} // namespace mmArplatform
