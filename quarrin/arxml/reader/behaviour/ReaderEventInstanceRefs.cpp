// The instance references inside an RTE event: its disabled modes (DISABLED-MODE-IREF, in every
// event kind), the mode of a mode switch event (MODE-IREF) and the trigger of an external trigger
// event (TRIGGER-IREF). Each saves the event's recording state at its start, so that what is
// recorded inside it stays apart, gathers its references through the shared reference handlers
// (ReaderAccessPoints.cpp) and at its end pools its object in the component and records the link to
// it for the event: the link, what was recorded inside, and the link marked as its end. An instance
// reference without any reference makes nothing and says nothing.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

// The references of a mode instance reference; each rule fires once.
#define QZ_MODE_IREF_ROWS                                                                           \
    QZ_LEAVE(tags::kContextPortRef, postProcessPortPrototypeRef),                                  \
        QZ_LEAVE(tags::kContextModeDeclarationGroupPrototypeRef, postProcessModeDeclGroupProtoRef), \
        QZ_LEAVE(tags::kTargetModeDeclarationRef, postProcessModeDeclRef)
// A disabled mode reads in a scope of its own; a mode or trigger instance reference in the event's.
const Impl::ScopeRow kDisabledModeScope[] = {QZ_MODE_IREF_ROWS};
const Impl::ScopeRow kModeIrefRows[] = {QZ_MODE_IREF_ROWS};
#undef QZ_MODE_IREF_ROWS
const Impl::ScopeRow kTriggerIrefRows[] = {
    QZ_LEAVE(tags::kContextRPortRef, postProcessPortPrototypeRef),
    QZ_LEAVE(tags::kTargetTriggerRef, postProcessTriggerRef),
};

const Krel::String kDisabledModeIdWord = u"DisabledModeInstanceRef";
const Krel::String kModeIrefIdWord = u"ModeIrefInstanceRef";
// The missing parts of a mode instance reference, as the messages name them.
#define QZ_MODE_IREF_MISSING {"CONTEXT-PORT", "CONTEXT-MODE-DECLARATION-GROUP-PROTOTYPE", "TARGET-MODE-DECLARATION"}
const Impl::ModeInstanceRefTexts kModeIrefTexts = {kModeIrefIdWord, nullptr, QZ_MODE_IREF_MISSING};
const Krel::String kTriggerIdWord = u"TriggerInstanceRef";

bool isSet(const Context& context) { return context.kinds() != 0; }

// A mode instance reference (MODE-IREF or DISABLED-MODE-IREF) that gathered none of its references.
bool noModeReference(const ReaderCore& impl) {
    return !isSet(impl.portRefContext) && !isSet(impl.modeGroupRefContext) && !isSet(impl.modeRefContext);
}

void warnMissing(ReaderCore& impl, const Krel::String& owner, const char* missing, const Context& at) {
    const Tamsk::Location location = impl.getLocation(at);
    Utils::pushMsg(Krel::UserMessage::Warning, qdk::autosar::xmlReaderMissingRef(owner.str(), missing,
                                                                                  location.getFileName(),
                                                                                  location.getLine()));
}

} // namespace

const Impl::ScopeTable Impl::kDisabledModeRows = kDisabledModeScope;
const Impl::ModeInstanceRefTexts Impl::kDisabledModeTexts = {kDisabledModeIdWord, nullptr, QZ_MODE_IREF_MISSING};
#undef QZ_MODE_IREF_MISSING

void ReaderCore::recordEventLink(const Context& link) {
    ContextSequence inner = std::move(pendingSequence);
    pendingSequence.clear();
    popContextInfo();
    pendingSequence.addContext(link);
    pendingSequence.append(inner);
    pendingSequence.addContext(endOf(link));
}

