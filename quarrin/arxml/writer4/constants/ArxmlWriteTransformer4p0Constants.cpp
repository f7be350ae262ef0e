// AUTOSAR 4.0 constants and values: CONSTANT-SPECIFICATION with its VALUE-SPEC, literal values and
// enumeration literal references (NUMERICAL-, TEXT- or APPLICATION-VALUE-SPECIFICATION), constant
// references, array and record values with their cells and slots, and the application values of
// value blocks, common axes and lookup tables (APPLICATION-VALUE-SPECIFICATION with SW-AXIS-CONTS
// and SW-VALUE-CONT).
//
// Values are no identifiables in the output: no UUID, no SHORT-NAME, their stored name as SHORT-LABEL
// (unchanged, also when empty). Each value still records its qualified name and opens a path scope,
// so that nested values are named below it. Cells and slots write no element of their own: their
// value is dispatched again straight into the owner's ELEMENTS or FIELDS.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Krel/Exception.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/ApplicationValueSpecification.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Cell.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/ConstantReference.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/EnumerationLiteralReference.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/Names.hpp"
#include "Velmora/metamodel/types/LookupTableSpecification.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/MatrixValueSpecification.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/Slot.hpp"
#include "Velmora/metamodel/types/StructureValueSpecification.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;

namespace {

// The fixed CATEGORY of an application value of one literal.
const Krel::String kValueCategory = u"VALUE";
const Krel::String kValueBlockCategory = u"VAL_BLK";
const Krel::String kStandardAxisCategory = u"STD_AXIS";

// The unit of a value type through its compu method; null where a link of the chain is missing.
types::Unit compuMethodUnitOf(const types::PrimitiveType& type) {
    if (!type.isValid() || !type.hasCompuMethod()) return types::Unit();
    const types::CompuMethod method = type.CompuMethod();
    return method.hasUnit() ? method.Unit() : types::Unit();
}

types::PrimitiveType axisValueType(const types::Axis& axis) {
    return axis.hasType() ? axis.Type() : types::PrimitiveType();
}

// The category of a lookup-table value by its number of axes, as the value itself has none: a
// common axis has no axes of its own.
Krel::String categoryByAxes(std::size_t axes) {
    switch (axes) {
    case 0:
        return Krel::String(u"COM_AXIS");
    case 1:
        return Krel::String(u"CURVE");
    case 2:
        return Krel::String(u"MAP");
    case 3:
        return Krel::String(u"CUBOID");
    default:
        return Krel::String(u"CUBE_" + ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(
                                           static_cast<std::int64_t>(axes))));
    }
}

// The first literal of the enumeration whose value is `value`; null when none is.
types::EnumerationLiteral firstLiteralOfValue(const types::Enumeration& enumeration, std::int64_t value) {
    for (const types::EnumerationLiteral& literal : enumeration.Literals())
        if (literal.isValid() && literal.value().value() == value) return literal;
    return types::EnumerationLiteral();
}

// The unit of a value's type, through its compu method: none for a value owned by a value type (an
// invalid value), whose type states the unit itself.
types::Unit unitOf(const types::PrimitiveType& type, const mm::foundation::ValueSpecification& value) {
    if (!type.isValid() || mm::foundation::ValueType(value.getContainer()).isValid()) return types::Unit();
    if (!type.hasCompuMethod()) return types::Unit();
    const types::CompuMethod method = type.CompuMethod();
    if (!method.isValid() || !method.hasUnit()) return types::Unit();
    return method.Unit();
}

} // namespace

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::ConstantSpecification& constant, const Context& parent,
                                                 const Krel::String& role) {
    writeConstantSpecification(constant, parent, role, tags::kValueSpec);
}

