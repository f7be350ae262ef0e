// AUTOSAR 4.0 parameter accesses of runnables: PARAMETER-ACCESS with the accessed parameter and,
// for an access with axis entries, the variables or axis parameters that feed the axes
// (SW-CALPRM-AXIS-SET) and the variables compared (SW-COMPARISON-VARIABLES).
#include "Velmora/metamodel/arplatform/behavior/ComponentParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/behavior/PortParameterAccess.hpp"
#include "Velmora/metamodel/arplatform/common/Data.hpp"
#include "Velmora/metamodel/arplatform/instance/DataInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/FlowDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataCompInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/ParameterDataPortInstanceRef.hpp"
#include "Velmora/metamodel/arplatform/instance/VariableDataCompInstanceRef.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace behavior = Velmora::metamodel::arplatform::behavior;
namespace instance = Velmora::metamodel::arplatform::instance;
using Krel::Serializer::Context;

namespace {
// Fills the last two arguments of addElement for the wrapper elements, which stand for no model
// object. PARAMETER-ACCESS itself is opened from the access instead.
const Krel::String kNone;
} // namespace

// Tries the entry as one kind of instance reference after the other, and the first valid
// conversion decides the form. The caller opens the enclosing list, either the variable references
// of an axis or SW-COMPARISON-VARIABLES; an entry of neither kind adds nothing to it.
void ArxmlWriteTransformer4p0::writeAxisVariable(const instance::DataInstanceRef& entry, const Context& parent) {
    if (instance::VariableDataCompInstanceRef(entry).isValid()) {
        // For a variable of the component the visit gets the AUTOSAR-VARIABLE tag itself. A
        // variable reached through a port needs that element opened first, with the instance
        // reference nested one level deeper.
        writeAutosarIRefVisit(entry, parent, tags::kAutosarVariable);
    } else if (instance::FlowDataPortInstanceRef(entry).isValid()) {
        AutosarElement variable = addElement(parent, tags::kAutosarVariable, kNone, kNone);
        writeAutosarIRefVisit(entry, variable.getTop(), tags::kAutosarVariableIref);
    }
}

// Writes the axes of an access whose parameter has a lookup table type, then its comparison
// variables. The entries of the access drive the loop; the axes of the type decide only between
// the grouped and the individual form.
template <class Access>
void ArxmlWriteTransformer4p0::writeLookupTableAxisSet(const Access& access, const mm::types::LookupTableType& type,
                                                       AutosarElement& element) {
    const auto reference = access.instanceRef();
    const Krel::Sequence<instance::DataInstanceRef> axes = reference.SwDataDefPropsInstanceRef();
    // Without axis entries no data definition properties are written at all; comparison variables
    // alone do not bring them about.
    if (!axes.isValid() || axes.empty()) return;
    // One shared axis makes every axis entry a grouped one.
    bool grouped = false;
    // The flag stays false for a type with no axes or no shared one. With two axes of which only
    // the second is shared it goes from false to true, and the first entry is then written as
    // grouped too, because the flag is settled before the entry loop.
    for (const mm::types::Axis& axis : type.Axes()) grouped = grouped || axis.hasSharedAxis();
    // The callback captures the locals of this method by reference, so it may run only while this
    // call lasts.
    writeDataDefProps(element.getTop(), [&](AutosarElement& conditional) {
        {
            // The inner block ends the life of the axis set before SW-COMPARISON-VARIABLES is
            // opened under the same parent.
            AutosarElement set = addElement(conditional.getTop(), tags::kSwCalprmAxisSet, kNone, kNone);
            long long index = 1;
            for (const instance::DataInstanceRef& entry : axes) {
                AutosarElement axis = addElement(set.getTop(), tags::kSwCalprmAxis, kNone, kNone);
                // Counts from 1 and rises for an entry that matches no branch below as well, so
                // later entries keep their position. Of three entries with an unmatched second,
                // the axes still get 1, 2 and 3, and the second has no reference.
                axis.addElement(tags::kSwAxisIndex, ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(index++)));
                if (grouped) {
                    // A grouped axis takes its points from a parameter, so only parameter
                    // references are tried here; an entry of another kind leaves the group empty.
                    AutosarElement group = addElement(axis.getTop(), tags::kSwAxisGrouped, kNone, kNone);
                    if (instance::ParameterDataCompInstanceRef(entry).isValid()) {
                        writeAutosarIRefVisit(entry, group.getTop(), tags::kArParameter);
                    } else if (instance::ParameterDataPortInstanceRef(entry).isValid()) {
                        AutosarElement parameter = addElement(group.getTop(), tags::kArParameter, kNone, kNone);
                        writeAutosarIRefVisit(entry, parameter.getTop(), tags::kAutosarParameterIref);
                    }
                } else if (instance::VariableDataCompInstanceRef(entry).isValid() ||
                           instance::FlowDataPortInstanceRef(entry).isValid()) {
                    // The condition repeats the two tests of writeAxisVariable, so these wrappers
                    // are opened only when a reference will follow in them. A kind added to that
                    // method has to be added to the condition too.
                    AutosarElement individual = addElement(axis.getTop(), tags::kSwAxisIndividual, kNone, kNone);
                    AutosarElement variables = addElement(individual.getTop(), tags::kSwVariableRefs, kNone, kNone);
                    writeAxisVariable(entry, variables.getTop());
                }
            }
        }
        const Krel::Sequence<instance::DataInstanceRef> compared = reference.SwDataDefPropsSwComparisonVariableInstanceRef();
        // Leaves only the callback: the axis set is already written, and an empty
        // SW-COMPARISON-VARIABLES is avoided.
        if (!compared.isValid() || compared.empty()) return;
        AutosarElement comparison = addElement(conditional.getTop(), tags::kSwComparisonVariables, kNone, kNone);
        for (const instance::DataInstanceRef& entry : compared) writeAxisVariable(entry, comparison.getTop());
    });
}

