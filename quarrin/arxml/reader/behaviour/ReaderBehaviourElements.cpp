// The elements of an internal behaviour besides its data prototypes, runnables and events: exclusive
// areas, per-instance memories, port API options with their argument values, included data type
// sets, service dependencies and the instantiation data def props.
//
// Each of them records its Contexts from its start to its end and hands them on as one block there,
// after restoring the recording state of the element around it: valid input has them directly in
// the behaviour, which records nothing, so the block goes to the behaviour's object; input that
// nests one inside another recorded element gives the block to that element instead of to the
// framework's open object.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Log.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

using Behavior = behaviorNames::ApplicationComponentBehavior;

const Impl::ScopeRow kExclusiveAreaScope[] = {
    QZ_LEAVE(tags::kExclusiveArea, postProcessRecordedIdentifiable),
};

const Impl::ScopeRow kPerInstanceMemoryScope[] = {
    QZ_LEAF(tags::kType, Text, valueNames::kString, behaviorNames::PerInstanceMemory::kRoleTypeStr, true,
            "postProcessType"),
    QZ_LEAF(tags::kTypeDefinition, Text, valueNames::kString, behaviorNames::PerInstanceMemory::kRoleTypeDefinitionStr,
            true, "postProcessTypeDefinition"),
    QZ_LEAVE(tags::kPerInstanceMemory, postProcessRecordedIdentifiable),
};

// Both schemas' port API options; each reader's rows (BehaviourElementRows) add their arguments.
const Impl::ScopeRow kPortApiOptionScope[] = {
    QZ_LEAF(tags::kPortRef, Reference, portNames::Port::kClass, behaviorNames::PortAPIOption::kRolePort, true,
            "postProcessPortRef"),
    QZ_LEAVE(tags::kPortApiOption, postProcessPortApiOption),
};
// With the import option portApiOptionContents: the argument values too.
const Impl::ScopeRow kPortApiOptionArgumentsScope[] = {
    QZ_ENTER(tags::kPortDefinedArgumentValue, processPortDefinedArgument),
};

// The VALUE of an argument value is not read.
const Impl::ScopeRow kPortDefinedArgumentScope[] = {
    QZ_LEAVE(tags::kValueTypeTref, postProcessPortDefinedArgumentType),
    QZ_LEAVE(tags::kPortDefinedArgumentValue, postProcessPortDefinedArgument),
};

const Impl::ScopeRow kIncludedDataTypeSetScope[] = {
    QZ_LEAVE(tags::kDataTypeRef, postProcessDataTypeRef),
    QZ_LEAF(tags::kLiteralPrefix, Attribute, valueNames::kString,
            behaviorNames::IncludedDataTypeSet::kRoleLiteralPrefix, true, "postProcessLiteralPrefix"),
    QZ_LEAVE(tags::kIncludedDataTypeSet, postProcessIncludedDataTypeSet),
};

// The three references are read wherever they stand inside the dependency, the first of each kind.
const Impl::ScopeRow kServiceDependencyScope[] = {
    QZ_LEAF(tags::kLocalVariableRef, Reference, interfaceNames::VariableData::kClass,
            behaviorNames::ServiceDependency::kRoleUsedDataElement, true, "postProcessServiceDependencyLocalVariableRef"),
    QZ_LEAF(tags::kLocalParameterRef, Reference, interfaceNames::ParameterData::kClass,
            behaviorNames::ServiceDependency::kRoleUsedParameterElement, true,
            "postProcessServiceDependencyLocalParameterRef"),
    QZ_LEAF(tags::kUsedPimRef, Reference, behaviorNames::PerInstanceMemory::kClass,
            behaviorNames::ServiceDependency::kRolePIM, true, "postProcessServiceDependencyUsedPIMRef"),
    QZ_LEAVE(tags::kSwcServiceDependency, postProcessRecordedIdentifiable),
};

const Impl::ScopeRow kInstantiationDataDefPropsesScope[] = {
    QZ_ENTER(tags::kInstantiationDataDefProps, processAccess),
    QZ_LEAVE(tags::kInstantiationDataDefPropss, postProcessInstantiationDataDefPropses),
};

// A reference typed by the DEST of its element, recorded for the element being read.
ContextSequence recordDestTypedReference(ReaderCore& impl, const Context& context, const Krel::String& role) {
    impl.pendingSequence.addContext(impl.createReference(impl.getAttributeText(tags::kAttrDest, context),
                                                         role, impl.getAbsoluteReference(context),
                                                         impl.lookAheadContext, impl.getLocation(context)));
    return ContextSequence();
}

} // namespace

const Impl::BehaviourElementRows Impl::kBehaviourElementRows = {
    kServiceDependencyScope, nullptr, kPortApiOptionArgumentsScope, kPortDefinedArgumentScope, false,
};

ContextSequence ReaderCore::recordedBlock() const {
    ContextSequence block;
    block.reserve(pendingSequence.size() + 2);
    if (lookAheadContext.kinds() != 0) block.addContext(lookAheadContext);
    block.append(pendingSequence);
    if (lookAheadContext.kinds() != 0) block.addContext(endOf(lookAheadContext));
    return block;
}

void ReaderCore::openRecordingElement(ScopeTable table) {
    pushContextInfo();
    pushScope();
    recording = true;
    registerScope(table);
}

