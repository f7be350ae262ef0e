// The AUTOSAR 4.0 writer: construction and the dispatch fallback.
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"


namespace mmArplatform {
namespace Transforms {

using Krel::Serializer::Context;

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
