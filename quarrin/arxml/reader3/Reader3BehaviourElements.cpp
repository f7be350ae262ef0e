// The elements of an AUTOSAR 2.x/3.x internal behaviour besides its events and runnables: the rows
// the core's bodies read them with (exclusive areas, per-instance memories, NV block needs, port
// API options, inter-runnable variables and calibration parameters), and what only this schema
// has, LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT, whose pairs the pass after reading applies.
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "Velmora/metamodel/arplatform/interface/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;
namespace interfaceNames = Velmora::metamodel::arplatform::interface::names;

namespace {

using Behavior = behaviorNames::ApplicationComponentBehavior;

// Read while the option's contents are dropped; the model has no place for them.
const Krel::String kRoleEnableTakeAddress = u"enableTakeAddress";
const Krel::String kRoleIndirectApi = u"indirectApi";

const Impl::ScopeRow kServiceDependencyScope[] = {
    QZ_LEAF(tags::kDefaultBlockRef, Reference, interfaceNames::ParameterData::kClass,
            behaviorNames::ServiceDependency::kRoleUsedParameterElement, true,
            "postProcessServiceDependencyLocalParameterRef"),
    QZ_LEAF(tags::kMirrorBlockRef, Reference, behaviorNames::PerInstanceMemory::kClass,
            behaviorNames::ServiceDependency::kRolePIM, true, "postProcessServiceDependencyUsedPIMRef"),
    QZ_LEAVE(tags::kSwcNvBlockNeeds, postProcessRecordedIdentifiable),
};

// The option's rows besides its PORT-REF (reader/behaviour/ReaderBehaviourElements.cpp), read while
// its contents are dropped.
const Impl::ScopeRow kPortApiOptionWithoutArgumentsScope[] = {
    QZ_LEAF(tags::kEnableTakeAddress, Boolean, valueNames::kBoolean, kRoleEnableTakeAddress, true,
            "postProcessEnableTakeAddress"),
    QZ_LEAF(tags::kIndirectApi, Boolean, valueNames::kBoolean, kRoleIndirectApi, true, "postProcessIndirectApi"),
};
const Impl::ScopeTable kPortApiOptionWithoutArguments = kPortApiOptionWithoutArgumentsScope;
// With the import option portApiOptionContents: each INTEGER-LITERAL of PORT-ARG-VALUES is an
// argument value; the other literal kinds are not read.
const Impl::ScopeRow kPortApiOptionArgumentsScope[] = {QZ_ENTER(tags::kIntegerLiteral, processPortDefinedArgument)};

// The literal's VALUE is not read.
const Impl::ScopeRow kPortDefinedArgumentScope[] = {
    QZ_LEAVE(tags::kTypeTref, postProcessPortDefinedArgumentType),
    QZ_LEAVE(tags::kIntegerLiteral, postProcessPortDefinedArgument),
};

// SW-DATA-DEF-PROPS adds its children's rules (Reader3Interfaces.cpp) to the prototype's scope.
#define QZ_PROTOTYPE_ROWS(tag)                                                                                   \
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefProps),                                                      \
        QZ_LEAF(tags::kTypeTref, Reference, foundationNames::Type::kClass, commonNames::Data::kRoleType, true,   \
                "postProcessTypeReference"),                                                                     \
        QZ_LEAVE(tag, postProcessDataPrototype)
const Impl::ScopeRow kInterRunnableVariableScope[] = {
    QZ_LEAF(tags::kInitValueRef, Reference, foundationNames::ValueSpecification::kClass,
            commonNames::Data::kRoleDefaultValue, true, "postProcessInitValueRef"),
    QZ_LEAVE(tags::kCommunicationApproach, postProcessCommunicationApproach),
    QZ_PROTOTYPE_ROWS(tags::kInterRunnableVariable),
};
const Impl::ScopeRow kCalprmScope[] = {QZ_PROTOTYPE_ROWS(tags::kCalprmElementPrototype)};
#undef QZ_PROTOTYPE_ROWS

