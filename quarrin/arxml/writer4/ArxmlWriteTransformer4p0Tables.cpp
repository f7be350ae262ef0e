// The dispatch tables of the AUTOSAR 4.0 writer: the AUTOSAR 4.0 column of WriterClasses.def.
//
// A listed class reaches the writer's overload for it (writeAutosar, writeAutosarPort, ...); while a
// class has no overload of its own, its entry reaches the family's catch-all, like an unlisted class.
#include "arxml/writer/WriterClassList.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

namespace mmArplatform {
namespace Transforms {

void ArxmlWriteTransformer4p0::setSchema4Tables() {
    setFamilyTables<ArxmlWriteTransformer4p0, WriterSchema::Autosar4>();
}

} // namespace Transforms
} // namespace mmArplatform
