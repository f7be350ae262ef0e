// Release-3.1.4 compu methods (COMPU-METHOD), units (UNIT) and physical dimensions
// (PHYSICAL-DIMENSION): the bodies both schemas write (writer/ArxmlWriteTransformerCompu.cpp,
// writer/ArxmlWriteTransformerUnits.cpp) with this schema's rows. A compu method is RATFUNC here, and
// one that no type uses and that has nothing stored is left out; a unit's DISPLAY-NAME is its symbol.
#include "Velmora/metamodel/types/Dimension.hpp"
#include "Velmora/metamodel/types/Unit.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer/ArxmlWriteTransformerElements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace types = Velmora::metamodel::types;

void ArxmlWriteTransformer::writeAutosarType(const types::CompuMethod& method, const Context& parent,
                                             const Krel::String& role) {
    writeCompuMethod<ArxmlWriteTransformer>(method, parent, role, kCompuRendering3);
}

void ArxmlWriteTransformer::writeAutosarType(const types::Unit& unit, const Context& parent,
                                             const Krel::String& role) {
    writePackageElement<ArxmlWriteTransformer>(unit, tags::kUnit, parent, role,
                                               [&](AutosarElement& element) { writeUnitContent(unit, element, false); });
}

void ArxmlWriteTransformer::writeAutosarType(const types::Dimension& dimension, const Context& parent,
                                             const Krel::String& role) {
    writePackageElement<ArxmlWriteTransformer>(dimension, tags::kPhysicalDimension, parent, role,
                                               [&](AutosarElement& element) { writeDimensionContent(dimension, element); });
}

} // namespace Transforms
} // namespace mmArplatform