ContextSequence ReaderCore::closeRecordingElement(const Context& context, ContextSequence block, bool identifiable) {
    // An identifiable without SHORT-NAME has no id: its object is not made.
    if (identifiable && isUnnamedIdentifiable()) block.clear();
    popContextInfo();
    if (identifiable)
        postProcessIdentifiableElement(context);
    else
        postProcessElement(context);
    if (recording) {
        pendingSequence.append(block);
        return ContextSequence();
    }
    return block;
}

void ReaderCore::openRecordingIdentifiable(const Context& context, const Krel::String& className, const Krel::String& role,
                                     ScopeTable table) {
    pushContextInfo();
    pushScope();
    recording = true;
    registerIdentifiable(context, &ReaderCore::processShortName);
    registerScope(table);
    lookAheadContext = createElement(className, role, Krel::String(), Context());
    processUuid(context, lookAheadContext);
}

ContextSequence ReaderCore::postProcessRecordedIdentifiable(const Context& context) {
    return closeRecordingElement(context, recordedBlock(), true);
}

void ReaderCore::dropRecordedAccesses() {
    if (portAccessStarts.empty()) return;
    portAccesses.resize(portAccessStarts.back());
    portAccessStarts.pop_back();
}

ContextSequence ReaderCore::processExclusiveArea(const Context& context) {
    openRecordingIdentifiable(context, behaviorNames::ExclusiveArea::kClass, Behavior::kRoleExclusiveArea,
                              kExclusiveAreaScope);
    return ContextSequence();
}

ContextSequence ReaderCore::processPerInstanceMemory(const Context& context) {
    openRecordingIdentifiable(context, behaviorNames::PerInstanceMemory::kClass, Behavior::kRolePIM,
                              kPerInstanceMemoryScope);
    return ContextSequence();
}

ContextSequence ReaderCore::processServiceDependency(const Context& context) {
    openRecordingIdentifiable(context, behaviorNames::ServiceDependency::kClass, Behavior::kRoleServiceDependency,
                              behaviourElementRows->serviceDependency);
    return ContextSequence();
}

// Not identifiable: no SHORT-NAME, no UUID.
ContextSequence ReaderCore::processPortApiOption(const Context&) {
    openRecordingElement(kPortApiOptionScope);
    if (options.portApiOptionContents)
        registerScope(behaviourElementRows->portApiOptionArguments);
    else if (behaviourElementRows->portApiOptionWithoutArguments)
        registerScope(*behaviourElementRows->portApiOptionWithoutArguments);
    lookAheadContext =
        createElement(behaviorNames::PortAPIOption::kClass, Behavior::kRolePortAPIOptions, Krel::String(), Context());
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPortApiOption(const Context& context) {
    ContextSequence block = recordedBlock();
    if (!options.portApiOptionContents && behaviourElementRows->dropsPortApiOptionWithoutContents) {
        krelLogWarning("PortApiOptions are parsed but the metamodel does not have a place for their contents yet.");
        block.clear();
    }
    return closeRecordingElement(context, std::move(block), false);
}

// An argument value nests its block in the port API option's.
ContextSequence ReaderCore::processPortDefinedArgument(const Context& context) {
    openRecordingElement(behaviourElementRows->portDefinedArgument);
    lookAheadContext = createElement(behaviorNames::PortDefinedArgumentValue::kClass,
                                     behaviorNames::PortAPIOption::kRolePortArgValue, Krel::String(), Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

ContextSequence ReaderCore::postProcessPortDefinedArgumentType(const Context& context) {
    return recordDestTypedReference(*this, context, behaviorNames::PortDefinedArgumentValue::kRoleType);
}

ContextSequence ReaderCore::postProcessPortDefinedArgument(const Context& context) {
    return closeRecordingElement(context, recordedBlock(), false);
}

// The set's element is its block's first Context; it has no look-ahead of its own.
ContextSequence Impl::processIncludedDataTypeSet(const Context&) {
    openRecordingElement(kIncludedDataTypeSetScope);
    handleContext(createElement(behaviorNames::IncludedDataTypeSet::kClass, Behavior::kRoleIncludedDataTypeSets,
                                Krel::String(), Context()),
                  0);
    return ContextSequence();
}

// Every DATA-TYPE-REF of the set, each typed by its own DEST.
ContextSequence Impl::postProcessDataTypeRef(const Context& context) {
    return recordDestTypedReference(*this, context, behaviorNames::IncludedDataTypeSet::kRoleDataTypes);
}

ContextSequence Impl::postProcessIncludedDataTypeSet(const Context& context) {
    ContextSequence block = std::move(pendingSequence);
    pendingSequence.clear();
    block.addContext(endContext());
    return closeRecordingElement(context, std::move(block), false);
}

// The entries are recorded as accesses; the wrapper's end makes their instance references, which
// the behaviour refers to.
ContextSequence Impl::processInstantiationDataDefPropses(const Context&) {
    openRecordingElement(kInstantiationDataDefPropsesScope);
    portAccessStarts.push_back(portAccesses.size());
    return ContextSequence();
}

ContextSequence Impl::postProcessInstantiationDataDefPropses(const Context& context) {
    ContextSequence references = createInstantiationDataDefPropses(lookAheadContext);
    dropRecordedAccesses();
    return closeRecordingElement(context, std::move(references), false);
}

} // namespace Transforms
} // namespace mmArplatform
