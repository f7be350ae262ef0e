// Release-3.1.4 INTERNAL-BEHAVIOR: an element of its own in the behaviour package (the component
// queues it there), naming its component by COMPONENT-REF, with the wrappers of its members as rows
// (tag, view of the behaviour, member role, family) read by one loop, in the schema's order.
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/behavior/IncludedDataTypeSet.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/behavior/PerInstanceMemory.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortAPIOption.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/behavior/ServiceDependency.hpp"
#include "Velmora/metamodel/arplatform/component/AtomicComponent.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPointProxy.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace component = Velmora::metamodel::arplatform::component;
using Krel::Serializer::Context;
using Members = Krel::Sequence<Krel::ClassObject>;

namespace {
const Krel::String kNoRole;

// One wrapper of the behaviour: its members, the role they are written with, and whether only the
// behaviour family writes them (else the general dispatch, for the parameters and variables of the
// Autosar table).
struct Wrapper {
    const Krel::String& tag;
    Members (*members)(const behavior::ApplicationComponentBehavior&);
    const Krel::String& role;
    bool behaviourFamily;
};

constexpr bool kBhv = true;

// Each calibration parameter is written twice: its assignment (role INIT-VALUE) among the
// INIT-VALUES, per-instance ones first, and itself among the per-instance or shared parameters;
// the implicit variables come before the explicit ones.
const Wrapper kWrappers[] = {
    {tags::kEvents, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.Events()); }, kNoRole, kBhv},
    {tags::kExclusiveAreas,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.exclusiveArea()); }, kNoRole, kBhv},
    {tags::kInitValues,
     [](const behavior::ApplicationComponentBehavior& b) {
         return Members(concatSequences(b.ParametersPim(), b.ParametersShared()));
     },
     tags::kInitValue, false},
    {tags::kInterRunnableVariables,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(concatSequences(b.IRVImplicit(), b.IRVExplicit())); },
     kNoRole, false},
    {tags::kPerInstanceCalprms,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ParametersPim()); }, kNoRole, false},
    {tags::kPerInstanceMemorys, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.PIM()); },
     kNoRole, kBhv},
    {tags::kPortApiOptions,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.PortAPIOptions()); }, kNoRole, kBhv},
    {tags::kRunnables, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.Runnables()); },
     kNoRole, kBhv},
    {tags::kServiceNeedss,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ServiceDependency()); }, kNoRole, kBhv},
    {tags::kSharedCalprms,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ParametersShared()); }, kNoRole, false},
};

// The nearest atomic component among the behaviour's containers; null when there is none.
component::AtomicComponent componentOf(const behavior::ApplicationComponentBehavior& behaviour) {
    for (Krel::ClassObject container = behaviour.getContainer(); container.isValid();
         container = container.getContainer()) {
        const component::AtomicComponent atomic(container);
        if (atomic.isValid()) return atomic;
    }
    return component::AtomicComponent();
}
} // namespace

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::ApplicationComponentBehavior& behaviour,
                                            const Context& parent, const Krel::String& role) {
    const FamilyVisit bhv = &ArxmlWriteTransformerBase::writeAutosarBhvVisit;
    writePackageElement<ArxmlWriteTransformer>(behaviour, tags::kInternalBehavior, parent, role,
                                               [&](AutosarElement& element) {
        // Without a component, or of a kind this release has no element for, the export ends here
        // ("Cannot access NULL ref ...", "Invalid component type").
        const component::AtomicComponent atomic = componentOf(behaviour);
        element.addReference(tags::kComponentRef, Krel::String(getAtomicComponentString(atomic)), NamedElement(atomic));
        for (const Wrapper& wrapper : kWrappers) {
            const Members members = wrapper.members(behaviour);
            if (wrapper.behaviourFamily)
                element.addSequence(wrapper.tag, members, wrapper.role, bhv);
            else
                element.addSequence(wrapper.tag, members, wrapper.role);
        }
        // The members this release has no form for are logged as the fallback logs what no family
        // writes, not dropped unsaid.
        for (const Members& unwritten : {Members(behaviour.StaticMemory()), Members(behaviour.ArTypedPIM()),
                                         Members(behaviour.IncludedDataTypeSets()),
                                         Members(behaviour.variationPointProxy())})
            if (unwritten.isValid())
                for (const Krel::ClassObject& member : unwritten) logSkipped(member);
        element.addValueElement(tags::kSupportsMultipleInstantiation,
                                ArxmlWriteTransformerImpl::getBoolString(behaviour.isMultiInstantiable()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
