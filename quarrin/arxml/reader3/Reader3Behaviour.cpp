// INTERNAL-BEHAVIOR, which AUTOSAR 2.x/3.x writes as a package element naming its component
// (COMPONENT-REF), while the model keeps a behaviour inside its component. The behaviour is read into
// a placeholder component of its name in its package (its id carries kInternalBehaviorDummyComponent,
// by which the creator hook marks it for deletion after reading); the behaviour object and an
// instance mapping open inside it, and a move proxy in each takes it into the component once the
// file is read. Paths into the behaviour as the file writes them (the INTERNAL-BEHAVIOR's own path)
// lead to the behaviour object through a package alias.
//
// The behaviour's RTE events are read by the core's bodies (Reader3Events.cpp); the instance
// references they make are pooled per behaviour and emitted in its instance mapping, in the order
// of their ids, at its end. Its other elements but the runnables are read in
// Reader3BehaviourElements.cpp; the runnables are passed over with their content, counted as not
// read, until their reader is built.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ProxyKinds.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {

const Krel::String kRoleType = u"Type";
const std::u16string kInstanceMappingSuffix = u"/InstanceMapping";

const Impl::ScopeRow kInternalBehaviorScope[] = {
    QZ_LEAVE(tags::kComponentRef, postProcessComponentRef),
    // RTE events.
    QZ_ENTER(tags::kTimingEvent, processRteEvent),
    QZ_ENTER(tags::kOperationInvokedEvent, processRteEvent),
    QZ_ENTER(tags::kDataReceivedEvent, processRteEvent),
    QZ_ENTER(tags::kDataReceiveErrorEvent, processRteEvent),
    QZ_ENTER(tags::kDataSendCompletedEvent, processRteEvent),
    QZ_ENTER(tags::kModeSwitchEvent, processRteEvent),
    QZ_ENTER(tags::kRunnableEntity, dontProcessElement),
    // The behaviour's other elements (Reader3BehaviourElements.cpp).
    QZ_ENTER(tags::kLocalParameterInitValueAssignment, processInitValueAssignment),
    QZ_ENTER(tags::kInterRunnableVariable, processInterRunnableVariable),
    QZ_ENTER(tags::kExclusiveArea, processExclusiveArea),
    QZ_ENTER(tags::kCalprmElementPrototype, processParameterDataPrototype),
    QZ_ENTER(tags::kPerInstanceMemory, processPerInstanceMemory),
    QZ_ENTER(tags::kPortApiOption, processPortApiOption),
    QZ_ENTER(tags::kSwcNvBlockNeeds, processServiceDependency),
    QZ_LEAF(tags::kSupportsMultipleInstantiation, Boolean, valueNames::kBoolean,
            behaviorNames::ApplicationComponentBehavior::kRoleIsMultiInstantiable, true,
            "postProcessMultipleInstantiation"),
};

// The component kinds a COMPONENT-REF may name.
const Krel::String* const kBehaviourComponentKinds[] = {
    &tags::kApplicationSoftwareComponentType, &tags::kSensorActuatorSoftwareComponentType,
    &tags::kCalprmComponentType,              &tags::kComplexDeviceDriverComponentType,
    &tags::kEcuAbstractionComponentType,      &tags::kServiceComponentType,
};

} // namespace

ContextSequence Impl::processInternalBehavior(const Context& context) {
    pushScope();
    registerIdentifiable(context, asHandler(&Impl::processInternalBehaviorShortName));
    registerScope(kInternalBehaviorScope);
    lookAheadContext = createElement(componentNames::AtomicComponent::kClass,
                                     foundationNames::Package::kRolePackagedElement, Krel::String(), Context());
    // The element's UUID is the behaviour's, taken once its SHORT-NAME opens it: the placeholder,
    // deleted after reading, is known by its path.
    internalBehaviorUuid = getAttributeText(tags::kAttrUuid, context);
    nameSuffixPending = true;
    nameSuffix = std::u16string(kInternalBehaviorDummyComponent.view());
    componentRefContext = Context();
    behaviorOpen = false;
    // The instance references of this behaviour's events and accesses, pooled apart from others'.
    instanceRefKeys.reset(new InstanceRefKeyMap());
    return ContextSequence();
}

