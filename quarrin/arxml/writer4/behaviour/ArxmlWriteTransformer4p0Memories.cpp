// AUTOSAR 4.0 per-instance memories typed by text, port API options and service dependencies with
// their NV block needs.
#include "Velmora/metamodel/arplatform/behavior/PerInstanceMemory.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortAPIOption.hpp"
#include "Velmora/metamodel/arplatform/behavior/ServiceDependency.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
using Krel::Serializer::Context;

namespace {
// The roles of the data an NV block service uses: its RAM block and its default data.
const Krel::String kRamBlockRole = u"ramBlock";
const Krel::String kDefaultDataRole = u"defaultData";
// Three nested elements, outermost first, handed to addElement as one path.
const Krel::String kDataDefPropsChain = u"SW-DATA-DEF-PROPS/SW-DATA-DEF-PROPS-VARIANTS/SW-DATA-DEF-PROPS-CONDITIONAL";
// The text given with this path belongs to the last step, the SHORT-NAME, not to the two elements
// around it.
const Krel::String kNvBlockNeedsName = u"SERVICE-NEEDS/NV-BLOCK-NEEDS/SHORT-NAME";
} // namespace

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::PerInstanceMemory& memory, const Context& parent,
                                               const Krel::String&) {
    // The model supplies just the two type texts. The initial value and the data properties are
    // passed with empty text whatever the memory holds, and the calls follow the order in which
    // the children are to appear.
    writeOwnedElement(memory, tags::kPerInstanceMemory, parent, [&](AutosarElement& element) {
        element.addElement(tags::kInitValue, Krel::String());
        element.addElement(kDataDefPropsChain, Krel::String());
        element.addElement(tags::kType, memory.typeStr());
        element.addElement(tags::kTypeDefinition, memory.typeDefinitionStr());
    });
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::PortAPIOption&, const Context& parent,
                                               const Krel::String&) {
    // Written empty: the option's port and argument values are not written.
    AutosarElement option = addElement(parent, tags::kPortApiOption, Krel::String(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ServiceDependency& dependency, const Context& parent,
                                               const Krel::String&) {
    // Kept as a local copy because the name is needed again at the very end, inside the callback,
    // for the NV block needs. The callback captures it by reference, so it must stay alive until
    // writeOwnedElement returns.
    const std::u16string shortName = impl->setQName(dependency, Krel::String());
    writeOwnedElement(dependency, tags::kSwcServiceDependency, parent, [&](AutosarElement& element) {
        {
            // The braces end each AutosarElement before its next sibling is begun: ramBlock is
            // gone before defaults is created, and assigned before the service needs are added.
            // Keep that nesting when adding another assignment.
            AutosarElement assigned = addElement(element.getTop(), tags::kAssignedDatas, Krel::String(), Krel::String());
            {
                // This assignment is written even when the dependency has neither a data element
                // nor a per-instance memory; it then holds its ROLE alone. The two tests below are
                // independent, so both references can appear together.
                AutosarElement ramBlock =
                    addElement(assigned.getTop(), tags::kRoleBasedDataAssignment, Krel::String(), Krel::String());
                ramBlock.addElement(tags::kRole, kRamBlockRole);
                // The schema's order: ROLE, USED-DATA-ELEMENT, USED-PARAMETER-ELEMENT, USED-PIM-REF.
                if (dependency.hasUsedDataElement()) {
                    AutosarElement used =
                        addElement(ramBlock.getTop(), tags::kUsedDataElement, Krel::String(), Krel::String());
                    used.addReference(tags::kLocalVariableRef, tags::kVariableDataPrototype,
                                      NamedElement(dependency.UsedDataElement()));
                }
                if (dependency.hasPIM())
                    ramBlock.addReference(tags::kUsedPimRef, tags::kPerInstanceMemory, NamedElement(dependency.PIM()));
            }
            // The whole second assignment depends on the parameter, so no default data role
            // appears without its reference. A dependency with just a per-instance memory gives
            // one assignment, ramBlock with USED-PIM-REF; adding a parameter gives two, ramBlock
            // first and defaultData second.
            if (dependency.hasUsedParameterElement()) {
                AutosarElement defaults =
                    addElement(assigned.getTop(), tags::kRoleBasedDataAssignment, Krel::String(), Krel::String());
                defaults.addElement(tags::kRole, kDefaultDataRole);
                AutosarElement used =
                    addElement(defaults.getTop(), tags::kUsedParameterElement, Krel::String(), Krel::String());
                used.addReference(tags::kLocalParameterRef, tags::kParameterDataPrototype,
                                  NamedElement(dependency.UsedParameterElement()));
            }
        }
        // The NV block needs take the name that setQName returned for the dependency, so the two
        // can be matched by name. This runs outside the tests above, hence also for a dependency
        // that uses no data.
        element.addElement(kNvBlockNeedsName, shortName);
    });
}

} // namespace Transforms
} // namespace mmArplatform
