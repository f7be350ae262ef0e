// The behaviour pieces both schemas share: the kind of a port a reference names, the element an
// event is written as, and the children every RTE event has.
#include "Velmora/metamodel/arplatform/behavior/DataReceiveErrorEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceivedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExternalTriggerOccurredEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/InitEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationInvokedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/port/Port.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformerBehaviour.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace port = Velmora::metamodel::arplatform::port;
using Krel::Serializer::Context;

// Works out the tag from up to three sources, first match wins: the DEST kept for this writer's
// schema, then the side kept under the behaviour's own kind, then the port itself. An invalid port
// gives an empty string, so callers must be ready for a result that is no tag.
Krel::String ArxmlWriteTransformer::getPortKind(const port::Port& port) const {
    if (!port.isValid()) return Krel::String();
    // A null kind skips this source. The kept text is compared with the known port tags because
    // anything else stored there, an empty text included, must not reach the output as a port
    // kind.
    if (const char16_t* kind = keptDestKind()) {
        const Krel::String kept = ToolInfoHelper::getToolInfo(port, kind).getExternalId();
        if (kept == tags::kPPortPrototype || kept == tags::kRPortPrototype || kept == tags::kPrPortPrototype)
            return kept;
    }
    // Only the two one-sided tags count here: a kept kPrPortPrototype is passed over and the port
    // itself decides.
    if (const char16_t* kind = fBehaviour->portSideKind) {
        const Krel::String kept = ToolInfoHelper::getToolInfo(port, kind).getExternalId();
        if (kept == tags::kPPortPrototype || kept == tags::kRPortPrototype) return kept;
    }
    return Krel::String(ArxmlWriteTransformerImpl::getPortString(port));
}

bool ArxmlWriteTransformer::isNamedModeSwitch(const behavior::ModeSwitch& point) {
    // The name is read only after the validity and hasName tests; a name that is present but empty
    // counts as unnamed.
    const NamedElement named(point);
    return named.isValid() && named.hasName() && !named.Name().empty();
}

// Follows getPortKind, so a kept tag outweighs the port's own kind. A port that resolves to
// kPrPortPrototype is not provided in this sense, nor is an invalid one.
bool ArxmlWriteTransformer::isProvidedKind(const port::Port& port) const {
    return getPortKind(port) == tags::kPPortPrototype;
}

namespace {
// The class test of a kEventTags row: the typed handle made from the object is valid only when the
// object fits that class. As a template it gives each row a plain function pointer.
template <class Event>
bool isEventOf(const Krel::ClassObject& event) {
    return Event(event).isValid();
}
// The element each event class is written as, tested in order.
const EventTag kEventTags[] = {
    {isEventOf<behavior::DataReceiveErrorEvent>, &tags::kDataReceiveErrorEvent, &tags::kDataReceiveErrorEvent},
    {isEventOf<behavior::DataReceivedEvent>, &tags::kDataReceivedEvent, &tags::kDataReceivedEvent},
    {isEventOf<behavior::DataSendCompletedEvent>, &tags::kDataSendCompletedEvent, &tags::kDataSendCompletedEvent},
    {isEventOf<behavior::ModeSwitchEvent>, &tags::kModeSwitchEvent, &tags::kSwcModeSwitchEvent},
    {isEventOf<behavior::OperationInvokedEvent>, &tags::kOperationInvokedEvent, &tags::kOperationInvokedEvent},
    {isEventOf<behavior::TimingEvent>, &tags::kTimingEvent, &tags::kTimingEvent},
    {isEventOf<behavior::ExternalTriggerOccurredEvent>, nullptr, &tags::kExternalTriggerOccurredEvent},
    {isEventOf<behavior::InitEvent>, nullptr, &tags::kInitEvent},
};
} // namespace

std::u16string ArxmlWriteTransformer::getEventString(const Krel::ClassObject& event) const {
    for (const EventTag& row : kEventTags) {
        // The member pointer picks the schema's column, so a ModeSwitchEvent yields
        // kModeSwitchEvent or kSwcModeSwitchEvent. A null entry does not end the search: an
        // InitEvent in the column without a tag for it runs through the table and ends at the
        // timing event's tag.
        const Krel::String* const tag = row.*(fBehaviour->eventTag);
        if (row.is(event) && tag) return tag->str();
    }
    // No event, or one that is not written: the timing event's tag, as for every event before.
    return tags::kTimingEvent.str();
}

void ArxmlWriteTransformer::writeRteEvent(const behavior::Event& event, AutosarElement& element) {
    const FamilyVisit iref = &ArxmlWriteTransformerBase::writeAutosarIRefVisit;
    // Without a dependency tag the disabled modes go straight under the event; with one they are
    // wrapped in an element of that tag.
    if (fBehaviour->modeDependency == nullptr) {
        element.addSequence(*fBehaviour->disabledModes, event.DisabledMode(), *fBehaviour->disabledMode, iref);
    } else {
        const Krel::Sequence<Velmora::metamodel::arplatform::instance::ModeDeclarationInstanceRef> modes =
            event.DisabledMode();
        // Tested before the wrapper is opened, so an event without disabled modes gets no empty
        // wrapper.
        if (modes.isValid() && !modes.empty()) {
            // The two empty strings keep UUID and SHORT-NAME off the wrapper. Events are nested by
            // their order, so this builder lives only in this block and is gone before the start
            // reference is added to the event.
            AutosarElement dependency =
                addElement(element.getTop(), *fBehaviour->modeDependency, Krel::String(), Krel::String());
            dependency.addSequence(*fBehaviour->disabledModes, modes, *fBehaviour->disabledMode, iref);
        }
    }
    if (event.hasStartOnEvent())
        element.addReference(tags::kStartOnEventRef, tags::kRunnableEntity, NamedElement(event.StartOnEvent()));
}

} // namespace Transforms
} // namespace mmArplatform
