// RTE events of an internal behaviour: the eight event kinds in the behaviour's "Events". An event
// records everything its content gives from its start to its end (its name and identifiable texts,
// its period, the runnable it starts, its disabled modes, the links to its mode and trigger instance
// references) and hands it on there as one block: the event's element, its operation or data
// instance reference (pooled in the component, ReaderInstanceRefPool.cpp) or its activation, what it
// recorded with the period first, and its end.
//
// Events do not nest: the flags the shared reference handlers read (inEvent, inOperationInvokedEvent)
// are plain, and an event inside another is reported as misplaced and passed over.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Krel/Values.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/behaviour/EventScopeRows.hpp"
#include "arxml/reader/values/ReaderValueText.hpp"
#include "quarrin/arxml/Utils.hpp"

#include <iterator>

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {


// What every event reads besides its identifiable content: its disabled modes and the runnable it
// starts (the first START-ON-EVENT-REF).
#define QZ_EVENT_ROWS                                                                                            \
    QZ_ENTER(tags::kDisabledModeIref, processDisabledMode), QZ_LEAVE(tags::kDisabledModeIref, postprocessDisabledMode), \
        QZ_START_ON_EVENT_ROW

const Impl::ScopeRow kTimingEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kPeriod, postProcessPeriod),
    QZ_LEAVE(tags::kTimingEvent, postProcessRteEvent),
};
const Impl::ScopeRow kInitEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kInitEvent, postProcessRteEvent),
};
const Impl::ScopeRow kOperationInvokedEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kTargetProvidedOperationRef, postProcessOperationPrototypeRef),
    QZ_LEAVE(tags::kContextPPortRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kOperationInvokedEvent, postProcessInstanceRefEvent),
};
const Impl::ScopeRow kDataReceivedEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kContextRPortRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kTargetDataElementRef, postProcessElementPrototypeRef),
    QZ_LEAVE(tags::kDataReceivedEvent, postProcessInstanceRefEvent),
};
const Impl::ScopeRow kDataReceiveErrorEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_LEAVE(tags::kContextRPortRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kTargetDataElementRef, postProcessElementPrototypeRef),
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
    QZ_LEAVE(tags::kModeIref, postProcessModeIref),
    QZ_LEAVE(tags::kSwcModeSwitchEvent, postProcessModeSwitchEvent),
};
const Impl::ScopeRow kExternalTriggerOccurredEventScope[] = {
    QZ_EVENT_ROWS,
    QZ_ENTER(tags::kTriggerIref, processTriggerIref),
    QZ_LEAVE(tags::kTriggerIref, postProcessTriggerIref),
    QZ_LEAVE(tags::kExternalTriggerOccurredEvent, postProcessRteEvent),
};
#undef QZ_EVENT_ROWS

const Impl::EventRow kEvents[] = {
    {tags::kTimingEvent, behaviorNames::TimingEvent::kClass, kTimingEventScope, false},
    {tags::kInitEvent, behaviorNames::InitEvent::kClass, kInitEventScope, false},
    {tags::kOperationInvokedEvent, behaviorNames::OperationInvokedEvent::kClass, kOperationInvokedEventScope, true},
    {tags::kDataReceivedEvent, behaviorNames::DataReceivedEvent::kClass, kDataReceivedEventScope, false},
    {tags::kDataReceiveErrorEvent, behaviorNames::DataReceiveErrorEvent::kClass, kDataReceiveErrorEventScope, false},
    {tags::kDataSendCompletedEvent, behaviorNames::DataSendCompletedEvent::kClass, kDataSendCompletedEventScope,
     false},
    {tags::kSwcModeSwitchEvent, behaviorNames::ModeSwitchEvent::kClass, kModeSwitchEventScope, false},
    {tags::kExternalTriggerOccurredEvent, behaviorNames::ExternalTriggerOccurredEvent::kClass,
     kExternalTriggerOccurredEventScope, false},
};

