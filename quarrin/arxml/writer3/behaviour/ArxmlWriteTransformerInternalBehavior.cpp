// Release-3.1.4 INTERNAL-BEHAVIOR: an element of its own in the behaviour package (the component
// queues it there), naming its component by COMPONENT-REF, with the wrappers of its members as rows
// (tag, view of the behaviour, member role) read by one loop, in the schema's order.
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

// One wrapper of the behaviour: its members and the role they are written with. Each member goes
// through the general dispatch, whose fallback finds the family that writes it (or logs one no
// family writes, such as an event of a kind this release has no element for) without a throw.
struct Wrapper {
    const Krel::String& tag;
    Members (*members)(const behavior::ApplicationComponentBehavior&);
    const Krel::String& role;
};

// Each calibration parameter is written twice: its assignment (role INIT-VALUE) among the
// INIT-VALUES, per-instance ones first, and itself among the per-instance or shared parameters;
// the implicit variables come before the explicit ones.
const Wrapper kWrappers[] = {
    {tags::kEvents, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.Events()); }, kNoRole},
    {tags::kExclusiveAreas,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.exclusiveArea()); }, kNoRole},
    {tags::kInitValues,
     [](const behavior::ApplicationComponentBehavior& b) {
         return Members(concatSequences(b.ParametersPim(), b.ParametersShared()));
     },
     tags::kInitValue},
    {tags::kInterRunnableVariables,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(concatSequences(b.IRVImplicit(), b.IRVExplicit())); },
     kNoRole},
    {tags::kPerInstanceCalprms,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ParametersPim()); }, kNoRole},
    {tags::kPerInstanceMemorys, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.PIM()); },
     kNoRole},
    {tags::kPortApiOptions,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.PortAPIOptions()); }, kNoRole},
    {tags::kRunnables, [](const behavior::ApplicationComponentBehavior& b) { return Members(b.Runnables()); },
     kNoRole},
    {tags::kServiceNeedss,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ServiceDependency()); }, kNoRole},
    {tags::kSharedCalprms,
     [](const behavior::ApplicationComponentBehavior& b) { return Members(b.ParametersShared()); }, kNoRole},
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
    writePackageElement<ArxmlWriteTransformer>(behaviour, tags::kInternalBehavior, parent, role,
                                               [&](AutosarElement& element) {
        // Without a component, or of a kind this release has no element for, the export ends here
        // ("Cannot access NULL ref ...", "Invalid component type").
        const component::AtomicComponent atomic = componentOf(behaviour);
        element.addReference(tags::kComponentRef, Krel::String(getAtomicComponentString(atomic)), NamedElement(atomic));
        for (const Wrapper& wrapper : kWrappers)
            element.addSequence(wrapper.tag, wrapper.members(behaviour), wrapper.role);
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
