// The AUTOSAR 4.0 writer: construction, the root element's texts and the dispatch fallback.
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

#include "Tamsk/XmlConstants.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"

namespace mmArplatform {
namespace Transforms {

using Krel::Serializer::Context;

// Made when the library is loaded.
const std::u16string ArxmlWriteTransformer4p0::autosarNamespace(tags::kAutosarNamespace.str());
const std::u16string ArxmlWriteTransformer4p0::xsiNamespace(Tamsk::XmlConstants::XSI_NS_URI);
// The blank that begins the literal is needed: XML Schema reads this attribute as pairs of
// namespace and location split by white space, so without it both would run together into one
// token.
const std::u16string ArxmlWriteTransformer4p0::schemaLocation(tags::kAutosarNamespace.str() + u" AUTOSAR_4-0-2.xsd");

// The release-3.1.4 part is complete when the tables are set; if that throws, its destructor runs.
ArxmlWriteTransformer4p0::ArxmlWriteTransformer4p0() {
    setSchema4Tables();
    // These fields are inherited, so they are set in the body once the base constructor has run,
    // replacing what it left. Only the addresses of static rows are kept; the writer does not own
    // them.
    fDocumentation = &kAutosar4Documentation;
    fPorts = &kAutosar4Ports;
    fBehaviour = &kAutosar4Behaviour;
    fKeptDestKind = kReferenceDestKind;
}

// The class adds no instance data of its own, so the inherited part does all the cleanup.
ArxmlWriteTransformer4p0::~ArxmlWriteTransformer4p0() = default;

void ArxmlWriteTransformer4p0::writeAutosar(const Krel::ClassObject& object, const Context& parent,
                                            const Krel::String& role) {
    // The Autosar table is left out: this fallback serves objects that table does not list, so
    // asking it again could lead back here.
    writeThroughFamilies({&ArxmlWriteTransformer4p0::fTypeTable, &ArxmlWriteTransformer4p0::fInterfaceTable,
                          &ArxmlWriteTransformer4p0::fBhvTable, &ArxmlWriteTransformer4p0::fIRefTable,
                          &ArxmlWriteTransformer4p0::fConstTable, &ArxmlWriteTransformer4p0::fPortTable,
                          &ArxmlWriteTransformer4p0::fCompositionTable},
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
// The declarations of this name here hide the release-3.1.4 overloads. Without the Integer
// overload of this class, for example, an Integer would end here and throw instead of being
// written in the 3.1.4 form.
void ArxmlWriteTransformer4p0::writeAutosarType(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarBhv(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
void ArxmlWriteTransformer4p0::writeAutosarIRef(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}
// Throwing lets a caller tell a missing writer from one that chose to write nothing, and it
// happens before any output.
void ArxmlWriteTransformer4p0::writeAutosarConst(const Krel::ClassObject&, const Context&, const Krel::String&) {
    throw NoSuchVisitable();
}

} // namespace Transforms
} // namespace mmArplatform
