// AUTOSAR 4.0 RTE events of an internal behaviour: the part all events share (disabled modes, the
// runnable they start) and the element of each event class.
#include "Velmora/metamodel/arplatform/behavior/DataReceiveErrorEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceivedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataWriteCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExternalTriggerOccurredEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/InitEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationInvokedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ModeDeclarationInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/OperationPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/TriggerInstanceRef.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
template <class Event>
bool isEventOf(const Krel::ClassObject& event) {
    return Event(event).isValid();
}
// The element each event class is written as.
struct EventTag {
    bool (*is)(const Krel::ClassObject&);
    const Krel::String* tag;
};
const EventTag kEventTags[] = {
    {isEventOf<behavior::DataReceiveErrorEvent>, &tags::kDataReceiveErrorEvent},
    {isEventOf<behavior::DataReceivedEvent>, &tags::kDataReceivedEvent},
    {isEventOf<behavior::DataSendCompletedEvent>, &tags::kDataSendCompletedEvent},
    {isEventOf<behavior::ModeSwitchEvent>, &tags::kSwcModeSwitchEvent},
    {isEventOf<behavior::OperationInvokedEvent>, &tags::kOperationInvokedEvent},
    {isEventOf<behavior::TimingEvent>, &tags::kTimingEvent},
    {isEventOf<behavior::ExternalTriggerOccurredEvent>, &tags::kExternalTriggerOccurredEvent},
    {isEventOf<behavior::InitEvent>, &tags::kInitEvent},
};
} // namespace

std::u16string ArxmlWriteTransformer4p0::getEventString(const Krel::ClassObject& event) {
    for (const EventTag& row : kEventTags)
        if (row.is(event)) return row.tag->str();
    // No event, or one that is not written: the timing event's tag, as for every event before.
    return tags::kTimingEvent.str();
}

void ArxmlWriteTransformer4p0::writeRteEvent(const behavior::Event& event, AutosarElement& element) {
    element.addSequence(tags::kDisabledModeIrefs, event.DisabledMode(), tags::kDisabledModeIref,
                        &ArxmlWriteTransformerBase::writeAutosarIRefVisit);
    if (event.hasStartOnEvent())
        element.addReference(tags::kStartOnEventRef, tags::kRunnableEntity, NamedElement(event.StartOnEvent()));
}

template <class EventT, class Body>
void ArxmlWriteTransformer4p0::writeEvent(const EventT& event, const Krel::String& tag, const Context& parent,
                                          Body body) {
    writeOwnedElement(event, tag, parent, [&](AutosarElement& element) {
        writeRteEvent(event, element);
        body(element);
    });
}

template <class EventT>
void ArxmlWriteTransformer4p0::writeInstanceRefEvent(const EventT& event, const Krel::String& tag,
                                                     const Context& parent, const Krel::String& referenceRole) {
    // The instance reference is required: a missing one ends the export ("Visitation on null object").
    writeEvent(event, tag, parent, [&](AutosarElement& element) {
        writeAutosarIRefVisit(event.instanceRef(), element.getTop(), referenceRole);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataReceiveErrorEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent(event, tags::kDataReceiveErrorEvent, parent, tags::kDataIref);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataReceivedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent(event, tags::kDataReceivedEvent, parent, tags::kDataIref);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::OperationInvokedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent(event, tags::kOperationInvokedEvent, parent, tags::kOperationIref);
}

// The schema lets an external trigger event go without TRIGGER-IREF, and the import keeps such an
// event: it is written without one.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ExternalTriggerOccurredEvent& event,
                                               const Context& parent, const Krel::String&) {
    if (event.instanceRef().isValid())
        writeInstanceRefEvent(event, tags::kExternalTriggerOccurredEvent, parent, tags::kTriggerIref);
    else
        writeEvent(event, tags::kExternalTriggerOccurredEvent, parent, [](AutosarElement&) {});
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataSendCompletedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeEvent(event, tags::kDataSendCompletedEvent, parent, [&](AutosarElement& element) {
        if (event.hasDataAccess())
            element.addReference(tags::kEventSourceRef, tags::kVariableAccess, NamedElement(event.dataAccess()));
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataWriteCompletedEvent&, const Context&,
                                               const Krel::String&) {
    // This schema's writer has no element for it.
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ModeSwitchEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeEvent(event, tags::kSwcModeSwitchEvent, parent, [&](AutosarElement& element) {
        // By ModeActivationKind value; any other value is written as "INVALID".
        static const Krel::String texts[] = {u"ON-ENTRY", u"ON-EXIT", u"ON-TRANSITION"};
        static const Krel::String invalid = u"INVALID";
        const std::int32_t activation = event.activation().value();
        element.addElement(tags::kActivation, activation >= 0 && activation < 3 ? texts[activation] : invalid);
        const Krel::Sequence<instance::ModeDeclarationInstanceRef> modes = event.instanceRef();
        if (!modes.isValid() || modes.empty()) return;
        AutosarElement wrapper = addElement(element.getTop(), tags::kModeIrefs, Krel::String(), Krel::String());
        for (std::size_t i = 0; i < modes.size(); ++i) writeAutosarIRefVisit(modes[i], wrapper.getTop(), tags::kModeIref);
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::TimingEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeEvent(event, tags::kTimingEvent, parent, [&](AutosarElement& element) {
        element.addElement(tags::kPeriod, ArxmlWriteTransformerImpl::getRealStringCompact(event.Period()));
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::InitEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeEvent(event, tags::kInitEvent, parent, [](AutosarElement&) {});
}

} // namespace Transforms
} // namespace mmArplatform
