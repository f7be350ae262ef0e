// AUTOSAR 4.0 RTE events of an internal behaviour: the part all events share (disabled modes, the
// runnable they start) and the element of each event class.
#include "Velmora/metamodel/arplatform/behavior/DataReceiveErrorEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceivedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExternalTriggerOccurredEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/InitEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationInvokedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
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

} // namespace Transforms
} // namespace mmArplatform
