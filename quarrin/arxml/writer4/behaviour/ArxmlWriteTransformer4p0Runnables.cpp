// AUTOSAR 4.0 RUNNABLE-ENTITY: a runnable of an internal behaviour with its fixed children and the
// lists of its access points, each written by the writer of its class.
#include <algorithm>
#include <vector>

#include "Velmora/metamodel/arplatform/behavior/ComponentParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/FlowDataAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/ModeSwitch.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/OperationNonBlockingAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/common/SwAddrMethod.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPoint.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
using Krel::Serializer::Context;

namespace {
// A runnable may start at any time after its last start.
const Krel::String kNoMinimumInterval = u"0";
} // namespace

// Writes the children in the order of the calls below, so a new child belongs at its place in the
// schema, not simply at the end. The access lists hand their entries to the writeAutosarBhv
// overload of the entry's class, such as those for parameter accesses and inter-runnable variable
// accesses.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::Runnable& runnable, const Context& parent,
                                               const Krel::String&) {
    // Passed to addSequence so that the entries go to the overloads named writeAutosarBhv; the
    // separate writeAutosar family would not reach them.
    const FamilyVisit bhv = &ArxmlWriteTransformerBase::writeAutosarBhvVisit;
    const Krel::String none;
    writeOwnedElement(runnable, tags::kRunnableEntity, parent, [&](AutosarElement& element) {
        // Written for every runnable with the fixed value; nothing is read from the model for it.
        element.addElement(tags::kMinimumStartInterval, kNoMinimumInterval);
        element.addReferences(tags::kRunsInsideExclusiveAreaRefs, runnable.runInsideExclusiveArea(),
                              tags::kRunsInsideExclusiveAreaRef, tags::kExclusiveArea);
        if (runnable.hasSwAddrMethod())
            element.addReference(tags::kSwAddrMethodRef, tags::kSwAddrMethod, NamedElement(runnable.SwAddrMethod()));
        element.addElement(tags::kCanBeInvokedConcurrently,
                           ArxmlWriteTransformerImpl::getBoolString(runnable.canBeInvokedConcurrently()));
        // The model already keeps the data accesses apart by kind, and each kind has its own list:
        // implicit reads, explicit reads by argument, explicit reads by value, explicit writes,
        // implicit writes. The tag of the list is what tells them apart in the file.
        element.addSequence(tags::kDataReadAccesss, runnable.dataAccessImplicitRead(), none, bhv);
        element.addSequence(tags::kDataReceivePointByArguments, runnable.dataAccessExplicitReadByArg(), none, bhv);
        element.addSequence(tags::kDataReceivePointByValues, runnable.dataAccessExplicitReadByValue(), none, bhv);
        element.addSequence(tags::kDataSendPoints, runnable.dataAccessExplicitWrite(), none, bhv);
        element.addSequence(tags::kDataWriteAccesss, runnable.dataAccessImplicitWrite(), none, bhv);
        // Mode switch points without a name go with the mode access points they were read as, in the
        // order the two were made (the import makes them in the order of the file).
        const Krel::Sequence<behavior::ModeSwitch> switches = runnable.ModeSwitchPoint();
        // Named switch points are set aside here because their own list, MODE-SWITCH-POINTS, comes
        // only after the mode access points.
        Krel::Sequence<behavior::ModeSwitch> named = Krel::MakeSequence<behavior::ModeSwitch>(Krel::SequenceKind::Indexed, true);
        // Holds the common base class, so that unnamed switch points and mode accesses can be
        // sorted together in one list.
        std::vector<Krel::ClassObject> accessPoints;
        // An unset sequence is not the same as an empty one, so validity is tested before the
        // loop, here and for the mode accesses.
        if (switches.isValid())
            for (const behavior::ModeSwitch& point : switches) {
                if (isNamedModeSwitch(point))
                    named.append(point);
                else
                    accessPoints.push_back(point);
            }
        const Krel::Sequence<behavior::ModeAccess> accesses = runnable.ModeAccessPoint();
        if (accesses.isValid())
            for (const behavior::ModeAccess& access : accesses) accessPoints.push_back(access);
        if (!accessPoints.empty()) {
            // Switch points were collected first, so the two kinds have to be merged by identity.
            // A switch point with identity 7 and accesses with 5 and 9 start as 7, 5, 9 and end as
            // 5, 7, 9. The sort runs before the wrapper is filled, as the file order follows the
            // vector.
            std::stable_sort(accessPoints.begin(), accessPoints.end(),
                             [](const Krel::ClassObject& a, const Krel::ClassObject& b) { return a.identity() < b.identity(); });
            AutosarElement wrapper = addElement(element.getTop(), tags::kModeAccessPoints, Krel::String(), Krel::String());
            // The visit picks the writer by the class of the point, so both kinds can stand under
            // the one wrapper.
            for (const Krel::ClassObject& point : accessPoints) writeAutosarBhvVisit(point, wrapper.getTop(), none);
        }
        element.addSequence(tags::kModeSwitchPoints, named, none, bhv);
        // Port parameter accesses before component ones, blocking calls before non-blocking ones.
        element.addSequence(tags::kParameterAccesss,
                            concatSequences<behavior::ParameterAccess>(runnable.portParamRead(), runnable.compParamRead()),
                            none, bhv);
        // Reads and writes of inter-runnable variables use the same VARIABLE-ACCESS writer, so
        // only the list they stand in shows the direction.
        element.addSequence(tags::kReadLocalVariables, runnable.irvRead(), none, bhv);
        // The two call lists are joined under their common base class so that a single
        // SERVER-CALL-POINTS holds both; the order of the arguments is the order in the file.
        element.addSequence(tags::kServerCallPoints,
                            concatSequences<behavior::OperationAccess>(runnable.operationBlockingCall(),
                                                                       runnable.OperationNonBlockingCall()),
                            none, bhv);
        const Krel::String symbol = runnable.symbol();
        // An empty symbol counts as unset and leaves the element out.
        if (!symbol.empty()) element.addElement(tags::kSymbol, symbol);
        element.addSequence(tags::kWrittenLocalVariables, runnable.irvWrite(), none, bhv);
        writeVariationPoint(runnable.variationPoint(), element);
    });
}

} // namespace Transforms
} // namespace mmArplatform