ContextSequence Impl::processInternalBehaviorShortName(const Context&) {
    registerPostTransform(tags::kShortName, &Impl::postProcessInternalBehaviorShortName);
    return ContextSequence();
}

ContextSequence Impl::postProcessInternalBehaviorShortName(const Context& context) {
    // The creator hook knows the placeholder by its path (and by the suffix of its id):
    // the path is entered before the placeholder is made, and the first behaviour of the path
    // gives it its component at its end.
    ownsComponentEntry =
        internalBehaviorComponents.emplace(getQualifiedName(std::u16string(context.value().view())), u"").second;
    // The placeholder, named as the behaviour, with the suffix in its id.
    ContextSequence result = postProcessShortName(context);
    // The identifiable's own SHORT-NAME end rule goes too: the behaviour's SHORT-NAME is read once.
    removeLastPostTransform(context);
    internalBehaviorPath = getQualifiedName(std::u16string());
    pushScope();
    lookAheadContext = createElement(behaviorNames::ApplicationComponentBehavior::kClass,
                                     componentNames::AtomicComponent::kRoleBehavior, Krel::String(), Context());
    if (options.useUuid && !internalBehaviorUuid.empty()) {
        uuidSeen = true;
        lookAheadContext.setElement(internalBehaviorUuid);
    }
    internalBehaviorUuid = Krel::String();
    pushIdentifiableCounters();
    // The INTERNAL-BEHAVIOR's LONG-NAME, DESC, CATEGORY and ADMIN-DATA are the behaviour's: its
    // children are those of the element, not of its SHORT-NAME.
    identifiableDepth = nestingDepth - 1;
    result.append(postProcessShortName(Context(context)));
    behaviorOpen = true;
    if (packageAliases.count(internalBehaviorPath) == 0)
        addPackageAlias(internalBehaviorPath, getQualifiedName(std::u16string()));
    return result;
}

ContextSequence Impl::postProcessComponentRef(const Context& context) {
    const Krel::String text = getValue(context);
    const Krel::String& kind = getAttributeText(tags::kAttrDest, context);
    bool known = false;
    for (const Krel::String* candidate : kBehaviourComponentKinds) known = known || kind == *candidate;
    // The schema allows the atomic kinds only.
    if (!known)
        Krel::assertionFailed(kSourceName, __LINE__, __PRETTY_FUNCTION__,
                              "Did not recognize component type %s reference in internal behavior", kind.c_str());
    componentRefContext = createReference(kind, kRoleType, text, Context(), Tamsk::Location());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessInternalBehavior(const Context& context) {
    const std::u16string component(componentRefContext.value().view());
    componentRefContext = Context();
    ContextSequence result;
    // Without a SHORT-NAME nothing was opened: the placeholder has no name to be made under, and
    // the suffix of its id must not go to the next identifiable.
    if (!behaviorOpen) {
        nameSuffixPending = false;
        nameSuffix.clear();
        resetLookAhead();
        postProcessIdentifiableElement(context);
        return result;
    }
    behaviorOpen = false;
    if (ownsComponentEntry) internalBehaviorComponents[internalBehaviorPath] = component;
    const Krel::String target(component);
    result.addContext(createProxyReference(proxykinds::kReparentProxy, componentNames::AtomicComponent::kRoleBehavior,
                                           target, lookAheadContext));
    result.addContext(endContext());
    // The behaviour's scope and name; the placeholder's name is the path again.
    postProcessIdentifiableElement(context);
    const Context mapping =
        createElement(instanceNames::ComponentInstanceRef::kClass, componentNames::Component::kRoleInstanceMapping,
                      Krel::String(getQualifiedName(std::u16string()) + kInstanceMappingSuffix), Context());
    result.addContext(mapping);
    for (const auto& entry : instanceRefKeys->blocks) result.append(entry.second);
    instanceRefKeys.reset(new InstanceRefKeyMap());
    result.addContext(createProxyReference(proxykinds::kReparentProxy, componentNames::Component::kRoleInstanceMapping,
                                           target, Context()));
    result.addContext(endOf(mapping));
    // The placeholder's end.
    result.addContext(endContext());
    postProcessIdentifiableElement(context);
    return result;
}

} // namespace Transforms
} // namespace mmArplatform
