// The RTE events of a 2.x/3.x internal behaviour, read by the core's event bodies
// (reader/behaviour/ReaderEvents.cpp) with this schema's rows: the six event kinds, their
// references (the operation or data element and its port inside OPERATION-IREF and DATA-IREF),
// ENTRY and EXIT activations, and disabled modes (DEPENDENT-ON-MODE-IREF). A mode switch event makes
// its mode instance reference at its end from the references its MODE-IREF read; a mode without
// MODE-DECLARATION-REF leaves the mode out of it, without a message.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include <iterator>

#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/behaviour/EventScopeRows.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {


// What every event reads besides its identifiable content: its disabled modes and the runnable it
// starts (the first START-ON-EVENT-REF).
#define QZ_EVENT_ROWS                                                                                        \
    QZ_ENTER(tags::kDependentOnModeIref, processDisabledMode),                                               \
        QZ_LEAVE(tags::kDependentOnModeIref, postprocessDisabledMode),                                       \
        QZ_START_ON_EVENT_ROW
// The data element and its port of a data event.
#define QZ_DATA_EVENT_ROWS                                                 \
    QZ_LEAVE(tags::kRPortPrototypeRef, postProcessPortPrototypeRef),       \
        QZ_LEAVE(tags::kDataElementPrototypeRef, postProcessElementPrototypeRef)

const Impl::ScopeRow kTimingEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kPeriod, postProcessPeriod),
    QZ_LEAVE(tags::kTimingEvent, postProcessRteEvent),
};
const Impl::ScopeRow kOperationInvokedEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kOperationPrototypeRef, postProcessOperationPrototypeRef),
    QZ_LEAVE(tags::kPPortPrototypeRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kOperationInvokedEvent, postProcessInstanceRefEvent),
};
const Impl::ScopeRow kDataReceivedEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_DATA_EVENT_ROWS,
    QZ_LEAVE(tags::kDataReceivedEvent, postProcessInstanceRefEvent),
};
const Impl::ScopeRow kDataReceiveErrorEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_DATA_EVENT_ROWS,
    QZ_LEAVE(tags::kDataReceiveErrorEvent, postProcessInstanceRefEvent),
};
const Impl::ScopeRow kDataSendCompletedEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_EVENT_SOURCE_ROW,
    QZ_LEAVE(tags::kDataSendCompletedEvent, postProcessRteEvent),
};
const Impl::ScopeRow kModeSwitchEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kActivation, postProcessActivation),
    QZ_ENTER(tags::kModeIref, processModeIref),
    QZ_LEAVE(tags::kModeSwitchEvent, postProcessModeSwitchEvent),
};
#undef QZ_DATA_EVENT_ROWS
#undef QZ_EVENT_ROWS

// The references of a MODE-IREF, each read once, and its end.
const Impl::ScopeRow kModeIrefScope[] = {
    QZ_LEAVE(tags::kRPortPrototypeRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kPPortPrototypeRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kModeDeclarationGroupPrototypeRef, postProcessModeDeclGroupProtoRef),
    QZ_LEAVE(tags::kModeDeclarationRef, postProcessModeDeclRef),
    QZ_LEAVE(tags::kModeIref, postProcessElement),
};
// The references of a disabled mode.
const Impl::ScopeRow kDisabledModeScope[] = {
    QZ_LEAVE(tags::kRPortPrototypeRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kModeDeclarationGroupPrototypeRef, postProcessModeDeclGroupProtoRef),
    QZ_LEAVE(tags::kModeDeclarationRef, postProcessModeDeclRef),
};
const Impl::ScopeTable kDisabledModeRows = kDisabledModeScope;

const Impl::EventRow kEvents[] = {
    {tags::kTimingEvent, behaviorNames::TimingEvent::kClass, kTimingEventScope, false},
    {tags::kOperationInvokedEvent, behaviorNames::OperationInvokedEvent::kClass, kOperationInvokedEventScope, true},
    {tags::kDataReceivedEvent, behaviorNames::DataReceivedEvent::kClass, kDataReceivedEventScope, false},
    {tags::kDataReceiveErrorEvent, behaviorNames::DataReceiveErrorEvent::kClass, kDataReceiveErrorEventScope, false},
    {tags::kDataSendCompletedEvent, behaviorNames::DataSendCompletedEvent::kClass, kDataSendCompletedEventScope,
     false},
    {tags::kModeSwitchEvent, behaviorNames::ModeSwitchEvent::kClass, kModeSwitchEventScope, false},
};

const Impl::InstanceRefEventRow kInstanceRefEvents[] = {
    {tags::kOperationInvokedEvent, u"OpInstanceRef", instanceNames::OperationPortInstanceRef::kClass,
     &Impl::operationRefContext, "OPERATION-PROTOTYPE-REF"},
    {tags::kDataReceivedEvent, u"DataReceivedInstanceRef", instanceNames::FlowDataPortInstanceRef::kClass,
     &Impl::elementRefContext, "DATA-ELEMENT-PROTOTYPE-REF"},
    {tags::kDataReceiveErrorEvent, u"DataReceiveErrorInstanceRef", instanceNames::FlowDataPortInstanceRef::kClass,
     &Impl::elementRefContext, "DATA-ELEMENT-PROTOTYPE-REF"},
};

const Impl::ActivationRow kActivations[] = {
    {u"ENTRY", u"OnEntry"},
    {u"EXIT", u"OnExit"},
};

// Disabled modes and the mode of a mode switch event name the same parts, and both are owned by the
// mode switch event in the messages.
const Krel::String kModeSwitchIdWord = u"ModeSwitchInstanceRef";
const Impl::ModeInstanceRefTexts kModeTexts = {
    kModeSwitchIdWord, &tags::kModeSwitchEvent, {"PORT-PROTOTYPE", "MODE-DECLARATION-GROUP-PROTOTYPE", nullptr}};

} // namespace

const Impl::EventRows Impl::kEventRows = {
    kEvents,
    std::size(kEvents),
    kInstanceRefEvents,
    std::size(kInstanceRefEvents),
    kActivations,
    std::size(kActivations),
    "Invalid ACTIVATION value: %s should be ENTRY or EXIT",
    &kDisabledModeRows,
    kModeTexts,
    &kModeTexts,
};

ContextSequence Impl::processModeIref(const Context&) {
    openScope(kModeIrefScope);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
