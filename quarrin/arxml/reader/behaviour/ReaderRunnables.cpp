// Runnable entities: their own content (concurrency flag, exclusive-area references, address method,
// SYMBOL) and the wrappers of their access points, whose items the access-point reader records. The
// runnable's end hands on the runnable with everything it recorded and the objects of its accesses.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
namespace behaviorNames = Velmora::metamodel::arplatform::behavior::names;

namespace {

using Runnable = behaviorNames::Runnable;

// The runnable's variation point is read by the variant reader, into what the runnable records.
const Impl::ScopeRow kRunnableScope[] = {
    QZ_ENTER(tags::kVariationPoint, processVariationPoint),
    QZ_ENTER(tags::kParameterAccesss, processGenericAccess),
    QZ_ENTER(tags::kDataReadAccesss, processGenericAccess),
    QZ_ENTER(tags::kDataWriteAccesss, processGenericAccess),
    QZ_ENTER(tags::kDataSendPoints, processGenericAccess),
    QZ_ENTER(tags::kDataReceivePointByArguments, processGenericAccess),
    QZ_ENTER(tags::kDataReceivePointByValues, processGenericAccess),
    QZ_ENTER(tags::kServerCallPoints, processGenericAccess),
    QZ_ENTER(tags::kReadLocalVariables, processGenericAccess),
    QZ_ENTER(tags::kWrittenLocalVariables, processGenericAccess),
    QZ_ENTER(tags::kModeAccessPoints, processGenericAccess),
    QZ_ENTER(tags::kModeSwitchPoints, processGenericAccess),
    QZ_LEAF(tags::kCanBeInvokedConcurrently, Boolean, valueNames::kBoolean, Runnable::kRoleCanBeInvokedConcurrently,
            true, "postProcessCanBeInvokedConcurrently"),
    QZ_LEAF(tags::kCanEnterExclusiveAreaRef, Reference, behaviorNames::ExclusiveArea::kClass,
            Runnable::kRoleCanEnterExclusiveArea, true, "postProcessCanEnterExclusiveArea"),
    QZ_LEAF(tags::kSwAddrMethodRef, Reference, commonNames::SwAddrMethod::kClass, Runnable::kRoleSwAddrMethod, true,
            "postProcessSwAddrMethodReference"),
    QZ_LEAF(tags::kRunsInsideExclusiveAreaRef, Reference, behaviorNames::ExclusiveArea::kClass,
            Runnable::kRoleRunInsideExclusiveArea, true, "postProcessRunsInsideExclusiveArea"),
    QZ_LEAVE(tags::kSymbol, postProcessSymbol),
    QZ_LEAVE(tags::kRunnableEntity, postProcessRunnableEntity),
};

// Each wrapper's items go to the access-point reader; the wrapper's end closes its scope.
#define QZ_WRAPPER_SCOPE(name, wrapper, item)                                                                      \
    const Impl::ScopeRow name[] = {QZ_ENTER(item, processAccess), QZ_LEAVE(wrapper, postProcessElement)}
QZ_WRAPPER_SCOPE(kParameterAccesssScope, tags::kParameterAccesss, tags::kParameterAccess);
QZ_WRAPPER_SCOPE(kDataReadAccesssScope, tags::kDataReadAccesss, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kDataWriteAccesssScope, tags::kDataWriteAccesss, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kDataSendPointsScope, tags::kDataSendPoints, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kDataReceivePointByArgumentsScope, tags::kDataReceivePointByArguments, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kDataReceivePointByValuesScope, tags::kDataReceivePointByValues, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kReadLocalVariablesScope, tags::kReadLocalVariables, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kWrittenLocalVariablesScope, tags::kWrittenLocalVariables, tags::kVariableAccess);
QZ_WRAPPER_SCOPE(kModeAccessPointsScope, tags::kModeAccessPoints, tags::kModeAccessPoint);
QZ_WRAPPER_SCOPE(kModeSwitchPointsScope, tags::kModeSwitchPoints, tags::kModeSwitchPoint);
#undef QZ_WRAPPER_SCOPE
// Synchronous and asynchronous server call points, in any order and mix.
const Impl::ScopeRow kServerCallPointsScope[] = {
    QZ_ENTER(tags::kSynchronousServerCallPoint, processAccess),
    QZ_ENTER(tags::kAsynchronousServerCallPoint, processAccess),
    QZ_LEAVE(tags::kServerCallPoints, postProcessElement),
};

struct WrapperRow {
    const Krel::String& tag;
    Impl::ScopeTable table;
};
const WrapperRow kWrappers[] = {
    {tags::kParameterAccesss, kParameterAccesssScope},
    {tags::kDataReadAccesss, kDataReadAccesssScope},
    {tags::kDataWriteAccesss, kDataWriteAccesssScope},
    {tags::kDataSendPoints, kDataSendPointsScope},
    {tags::kDataReceivePointByArguments, kDataReceivePointByArgumentsScope},
    {tags::kDataReceivePointByValues, kDataReceivePointByValuesScope},
    {tags::kServerCallPoints, kServerCallPointsScope},
    {tags::kReadLocalVariables, kReadLocalVariablesScope},
    {tags::kWrittenLocalVariables, kWrittenLocalVariablesScope},
    {tags::kModeAccessPoints, kModeAccessPointsScope},
    {tags::kModeSwitchPoints, kModeSwitchPointsScope},
};

} // namespace

ContextSequence Impl::processRunnableEntity(const Context& context) {
    openRecordingIdentifiable(context, Runnable::kClass, behaviorNames::ApplicationComponentBehavior::kRoleRunnables,
                              kRunnableScope);
    portAccessStarts.push_back(portAccesses.size());
    return ContextSequence();
}

ContextSequence Impl::processGenericAccess(const Context& context) {
    for (const WrapperRow& row : kWrappers)
        if (context.roleName() == row.tag) {
            openScope(row.table);
            return ContextSequence();
        }
    // Registered for the eleven wrappers only.
    Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Did not recognize role name %s",
                          context.roleName().c_str());
    return ContextSequence();
}

// Only the runnable's own SYMBOL; one further down leaves the rule for a later one.
ContextSequence Impl::postProcessSymbol(const Context& context) {
    if (context.parentRoleName() != tags::kRunnableEntity) return ContextSequence();
    pendingSequence.addContext(
        createAttribute(valueNames::kString, Runnable::kRoleSymbol, getValue(context), lookAheadContext));
    removeLastPostTransform(context);
    return ContextSequence();
}

// The runnable, what it recorded, the objects of its accesses and its end. The accesses are made
// while the runnable's short name still ends the name path: their ids are made from it.
ContextSequence Impl::postProcessRunnableEntity(const Context& context) {
    ContextSequence block;
    if (lookAheadContext.kinds() != 0 && !isUnnamedIdentifiable()) {
        block.reserve(pendingSequence.size() + portAccessContextsAtMost() + 2);
        block.addContext(lookAheadContext);
        block.append(pendingSequence);
        createPortAccesses(block);
        block.addContext(endOf(lookAheadContext));
    }
    dropRecordedAccesses();
    return closeRecordingElement(context, std::move(block), true);
}

} // namespace Transforms
} // namespace mmArplatform