Context ReaderCore::modeInstanceRefLink(const Context& context, const Krel::String& owner,
                                        const ModeInstanceRefTexts& texts, const Krel::String& linkRole) {
    const std::uint64_t number = takeIdNumber();
    Context* const references[] = {&portRefContext, &modeGroupRefContext, &modeRefContext};
    InstanceRefPart parts[3];
    std::size_t count = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (isSet(*references[i]))
            parts[count++] = InstanceRefPart{&references[i]->roleName(), &references[i]->value()};
        else if (texts.missing[i])
            warnMissing(*this, owner, texts.missing[i], context);
    }
    // A block the component pooled already is not made again.
    const Krel::String* const found =
        pooledInstanceRef(instanceNames::ModeDeclarationInstanceRef::kClass, parts, count);
    Krel::String pooled;
    if (found) {
        pooled = *found;
    } else {
        // The element, its references and its end: sized once, the references moved in (they are
        // cleared below).
        ContextSequence block;
        block.reserve(count + 2);
        Context element = createElement(instanceNames::ModeDeclarationInstanceRef::kClass,
                                        instanceNames::ComponentInstanceRef::kRoleInstance, Krel::String(), Context());
        Context end = endOf(element);
        block.addContext(std::move(element));
        for (Context* reference : references)
            if (isSet(*reference)) block.addContext(std::move(*reference));
        block.addContext(std::move(end));
        pooled = uniqueInstanceRef(block, getQualifiedName(std::u16string()), texts.idWord, number);
    }
    portRefContext = Context();
    modeGroupRefContext = Context();
    modeRefContext = Context();
    return createReference(instanceNames::ModeDeclarationInstanceRef::kClass, linkRole, pooled, lookAheadContext,
                           Tamsk::Location());
}

void ReaderCore::recordModeInstanceRef(const Context& context, const Krel::String& owner,
                                       const ModeInstanceRefTexts& texts, const Krel::String& linkRole) {
    recordEventLink(modeInstanceRefLink(context, owner, texts, linkRole));
}

// --- Disabled modes ----------------------------------------------------------------------------------

ContextSequence ReaderCore::processDisabledMode(const Context&) {
    pushContextInfo();
    openScope(*eventRows->disabledModeScope);
    return ContextSequence();
}

// Owned by the element around it (DISABLED-MODE-IREFS in valid input), which the messages name
// unless the reader names an owner of its own.
ContextSequence ReaderCore::postprocessDisabledMode(const Context& context) {
    if (noModeReference(*this)) {
        popContextInfo();
        postProcessElement(context);
        return ContextSequence();
    }
    const ModeInstanceRefTexts& texts = eventRows->disabledModeTexts;
    recordModeInstanceRef(context, texts.owner ? *texts.owner : context.parentRoleName(), texts,
                          behaviorNames::Event::kRoleDisabledMode);
    postProcessElement(context);
    return ContextSequence();
}

// --- Mode and trigger instance references -------------------------------------------------------------

ContextSequence Impl::processModeIref(const Context&) {
    pushContextInfo();
    registerScope(kModeIrefRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessModeIref(const Context& context) {
    if (noModeReference(*this)) {
        popContextInfo();
        return ContextSequence();
    }
    recordModeInstanceRef(context, tags::kSwcModeSwitchEvent, kModeIrefTexts,
                          behaviorNames::ModeSwitchEvent::kRoleInstanceRef);
    return ContextSequence();
}

ContextSequence Impl::processTriggerIref(const Context&) {
    pushContextInfo();
    registerScope(kTriggerIrefRows);
    return ContextSequence();
}

ContextSequence Impl::postProcessTriggerRef(const Context& context) {
    triggerRefContext = createReference(interfaceNames::Trigger::kClass, instanceNames::TriggerInstanceRef::kRoleTrigger,
                                        getAbsoluteReference(context), Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

// A trigger instance reference without its trigger is kept with its port, without a message.
ContextSequence Impl::postProcessTriggerIref(const Context& context) {
    if (!isSet(portRefContext) && !isSet(triggerRefContext)) {
        popContextInfo();
        return ContextSequence();
    }
    const std::u16string id = getUniqueIdentifier(getQualifiedName(std::u16string()), kTriggerIdWord);
    ContextSequence block;
    block.reserve(4);
    Context element = createElement(instanceNames::TriggerInstanceRef::kClass,
                                    instanceNames::ComponentInstanceRef::kRoleInstance, Krel::String(id), Context());
    Context end = endOf(element);
    block.addContext(std::move(element));
    if (isSet(portRefContext))
        block.addContext(std::move(portRefContext));
    else
        warnMissing(*this, tags::kExternalTriggerOccurredEvent, "CONTEXT-R-PORT-REF", context);
    if (isSet(triggerRefContext)) block.addContext(std::move(triggerRefContext));
    block.addContext(std::move(end));
    const Krel::String pooled = uniqueInstanceRef(block, id);
    recordEventLink(createReference(instanceNames::TriggerInstanceRef::kClass,
                                    behaviorNames::ExternalTriggerOccurredEvent::kRoleInstanceRef, pooled,
                                    lookAheadContext, Tamsk::Location()));
    portRefContext = Context();
    triggerRefContext = Context();
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
