// Release-3.1.4 elements of an internal behaviour besides its events and runnables: exclusive
// areas, inter-runnable variables, per-instance memories, port API options and the NV block needs
// of its service dependencies. The runnables and the NV block needs refer to them by the names
// recorded here.
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/behavior/PerInstanceMemory.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortAPIOption.hpp"
#include "Velmora/metamodel/arplatform/behavior/ServiceDependency.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
using Krel::Serializer::Context;

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::ExclusiveArea& area, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(area, tags::kExclusiveArea, parent, [](AutosarElement&) {});
}

// SW-DATA-DEF-PROPS and TYPE-TREF are the data prototypes' body; the initial value is the value
// specification the variable references (its default value), as the release-3 reader keeps it.
void ArxmlWriteTransformer::writeAutosar(const behavior::IrvData& variable, const Context& parent,
                                         const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(variable, tags::kInterRunnableVariable, parent,
                                             [&](AutosarElement& element) {
        writeDataPrototypeProps(variable, element, tags::kStandard, kDataProps3);
        element.addElement(tags::kCommunicationApproach,
                           variable.Kind().value() == behavior::IrvKind::Implicit ? tags::kImplicit : tags::kExplicit);
        if (!variable.hasDefaultValue()) return;
        const Velmora::metamodel::foundation::ValueSpecification value = variable.DefaultValue();
        if (value.isValid())
            element.addReference(tags::kInitValueRef, Krel::String(ArxmlWriteTransformerImpl::getValueSpecDest(value)),
                                 NamedElement(value));
    });
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::PerInstanceMemory& memory, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(memory, tags::kPerInstanceMemory, parent, [&](AutosarElement& element) {
        element.addElement(tags::kType, memory.typeStr());
        element.addElement(tags::kTypeDefinition, memory.typeDefinitionStr());
    });
}

void ArxmlWriteTransformer::writeAutosarBhv(const behavior::PortAPIOption&, const Context& parent,
                                            const Krel::String&) {
    // Written empty: the option's port and argument values are not written.
    AutosarElement option = addElement(parent, tags::kPortApiOption, Krel::String(), Krel::String());
}

// Every service dependency is written as the NV block needs it stands for here: its default block
// (a calibration parameter) and its mirror block (a per-instance memory).
void ArxmlWriteTransformer::writeAutosarBhv(const behavior::ServiceDependency& dependency, const Context& parent,
                                            const Krel::String&) {
    writeOwnedElement<ArxmlWriteTransformer>(dependency, tags::kSwcNvBlockNeeds, parent, [&](AutosarElement& element) {
        if (dependency.hasUsedParameterElement())
            element.addReference(tags::kDefaultBlockRef, tags::kCalprmElementPrototype,
                                 NamedElement(dependency.UsedParameterElement()));
        if (dependency.hasPIM())
            element.addReference(tags::kMirrorBlockRef, tags::kPerInstanceMemory, NamedElement(dependency.PIM()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