void ArxmlWriteTransformer4p0::writeLiteralValue(const mm::foundation::ValueSpecification& value, const Context& parent,
                                                 const LiteralContent& content) {
    if (!content.application) {
        AutosarElement element = addElement(parent, content.isText ? tags::kTextValueSpecification
                                                                   : tags::kNumericalValueSpecification,
                                            Krel::String(), Krel::String());
        element.addElement(tags::kShortLabel, value.Name());
        if (!content.unset) element.addElement(tags::kValue, content.text);
        return;
    }
    AutosarElement element = addElement(parent, tags::kApplicationValueSpecification, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, value.Name());
    element.addElement(tags::kCategory, kValueCategory);
    AutosarElement cont = addElement(element.getTop(), tags::kSwValueCont, Krel::String(), Krel::String());
    if (content.unit.isValid()) cont.addReference(tags::kUnitRef, tags::kUnit, NamedElement(content.unit));
    AutosarElement values = addElement(cont.getTop(), tags::kSwValuesPhys, Krel::String(), Krel::String());
    values.addElement(content.isText ? tags::kVt : tags::kV, content.text);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::LiteralReal& literal, const Context& parent,
                                                 const Krel::String& role) {
    if (impl->moveElement(literal, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(literal, Krel::String()));
    const mm::foundation::Type type = literal.Type();
    const types::Enumeration enumeration(type);
    const double number = literal.Value().value();
    // The value names the first literal of its truncated value; a NaN or a value outside the
    // literals' 32-bit range names none and is written as its number.
    Krel::String name;
    if (enumeration.isValid() && number > -2147483649.0 && number < 2147483648.0) {
        const types::EnumerationLiteral match = firstLiteralOfValue(enumeration, static_cast<std::int32_t>(number));
        if (match.isValid()) name = match.Name();
    }
    LiteralContent content;
    content.isText = !name.empty();
    content.text = content.isText ? name : Krel::String(ArxmlWriteTransformerImpl::getRealStringCompact(Krel::Double(number)));
    // A value the import could not read is not written as a number it never had.
    content.unset = !literal.isSet(mm::types::names::LiteralReal::kRoleValue);
    content.application = impl->IsApplicationType(type);
    if (content.application) content.unit = unitOf(types::PrimitiveType(type), literal);
    writeLiteralValue(literal, parent, content);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::EnumerationLiteralReference& reference,
                                                 const Context& parent, const Krel::String& role) {
    if (impl->moveElement(reference, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(reference, Krel::String()));
    const mm::foundation::Type type = reference.Type();
    const types::Enumeration enumeration(type);
    // The literal of the type with the referenced literal's value wins over the stored text: the
    // referenced literal may belong to another enumeration.
    LiteralContent content;
    content.isText = true;
    content.text = reference.LiteralText();
    if (enumeration.isValid() && reference.hasLiteral()) {
        const types::EnumerationLiteral referenced = reference.literal();
        if (referenced.isValid()) {
            const types::EnumerationLiteral match = firstLiteralOfValue(enumeration, referenced.value().value());
            if (match.isValid()) content.text = match.Name();
        }
    }
    content.application = impl->IsApplicationType(type);
    if (content.application) content.unit = unitOf(enumeration, reference);
    writeLiteralValue(reference, parent, content);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::ConstantReference& reference, const Context& parent,
                                                 const Krel::String& role) {
    if (impl->moveElement(reference, role)) return;
    // A reference without its constant writes nothing, and records no name either.
    const types::ConstantSpecification target = reference.Value();
    if (!target.isValid()) return;
    PathScope scope(impl->fPathStack, impl->setQName(reference, Krel::String()));
    AutosarElement element = addElement(parent, tags::kConstantReference, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, reference.Name());
    element.addReference(tags::kConstantRef, tags::kConstantSpecification, NamedElement(target));
}

// Array and record values: plain elements named by SHORT-LABEL, each member dispatched through the
// Const family.
const CompositeValueRendering kCompositeValue4{false, &ArxmlWriteTransformerBase::writeAutosarConstVisit};

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::MatrixValueSpecification& value, const Context& parent,
                                                 const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kArrayValueSpecification, tags::kElements, value.ownedCell(),
                        kCompositeValue4);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::StructureValueSpecification& value,
                                                 const Context& parent, const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kRecordValueSpecification, tags::kFields, value.OwnedSlot(),
                        kCompositeValue4);
}

// The cells and slots both schemas write alike.
void ArxmlWriteTransformer4p0::writeAutosarConst(const types::Cell& cell, const Context& parent,
                                                 const Krel::String& role) {
    ArxmlWriteTransformer::writeAutosarConst(cell, parent, role);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::Slot& slot, const Context& parent,
                                                 const Krel::String& role) {
    ArxmlWriteTransformer::writeAutosarConst(slot, parent, role);
}

// --- Application values of value blocks, common axes and lookup tables -----------------------------

void ArxmlWriteTransformer4p0::writeValueCont(AutosarElement& parent, const types::Unit& unit,
                                              const std::vector<Krel::Integer>& sizes,
                                              const Krel::Sequence<Krel::String>& values, const Krel::String& category,
                                              const Krel::String& axisIndex) {
    AutosarElement cont = addElement(parent.getTop(), category.empty() ? tags::kSwValueCont : tags::kSwAxisCont,
                                     Krel::String(), Krel::String());
    if (!category.empty()) cont.addElement(tags::kCategory, category);
    if (unit.isValid()) cont.addReference(tags::kUnitRef, tags::kUnit, NamedElement(unit));
    if (!axisIndex.empty()) cont.addElement(tags::kSwAxisIndex, axisIndex);
    if (!sizes.empty()) {
        AutosarElement sizeElement = addElement(cont.getTop(), tags::kSwArraysize, Krel::String(), Krel::String());
        for (const Krel::Integer& size : sizes)
            sizeElement.addElement(tags::kV, Krel::String(ArxmlWriteTransformerImpl::getIntegerString(size)));
    }
    AutosarElement phys = addElement(cont.getTop(), tags::kSwValuesPhys, Krel::String(), Krel::String());
    // The texts as stored: the writer neither reads nor formats them.
    for (const Krel::String& value : values) phys.addElement(tags::kV, value);
}

