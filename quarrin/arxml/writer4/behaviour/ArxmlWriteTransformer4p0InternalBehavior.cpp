// AUTOSAR 4.0 SWC-INTERNAL-BEHAVIOR: the wrapper of an atomic component's behaviour, with its
// eighteen child groups in the order of the schema whatever the order of the model. The members of
// each group are written by the writers of their own classes.
#include "Velmora/metamodel/arplatform/behavior/ApplicationComponentBehavior.hpp"
#include "Velmora/metamodel/arplatform/behavior/Event.hpp"
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/IncludedDataTypeSet.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/behavior/PerInstanceMemory.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortAPIOption.hpp"
#include "Velmora/metamodel/arplatform/behavior/Runnable.hpp"
#include "Velmora/metamodel/arplatform/behavior/ServiceDependency.hpp"
#include "Velmora/metamodel/arplatform/common/DataTypeMappingSet.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
#include "Velmora/metamodel/arplatform/variant/VariationPointProxy.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
using Krel::Serializer::Context;

namespace {
// No restart or termination is handled by the generated code.
const Krel::String kNoSupport = u"NO-SUPPORT";
} // namespace

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ApplicationComponentBehavior& behaviour,
                                               const Context& parent, const Krel::String& role) {
    // Members that only the behaviour family writes go to it directly; parameters and inter-runnable
    // variables are in the general table.
    const FamilyVisit bhv = &ArxmlWriteTransformerBase::writeAutosarBhvVisit;
    const Krel::String none;
    writePackageElement(behaviour, tags::kSwcInternalBehavior, parent, role, [&](AutosarElement& element) {
        element.addSequence(tags::kConstantMemorys, behaviour.ParametersConst(), none);
        element.addReferences(tags::kDataTypeMappingRefs, behaviour.DataTypeMapping(), tags::kDataTypeMappingRef,
                              tags::kDataTypeMappingSet);
        element.addSequence(tags::kExclusiveAreas, behaviour.exclusiveArea(), none, bhv);
        element.addSequence(tags::kStaticMemorys, behaviour.StaticMemory(), none, bhv);
        element.addSequence(tags::kArTypedPerInstanceMemorys, behaviour.ArTypedPIM(), none, bhv);
        element.addSequence(tags::kEvents, behaviour.Events(), none, bhv);
        element.addSequence(tags::kExplicitInterRunnableVariables, behaviour.IRVExplicit(), none);
        element.addElement(tags::kHandleTerminationAndRestart, kNoSupport);
        element.addSequence(tags::kImplicitInterRunnableVariables, behaviour.IRVImplicit(), none);
        element.addSequence(tags::kIncludedDataTypeSets, behaviour.IncludedDataTypeSets(), none, bhv);
        element.addSequence(tags::kPerInstanceMemorys, behaviour.PIM(), none, bhv);
        element.addSequence(tags::kPerInstanceParameters, behaviour.ParametersPim(), none);
        element.addSequence(tags::kPortApiOptions, behaviour.PortAPIOptions(), none, bhv);
        element.addSequence(tags::kRunnables, behaviour.Runnables(), none, bhv);
        element.addSequence(tags::kServiceDependencys, behaviour.ServiceDependency(), none, bhv);
        element.addSequence(tags::kSharedParameters, behaviour.ParametersShared(), none);
        element.addElement(tags::kSupportsMultipleInstantiation,
                           ArxmlWriteTransformerImpl::getBoolString(behaviour.isMultiInstantiable()));
        element.addSequence(tags::kVariationPointProxys, behaviour.variationPointProxy(), none, bhv);
    });
}

} // namespace Transforms
} // namespace mmArplatform
