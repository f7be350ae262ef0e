// The AUTOSAR 4.0 writer: construction, the root element's texts and the dispatch fallback.
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

#include "Tamsk/XmlConstants.hpp"
#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {
namespace Transforms {

using Krel::Serializer::Context;

// Made when the library is loaded.
const std::u16string ArxmlWriteTransformer4p0::autosarNamespace(tags::kAutosarNamespace.str());
const std::u16string ArxmlWriteTransformer4p0::xsiNamespace(Tamsk::XmlConstants::XSI_NS_URI);
const std::u16string ArxmlWriteTransformer4p0::schemaLocation(tags::kAutosarNamespace.str() + u" AUTOSAR_4-0-2.xsd");

// The release-3.1.4 part is complete when the tables are set; if that throws, its destructor runs.
ArxmlWriteTransformer4p0::ArxmlWriteTransformer4p0() { setSchema4Tables(); }

ArxmlWriteTransformer4p0::~ArxmlWriteTransformer4p0() = default;

void ArxmlWriteTransformer4p0::writeAutosar(const Krel::ClassObject& object, const Context& parent,
                                            const Krel::String& role) {
    writeThroughFamilies({&ArxmlWriteTransformer4p0::writeAutosarTypeVisit,
                          &ArxmlWriteTransformer4p0::writeAutosarInterfaceVisit,
                          &ArxmlWriteTransformer4p0::writeAutosarBhvVisit, &ArxmlWriteTransformer4p0::writeAutosarIRefVisit,
                          &ArxmlWriteTransformer4p0::writeAutosarConstVisit,
                          &ArxmlWriteTransformer4p0::writeAutosarPortVisit,
                          &ArxmlWriteTransformer4p0::writeAutosarCompositionVisit},
                         object, parent, role);
}

void ArxmlWriteTransformer4p0::writeAutosarPort(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarComposition(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarInterface(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarType(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarBhv(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarIRef(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarConst(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}

} // namespace Transforms
} // namespace mmArplatform
