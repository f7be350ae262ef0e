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
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;

namespace {
const char kSource[] = "arxml/ArxmlWriteTransformer4p0";
// The role of an atomic component's implementation element.
const Krel::String kImplRole = u"IMPL";
} // namespace

std::u16string ArxmlWriteTransformer4p0::getAtomicComponentString(const component::AtomicComponent& atomic) {
    // By AtomicComponentKind value.
    static const Krel::String* const texts[] = {
        &tags::kApplicationSwComponentType,    &tags::kComplexDeviceDriverSwComponentType,
        &tags::kEcuAbstractionSwComponentType, &tags::kNvBlockSwComponentType,
        &tags::kSensorActuatorSwComponentType, &tags::kServiceProxySwComponentType,
        &tags::kServiceSwComponentType};
    const std::int32_t kind = atomic.Kind().value();
    KREL_ASSERT_AT(kSource, __LINE__, kind >= 0 && kind < 7, "Invalid component type");
    return texts[kind]->str();
}

std::u16string ArxmlWriteTransformer4p0::getComponentString(const Krel::ClassObject& type) {
    if (mm::arplatform::composition::CompositionComponent(type).isValid())
        return tags::kCompositionSwComponentType.str();
    if (component::ParameterComponent(type).isValid()) return tags::kParameterSwComponentType.str();
    const component::AtomicComponent atomic(type);
    if (!atomic.isValid()) return u"UNDEFINED";
    return getAtomicComponentString(atomic);
}

void ArxmlWriteTransformer4p0::writeAutosar(const component::AtomicComponent& atomic, const Context& parent,
                                            const Krel::String& role) {
    if (impl->moveElement(atomic, role)) return;
    if (role == kImplRole) {
        writeImplementation(atomic, parent);
        return;
    }
    if (!role.empty()) return;
    // The kind is checked before anything of the component is opened.
    const Krel::String tag(getAtomicComponentString(atomic));
    writeOwnedElement(atomic, tag, parent, [&](AutosarElement& element) {
        element.addSequence(tags::kPorts, atomic.ownedPort(), Krel::String());
        const mm::arplatform::behavior::ApplicationComponentBehavior behaviour = atomic.Behavior();
        if (behaviour.isValid()) {
            AutosarElement behaviours =
                addElement(element.getTop(), tags::kInternalBehaviors, Krel::String(), Krel::String());
            writeAutosarBhv(behaviour, behaviours.getTop(), Krel::String());
        }
        // The implementation goes to the implementation package beside the component's package (or
        // to the package the host mapped it to); the queue is built in the first pass only.
        const std::u16string defaultPath =
            ArxmlWriteTransformerImpl::getPackage(getAutosarQualifiedPkgName(atomic), impl->fImplementationPkgName);
        impl->addAdditionalElements(impl->getUserPath(atomic, defaultPath, kImplRole),
                                    DelayedElement(atomic, kImplRole), std::u16string());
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
