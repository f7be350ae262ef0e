// AUTOSAR 4.0 shared axis types and lookup-table types, both as APPLICATION-PRIMITIVE-DATA-TYPE.
//
// A shared axis type is a common axis (COM_AXIS) when lookup-table axes use it and a value block
// (VAL_BLK) when none does, unless a parameter typed by it names its category. A lookup-table type
// has one SW-CALPRM-AXIS per axis: a common axis refers to its shared axis type, a standard axis
// describes its points itself (the individual-axis content, written alike for both kinds of type).
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/DataConstr.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/SwRecordLayout.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;

namespace {

const Krel::String kSwDataDefPropsChain = tags::kSwDataDefProps.str() + u"/" + tags::kSwDataDefPropsVariants.str();
const Krel::String kValueBlockCategory = u"VAL_BLK";
const Krel::String kCommonAxisCategory = u"COM_AXIS";
const Krel::String kStandardAxisCategory = u"STD_AXIS";
// A symbolic size is fixed when the code is compiled.
const Krel::String kPreCompileTime = u"PRE-COMPILE-TIME";

// The value type of an axis; null when it has none.
types::PrimitiveType valueTypeOf(const types::Axis& axis) {
    return axis.hasType() ? axis.Type() : types::PrimitiveType();
}

} // namespace

void ArxmlWriteTransformer4p0::writeAxisSize(AutosarElement& parent, const Krel::String& tag,
                                             const types::Axis& axis) {
    const Krel::Sequence<Krel::String> symbolic = axis.SymbolicDimensions();
    if (symbolic.size() == 1) {
        AutosarElement size = addElement(parent.getTop(), tag, Krel::String(), Krel::String());
        size.addAttribute(tags::kBindingTime, kPreCompileTime);
        // SYSC-REF markup stays markup; any other markup is written as text.
        size.setMixedContent(symbolic.front());
        return;
    }
    parent.addElement(tag, Krel::String(ArxmlWriteTransformerImpl::getIntegerString(axis.Dimensions())));
}

void ArxmlWriteTransformer4p0::writeIndividualAxis(const types::Axis& axis, AutosarElement& individual) {
    if (axis.hasInputVariableType()) {
        const types::PrimitiveType input = axis.InputVariableType();
        if (input.isValid() && input.IsApplication())
            individual.addReference(tags::kInputVariableTypeRef, tags::kApplicationPrimitiveDataType,
                                    NamedElement(input));
    }
    const types::PrimitiveType valueType = valueTypeOf(axis);
    if (valueType.isValid() && valueType.hasCompuMethod())
        individual.addReference(tags::kCompuMethodRef, tags::kCompuMethod, NamedElement(valueType.CompuMethod()));
    // The axis has as many points as it may have at most.
    writeAxisSize(individual, tags::kSwMaxAxisPoints, axis);
    writeAxisSize(individual, tags::kSwMinAxisPoints, axis);
    if (valueType.isValid() && valueType.hasDataConstr())
        individual.addReference(tags::kDataConstrRef, tags::kDataConstr, NamedElement(valueType.DataConstr()));
}

