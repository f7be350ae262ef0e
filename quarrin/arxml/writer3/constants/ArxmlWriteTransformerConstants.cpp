// Release-3.1.4 constants and values: CONSTANT-SPECIFICATION with its VALUE, literals of the kind of
// their type (BOOLEAN-, INTEGER-, REAL-LITERAL), enumeration literal references, constant
// references, and array and record specifications with their cells and slots.
//
// Every value is a named element (UUID, SHORT-NAME) that records its qualified name and opens a path
// scope, so that nested values are named below it; it writes no identifiable content. Its tag is the
// DEST that references to it carry (ArxmlWriteTransformerImpl::getValueSpecDest). Constants, cells
// and slots are the bodies both schemas share (writer/ArxmlWriteTransformerValues.cpp).
#include "Velmora/metamodel/types/Cell.hpp"
#include "Velmora/metamodel/types/ConstantReference.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/EnumerationLiteral.hpp"
#include "Velmora/metamodel/types/EnumerationLiteralReference.hpp"
#include "Velmora/metamodel/types/LiteralReal.hpp"
#include "Velmora/metamodel/types/MatrixValueSpecification.hpp"
#include "Velmora/metamodel/types/Slot.hpp"
#include "Velmora/metamodel/types/StructureValueSpecification.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;
using Impl = ArxmlWriteTransformerImpl;

namespace {
// Array and record specifications: named elements with a TYPE-TREF, each member visited through
// the fallback, which logs a cell or slot whose value no family writes.
const CompositeValueRendering kCompositeValue3{true, nullptr};
} // namespace

void ArxmlWriteTransformer::writeValueTypeRef(AutosarElement& element, const mm::foundation::ValueSpecification& value) {
    if (!value.hasType()) return;
    const mm::foundation::Type type = value.Type();
    if (!Impl::getLiteralKind(type).typed) return;
    element.addReference(tags::kTypeTref, Impl::getTypeDest(type), NamedElement(type));
}

void ArxmlWriteTransformer::writeAutosarConst(const types::ConstantSpecification& constant, const Context& parent,
                                              const Krel::String& role) {
    writeConstantSpecification(constant, parent, role, tags::kValue);
}

void ArxmlWriteTransformer::writeAutosarConst(const types::LiteralReal& literal, const Context& parent,
                                              const Krel::String& role) {
    if (impl->moveElement(literal, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(literal, Krel::String()));
    const Impl::LiteralKind kind = Impl::getLiteralKind(literal.Type());
    AutosarElement element = addElement(parent, *kind.tag, literal);
    writeValueTypeRef(element, literal);
    element.addValueElement(tags::kValue, Krel::String(Impl::getValueText(literal.Value(), kind)));
}

void ArxmlWriteTransformer::writeAutosarConst(const types::EnumerationLiteralReference& reference,
                                              const Context& parent, const Krel::String& role) {
    if (impl->moveElement(reference, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(reference, Krel::String()));
    const bool typed = Impl::getLiteralKind(reference.Type()).typed;
    AutosarElement element = addElement(parent, Impl::getValueSpecDest(reference), reference);
    writeValueTypeRef(element, reference);
    // A typed reference needs its literal: without one the export ends ("Cannot access NULL ref").
    if (typed || (reference.hasLiteral() && reference.literal().isValid()))
        element.addValueElement(tags::kValue, Krel::String(Impl::getIntegerString(reference.literal().value())));
    else
        element.addValueElement(tags::kValue, reference.LiteralText());
}

void ArxmlWriteTransformer::writeAutosarConst(const types::ConstantReference& reference, const Context& parent,
                                              const Krel::String& role) {
    if (impl->moveElement(reference, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(reference, Krel::String()));
    AutosarElement element = addElement(parent, tags::kConstantReference, reference);
    writeValueTypeRef(element, reference);
    element.addReference(tags::kConstantRef, tags::kConstantSpecification, NamedElement(reference.Value()));
}

void ArxmlWriteTransformer::writeAutosarConst(const types::MatrixValueSpecification& value, const Context& parent,
                                              const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kArraySpecification, tags::kElements, value.ownedCell(),
                        kCompositeValue3);
}

void ArxmlWriteTransformer::writeAutosarConst(const types::StructureValueSpecification& value,
                                              const Context& parent, const Krel::String& role) {
    writeCompositeValue(value, parent, role, tags::kRecordSpecification, tags::kElements, value.OwnedSlot(),
                        kCompositeValue3);
}

} // namespace Transforms
} // namespace mmArplatform
