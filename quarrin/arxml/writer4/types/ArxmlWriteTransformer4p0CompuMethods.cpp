// AUTOSAR 4.0 compu methods (COMPU-METHOD): the body both schemas write
// (writer/ArxmlWriteTransformerCompu.cpp), with this schema's CATEGORY RAT_FUNC; a compu method no
// type uses and with nothing stored is written without scales.
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

void ArxmlWriteTransformer4p0::writeAutosarType(const Velmora::metamodel::types::CompuMethod& method,
                                                const Context& parent, const Krel::String& role) {
    writeCompuMethod<ArxmlWriteTransformer4p0>(method, parent, role, kCompuRendering4);
}

} // namespace Transforms
} // namespace mmArplatform
