#pragma once
// The two heads every AUTOSAR 4.0 element writer starts with (used by the writer's own files only):
// the shared heads of ArxmlWriteTransformerElements.hpp with this schema's identifiable content.
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace documentation {
class LanguageSpecific;
}
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {
namespace Transforms {

// The CATEGORY texts of the data types and their elements.
namespace categories {
inline const Krel::String kArray = u"ARRAY";
inline const Krel::String kBoolean = u"BOOLEAN";
inline const Krel::String kDataReference = u"DATA_REFERENCE";
inline const Krel::String kStructure = u"STRUCTURE";
inline const Krel::String kTypeReference = u"TYPE_REFERENCE";
inline const Krel::String kValue = u"VALUE";
} // namespace categories

template <class Body>
bool ArxmlWriteTransformer4p0::writePackageElement(const NamedElement& element, const Krel::String& tag,
                                                   const Context& parent, const Krel::String& role, Body body) {
    return ArxmlWriteTransformer::writePackageElement<ArxmlWriteTransformer4p0>(element, tag, parent, role, body);
}

template <class Body>
void ArxmlWriteTransformer4p0::writeOwnedElement(const NamedElement& element, const Krel::String& tag,
                                                 const Context& parent, Body body) {
    ArxmlWriteTransformer::writeOwnedElement<ArxmlWriteTransformer4p0>(element, tag, parent, body);
}

template <class Body>
void ArxmlWriteTransformer4p0::writePortInterface(const Velmora::metamodel::arplatform::interface::PortInterface& portInterface,
                                                  const Krel::String& tag, const Context& parent,
                                                  const Krel::String& role, Body body) {
    ArxmlWriteTransformer::writePortInterface<ArxmlWriteTransformer4p0>(portInterface, tag, parent, role, body);
}

template <class Body>
void ArxmlWriteTransformer4p0::writeDataDefProps(const Context& parent, Body body) {
    AutosarElement props = addElement(parent, tags::kSwDataDefProps, Krel::String(), Krel::String());
    AutosarElement conditional = addElement(props.addElement(tags::kSwDataDefPropsVariants),
                                            tags::kSwDataDefPropsConditional, Krel::String(), Krel::String());
    body(conditional);
}

} // namespace Transforms
} // namespace mmArplatform
