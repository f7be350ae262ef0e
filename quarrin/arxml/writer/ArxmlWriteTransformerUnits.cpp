// The content of UNIT and PHYSICAL-DIMENSION, shared by both writers: the schemas differ only in the
// display name of a unit without symbol, which AUTOSAR 4.0 builds from superscripts and subscripts.
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/DimensionExponents.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/AutosarElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;

void ArxmlWriteTransformer::writeUnitContent(const mm::types::Unit& unit, AutosarElement& element,
                                             bool scriptsWithoutSymbol) {
    if (unit.hasSymbol()) {
        element.addValueElement(tags::kDisplayName, unit.Symbol());
    } else if (scriptsWithoutSymbol) {
        const Krel::Sequence<Krel::String> superscripts = unit.Superscript();
        const Krel::Sequence<Krel::String> subscripts = unit.Subscript();
        if (!superscripts.empty() || !subscripts.empty()) {
            AutosarElement displayName = addElement(element.getTop(), tags::kDisplayName, Krel::String(), Krel::String());
            // Texts as read: escaped character data, never markup.
            for (const Krel::String& text : superscripts) displayName.addElement(tags::kSup, text);
            for (const Krel::String& text : subscripts) displayName.addElement(tags::kSub, text);
        }
    }
    element.addValueElement(tags::kFactorSiToUnit, unit.ConvFactor().toString());
    element.addValueElement(tags::kOffsetSiToUnit, unit.ConvOffset().toString());
    if (unit.hasDimension())
        element.addReference(tags::kPhysicalDimensionRef, tags::kPhysicalDimension, NamedElement(unit.Dimension()));
}

void ArxmlWriteTransformer::writeDimensionContent(const mm::types::Dimension& dimension, AutosarElement& element) {
    const Krel::Sequence<Krel::Integer> exponents = dimension.BaseExponent();
    // The letters are ASCII; the position counts the bytes of the UTF-8 text, so a character of
    // another script takes the positions of its bytes.
    const std::string symbol = dimension.Symbol().to_string();
    for (std::size_t k = 0; k < symbol.size(); ++k) {
        const Krel::String* tag = tags::exponentTag(static_cast<char16_t>(static_cast<unsigned char>(symbol[k])));
        // A letter without an exponent (a Symbol longer than the list) writes nothing.
        if (!tag || k >= exponents.size()) continue;
        AutosarElement exponent = addElement(element.getTop(), *tag, Krel::String(), Krel::String());
        exponent.setMixedContent(exponents[k].toString());
    }
}

} // namespace Transforms
} // namespace mmArplatform
