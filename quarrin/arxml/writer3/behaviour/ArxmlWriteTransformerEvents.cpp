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

} // namespace Transforms
} // namespace mmArplatform
