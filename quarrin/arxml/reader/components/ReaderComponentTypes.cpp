// Software component types: the seven atomic kinds, parameter components and compositions, each
// with its ports; an atomic component's internal behaviour; and the instance-mapping object of an
// atomic or parameter component, which carries the instance references collected while it was read.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include <iterator>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/composition/Names.hpp"
#include "Velmora/metamodel/arplatform/instance/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/components/InstanceRefKeyMap.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace compositionNames = Velmora::metamodel::arplatform::composition::names;
namespace instanceNames = Velmora::metamodel::arplatform::instance::names;

namespace {

// Atomic components, parameter components and compositions are all opened in this one role. It is
// a reference, so the name is not copied.
const Krel::String& kPackagedElement = foundationNames::Package::kRolePackagedElement;
// Appended to a component's qualified name to form the id of its instance-mapping object: a
// component named /Pkg/Comp would get /Pkg/Comp/InstanceMapping.
const std::u16string kInstanceMappingSuffix = u"/InstanceMapping";

// The ports every component kind reads, first.
#define QZ_PORT_ROWS                                                                                      \
    QZ_ENTER(tags::kRPortPrototype, processRPortPrototype), QZ_LEAVE(tags::kRPortPrototype, postProcessRPortPrototype), \
        QZ_ENTER(tags::kPPortPrototype, processPPortPrototype),                                          \
        QZ_LEAVE(tags::kPPortPrototype, postProcessPPortPrototype),                                      \
        QZ_ENTER(tags::kPrPortPrototype, processPRPortPrototype),                                        \
        QZ_LEAVE(tags::kPrPortPrototype, postProcessPRPortPrototype),                                    \
        QZ_ENTER(tags::kPortGroup, dontProcessElement)

// Ports have end handlers of their own, while the internal behaviour ends through the general
// postProcessIdentifiableElement. There is no row for data type mapping references here: in an
// atomic component they are read inside the behaviour, by kInternalBehaviorScope.
const Impl::ScopeRow kAtomicComponentScope[] = {
    QZ_PORT_ROWS,
    QZ_ENTER(tags::kSwcInternalBehavior, processInternalBehavior),
    QZ_LEAVE(tags::kSwcInternalBehavior, postProcessIdentifiableElement),
};
// A parameter component has no internal behaviour row, so its data type mapping references are
// read directly below it, by the same handler the behaviour's scope uses.
const Impl::ScopeRow kParameterComponentScope[] = {
    QZ_PORT_ROWS,
    QZ_LEAVE(tags::kDataTypeMappingRef, postProcessDataTypeMappingReference),
};
// Each component prototype and connector kind needs both of its rows, one for the start and one
// for the end. Like the parameter components, a composition takes its data type mapping references
// directly.
const Impl::ScopeRow kCompositionScope[] = {
    QZ_PORT_ROWS,
    QZ_ENTER(tags::kSwComponentPrototype, processComponentPrototype),
    QZ_LEAVE(tags::kSwComponentPrototype, postProcessComponentPrototype),
    QZ_ENTER(tags::kAssemblySwConnector, processAssemblyConnector),
    QZ_LEAVE(tags::kAssemblySwConnector, postProcessAssemblyConnector),
    QZ_ENTER(tags::kDelegationSwConnector, processDelegationConnector),
    QZ_LEAVE(tags::kDelegationSwConnector, postProcessDelegationConnector),
    QZ_ENTER(tags::kPassThroughSwConnector, processPassThroughConnector),
    QZ_LEAVE(tags::kPassThroughSwConnector, postProcessPassThroughConnector),
    QZ_LEAVE(tags::kDataTypeMappingRef, postProcessDataTypeMappingReference),
};
#undef QZ_PORT_ROWS

// The content of an internal behaviour: its data prototypes, its data type mappings, its
// multiple-instantiation flag, its runnables, events and other elements (behaviour/) and its
// variation point proxies.
const Impl::ScopeRow kInternalBehaviorScope[] = {
    QZ_ENTER(tags::kVariableDataPrototype, processVariableDataPrototype),
    QZ_ENTER(tags::kParameterDataPrototype, processParameterDataPrototype),
    QZ_LEAVE(tags::kDataTypeMappingRef, postProcessDataTypeMappingReference),
    QZ_LEAF(tags::kSupportsMultipleInstantiation, Boolean, valueNames::kBoolean,
            behaviorNames::ApplicationComponentBehavior::kRoleIsMultiInstantiable, true,
            "postProcessMultipleInstantiation"),
    QZ_ENTER(tags::kTimingEvent, processRteEvent),
    QZ_ENTER(tags::kInitEvent, processRteEvent),
    QZ_ENTER(tags::kOperationInvokedEvent, processRteEvent),
    QZ_ENTER(tags::kDataReceivedEvent, processRteEvent),
    QZ_ENTER(tags::kDataReceiveErrorEvent, processRteEvent),
    QZ_ENTER(tags::kDataSendCompletedEvent, processRteEvent),
    QZ_ENTER(tags::kSwcModeSwitchEvent, processRteEvent),
    QZ_ENTER(tags::kExternalTriggerOccurredEvent, processRteEvent),
    // Events the model has no class for: logged and passed over, so that their content lands
    // nowhere else.
    QZ_ENTER(tags::kAsynchronousServerCallReturnsEvent, passOverUnmodelledEvent),
    QZ_ENTER(tags::kBackgroundEvent, passOverUnmodelledEvent),
    QZ_ENTER(tags::kDataWriteCompletedEvent, passOverUnmodelledEvent),
    QZ_ENTER(tags::kInternalTriggerOccurredEvent, passOverUnmodelledEvent),
    QZ_ENTER(tags::kModeSwitchedAckEvent, passOverUnmodelledEvent),
    QZ_ENTER(tags::kRunnableEntity, processRunnableEntity),
    QZ_ENTER(tags::kExclusiveArea, processExclusiveArea),
    QZ_ENTER(tags::kPerInstanceMemory, processPerInstanceMemory),
    QZ_ENTER(tags::kPortApiOption, processPortApiOption),
    QZ_ENTER(tags::kIncludedDataTypeSet, processIncludedDataTypeSet),
    QZ_ENTER(tags::kInstantiationDataDefPropss, processInstantiationDataDefPropses),
    QZ_ENTER(tags::kSwcServiceDependency, processServiceDependency),
    QZ_ENTER(tags::kVariationPointProxy, processVariationPointProxy),
    QZ_LEAVE(tags::kVariationPointProxy, postProcessVariationPointProxy),
};

// Pairs the tag of an atomic component with the literal recorded as its kind. All of these are
// made with the same class, AtomicComponent, so the literal is what tells them apart in the model.
const Impl::AtomicKindRow kAtomicKinds[] = {
    {tags::kApplicationSwComponentType, "Application"},
    {tags::kComplexDeviceDriverSwComponentType, "ComplexDeviceDriver"},
    {tags::kEcuAbstractionSwComponentType, "EcuAbstraction"},
    {tags::kNvBlockSwComponentType, "NvBlock"},
    {tags::kSensorActuatorSwComponentType, "SensorActuator"},
    {tags::kServiceProxySwComponentType, "ServiceProxy"},
    {tags::kServiceSwComponentType, "Service"},
};

} // namespace

