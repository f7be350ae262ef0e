// The dispatch tables of the release-3.1.4 writer: the release-3.1.4 column of WriterClasses.def.
//
// A listed class without an overload of its own reaches the family's catch-all like an unlisted
// one (for the Autosar family, the fallback), so writers are added by declaring the overload and
// naming the family in the class's row.
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/WriterClassList.hpp"

namespace mmArplatform {
namespace Transforms {

void ArxmlWriteTransformer::setSchema3Tables() {
    setFamilyTables<ArxmlWriteTransformer, WriterSchema::Release314>();
    fInterfaceTable = nullptr;  // release 3.1.4 has no Interface family
}

} // namespace Transforms
} // namespace mmArplatform
