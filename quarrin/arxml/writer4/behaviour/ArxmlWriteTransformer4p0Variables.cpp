// AUTOSAR 4.0 data of an internal behaviour: exclusive areas, the VARIABLE-DATA-PROTOTYPE of
// inter-runnable variables, static memories and typed per-instance memories, and the accesses of
// runnables to inter-runnable variables.
#include "Velmora/metamodel/arplatform/behavior/ExclusiveArea.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/IrvData.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/interface/VariableData.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace common = Velmora::metamodel::arplatform::common;
using Krel::Serializer::Context;

// The callback is empty because an exclusive area has no children beyond what writeOwnedElement
// writes. Runnables refer to it with the same EXCLUSIVE-AREA tag as destination.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ExclusiveArea& area, const Context& parent,
                                               const Krel::String&) {
    writeOwnedElement(area, tags::kExclusiveArea, parent, [](AutosarElement&) {});
}

// Inter-runnable variables and the variable data of the overload below share one writer; the
// overloads differ only in the visit family that reaches them.
void ArxmlWriteTransformer4p0::writeAutosar(const behavior::IrvData& variable, const Context& parent,
                                            const Krel::String&) {
    writeVariableDataPrototype(variable, parent);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const Velmora::metamodel::arplatform::interface::VariableData& variable,
                                               const Context& parent, const Krel::String&) {
    writeVariableDataPrototype(variable, parent);
}

// Takes the common base class, so it can use only what both kinds of variable offer. The
// properties go before the initial value.
void ArxmlWriteTransformer4p0::writeVariableDataPrototype(const common::Data& variable, const Context& parent) {
    writeOwnedElement(variable, tags::kVariableDataPrototype, parent, [&](AutosarElement& element) {
        writeDataPrototypeProps(variable, element, tags::kStandard, kDataProps4);
        // The two forms of initial value are passed with their flags in mirrored order: flag and
        // value, then value and flag. Both flags are plain booleans, so swapping them would still
        // compile.
        writeInitialValue(element, tags::kInitValue, variable.hasDefaultValue(), variable.DefaultValue(),
                          variable.InitValue(), variable.hasInitValue());
    });
}

// Used for read and written inter-runnable variables alike.
void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::IrvAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeOwnedElement(access, tags::kVariableAccess, parent, [&](AutosarElement& element) {
        const common::Data variable = access.instanceRef().DataElements();
        // Leaves only the callback: an access without a variable is still written, with no
        // ACCESSED-VARIABLE in it.
        if (!variable.isValid()) return;
        AutosarElement accessed = addElement(element.getTop(), tags::kAccessedVariable, Krel::String(), Krel::String());
        // The variable belongs to the same behaviour, so a plain reference is enough and no
        // instance reference is needed. Its destination tag must stay the one
        // writeVariableDataPrototype gives the variable.
        accessed.addReference(tags::kLocalVariableRef, tags::kVariableDataPrototype, variable);
    });
}

} // namespace Transforms
} // namespace mmArplatform