void ArxmlWriteTransformer4p0::writeAutosarType(const types::SharedAxisType& type, const Context& parent,
                                                const Krel::String& role) {
    if (impl->moveElement(type, role)) return;
    if (!role.empty()) return;
    writeOwnedElement(type, tags::kApplicationPrimitiveDataType, parent, [&](AutosarElement& element) {
        // The same rule gives the data prototypes of this type their category.
        const Krel::String category = getTypeCategory(type);
        element.addValueElement(tags::kCategory, category);
        AutosarElement conditional = addElement(element.addElement(kSwDataDefPropsChain),
                                                tags::kSwDataDefPropsConditional, Krel::String(), Krel::String());
        conditional.addValueElement(tags::kSwCalibrationAccess, impl->fSwCalibrationAccessDefault);
        const types::Axis axis = type.Axis();
        const types::PrimitiveType valueType = valueTypeOf(axis);
        const Krel::Sequence<types::Axis> referring = type.ReferringAxes();
        if (category == kValueBlockCategory) {
            writeAxisSize(conditional, tags::kSwValueBlockSize, axis);
            if (valueType.isValid() && valueType.hasCompuMethod())
                conditional.addReference(tags::kCompuMethodRef, tags::kCompuMethod,
                                         NamedElement(valueType.CompuMethod()));
            if (valueType.isValid() && valueType.hasDataConstr())
                conditional.addReference(tags::kDataConstrRef, tags::kDataConstr, NamedElement(valueType.DataConstr()));
        } else {
            AutosarElement set = addElement(conditional.getTop(), tags::kSwCalprmAxisSet, Krel::String(), Krel::String());
            AutosarElement calprmAxis = addElement(set.getTop(), tags::kSwCalprmAxis, Krel::String(), Krel::String());
            // The position of its one user among that table's axes; none for several users.
            if (referring.size() == 1) {
                unsigned long count = 0;
                calprmAxis.addElement(tags::kSwAxisIndex,
                                      Krel::String(ArxmlWriteTransformerImpl::getIntegerString(getAxisIndex(type, count))));
            }
            AutosarElement individual =
                addElement(calprmAxis.getTop(), tags::kSwAxisIndividual, Krel::String(), Krel::String());
            writeIndividualAxis(axis, individual);
        }
        if (type.hasSwRecordLayout()) {
            const types::SwRecordLayout layout = type.SwRecordLayout();
            if (layout.isValid()) conditional.addReference(tags::kSwRecordLayoutRef, tags::kSwRecordLayout, NamedElement(layout));
        }
        // The unit of a common axis is its users' concern.
        if (referring.empty() && valueType.isValid() && valueType.hasUnit())
            conditional.addReference(tags::kUnitRef, tags::kUnit, NamedElement(valueType.Unit()));
    });
}

void ArxmlWriteTransformer4p0::writeAutosarType(const types::LookupTableType& table, const Context& parent,
                                                const Krel::String& role) {
    if (impl->moveElement(table, role)) return;
    if (!role.empty()) return;
    // Only application tables are written; the others keep their name, so that references to
    // them still name a path.
    if (!table.IsApplication()) {
        impl->setQName(table, Krel::String());
        return;
    }
    writeOwnedElement(table, tags::kApplicationPrimitiveDataType, parent, [&](AutosarElement& element) {
        element.addValueElement(tags::kCategory, table.category());
        AutosarElement conditional = addElement(element.addElement(kSwDataDefPropsChain),
                                                tags::kSwDataDefPropsConditional, Krel::String(), Krel::String());
        conditional.addValueElement(tags::kSwCalibrationAccess, impl->fSwCalibrationAccessDefault);
        {
            AutosarElement set = addElement(conditional.getTop(), tags::kSwCalprmAxisSet, Krel::String(), Krel::String());
            std::int64_t n = 0;
            for (const types::Axis& axis : table.Axes()) {
                AutosarElement calprmAxis = addElement(set.getTop(), tags::kSwCalprmAxis, Krel::String(), Krel::String());
                calprmAxis.addElement(tags::kSwAxisIndex,
                                      Krel::String(ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(++n))));
                const bool common = axis.hasSharedAxis();
                calprmAxis.addElement(tags::kCategory, common ? kCommonAxisCategory : kStandardAxisCategory);
                if (common) {
                    AutosarElement grouped =
                        addElement(calprmAxis.getTop(), tags::kSwAxisGrouped, Krel::String(), Krel::String());
                    grouped.addReference(tags::kSharedAxisTypeRef, tags::kApplicationPrimitiveDataType,
                                         NamedElement(axis.SharedAxis()));
                } else {
                    AutosarElement individual =
                        addElement(calprmAxis.getTop(), tags::kSwAxisIndividual, Krel::String(), Krel::String());
                    writeIndividualAxis(axis, individual);
                }
            }
        }
        // The table values' references, the record layout's among them, need the value type.
        if (!table.hasBaseType()) return;
        const types::PrimitiveType valueType = table.BaseType();
        if (!valueType.isValid()) return;
        if (valueType.hasCompuMethod())
            conditional.addReference(tags::kCompuMethodRef, tags::kCompuMethod, NamedElement(valueType.CompuMethod()));
        if (valueType.hasDataConstr())
            conditional.addReference(tags::kDataConstrRef, tags::kDataConstr, NamedElement(valueType.DataConstr()));
        if (table.hasSwRecordLayout()) {
            const types::SwRecordLayout layout = table.SwRecordLayout();
            if (layout.isValid()) conditional.addReference(tags::kSwRecordLayoutRef, tags::kSwRecordLayout, NamedElement(layout));
        }
        if (valueType.hasUnit()) conditional.addReference(tags::kUnitRef, tags::kUnit, NamedElement(valueType.Unit()));
    });
}

} // namespace Transforms
} // namespace mmArplatform
