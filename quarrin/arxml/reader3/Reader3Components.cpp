// The rows of the AUTOSAR 2.x/3.x component types, ports and com specs, which the bodies both
// readers share read (reader/components/): the five atomic kinds, the scopes of the component types,
// the P- and R-PORT-PROTOTYPE with their interface reference, and the eight com specs with their
// children. A com spec names its initial value by reference (INIT-VALUE-REF), an unqueued receiver's
// filter is the element of its kind, and the invalidation texts of the data element stand in the
// com spec, which files them under its data element at its end. A composition reads its component
// prototypes and its assembly and delegation connectors.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include <iterator>

#include "Velmora/metamodel/arplatform/composition/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/components/ComSpecRows.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace compositionNames = Velmora::metamodel::arplatform::composition::names;

namespace {

const Krel::String kRoleType = u"Type";

const Impl::AtomicKindRow kAtomicKinds[] = {
    {tags::kApplicationSoftwareComponentType, "Application"},
    {tags::kComplexDeviceDriverComponentType, "ComplexDeviceDriver"},
    {tags::kEcuAbstractionComponentType, "EcuAbstraction"},
    {tags::kSensorActuatorSoftwareComponentType, "SensorActuator"},
    {tags::kServiceComponentType, "Service"},
};

// The ports every component type reads.
#define QZ_PORT_ROWS                                                                                       \
    QZ_ENTER(tags::kRPortPrototype, processRPortPrototype), QZ_LEAVE(tags::kRPortPrototype, postProcessRPortPrototype), \
        QZ_ENTER(tags::kPPortPrototype, processPPortPrototype),                                           \
        QZ_LEAVE(tags::kPPortPrototype, postProcessPPortPrototype)

const Impl::ScopeRow kComponentScope[] = {QZ_PORT_ROWS};
const Impl::ScopeRow kCompositionScope[] = {
    QZ_PORT_ROWS,
    QZ_ENTER(tags::kComponentPrototype, processComponentPrototype),
    QZ_LEAVE(tags::kComponentPrototype, postProcessComponentPrototype),
    QZ_ENTER(tags::kAssemblyConnectorPrototype, processAssemblyConnector),
    QZ_LEAVE(tags::kAssemblyConnectorPrototype, postProcessAssemblyConnector),
    QZ_ENTER(tags::kDelegationConnectorPrototype, processDelegationConnector),
    QZ_LEAVE(tags::kDelegationConnectorPrototype, postProcessDelegationConnector),
};
#undef QZ_PORT_ROWS

// A composition's component prototypes and its assembly and delegation connectors (no
// pass-through ones). An instance reference names its component by COMPONENT-PROTOTYPE-REF; the
// one port reference of a delegation connector's INNER-PORT-IREF is of the kind its DEST names.
const Impl::ScopeRow kDelegationConnectorScope[] = {
    QZ_LEAVE(tags::kOuterPortRef, postProcessOuterPortInConnectorRef),
    QZ_ENTER(tags::kInnerPortIref, processInnerPortInConnectorIref),
    QZ_LEAVE(tags::kInnerPortIref, postProcessInnerPortInConnectorIref),
};
const Impl::ScopeRow kProviderIrefScope[] = {
    QZ_LEAVE(tags::kComponentPrototypeRef, postProcessContextComponentRef),
    QZ_LEAVE(tags::kPPortPrototypeRef, postProcessPPortInConnectorRef),
};
const Impl::ScopeRow kRequesterIrefScope[] = {
    QZ_LEAVE(tags::kComponentPrototypeRef, postProcessContextComponentRef),
    QZ_LEAVE(tags::kRPortPrototypeRef, postProcessRPortInConnectorRef),
};
const Impl::ScopeRow kInnerPortIrefScope[] = {
    QZ_LEAVE(tags::kComponentPrototypeRef, postProcessContextComponentRef),
    QZ_LEAVE(tags::kPortPrototypeRef, postProcessInnerPortInConnectorRef),
};
using IrefKind = Impl::ConnectorIrefKind;
const Impl::ConnectorIrefPlacement kIrefPlacements[] = {
    {IrefKind::Provided, tags::kAssemblyConnectorPrototype, compositionNames::AssemblyConnector::kRoleProvider,
     "P-PORT-PROTOTYPE-REF", "CONTEXT-COMPONENT"},
    {IrefKind::Required, tags::kAssemblyConnectorPrototype, compositionNames::AssemblyConnector::kRoleRequester,
     "R-PORT-PROTOTYPE-REF", "COMPONENT-PROTOTYPE-REF"},
    {IrefKind::Inner, tags::kDelegationConnectorPrototype, compositionNames::DelegationConnector::kRoleInnerPort,
     "PORT-PROTOTYPE-REF", "COMPONENT-PROTOTYPE-REF"},
};

const Impl::ScopeRow kProvidedInterfaceRow[] = {QZ_LEAVE(tags::kProvidedInterfaceTref, postProcessInterfaceTref)};
const Impl::ScopeRow kRequiredInterfaceRow[] = {QZ_LEAVE(tags::kRequiredInterfaceTref, postProcessInterfaceTref)};

// The child rows of the com specs, one per child element (those both schemas read alike:
// reader/components/ComSpecRows.hpp).
#define QZ_INIT_VALUE_REF_ROW                                                                                    \
    QZ_LEAF(tags::kInitValueRef, Reference, foundationNames::ValueSpecification::kClass,                        \
            portNames::DataSenderNonqueuedPortComSpec::kRoleInitialValue, true, "postProcessInitValueRef")

const Impl::ScopeRow kQueuedSenderScope[] = {QZ_DATA_ELEMENT_ROW, QZ_TIMEOUT_ROW};
const Impl::ScopeRow kUnqueuedSenderScope[] = {
    QZ_DATA_ELEMENT_ROW, QZ_TIMEOUT_ROW, QZ_END_TO_END_ROW,
    QZ_LEAVE(tags::kCanInvalidate, postProcessCanInvalidate), QZ_INIT_VALUE_REF_ROW,
};
const Impl::ScopeRow kServerScope[] = {QZ_OPERATION_ROW, QZ_QUEUE_LENGTH_ROW};
const Impl::ScopeRow kQueuedReceiverScope[] = {QZ_DATA_ELEMENT_ROW, QZ_QUEUE_LENGTH_ROW};
// After the data filter's rows (registerDataFilters).
const Impl::ScopeRow kUnqueuedReceiverScope[] = {
    QZ_DATA_ELEMENT_ROW,
    QZ_INIT_VALUE_REF_ROW,
    QZ_ALIVE_TIMEOUT_ROW,
    QZ_END_TO_END_ROW,
    QZ_ENABLE_UPDATE_ROW,
    QZ_HANDLE_NEVER_RECEIVED_ROW,
    QZ_LEAVE(tags::kHandleInvalid, postProcessHandleInvalid),
};
// The element of a data filter is that of its kind.
#define QZ_FILTER_ROWS(tag) QZ_ENTER(tag, processDataFilter), QZ_LEAVE(tag, postProcessDataFilter)
const Impl::ScopeRow kDataFilterRows[] = {
    QZ_FILTER_ROWS(tags::kAlways),
    QZ_FILTER_ROWS(tags::kNever),
    QZ_FILTER_ROWS(tags::kMaskedNewEqualsX),
    QZ_FILTER_ROWS(tags::kMaskedNewEqualsMaskedOld),
    QZ_FILTER_ROWS(tags::kMaskedNewDiffersX),
    QZ_FILTER_ROWS(tags::kMaskedNewDiffersMaskedOld),
    QZ_FILTER_ROWS(tags::kNewIsEqual),
    QZ_FILTER_ROWS(tags::kNewIsDifferent),
    QZ_FILTER_ROWS(tags::kNewIsWithin),
    QZ_FILTER_ROWS(tags::kNewIsOutside),
    QZ_FILTER_ROWS(tags::kNewIsGreater),
    QZ_FILTER_ROWS(tags::kNewIsLessOrEqual),
    QZ_FILTER_ROWS(tags::kNewIsLess),
    QZ_FILTER_ROWS(tags::kNewIsGreaterOrEqual),
    QZ_FILTER_ROWS(tags::kOneEveryN),
};
#undef QZ_FILTER_ROWS
const Impl::ScopeRow kClientScope[] = {QZ_OPERATION_ROW};
const Impl::ScopeRow kParameterScope[] = {QZ_PARAMETER_ROW, QZ_INIT_VALUE_REF_ROW};
#undef QZ_INIT_VALUE_REF_ROW

const Impl::ComSpecRow kComSpecs[] = {
    {tags::kQueuedSenderComSpec, portNames::DataSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataSenderQueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kQueuedSenderScope},
    {tags::kUnqueuedSenderComSpec, portNames::DataSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataSenderNonqueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kUnqueuedSenderScope},
    {tags::kServerComSpec, portNames::ServerPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ServerPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kServerScope},
    {tags::kParameterProvideComSpec, portNames::ParameterSenderPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ParameterSenderPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kParameterScope},
    {tags::kQueuedReceiverComSpec, portNames::DataReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataReceiverQueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kQueuedReceiverScope},
    {tags::kUnqueuedReceiverComSpec, portNames::DataReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::DataReceiverNonqueuedPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kUnqueuedReceiverScope,
     true},
    {tags::kClientComSpec, portNames::ClientPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ClientPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kClientScope},
    {tags::kParameterRequireComSpec, portNames::ParameterReceiverPortInfo::kClass, portNames::Port::kRoleInfo,
     portNames::ParameterReceiverPortComSpec::kClass, portNames::PortInfo::kRoleComSpec, kParameterScope},
};

// The com specs a port of each side reads. The NV com specs have no rule: they are passed over.
const Impl::ScopeRow kProvidedComSpecs[] = {
    QZ_ENTER(tags::kQueuedSenderComSpec, processComSpec),
    QZ_ENTER(tags::kUnqueuedSenderComSpec, processComSpec),
    QZ_ENTER(tags::kServerComSpec, processComSpec),
    QZ_ENTER(tags::kParameterProvideComSpec, processComSpec),
};
const Impl::ScopeRow kRequiredComSpecs[] = {
    QZ_ENTER(tags::kQueuedReceiverComSpec, processComSpec),
    QZ_ENTER(tags::kUnqueuedReceiverComSpec, processComSpec),
    QZ_ENTER(tags::kClientComSpec, processComSpec),
    QZ_ENTER(tags::kParameterRequireComSpec, processComSpec),
};

} // namespace

