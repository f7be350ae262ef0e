#pragma once
// Texts of the type-side definitions the reader hands to the framework or matches: classes, roles,
// value types, element tags and attributes of base types, constraints, units, dimensions, address
// methods, record layouts and computation methods.
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {
namespace names {

// Value types.
inline const Krel::String kReal = u"Krel.Real";
inline const Krel::String kInteger = u"Krel.Integer";

// Classes.
inline const Krel::String kSwBaseType = u"Velmora.metamodel.types.SwBaseType";
inline const Krel::String kDataConstr = u"Velmora.metamodel.types.DataConstr";
inline const Krel::String kUnit = u"Velmora.metamodel.types.Unit";
inline const Krel::String kDimension = u"Velmora.metamodel.types.Dimension";
inline const Krel::String kSwAddrMethod = u"Velmora.metamodel.arplatform.common.SwAddrMethod";
inline const Krel::String kSwRecordLayout = u"Velmora.metamodel.types.SwRecordLayout";
inline const Krel::String kSwRecordLayoutGroup = u"Velmora.metamodel.types.SwRecordLayoutGroup";
inline const Krel::String kSwRecordLayoutV = u"Velmora.metamodel.types.SwRecordLayoutV";
inline const Krel::String kCompuMethod = u"Velmora.metamodel.types.CompuMethod";
inline const Krel::String kCompuMethodCategory = u"Velmora.metamodel.types.CompuMethodCategory";

// Roles.
inline const Krel::String kRoleSymbol = u"Symbol";
inline const Krel::String kRoleSuperscript = u"Superscript";
inline const Krel::String kRoleSubscript = u"Subscript";
inline const Krel::String kRoleConvFactor = u"ConvFactor";
inline const Krel::String kRoleConvOffset = u"ConvOffset";
inline const Krel::String kRoleDimension = u"Dimension";
inline const Krel::String kRoleBaseExponent = u"BaseExponent";
inline const Krel::String kRoleUnit = u"Unit";
inline const Krel::String kRoleMemoryAllocationKeywordPolicy = u"MemoryAllocationKeywordPolicy";
inline const Krel::String kRoleSectionType = u"SectionType";
inline const Krel::String kRoleSwRecordLayoutGroup = u"SwRecordLayoutGroup";
inline const Krel::String kRoleSwRecordLayoutV = u"SwRecordLayoutV";
inline const Krel::String kRoleShortLabel = u"ShortLabel";
inline const Krel::String kRoleCategoryProperty = u"Category";
inline const Krel::String kRoleSwRecordLayoutGroupAxis = u"SwRecordLayoutGroupAxis";
inline const Krel::String kRoleSwRecordLayoutGroupIndex = u"SwRecordLayoutGroupIndex";
inline const Krel::String kRoleSwBaseType = u"SwBaseType";
inline const Krel::String kRoleSwRecordLayoutVAxis = u"SwRecordLayoutVAxis";
inline const Krel::String kRoleSwRecordLayoutVProp = u"SwRecordLayoutVProp";
inline const Krel::String kRoleSwRecordLayoutVIndex = u"SwRecordLayoutVIndex";
inline const Krel::String kRoleDisplayFormat = u"DisplayFormat";

// The categories of lookup-table types, whose unit, compu method and constraint belong to the
// axis being read.
inline bool isLookupTableCategory(const std::u16string& category) {
    for (const char16_t* c : {u"CURVE", u"MAP", u"CUBOID", u"CUBE_4", u"COM_AXIS", u"VAL_BLK"})
        if (category == c) return true;
    return false;
}

// The limit words that stand for no bound; their sign plays no part.
inline bool isInfinityWord(const Krel::String& text) {
    for (const char* word : {"INF", "+INF", "-INF", "+INFINITY", "-INFINITY", "+inf", "-inf"})
        if (text == word) return true;
    return false;
}

} // namespace names
} // namespace Transforms
} // namespace mmArplatform
