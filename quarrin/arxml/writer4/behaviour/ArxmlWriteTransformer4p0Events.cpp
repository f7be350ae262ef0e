// AUTOSAR 4.0 RTE events of an internal behaviour: the element of each event class, on the event
// bodies both schemas share with this schema's row (its event tags, disabled-mode wrapper,
// activation texts and mode references).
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
#include "arxml/writer/ArxmlWriteTransformerBehaviour.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
// The row below holds the addresses of these three texts, not copies, so they must stay at
// namespace scope and outlive any use of the row.
const Krel::String kOnEntry = u"ON-ENTRY";
const Krel::String kOnExit = u"ON-EXIT";
const Krel::String kOnTransition = u"ON-TRANSITION";
// A plain function, so that its address fits into the row: the shared event bodies can then turn a
// real number into text through a pointer, without naming this schema.
std::u16string realText(Krel::Double value) { return ArxmlWriteTransformerImpl::getRealStringCompact(value); }
} // namespace

// The entries are matched to the members of BehaviourRendering by position, so a member inserted
// there shifts the ones after it. The activation texts stand in the order entry, exit, transition;
// swapping two still compiles, as all three are pointers to strings, but changes which text a
// position gives.
const BehaviourRendering ArxmlWriteTransformer4p0::kAutosar4Behaviour{
    &EventTag::autosar4, nullptr, &tags::kDisabledModeIrefs, &tags::kDisabledModeIref,
    {&kOnEntry, &kOnExit, &kOnTransition}, &tags::kModeIrefs, &tags::kVariableAccess, nullptr, realText, nullptr};

// The role stays unnamed in these event writers because the element follows from the event's
// class, which already chose the overload. The template argument binds the shared body to this
// schema's writer.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataReceiveErrorEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer4p0>(event, tags::kDataReceiveErrorEvent, parent, tags::kDataIref);
}

// Same path as the receive error event, down to the reference tag; the event tag alone tells the
// two apart in the output.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataReceivedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer4p0>(event, tags::kDataReceivedEvent, parent, tags::kDataIref);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::OperationInvokedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer4p0>(event, tags::kOperationInvokedEvent, parent, tags::kOperationIref);
}

// The schema lets an external trigger event go without TRIGGER-IREF, and the import keeps such an
// event: it is written without one.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ExternalTriggerOccurredEvent& event,
                                               const Context& parent, const Krel::String&) {
    // The test has to come first, since writeInstanceRefEvent is given a reference tag to fill.
    // Both branches use the same event tag, so an event without a trigger keeps its kind; its
    // empty callback adds nothing to what writeEvent itself writes.
    if (event.instanceRef().isValid())
        writeInstanceRefEvent<ArxmlWriteTransformer4p0>(event, tags::kExternalTriggerOccurredEvent, parent, tags::kTriggerIref);
    else
        writeEvent<ArxmlWriteTransformer4p0>(event, tags::kExternalTriggerOccurredEvent, parent, [](AutosarElement&) {});
}

// Takes no reference tag, unlike the receive events: what the event points to is left to the
// shared body.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataSendCompletedEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeDataSendCompletedEvent<ArxmlWriteTransformer4p0>(event, tags::kDataSendCompletedEvent, parent);
}

// The empty overload still matters: a class without its own overload is dispatched to the family's
// catch-all. Here the event ends without touching the parent, so one such event next to a timing
// event adds no element of its own.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::DataWriteCompletedEvent&, const Context&,
                                               const Krel::String&) {
    // This schema's writer has no element for it.
}

// The activation text and the mode references come from the row, so a change to its entries
// changes this element too.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ModeSwitchEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeModeSwitchEvent<ArxmlWriteTransformer4p0>(event, tags::kSwcModeSwitchEvent, parent);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::TimingEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeTimingEvent<ArxmlWriteTransformer4p0>(event, parent);
}

// An init event has no reference or period to add, hence the empty callback; the common event
// content still comes from writeEvent.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::InitEvent& event, const Context& parent,
                                               const Krel::String&) {
    writeEvent<ArxmlWriteTransformer4p0>(event, tags::kInitEvent, parent, [](AutosarElement&) {});
}

} // namespace Transforms
} // namespace mmArplatform