const Impl::PrototypeRow kInterRunnableVariables[] = {
    {tags::kInterRunnableVariables, behaviorNames::IrvData::kClass, Behavior::kRoleIRV, nullptr, nullptr,
     kInterRunnableVariableScope},
};
const Impl::PrototypeRow kCalprmPrototypes[] = {
    {tags::kPerInstanceCalprms, interfaceNames::ParameterData::kClass, Behavior::kRoleParameters,
     &behaviorNames::ParameterKind::kClass, "Pim", kCalprmScope},
    {tags::kSharedCalprms, interfaceNames::ParameterData::kClass, Behavior::kRoleParameters,
     &behaviorNames::ParameterKind::kClass, "Shared", kCalprmScope},
};

struct IrvKindRow {
    const char* text;
    const char* kind;
};
const IrvKindRow kIrvKinds[] = {{"IMPLICIT", "Implicit"}, {"EXPLICIT", "Explicit"}};

const Impl::ScopeRow kInitValueAssignmentScope[] = {
    QZ_LEAVE(tags::kParameterRef, postProcessAssignmentParameterRef),
    QZ_LEAVE(tags::kInitValueRef, postProcessAssignmentInitValueRef),
    QZ_LEAVE(tags::kLocalParameterInitValueAssignment, postProcessInitValueAssignment),
};

} // namespace

const Impl::BehaviourElementRows Impl::kBehaviourElementRows = {
    kServiceDependencyScope, &kPortApiOptionWithoutArguments, kPortApiOptionArgumentsScope, kPortDefinedArgumentScope,
    true,
};

ContextSequence Impl::processInterRunnableVariable(const Context& context) {
    return openDataPrototype(context, kInterRunnableVariables, std::size(kInterRunnableVariables));
}

ContextSequence Impl::processParameterDataPrototype(const Context& context) {
    return openDataPrototype(context, kCalprmPrototypes, std::size(kCalprmPrototypes));
}

ContextSequence Impl::postProcessCommunicationApproach(const Context& context) {
    const Krel::String text = getValue(context);
    const IrvKindRow* kind = nullptr;
    for (const IrvKindRow& row : kIrvKinds)
        if (text == row.text) kind = &row;
    // The schema allows the two texts only.
    if (!kind)
        Krel::assertionFailed(kSourceName, __LINE__, __PRETTY_FUNCTION__,
                              "Invalid COMMUNICATION-APPROACH value: %s should be IMPLICIT or EXPLICIT", text.c_str());
    pendingSequence.addContext(createAttribute(behaviorNames::IrvKind::kClass, behaviorNames::IrvData::kRoleKind,
                                               Krel::String(kind->kind), lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

// No object: the pair of paths is kept with where the assignment stands, for the pass after
// reading and its messages.
ContextSequence Impl::processInitValueAssignment(const Context& context) {
    openScope(kInitValueAssignmentScope);
    assignmentParameterPath.clear();
    assignmentInitValuePath.clear();
    assignmentLocation = getLocation(context);
    return ContextSequence();
}

// The first reference of its kind in the assignment holds.
ContextSequence Impl::keepAssignmentPath(std::u16string& path, const Context& context) {
    path = std::u16string(getAbsoluteReference(context).view());
    removeLastPostTransform(context);
    return ContextSequence();
}

ContextSequence Impl::postProcessAssignmentParameterRef(const Context& context) {
    return keepAssignmentPath(assignmentParameterPath, context);
}

ContextSequence Impl::postProcessAssignmentInitValueRef(const Context& context) {
    return keepAssignmentPath(assignmentInitValuePath, context);
}

// The first assignment of a parameter holds.
ContextSequence Impl::postProcessInitValueAssignment(const Context& context) {
    initValueAssignments.emplace(std::move(assignmentParameterPath),
                                 InitValueAssignment{std::move(assignmentInitValuePath), assignmentLocation});
    assignmentParameterPath.clear();
    assignmentInitValuePath.clear();
    postProcessElement(context);
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
