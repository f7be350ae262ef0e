// AUTOSAR 4.0 units (UNIT) and physical dimensions (PHYSICAL-DIMENSION). The content is the one both
// schemas write; a unit without symbol takes its display name from its superscripts and subscripts.
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::Unit& unit, const Context& parent,
                                                const Krel::String& role) {
    writePackageElement(unit, tags::kUnit, parent, role,
                        [&](AutosarElement& element) { writeUnitContent(unit, element, true); });
}

void ArxmlWriteTransformer4p0::writeAutosarType(const mm::types::Dimension& dimension, const Context& parent,
                                                const Krel::String& role) {
    writePackageElement(dimension, tags::kPhysicalDimension, parent, role,
                        [&](AutosarElement& element) { writeDimensionContent(dimension, element); });
}

} // namespace Transforms
} // namespace mmArplatform
