// AUTOSAR 4.0 instance references: one writer per instance-reference class. Each opens one plain
// element whose tag is the role it is given (the caller passes the tag the schema wants at that
// place) and writes the references of the instance reference into it.
//
// A port is named by the reference element of its kind (CONTEXT-P-, -R- or -PR-PORT-REF with the
// port's element as DEST); an operation or trigger reference takes its port side from the port, and
// an RTE event reference names the element its event is written as.
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/common/ModeDeclaration.hpp"
#include "Velmora/metamodel/arplatform/composition/ComponentPrototype.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionPPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/CompositionRPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/InstanceEventInCompositionInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/TriggerInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/VariableDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/ModeDeclarationGroupElement.hpp"
#include "Velmora/metamodel/arplatform/interface/Operation.hpp"
#include "Velmora/metamodel/arplatform/interface/Trigger.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "Velmora/metamodel/arplatform/port/ProvidedPort.hpp"
#include "Velmora/metamodel/arplatform/port/RequiredPort.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace instance = Velmora::metamodel::arplatform::instance;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;
using Impl = ArxmlWriteTransformerImpl;

namespace {

// The context reference of the port by its kind.
void addContextPort(const ArxmlWriteTransformer& writer, ArxmlWriteTransformerBase::AutosarElement& element,
                    const port::Port& target) {
    const Krel::String kind = writer.getPortKind(target);
    const Krel::String& tag = kind == tags::kPPortPrototype    ? tags::kContextPPortRef
                              : kind == tags::kPrPortPrototype ? tags::kContextPrPortRef
                                                               : tags::kContextRPortRef;
    element.addReference(tag, Impl::getPortString(target), mm::foundation::NamedElement(target));
}

// The context reference of the port by its kind; a missing one is said as a required one.
void addContextPortOrRequired(const ArxmlWriteTransformer& writer, ArxmlWriteTransformerBase::AutosarElement& element,
                               const port::Port& target) {
    if (target.isValid())
        addContextPort(writer, element, target);
    else
        element.addReference(tags::kContextRPortRef, tags::kRPortPrototype, mm::foundation::NamedElement(target));
}

bool isModeGroupRole(const Krel::String& role) {
    return role == tags::kPModeGroupInAtomicSwcInstanceRef || role == tags::kRModeGroupInAtomicSwcInstanceRef ||
           role == tags::kModeGroupIref;
}

// The context port of a mode group reference: the required form names it with CONTEXT-R-PORT-REF, the
// provided form and a mode switch point's MODE-GROUP-IREF with CONTEXT-P-PORT-REF (the only tags the
// schema has there, and the ones the import reads); the DEST says the port's kind.
const Krel::String& modeGroupContextTag(const Krel::String& role) {
    return role == tags::kRModeGroupInAtomicSwcInstanceRef ? tags::kContextRPortRef : tags::kContextPPortRef;
}

} // namespace

void ArxmlWriteTransformer4p0::writePortDataIRef(const port::Port& target, const mm::arplatform::common::Data& data,
                                                 const Context& parent, const Krel::String& role,
                                                 const Krel::String& dataDest) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    if (target.isValid())
        element.addReference(tags::kPortPrototypeRef, Krel::String(Impl::getPortString(target)), NamedElement(target));
    if (data.isValid()) element.addReference(tags::kTargetDataPrototypeRef, dataDest, NamedElement(data));
}

