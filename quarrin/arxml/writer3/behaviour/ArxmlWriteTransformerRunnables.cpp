// Release-3.1.4 RUNNABLE-ENTITY: its fifteen children as rows in the schema's order, each a wrapper
// of access points dispatched to their writers, a list of references to what the runnable uses, or
// a value, over the metamodel's views of the runnable (data accesses by kind, the calibration
// parameters and inter-runnable variables its accesses reach).
#include "Velmora/metamodel/arplatform/behavior/ComponentParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationNonBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace interface = Velmora::metamodel::arplatform::interface;
using Krel::Serializer::Context;
using Members = Krel::Sequence<Krel::ClassObject>;

namespace {
// One child of a runnable: a value (written when its text is not empty), a wrapper of members
// dispatched to the behaviour family (no reference tag), or a list of references `referenceTag`
// with the DEST given.
struct Child {
    const Krel::String& tag;
    Members (*members)(const behavior::Runnable&);
    const Krel::String* referenceTag;
    const Krel::String* dest;
    Krel::String (*value)(const behavior::Runnable&);
};

Members parameters(const behavior::Runnable& runnable, behavior::ParameterKind kind) {
    return Members(Krel::makeFilteredSequence<interface::ParameterData>(runnable.compParamRead(),
                                                                        CompParameterData<>(kind)));
}
Members variables(const Krel::Sequence<behavior::IrvAccess>& accesses) {
    return Members(Krel::makeFilteredSequence<interface::FlowData>(accesses, IrvAccessData<>()));
}

// The data accesses land in the wrapper of their kind, which their writer's tag agrees with; the
// synchronous server calls come before the asynchronous ones.
const Child kChildren[] = {
    {tags::kCalprmAccesss, [](const behavior::Runnable& r) { return Members(r.portParamRead()); }, nullptr, nullptr,
     nullptr},
    {tags::kCanBeInvokedConcurrently, nullptr, nullptr, nullptr,
     [](const behavior::Runnable& r) {
         return Krel::String(ArxmlWriteTransformerImpl::getBoolString(r.canBeInvokedConcurrently()));
     }},
    {tags::kCanEnterExclusiveAreaRefs, [](const behavior::Runnable& r) { return Members(r.canEnterExclusiveArea()); },
     &tags::kCanEnterExclusiveAreaRef, &tags::kExclusiveArea, nullptr},
    {tags::kDataReadAccesss, [](const behavior::Runnable& r) { return Members(r.dataAccessImplicitRead()); }, nullptr,
     nullptr, nullptr},
    {tags::kDataReceivePoints, [](const behavior::Runnable& r) { return Members(r.dataAccessExplicitReadByArg()); },
     nullptr, nullptr, nullptr},
    {tags::kDataSendPoints, [](const behavior::Runnable& r) { return Members(r.dataAccessExplicitWrite()); }, nullptr,
     nullptr, nullptr},
    {tags::kDataWriteAccesss, [](const behavior::Runnable& r) { return Members(r.dataAccessImplicitWrite()); },
     nullptr, nullptr, nullptr},
    {tags::kModeSwitchPoints, [](const behavior::Runnable& r) { return Members(r.ModeSwitchPoint()); }, nullptr,
     nullptr, nullptr},
    {tags::kPerInstanceCalprmAccessRefs,
     [](const behavior::Runnable& r) { return parameters(r, behavior::ParameterKind::Pim); },
     &tags::kPerInstanceCalprmAccessRef, &tags::kCalprmElementPrototype, nullptr},
    {tags::kReadVariableRefs, [](const behavior::Runnable& r) { return variables(r.irvRead()); },
     &tags::kReadVariableRef, &tags::kInterRunnableVariable, nullptr},
    {tags::kRunsInsideExclusiveAreaRefs,
     [](const behavior::Runnable& r) { return Members(r.runInsideExclusiveArea()); },
     &tags::kRunsInsideExclusiveAreaRef, &tags::kExclusiveArea, nullptr},
    {tags::kServerCallPoints,
     [](const behavior::Runnable& r) {
         return Members(concatSequences<behavior::OperationAccess>(r.operationBlockingCall(),
                                                                   r.OperationNonBlockingCall()));
     },
     nullptr, nullptr, nullptr},
    {tags::kSharedCalprmAccessRefs,
     [](const behavior::Runnable& r) { return parameters(r, behavior::ParameterKind::Shared); },
     &tags::kSharedCalprmAccessRef, &tags::kCalprmElementPrototype, nullptr},
    {tags::kSymbol, nullptr, nullptr, nullptr, [](const behavior::Runnable& r) { return r.symbol(); }},
    {tags::kWrittenVariableRefs, [](const behavior::Runnable& r) { return variables(r.irvWrite()); },
     &tags::kWrittenVariableRef, &tags::kInterRunnableVariable, nullptr},
};
} // namespace

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::Runnable& runnable, const Context& parent,
                                            const Krel::String&) {
    const FamilyVisit bhv = &ArxmlWriteTransformerBase::writeAutosarBhvVisit;
    const Krel::String none;
    writeOwnedElement<ArxmlWriteTransformer>(runnable, tags::kRunnableEntity, parent, [&](AutosarElement& element) {
        for (const Child& child : kChildren) {
            if (child.value) {
                const Krel::String text = child.value(runnable);
                if (!text.empty()) element.addElement(child.tag, text);
            } else if (child.referenceTag) {
                element.addReferences(child.tag, child.members(runnable), *child.referenceTag, *child.dest);
            } else {
                element.addSequence(child.tag, child.members(runnable), none, bhv);
            }
        }
    });
}

} // namespace Transforms
} // namespace mmArplatform