const Impl::InstanceRefEventRow kInstanceRefEvents[] = {
    {tags::kOperationInvokedEvent, u"OpInstanceRef", instanceNames::OperationPortInstanceRef::kClass,
     &Impl::operationRefContext, "TARGET-PROVIDED-OPERATION-REF"},
    {tags::kDataReceivedEvent, u"DataReceivedInstanceRef", instanceNames::FlowDataPortInstanceRef::kClass,
     &Impl::elementRefContext, "TARGET-DATA-ELEMENT-REF"},
    {tags::kDataReceiveErrorEvent, u"DataReceiveErrorInstanceRef", instanceNames::FlowDataPortInstanceRef::kClass,
     &Impl::elementRefContext, "TARGET-DATA-ELEMENT-REF"},
};

// ACTIVATION texts and their ModeActivationKind literals.
const Impl::ActivationRow kActivations[] = {
    {u"ON-ENTRY", u"OnEntry"},
    {u"ON-EXIT", u"OnExit"},
    {u"ON-TRANSITION", u"OnTransition"},
};

const Krel::String kDefaultPeriod = u"1";
const char* const kPortTarget = "PORT-PROTOTYPE";

bool isSet(const Context& context) { return context.kinds() != 0; }

} // namespace

const Impl::EventRows Impl::kEventRows = {
    kEvents,
    std::size(kEvents),
    kInstanceRefEvents,
    std::size(kInstanceRefEvents),
    kActivations,
    std::size(kActivations),
    "Invalid ACTIVATION value: %s should be ON-ENTRY or ON-EXIT or ON-TRANSITION",
    &Impl::kDisabledModeRows,
    Impl::kDisabledModeTexts,
    nullptr,
};

ContextSequence ReaderCore::eventBlock(const Context& first, const Context& second) const {
    ContextSequence block;
    if (!isSet(lookAheadContext)) return block;
    block.reserve(pendingSequence.size() + 4);
    block.addContext(lookAheadContext);
    if (isSet(first)) block.addContext(first);
    if (isSet(second)) block.addContext(second);
    block.append(pendingSequence);
    block.addContext(endOf(lookAheadContext));
    return block;
}

void ReaderCore::clearEventReferences() {
    portRefContext = Context();
    operationRefContext = Context();
    elementRefContext = Context();
    activationContext = Context();
    modeGroupRefContext = Context();
    modeRefContext = Context();
    triggerRefContext = Context();
}

ContextSequence ReaderCore::processRteEvent(const Context& context) {
    const EventRow* event = nullptr;
    for (std::size_t i = 0; i < eventRows->eventCount; ++i)
        if (context.roleName() == eventRows->events[i].tag) event = &eventRows->events[i];
    // Registered for the reader's event tags only; an event inside another has no place.
    if (!event || inEvent || inOperationInvokedEvent) {
        skipMisplacedElement(context);
        return ContextSequence();
    }
    clearEventReferences();
    (event->operationInvoked ? inOperationInvokedEvent : inEvent) = true;
    openRecordingIdentifiable(context, event->className, behaviorNames::ApplicationComponentBehavior::kRoleEvents,
                              event->table);
    return ContextSequence();
}