const Impl::ComponentRows Impl::kComponentRows = {kAtomicKinds, std::size(kAtomicKinds), kComponentScope,
                                                  kComponentScope, kCompositionScope};

// A port is provided or required; it has no further rows. A receiver com spec on a parameter port
// keeps its initial value's reference.
const Impl::PortRows Impl::kPortRows = {
    {kProvidedInterfaceRow, kRequiredInterfaceRow, kRequiredInterfaceRow},
    nullptr,
    tags::kCalprmInterface,
    portNames::ParameterReceiverPortComSpec::kRoleInitialValue,
    true,
    true,
};

const Impl::CompositionRows Impl::kCompositionRows = {
    kDelegationConnectorScope,
    {kProviderIrefScope, kRequesterIrefScope, kInnerPortIrefScope},
    {&tags::kProviderIref, &tags::kRequesterIref, &tags::kInnerPortIref},
    kIrefPlacements,
    std::size(kIrefPlacements),
};

const Impl::ComSpecRows Impl::kComSpecRows = {kProvidedComSpecs, kRequiredComSpecs, kComSpecs, std::size(kComSpecs),
                                              kDataFilterRows};

ContextSequence Impl::postProcessInterfaceTref(const Context& context) {
    return postProcessReferenceBaseGeneric(context, getAttributeText(tags::kAttrDest, context), kRoleType,
                                           getAbsoluteReference(context), true);
}

// The texts are filed at the com spec's end, under the data element its own reference names.
ContextSequence Impl::postProcessCanInvalidate(const Context& context) {
    canInvalidateText = std::u16string(getValue(context).view());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessHandleInvalid(const Context& context) {
    handleInvalidText = std::u16string(getValue(context).view());
    removeLastPostTransform(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
