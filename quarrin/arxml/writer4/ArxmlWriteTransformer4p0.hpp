#pragma once
// ArxmlWriteTransformer4p0: the ARXML writer of the AUTOSAR 4.0 schema ("AUTOSAR_4-0-2.xsd").
//
// It reuses the release-3.1.4 writer's construction, state, settings, names and shared writers, and
// has its own eight dispatch tables (ArxmlWriteTransformer4p0Tables.cpp), its own fallback and its
// own typed writers. A class listed in a table reaches the overload of this class for it; until
// that overload exists the entry ends in the family's catch-all, like an unlisted class.
//
// The catch-alls are declared here so that they stay visible next to the typed overloads added to
// this class (a typed overload would otherwise hide the inherited catch-all).
#include "arxml/writer/ArxmlWriteTransformer.hpp"

namespace mmArplatform {
namespace Transforms {

class ArxmlWriteTransformer4p0 : public ArxmlWriteTransformer {
public:
    ArxmlWriteTransformer4p0();
    ~ArxmlWriteTransformer4p0() override;

    // The fallback for an object the Autosar table does not list: the families Type, Interface,
    // Bhv, IRef, Const, Port, Composition in this order; when none has a writer, the object is
    // logged ("writeAutosar skipping element of meta-class: %s") and skipped.
    void writeAutosar(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    // The family catch-alls: throw NoSuchVisitable.
    void writeAutosarPort(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarComposition(const Krel::ClassObject& object, const Context& parent,
                                 const Krel::String& role) override;
    void writeAutosarInterface(const Krel::ClassObject& object, const Context& parent,
                               const Krel::String& role) override;
    void writeAutosarType(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarBhv(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarIRef(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;
    void writeAutosarConst(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override;

private:
    void setSchema4Tables();
};

} // namespace Transforms
} // namespace mmArplatform