// Hands this schema's tables to the shared ReaderCore methods, which reach them through
// componentRows and so name no table themselves. The kinds are passed as a pointer, hence the
// count beside them; std::size keeps it in step when a row is added.
const Impl::ComponentRows Impl::kComponentRows = {kAtomicKinds, std::size(kAtomicKinds), kAtomicComponentScope,
                                                  kParameterComponentScope, kCompositionScope};

// --- Shared by both schemas --------------------------------------------------------------------------

ContextSequence ReaderCore::processSoftwareComponent(const Context& context) {
    // Stays null when no row matches, which the check after the loop relies on.
    const AtomicKindRow* kind = nullptr;
    // Looks the element's tag up among the kinds: the tag kNvBlockSwComponentType, for instance,
    // matches at index 3 and gives "NvBlock".
    for (std::size_t i = 0; i < componentRows->atomicKindCount; ++i)
        if (context.roleName() == componentRows->atomicKinds[i].tag) {
            kind = &componentRows->atomicKinds[i];
            break;
        }
    // Checked before the element is opened or anything is recorded, because kind is dereferenced
    // below.
    if (!kind)
        Krel::assertionFailed(assertionSource.name, __LINE__, __PRETTY_FUNCTION__,
                              "Unsupported atomic component type: %s", context.roleName().c_str());
    openIdentifiableElement(context, componentNames::AtomicComponent::kClass, kPackagedElement,
                            componentRows->atomicScope);
    // The kind goes into pendingSequence, not into the returned sequence, which stays empty.
    pendingSequence.addContext(createAttribute(componentNames::AtomicComponentKind::kClass,
                                               componentNames::AtomicComponent::kRoleKind, Krel::String(kind->kind),
                                               lookAheadContext));
    return ContextSequence();
}

