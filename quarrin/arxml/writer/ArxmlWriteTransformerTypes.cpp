// Queries of the release-3.1.4 writer that other writers use: the CATEGORY of a data prototype from
// its type, the position of a shared axis among the axes of its lookup table, and the pairs of
// tool information stored on an element; the INVALID-VALUE of a value type, which both schemas write.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/foundation/ValueSpecification.hpp"
#include "Velmora/metamodel/foundation/ValueType.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/AutosarElement.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;

Krel::String ArxmlWriteTransformer::getTypeCategory(const mm::foundation::Type& type) {
    if (mm::types::PrimitiveType(type).isValid())
        return mm::types::Boolean(type).isValid() ? Krel::String(u"BOOLEAN") : Krel::String(u"VALUE");
    const mm::types::Matrix matrix(type);
    if (matrix.isValid()) {
        const bool ofStructures = matrix.hasBaseType() && mm::types::Structure(matrix.BaseType()).isValid();
        return ofStructures ? Krel::String(u"STRUCTURE_ARRAY") : Krel::String(u"VALUE_ARRAY");
    }
    if (mm::types::Structure(type).isValid()) return Krel::String(u"STRUCTURE");
    if (mm::types::SharedAxisType(type).isValid()) return Krel::String(u"COM_AXIS");
    const mm::types::LookupTableType table(type);
    if (table.isValid()) return table.category();
    if (mm::types::VoidPointer(type).isValid()) return Krel::String(u"REFERENCE");
    KREL_ASSERT(false, "Did not recognize DataPrototype Type.");
    return Krel::String();
}

ArxmlWriteTransformer::Pairs ArxmlWriteTransformer::storedPairs(const Krel::ClassObject& object,
                                                               const Krel::String& kind) {
    Pairs pairs;
    const auto info = boost::dynamic_pointer_cast<ExternalInfo_Generic>(ToolInfoHelper::getExternalInfo(object, kind));
    if (info) info->GetData(pairs);
    return pairs;
}

Krel::Integer ArxmlWriteTransformer::getAxisIndex(const mm::types::SharedAxisType& axisType,
                                                  unsigned long& axisCount) const {
    std::int64_t index = 1;
    // The axes that use the shared axis type (not the type's own axis, which it contains itself):
    // the first of them, in the lookup table that holds it.
    const Krel::Sequence<mm::types::Axis> referring = axisType.ReferringAxes();
    if (referring.empty()) return index;
    const mm::types::Axis axis = referring.front();
    if (!axis.isValid()) return index;
    const mm::types::LookupTableType table(axis.getContainer());
    if (!table.isValid()) return index;
    const Krel::Sequence<mm::types::Axis> axes = table.Axes();
    axisCount = axes.size();
    for (const mm::types::Axis& entry : axes) {
        if (entry == axis) break;
        ++index;
    }
    return index;
}

} // namespace Transforms
} // namespace mmArplatform