// The period as written, before everything else the event recorded. A text that is no number, or a
// negative one, is reported and becomes 1. NaN is no negative number and passes, as does INF: the
// framework converts strict decimals only, so the event's element carries such a word for the
// creator hook, which sets the period.
ContextSequence ReaderCore::postProcessPeriod(const Context& context) {
    Krel::String text = getValue(context);
    double value = -1.0;
    if (valuetext::nonFiniteValue(text, value) && !(value < 0)) {
        if (isSet(lookAheadContext)) lookAheadContext.addAttribute(Krel::String(), valuetext::kNonFiniteValueMark, text);
        removeLastPostTransform(context);
        return ContextSequence();
    }
    try {
        value = Krel::Real::fromString(text).value();
    } catch (const std::exception&) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderBadRealNumber(text.str(), location.getFileName(), location.getLine()));
    }
    if (value < 0) {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error, qdk::autosar::xmlReaderBadPeriod(text.to_string(),
                                                                                  location.getFileName(),
                                                                                  location.getLine()));
        text = kDefaultPeriod;
    }
    pendingSequence.prependContext(
        createAttribute(valueNames::kDouble, behaviorNames::TimingEvent::kRolePeriod, text, lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessActivation(const Context& context) {
    const Krel::String text = getValue(context);
    const ActivationRow* activation = nullptr;
    for (std::size_t i = 0; i < eventRows->activationCount; ++i)
        if (text == eventRows->activations[i].text) activation = &eventRows->activations[i];
    if (!activation)
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__, eventRows->badActivation,
                              text.c_str());
    activationContext = createAttribute(behaviorNames::ModeActivationKind::kClass,
                                        behaviorNames::ModeSwitchEvent::kRoleActivation,
                                        Krel::String(activation->literal), lookAheadContext);
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessRteEvent(const Context& context) {
    ContextSequence block = eventBlock(Context());
    inEvent = false;
    clearEventReferences();
    return closeRecordingElement(context, std::move(block), true);
}

// The activation first, then the mode instance reference where the event makes it at its end.
ContextSequence ReaderCore::postProcessModeSwitchEvent(const Context& context) {
    Context link;
    if (eventRows->modeSwitchTexts)
        link = modeInstanceRefLink(context, context.roleName(), *eventRows->modeSwitchTexts,
                                   behaviorNames::ModeSwitchEvent::kRoleInstanceRef);
    ContextSequence block = eventBlock(activationContext, link);
    inEvent = false;
    clearEventReferences();
    return closeRecordingElement(context, std::move(block), true);
}

// The event's instance reference holds its operation or data element and the port it is reached
// through. Without the operation or data element the event is reported and left out; without the
// port the instance reference is kept with a warning.
ContextSequence ReaderCore::postProcessInstanceRefEvent(const Context& context) {
    const InstanceRefEventRow* event = nullptr;
    for (std::size_t i = 0; i < eventRows->instanceRefEventCount; ++i)
        if (context.roleName() == eventRows->instanceRefEvents[i].tag) event = &eventRows->instanceRefEvents[i];
    ContextSequence block;
    if (event) {
        const Tamsk::Location location = getLocation(context);
        const std::u16string eventPath = getQualifiedName(std::u16string());
        const Context& target = this->*(event->target);
        if (!isSet(target)) {
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::xmlReaderIncompleteDefinition(event->tag.str(), eventPath, event->targetTag,
                                                                       location.getFileName(), location.getLine()));
        } else {
            const std::u16string id = getUniqueIdentifier(eventPath, event->idWord);
            ContextSequence instance;
            const Context element = createElement(event->instanceClass,
                                                  instanceNames::ComponentInstanceRef::kRoleInstance, Krel::String(id),
                                                  Context());
            instance.addContext(element);
            instance.addContext(target);
            if (isSet(portRefContext))
                instance.addContext(portRefContext);
            else
                Utils::pushMsg(Krel::UserMessage::Warning,
                               qdk::autosar::xmlReaderMissingRef(event->tag.to_string(), kPortTarget,
                                                                 location.getFileName(), location.getLine()));
            instance.addContext(endOf(element));
            const Krel::String pooled = uniqueInstanceRef(instance, id);
            block = eventBlock(createReference(event->instanceClass,
                                               behaviorNames::OperationInvokedEvent::kRoleInstanceRef, pooled,
                                               lookAheadContext, Tamsk::Location()));
        }
    }
    inEvent = false;
    inOperationInvokedEvent = false;
    clearEventReferences();
    return closeRecordingElement(context, std::move(block), true);
}

} // namespace Transforms
} // namespace mmArplatform
