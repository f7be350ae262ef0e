// Release-3.1.4 instance references: an element named by the role its caller gives, without
// UUID or SHORT-NAME, holding a reference per target that is valid. Each class is a row of its
// targets (child tag, DEST, target) read by one loop. The port of a behaviour's instance reference
// is named on the side of its kind (the DEST a stand-in kept first), that of a composition's by its
// class.
#include <vector>

#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclaration.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionRPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/InstanceEventInCompositionInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeDeclarationGroupElement.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/ProvidedPort.hpp"
#include "Velmora/metamodel/arplatform/port/RequiredPort.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace instance = Velmora::metamodel::arplatform::instance;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;
using Impl = ArxmlWriteTransformerImpl;

namespace {
// One reference child of an instance reference: written only for a valid target.
struct Target {
    const Krel::String& tag;
    std::u16string dest;
    Krel::ClassObject object;
};

// The port a composition port instance reference names: its provided or its required port.
port::Port portOf(const instance::CompositionPortInstanceRef& reference) {
    const instance::CompositionPPortInstanceRef provided(reference);
    if (provided.isValid()) return provided.ProvidedPort();
    const instance::CompositionRPortInstanceRef required(reference);
    if (required.isValid()) return required.RequiredPort();
    return port::Port();
}

std::u16string portDest(const port::Port& target, bool byKind) {
    if (!target.isValid()) return std::u16string();
    if (byKind) return Impl::getPortString(target);
    return Impl::isProvided(target) ? tags::kPPortPrototype.str() : tags::kRPortPrototype.str();
}

Target prototypeTarget(const instance::CompositionPortInstanceRef& reference) {
    return Target{tags::kComponentPrototypeRef, tags::kComponentPrototype.str(), reference.ComponentPrototype()};
}

// The element `role` with one reference per valid target, in order.
void writeTargets(ArxmlWriteTransformer& writer, const Context& parent, const Krel::String& role,
                         const std::vector<Target>& targets) {
    ArxmlWriteTransformerBase::AutosarElement element = writer.addElement(parent, role, Krel::String(), Krel::String());
    for (const Target& target : targets)
        if (target.object.isValid())
            element.addReference(target.tag, Krel::String(target.dest),
                                 Velmora::metamodel::foundation::NamedElement(target.object));
}
} // namespace

void ArxmlWriteTransformer::writeAutosarComposition(const instance::CompositionPortInstanceRef& reference,
                                                    const Context& parent, const Krel::String& role) {
    const port::Port target = portOf(reference);
    writeTargets(*this, parent, role,
                 {prototypeTarget(reference), Target{tags::kPortPrototypeRef, portDest(target, false), target}});
}

void ArxmlWriteTransformer::writeAutosarIRef(const instance::CompositionPPortInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    const port::Port target = reference.ProvidedPort();
    writeTargets(*this, parent, role,
                 {prototypeTarget(reference), Target{tags::kPPortPrototypeRef, portDest(target, true), target}});
}

void ArxmlWriteTransformer::writeAutosarIRef(const instance::CompositionRPortInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    const port::Port target = reference.RequiredPort();
    writeTargets(*this, parent, role,
                 {prototypeTarget(reference), Target{tags::kRPortPrototypeRef, portDest(target, true), target}});
}

namespace {
// The port of a behaviour's instance reference: its P- or R- reference by the side the port's kind
// gives (its kept DEST first), with the same side's DEST.
Target sidedPortTarget(const ArxmlWriteTransformer& writer, const port::Port& target) {
    const bool provided = target.isValid() && writer.isProvidedKind(target);
    return Target{provided ? tags::kPPortPrototypeRef : tags::kRPortPrototypeRef,
                  provided ? tags::kPPortPrototype.str() : tags::kRPortPrototype.str(), target};
}
} // namespace

void ArxmlWriteTransformer::writeAutosarIRef(const instance::FlowDataPortInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    writeTargets(*this, parent, role,
                 {sidedPortTarget(*this, reference.Port()),
                  Target{tags::kDataElementPrototypeRef, tags::kDataElementPrototype.str(), reference.DataElements()}});
}

// PORT-PROTOTYPE-REF whatever the side; only its DEST follows it.
void ArxmlWriteTransformer::writeAutosarIRef(const instance::ParameterDataPortInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    const port::Port target = reference.Port();
    writeTargets(*this, parent, role,
                 {Target{tags::kPortPrototypeRef, sidedPortTarget(*this, target).dest, target},
                  Target{tags::kCalprmElementPrototypeRef, tags::kCalprmElementPrototype.str(),
                         reference.DataElements()}});
}

void ArxmlWriteTransformer::writeAutosarIRef(const instance::ModeDeclarationInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    const Krel::ClassObject group = reference.hasGroupElement() ? Krel::ClassObject(reference.groupElement())
                                                                : Krel::ClassObject();
    const Krel::ClassObject mode = reference.hasMode() ? Krel::ClassObject(reference.Mode()) : Krel::ClassObject();
    writeTargets(*this, parent, role,
                 {sidedPortTarget(*this, reference.Port()),
                  Target{tags::kModeDeclarationGroupPrototypeRef, tags::kModeDeclarationGroupPrototype.str(), group},
                  Target{tags::kModeDeclarationRef, tags::kModeDeclaration.str(), mode}});
}

void ArxmlWriteTransformer::writeAutosarIRef(const instance::OperationPortInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    writeTargets(*this, parent, role,
                 {sidedPortTarget(*this, reference.Port()),
                  Target{tags::kOperationPrototypeRef, tags::kOperationPrototype.str(), reference.Operations()}});
}

// The DEST is the element this release writes the event as.
void ArxmlWriteTransformer::writeAutosarIRef(const instance::InstanceEventInCompositionInstanceRef& reference,
                                             const Context& parent, const Krel::String& role) {
    const Velmora::metamodel::arplatform::behavior::Event event = reference.RteEvent();
    writeTargets(*this, parent, role, {Target{tags::kRteEventRef, getEventString(event), event}});
}

} // namespace Transforms
} // namespace mmArplatform
