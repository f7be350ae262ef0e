// The CATEGORY a data prototype takes from its type.
#include "Krel/Exception.hpp"
#include "Velmora/metamodel/arplatform/interface/ParameterData.hpp"
#include "Velmora/metamodel/foundation/Type.hpp"
#include "Velmora/metamodel/types/Axis.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/LookupTableType.hpp"
#include "Velmora/metamodel/types/Matrix.hpp"
#include "Velmora/metamodel/types/PrimitiveType.hpp"
#include "Velmora/metamodel/types/SharedAxisType.hpp"
#include "Velmora/metamodel/types/Structure.hpp"
#include "Velmora/metamodel/types/VoidPointer.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0Elements.hpp"

namespace mmArplatform {
namespace Transforms {

namespace mm = Velmora::metamodel;
using Krel::Serializer::Context;

// Finds the category by building a typed handle for one metamodel class after another and taking
// the first that is valid, so the order of the tests decides the result. writeIdentifiable calls
// it for data elements that have a type but no category of their own. The result for a shared axis
// also depends on what fParameterDataByType holds at the time of the call.
Krel::String ArxmlWriteTransformer4p0::getTypeCategory(const mm::foundation::Type& type) {
    if (const mm::types::PrimitiveType primitive{type}; primitive.isValid()) {
        // BOOLEAN is given to application types only; a boolean implementation type ends up as
        // TYPE_REFERENCE or VALUE.
        if (impl->IsApplicationType(type))
            return mm::types::Boolean(type).isValid() ? Krel::String(u"BOOLEAN") : Krel::String(u"VALUE");
        // An implementation type that names another type (the type-reference flag).
        return primitive.hasReferencedType() ? Krel::String(u"TYPE_REFERENCE") : Krel::String(u"VALUE");
    }
    if (mm::types::Matrix(type).isValid()) return Krel::String(u"ARRAY");
    if (mm::types::Structure(type).isValid()) return Krel::String(u"STRUCTURE");
    if (const mm::types::SharedAxisType shared{type}; shared.isValid()) {
        // The category of the parameter data registered for this type wins if it is valid and not
        // empty. Otherwise the axes decide: none referring gives VAL_BLK, one or more gives
        // COM_AXIS.
        const auto user = impl->fParameterDataByType.find(type);
        if (user != impl->fParameterDataByType.end()) {
            const mm::arplatform::interface::ParameterData parameter(user->second);
            if (parameter.isValid() && !parameter.category().empty()) return parameter.category();
        }
        return shared.ReferringAxes().empty() ? Krel::String(u"VAL_BLK") : Krel::String(u"COM_AXIS");
    }
    if (const mm::types::LookupTableType table{type}; table.isValid()) return table.category();
    if (mm::types::VoidPointer(type).isValid()) return Krel::String(u"DATA_REFERENCE");
    // The condition is the constant false, so every type that passed all the tests above is
    // reported here.
    KREL_ASSERT_AT("arxml/ArxmlWriteTransformer4p0", __LINE__, false, "Did not recognize DataPrototype Type.");
    return Krel::String();
}

} // namespace Transforms
} // namespace mmArplatform
