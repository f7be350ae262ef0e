// AUTOSAR 4.0 constants and values: CONSTANT-SPECIFICATION with its VALUE-SPEC, literal values and
// enumeration literal references (NUMERICAL-, TEXT- or APPLICATION-VALUE-SPECIFICATION), constant
// references, and array and record values with their cells and slots.
//
// Values are no identifiables in the output: no UUID, no SHORT-NAME, their stored name as SHORT-LABEL
// (unchanged, also when empty). Each value still records its qualified name and opens a path scope,
// so that nested values are named below it. Cells and slots write no element of their own: their
// value is dispatched again straight into the owner's ELEMENTS or FIELDS.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Cell.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/ConstantReference.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/Enumeration.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/EnumerationLiteralReference.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/MatrixValueSpecification.hpp"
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
    if (impl->moveElement(constant, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(constant, Krel::String()));
    // UUID, SHORT-NAME and the comments as DESC: a constant has no other identifiable content.
    AutosarElement element = addElement(parent, tags::kConstantSpecification, constant);
    const mm::foundation::ValueSpecification value = constant.ConstantValue();
    if (!value.isValid()) return;
    AutosarElement valueSpec = addElement(element.getTop(), tags::kValueSpec, Krel::String(), Krel::String());
    writeAutosarConstVisit(value, valueSpec.getTop(), Krel::String());
}

void ArxmlWriteTransformer4p0::writeLiteralValue(const mm::foundation::ValueSpecification& value, const Context& parent,
                                                 const LiteralContent& content) {
    if (!content.application) {
        AutosarElement element = addElement(parent, content.isText ? tags::kTextValueSpecification
                                                                   : tags::kNumericalValueSpecification,
                                            Krel::String(), Krel::String());
        element.addElement(tags::kShortLabel, value.Name());
        element.addElement(tags::kValue, content.text);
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

template <class Members>
void ArxmlWriteTransformer4p0::writeCompositeValue(const mm::foundation::ValueSpecification& value,
                                                   const Context& parent, const Krel::String& role,
                                                   const Krel::String& tag, const Krel::String& membersTag,
                                                   const Members& members) {
    if (impl->moveElement(value, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(value, Krel::String()));
    AutosarElement element = addElement(parent, tag, Krel::String(), Krel::String());
    element.addElement(tags::kShortLabel, value.Name());
    // In sequence order: a cell's index plays no part.
    element.addSequence(membersTag, members, Krel::String(), &ArxmlWriteTransformerBase::writeAutosarConstVisit);
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::MatrixValueSpecification& value, const Context& parent,
                                                 const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kArrayValueSpecification, tags::kElements, value.ownedCell());
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::StructureValueSpecification& value,
                                                 const Context& parent, const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kRecordValueSpecification, tags::kFields, value.OwnedSlot());
}

// A member without value ends the export ("Visitation on null object").
void ArxmlWriteTransformer4p0::writeAutosarConst(const types::Cell& cell, const Context& parent, const Krel::String&) {
    writeAutosarConstVisit(cell.Value(), parent, Krel::String());
}

void ArxmlWriteTransformer4p0::writeAutosarConst(const types::Slot& slot, const Context& parent, const Krel::String&) {
    writeAutosarConstVisit(slot.Value(), parent, Krel::String());
}

} // namespace Transforms
} // namespace mmArplatform