// Serves a parameter whose type is not a lookup table. The entries all share one axis: three
// variables give one SW-CALPRM-AXIS with three references and no index, where the lookup table
// form would give three axes. Comparison variables are not looked at here.
template <class Access>
void ArxmlWriteTransformer4p0::writeSharedAxisVariableRefs(const Access& access, AutosarElement& element) {
    const Krel::Sequence<instance::DataInstanceRef> axes = access.instanceRef().SwDataDefPropsInstanceRef();
    if (!axes.isValid() || axes.empty()) return;
    writeDataDefProps(element.getTop(), [&](AutosarElement& conditional) {
        AutosarElement set = addElement(conditional.getTop(), tags::kSwCalprmAxisSet, kNone, kNone);
        AutosarElement axis = addElement(set.getTop(), tags::kSwCalprmAxis, kNone, kNone);
        AutosarElement individual = addElement(axis.getTop(), tags::kSwAxisIndividual, kNone, kNone);
        AutosarElement variables = addElement(individual.getTop(), tags::kSwVariableRefs, kNone, kNone);
        for (const instance::DataInstanceRef& entry : axes) writeAxisVariable(entry, variables.getTop());
    });
}

// Common body of the two writeAutosarBhv overloads below. The flag has to agree with the class of
// the access, since it alone selects how the accessed parameter is nested.
template <class Access>
void ArxmlWriteTransformer4p0::writeParameterAccess(const Access& access, const Context& parent, bool throughPort) {
    // Written where it is met and named by no reference: no qualified name is recorded.
    AutosarElement element = addElement(parent, tags::kParameterAccess, access);
    writeIdentifiable(access, element);
    const auto reference = access.instanceRef();
    // The element and its identifiable part are written by now, so an access without a valid
    // reference still appears, just without its parameter.
    if (!reference.isValid()) return;
    if (throughPort) {
        // Through a port, ACCESSED-PARAMETER is a wrapper around the instance reference; for a
        // parameter of the component the visit gets that tag directly.
        AutosarElement accessed = addElement(element.getTop(), tags::kAccessedParameter, kNone, kNone);
        writeAutosarIRefVisit(reference, accessed.getTop(), tags::kAutosarParameterIref);
    } else {
        writeAutosarIRefVisit(reference, element.getTop(), tags::kAccessedParameter);
    }
    // An instance reference the file gave no parameter has no type to write axes of.
    const auto parameter = reference.DataElements();
    if (!parameter.isValid()) return;
    // Building the wrapper from the type doubles as the type test: for another kind of type it is
    // not valid, and the access takes the single axis form.
    const mm::types::LookupTableType table(parameter.Type());
    if (table.isValid())
        writeLookupTableAxisSet(access, table, element);
    else
        writeSharedAxisVariableRefs(access, element);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::PortParameterAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeParameterAccess(access, parent, true);
}

void ArxmlWriteTransformer4p0::writeAutosarBhv(const behavior::ComponentParameterAccess& access, const Context& parent,
                                               const Krel::String&) {
    writeParameterAccess(access, parent, false);
}

} // namespace Transforms
} // namespace mmArplatform
