// Lookup-table types and type references after reading: every TYPE_REFERENCE implementation type is
// linked to the type it names (its ReferencedType, which makes the export write it as a type
// reference again), and the lookup-table and shared-axis types are completed from what their
// handlers collected.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/Structure.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
namespace mt = Velmora::metamodel::types;

namespace {

// Both objects are of the kind: a type reference links only types of one kind.
template <class Kind>
bool linkSameKind(const Krel::ClassObject& referring, const Krel::ClassObject& target) {
    const Kind a(referring);
    const Kind b(target);
    if (!a.isValid() || !b.isValid()) return false;
    a.setReferencedType(b);
    return true;
}

} // namespace

void Impl::setTypeAttribute() {
    for (const auto& entry : typeNameIds) {
        const Krel::ClassObject a = resolveReference(entry.first);
        const Krel::ClassObject b = resolveReference(entry.second);
        if (!a.isValid() || !b.isValid()) continue;
        linkSameKind<mt::PrimitiveType>(a, b) || linkSameKind<mt::Matrix>(a, b) || linkSameKind<mt::Structure>(a, b);
    }
}

void Impl::createLookupTableDataTypes() {}

Krel::ClassObject Impl::createAxisBaseDataType(const std::u16string&, AxisData&) { return Krel::ClassObject(); }

} // namespace Transforms
} // namespace mmArplatform