void ArxmlWriteTransformer4p0::writeSharedAxisValue(const types::SharedAxisType& type,
                                                    const types::ApplicationValueSpecification& value,
                                                    AutosarElement& element) {
    const types::Axis axis = type.Axis();
    std::vector<Krel::Integer> sizes;
    sizes.push_back(axis.Dimensions());
    writeValueCont(element, compuMethodUnitOf(axisValueType(axis)), sizes, value.V(), Krel::String(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeUntypedApplicationValue(const types::ApplicationValueSpecification& value,
                                                            const std::vector<types::LookupTableSpecification>& axes,
                                                            const Krel::String& category, AutosarElement& element) {
    // As the reader made the value: its sizes are those of the values, then one per axis.
    const Krel::Sequence<Krel::Integer> dimensions = value.Dimensions();
    const std::size_t valueSizes = dimensions.size() >= axes.size() ? dimensions.size() - axes.size() : 0;
    element.addElement(tags::kCategory, category);
    if (!axes.empty()) {
        AutosarElement conts = addElement(element.getTop(), tags::kSwAxisConts, Krel::String(), Krel::String());
        std::int64_t k = 0;
        for (const types::LookupTableSpecification& axis : axes) {
            const Krel::Sequence<Krel::String> points = axis.V();
            std::vector<Krel::Integer> size;
            size.push_back(valueSizes + k < dimensions.size() ? dimensions[valueSizes + k]
                                                               : Krel::Integer(static_cast<std::int64_t>(points.size())));
            writeValueCont(conts, types::Unit(), size, points, kStandardAxisCategory,
                           Krel::String(ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(++k))));
        }
    }
    std::vector<Krel::Integer> sizes;
    for (std::size_t i = 0; i < valueSizes; ++i) sizes.push_back(dimensions[i]);
    writeValueCont(element, types::Unit(), sizes, value.V(), Krel::String(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::ApplicationValueSpecification& value,
                                                 const Context& parent, const Krel::String& role) {
    if (impl->moveElement(value, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(value, Krel::String()));
    AutosarElement element = addElement(parent, tags::kApplicationValueSpecification, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, value.Name());
    // A value read from a file has no type: it is written from what it holds, a value block.
    if (!value.hasType()) {
        writeUntypedApplicationValue(value, {}, kValueBlockCategory, element);
        return;
    }
    const mm::foundation::Type type = value.Type();
    element.addElement(tags::kCategory, getTypeCategory(type));
    const types::SharedAxisType shared(type);
    if (shared.isValid()) writeSharedAxisValue(shared, value, element);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::LookupTableSpecification& value,
                                                 const Context& parent, const Krel::String& role) {
    if (impl->moveElement(value, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(value, Krel::String()));
    AutosarElement element = addElement(parent, tags::kApplicationValueSpecification, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, value.Name());
    const Krel::Sequence<types::LookupTableSpecification> axes = value.Axes();
    // A value read from a file has no type: it is written from its own axes, sizes and values.
    if (!value.hasType()) {
        const std::vector<types::LookupTableSpecification> entries(axes.begin(), axes.end());
        writeUntypedApplicationValue(value, entries, categoryByAxes(entries.size()), element);
        return;
    }
    const mm::foundation::Type type = value.Type();
    element.addElement(tags::kCategory, getTypeCategory(type));
    const types::LookupTableType table(type);
    if (!table.isValid()) {
        const types::SharedAxisType shared(type);
        if (shared.isValid()) writeSharedAxisValue(shared, value, element);
        return;
    }
    const Krel::Sequence<types::Axis> typeAxes = table.Axes();
    if (!axes.empty()) {
        KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, axes.size() == typeAxes.size(),
                       "LookupTable Axes count must match its value specification axes count.");
        AutosarElement conts = addElement(element.getTop(), tags::kSwAxisConts, Krel::String(), Krel::String());
        std::int64_t k = 0;
        for (const types::LookupTableSpecification& axis : axes) {
            const types::Axis typeAxis = typeAxes[static_cast<std::size_t>(k)];
            std::vector<Krel::Integer> size;
            size.push_back(typeAxis.Dimensions());
            // Every axis is written as a standard axis, a common one too.
            writeValueCont(conts, compuMethodUnitOf(axisValueType(typeAxis)), size, axis.V(), kStandardAxisCategory,
                           Krel::String(ArxmlWriteTransformerImpl::getIntegerString(Krel::Integer(++k))));
        }
    }
    std::vector<Krel::Integer> sizes;
    sizes.push_back(table.ArraySize());
    writeValueCont(element, compuMethodUnitOf(table.hasBaseType() ? table.BaseType() : types::PrimitiveType()), sizes,
                   value.V(), Krel::String(), Krel::String());
}

} // namespace Transforms
} // namespace mmArplatform