// Needs no lookup and records no kind, since a single tag leads to this class; only the class and
// the scope table differ from the atomic case.
ContextSequence ReaderCore::processParameterComponent(const Context& context) {
    openIdentifiableElement(context, componentNames::ParameterComponent::kClass, kPackagedElement,
                            componentRows->parameterScope);
    return ContextSequence();
}

// Opened like a parameter component, but with the scope that also reads prototypes and connectors.
// postProcessCompositionComponent is its counterpart at the end.
ContextSequence ReaderCore::processCompositionComponent(const Context& context) {
    openIdentifiableElement(context, compositionNames::CompositionComponent::kClass, kPackagedElement,
                            componentRows->compositionScope);
    return ContextSequence();
}

// Ends a composition. Unlike an atomic or parameter component, it gets no instance-mapping object,
// just its own end.
ContextSequence ReaderCore::postProcessCompositionComponent(const Context& context) {
    ContextSequence result;
    // Asked before postProcessIdentifiableElement, while the composition is still the open
    // element. An unnamed one returns an empty sequence but is still closed below.
    if (!isUnnamedIdentifiable()) result.addContext(endContext());
    postProcessIdentifiableElement(context);
    return result;
}

// --- AUTOSAR 4.0 -------------------------------------------------------------------------------------

ContextSequence Impl::postProcessSoftwareComponent(const Context& context) {
    // Collects, in order, the mapping's start, the instance reference blocks, the mapping's end
    // and the component's end, so that the mapping lies inside the component. An unnamed component
    // returns nothing.
    ContextSequence result;
    if (!isUnnamedIdentifiable()) {
        // The id is built from the current qualified name, so this has to happen before the
        // component is closed below.
        const Context mapping = createElement(
            instanceNames::ComponentInstanceRef::kClass, componentNames::Component::kRoleInstanceMapping,
            Krel::String(getQualifiedName(std::u16string()) + kInstanceMappingSuffix), Context());
        // Added even when no instance reference was collected; the mapping is then empty.
        result.addContext(mapping);
        // The pool's blocks in the order of their ids.
        for (const auto& entry : instanceRefKeys->blocks) result.append(entry.second);
        result.addContext(endOf(mapping));
        // The component's own end, which must follow the mapping's end to keep the nesting right.
        result.addContext(endContext());
    }
    // A fresh map for named and unnamed components alike, so that the references collected here
    // cannot turn up in the mapping of the next component.
    instanceRefKeys.reset(new InstanceRefKeyMap());
    postProcessIdentifiableElement(context);
    return result;
}

// Opens the behaviour in the component's behaviour role with its own scope table. Its end is
// handled by the row in kAtomicComponentScope.
ContextSequence Impl::processInternalBehavior(const Context& context) {
    openIdentifiableElement(context, behaviorNames::ApplicationComponentBehavior::kClass,
                            componentNames::AtomicComponent::kRoleBehavior, kInternalBehaviorScope);
    return ContextSequence();
}

// Serves parameter components, compositions and internal behaviours, always with the behaviour's
// role name. It does not call removeLastPostTransform, unlike postProcessDataElementRef, so it is
// not used up by the first of several references.
ContextSequence Impl::postProcessDataTypeMappingReference(const Context& context) {
    ContextSequence result;
    // The class of the target comes from the reference's DEST attribute, not from a constant.
    result.addContext(createReference(getAttributeText(tags::kAttrDest, context),
                                      behaviorNames::ApplicationComponentBehavior::kRoleDataTypeMapping,
                                      getAbsoluteReference(context), Context(), Tamsk::Location()));
    return result;
}

// Logs an error with the element's tag, file and line, then lets the read go on without the event.
ContextSequence Impl::passOverUnmodelledEvent(const Context& context) {
    const Tamsk::Location location = getLocation(context);
    krelLogError("readAutosar skipping element without meta-class: %s (%s:%u)", context.roleName().c_str(),
                 location.getFileName().c_str(), location.getLine());
    // Takes the place of processRteEvent, so no event is made.
    return dontProcessElement(context);
}

} // namespace Transforms
} // namespace mmArplatform
