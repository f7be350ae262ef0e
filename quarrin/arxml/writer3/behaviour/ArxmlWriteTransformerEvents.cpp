// Release-3.1.4 RTE events of an internal behaviour: the element of each event class, on the event
// bodies both schemas share with this schema's row (its column of event tags, MODE-DEPENDENCY with
// DEPENDENT-ON-MODE-IREFS, the activation texts without one for OnTransition, the first mode
// reference alone).
#include "Velmora/metamodel/arplatform/behavior/DataReceiveErrorEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataReceivedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/DataSendCompletedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitchEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationInvokedEvent.hpp"
#include "Velmora/metamodel/arplatform/behavior/TimingEvent.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformerBehaviour.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
using Krel::Serializer::Context;

const BehaviourRendering ArxmlWriteTransformer::kRelease314Behaviour{
    &EventTag::release314, &tags::kModeDependency, &tags::kDependentOnModeIrefs,
    &tags::kDependentOnModeIref, {&tags::kEntry, &tags::kExit, nullptr}, nullptr, &tags::kDataSendPoint,
    &tags::kOperationIrefs, ArxmlWriteTransformerImpl::getDoubleStringCompact, kReferenceDestKind};

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::DataReceiveErrorEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer>(event, tags::kDataReceiveErrorEvent, parent, tags::kDataIref);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::DataReceivedEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer>(event, tags::kDataReceivedEvent, parent, tags::kDataIref);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::OperationInvokedEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeInstanceRefEvent<ArxmlWriteTransformer>(event, tags::kOperationInvokedEvent, parent, tags::kOperationIref);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::DataSendCompletedEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeDataSendCompletedEvent<ArxmlWriteTransformer>(event, tags::kDataSendCompletedEvent, parent);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::DataWriteCompletedEvent&, const Context&,
                                            const Krel::String&) {
    // This release has no element for it; listed, so that it is left out without a log line.
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::ModeSwitchEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeModeSwitchEvent<ArxmlWriteTransformer>(event, tags::kModeSwitchEvent, parent);
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::TimingEvent& event, const Context& parent,
                                            const Krel::String&) {
    writeTimingEvent<ArxmlWriteTransformer>(event, parent);
}

} // namespace Transforms
} // namespace mmArplatform