void ArxmlWriteTransformer4p0::writeLocalDataIRef(const instance::DataInstanceRef& reference, const Context& parent,
                                                  const Krel::String& role, const Krel::String& tag,
                                                  const Krel::String& dest) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const mm::arplatform::common::Data data = reference.DataElements();
    if (data.isValid()) element.addReference(tag, dest, NamedElement(data));
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::FlowDataPortInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    if (role != tags::kDataIref) {
        writePortDataIRef(reference.Port(), reference.DataElements(), parent, role, tags::kVariableDataPrototype);
        return;
    }
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const port::Port target = reference.Port();
    if (target.isValid()) addContextPort(*this, element, target);
    const mm::arplatform::common::Data data = reference.DataElements();
    if (data.isValid()) element.addReference(tags::kTargetDataElementRef, tags::kVariableDataPrototype, NamedElement(data));
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::FlowDataCompInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writeLocalDataIRef(reference, parent, role, tags::kLocalVariableRef, tags::kVariableDataPrototype);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::VariableDataCompInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writeLocalDataIRef(reference, parent, role, tags::kLocalVariableRef, tags::kVariableDataPrototype);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::ParameterDataPortInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writePortDataIRef(reference.Port(), reference.DataElements(), parent, role, tags::kParameterDataPrototype);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::ParameterDataCompInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writeLocalDataIRef(reference, parent, role, tags::kLocalParameterRef, tags::kParameterDataPrototype);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::ModeDeclarationInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    // A mode group reference (of a mode access or switch point) names its group as the target; a
    // mode reference (of an event) names the group as context and the mode as the target.
    const bool modeGroup = isModeGroupRole(role);
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const port::Port target = reference.Port();
    if (target.isValid())
        element.addReference(modeGroup ? modeGroupContextTag(role) : tags::kContextPortRef,
                             Krel::String(Impl::getPortString(target)), NamedElement(target));
    if (reference.hasGroupElement() && reference.groupElement().isValid())
        element.addReference(modeGroup ? tags::kTargetModeGroupRef : tags::kContextModeDeclarationGroupPrototypeRef,
                             tags::kModeDeclarationGroupPrototype, NamedElement(reference.groupElement()));
    if (reference.hasMode() && reference.Mode().isValid())
        element.addReference(tags::kTargetModeDeclarationRef, tags::kModeDeclaration, NamedElement(reference.Mode()));
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::OperationPortInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const port::Port target = reference.Port();
    // Without its port, the side is its holder's: an operation invoked event names a provided
    // operation, a server call point a required one.
    const bool provided = target.isValid() ? isProvidedKind(target) : parent.roleName() == tags::kOperationInvokedEvent;
    if (target.isValid())
        addContextPort(*this, element, target);
    else
        reportIncomplete(provided ? tags::kContextPPortRef : tags::kContextRPortRef);
    element.addReference(provided ? tags::kTargetProvidedOperationRef : tags::kTargetRequiredOperationRef,
                         tags::kClientServerOperation, NamedElement(reference.Operations()));
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::TriggerInstanceRef& reference, const Context& parent,
                                                const Krel::String& role) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    addContextPortOrRequired(*this, element, reference.Port());
    element.addReference(tags::kTargetTriggerRef, tags::kTrigger, NamedElement(reference.Trigger()));
}

template <class Reference>
void ArxmlWriteTransformer4p0::writeComponentPortIRef(const Reference& reference, const port::Port& target,
                                                        const Context& parent, const Krel::String& role,
                                                        const Krel::String& targetTag) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const mm::arplatform::composition::ComponentPrototype prototype = reference.ComponentPrototype();
    if (prototype.isValid())
        element.addReference(tags::kContextComponentRef, tags::kSwComponentPrototype, NamedElement(prototype));
    if (target.isValid()) element.addReference(targetTag, Krel::String(Impl::getPortString(target)), NamedElement(target));
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::CompositionPPortInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writeComponentPortIRef(reference, reference.ProvidedPort(), parent, role, tags::kTargetPPortRef);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::CompositionRPortInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    writeComponentPortIRef(reference, reference.RequiredPort(), parent, role, tags::kTargetRPortRef);
}

void ArxmlWriteTransformer4p0::writeAutosarIRef(const instance::InstanceEventInCompositionInstanceRef& reference,
                                                const Context& parent, const Krel::String& role) {
    AutosarElement element = addElement(parent, role, Krel::String(), Krel::String());
    const mm::arplatform::behavior::Event event = reference.RteEvent();
    element.addReference(tags::kRteEventRef, Krel::String(getEventString(event)), NamedElement(event));
}

} // namespace Transforms
} // namespace mmArplatform
