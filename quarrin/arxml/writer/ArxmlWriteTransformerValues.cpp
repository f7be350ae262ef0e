// The value bodies both schemas write: CONSTANT-SPECIFICATION with its value in the schema's
// wrapper, the cells and slots of arrays and records, which write no element of their own (their
// value is dispatched again straight into the owner's wrapper), and the INVALID-VALUE of a value
// type. The array and record values are in ArxmlWriteTransformerElements.hpp.
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Cell.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/Slot.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
namespace types = Velmora::metamodel::types;
using Krel::Serializer::Context;

void ArxmlWriteTransformer::writeConstantSpecification(const types::ConstantSpecification& constant,
                                                       const Context& parent, const Krel::String& role,
                                                       const Krel::String& valueTag) {
    if (impl->moveElement(constant, role)) return;
    PathScope scope(impl->fPathStack, impl->setQName(constant, Krel::String()));
    // UUID, SHORT-NAME and the comments as DESC: a constant has no other identifiable content.
    AutosarElement element = addElement(parent, tags::kConstantSpecification, constant);
    const mm::foundation::ValueSpecification value = constant.ConstantValue();
    if (!value.isValid()) return;
    AutosarElement wrapper = addElement(element.getTop(), valueTag, Krel::String(), Krel::String());
    writeAutosarConstVisit(value, wrapper.getTop(), Krel::String());
}

// A member without value ends the export ("Visitation on null object").
void ArxmlWriteTransformer::writeAutosarConst(const types::Cell& cell, const Context& parent, const Krel::String&) {
    writeAutosarConstVisit(cell.Value(), parent, Krel::String());
}

void ArxmlWriteTransformer::writeAutosarConst(const types::Slot& slot, const Context& parent, const Krel::String&) {
    writeAutosarConstVisit(slot.Value(), parent, Krel::String());
}

void ArxmlWriteTransformer::writeInvalidValue(const mm::foundation::ValueType& type, const Context& parent) {
    if (!type.hasInvalidValue()) return;
    const mm::foundation::ValueSpecification invalid = type.InvalidValue();
    if (!invalid.isValid()) return;
    AutosarElement element = addElement(parent, tags::kInvalidValue, Krel::String(), Krel::String());
    writeAutosarVisit(invalid, element.getTop(), Krel::String());
}

} // namespace Transforms
} // namespace mmArplatform
