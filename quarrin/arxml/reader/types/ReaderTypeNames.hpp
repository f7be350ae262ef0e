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

// Tags.
inline const Krel::String kTagSwBaseType = u"SW-BASE-TYPE";
inline const Krel::String kTagBaseTypeSize = u"BASE-TYPE-SIZE";
inline const Krel::String kTagBaseTypeEncoding = u"BASE-TYPE-ENCODING";
inline const Krel::String kTagNativeDeclaration = u"NATIVE-DECLARATION";
inline const Krel::String kTagInternalConstrs = u"INTERNAL-CONSTRS";
inline const Krel::String kTagPhysConstrs = u"PHYS-CONSTRS";
inline const Krel::String kTagLowerLimit = u"LOWER-LIMIT";
inline const Krel::String kTagUpperLimit = u"UPPER-LIMIT";
inline const Krel::String kTagUnitRef = u"UNIT-REF";
inline const Krel::String kTagDisplayName = u"DISPLAY-NAME";
inline const Krel::String kTagSup = u"SUP";
inline const Krel::String kTagSub = u"SUB";
inline const Krel::String kTagFactorSiToUnit = u"FACTOR-SI-TO-UNIT";
inline const Krel::String kTagOffsetSiToUnit = u"OFFSET-SI-TO-UNIT";
inline const Krel::String kTagPhysicalDimensionRef = u"PHYSICAL-DIMENSION-REF";
inline const Krel::String kTagLengthExp = u"LENGTH-EXP";
inline const Krel::String kTagMassExp = u"MASS-EXP";
inline const Krel::String kTagTimeExp = u"TIME-EXP";
inline const Krel::String kTagCurrentExp = u"CURRENT-EXP";
inline const Krel::String kTagTemperatureExp = u"TEMPERATURE-EXP";
inline const Krel::String kTagMolarAmountExp = u"MOLAR-AMOUNT-EXP";
inline const Krel::String kTagLuminousIntensityExp = u"LUMINOUS-INTENSITY-EXP";
inline const Krel::String kTagMemoryAllocationKeywordPolicy = u"MEMORY-ALLOCATION-KEYWORD-POLICY";
inline const Krel::String kTagSectionType = u"SECTION-TYPE";
inline const Krel::String kTagSwRecordLayoutGroup = u"SW-RECORD-LAYOUT-GROUP";
inline const Krel::String kTagSwRecordLayoutV = u"SW-RECORD-LAYOUT-V";
inline const Krel::String kTagShortLabel = u"SHORT-LABEL";
inline const Krel::String kTagSwRecordLayoutGroupAxis = u"SW-RECORD-LAYOUT-GROUP-AXIS";
inline const Krel::String kTagSwRecordLayoutGroupIndex = u"SW-RECORD-LAYOUT-GROUP-INDEX";
inline const Krel::String kTagBaseTypeRef = u"BASE-TYPE-REF";
inline const Krel::String kTagSwRecordLayoutVAxis = u"SW-RECORD-LAYOUT-V-AXIS";
inline const Krel::String kTagSwRecordLayoutVProp = u"SW-RECORD-LAYOUT-V-PROP";
inline const Krel::String kTagSwRecordLayoutVIndex = u"SW-RECORD-LAYOUT-V-INDEX";
inline const Krel::String kTagDisplayFormat = u"DISPLAY-FORMAT";
inline const Krel::String kTagCompuInternalToPhys = u"COMPU-INTERNAL-TO-PHYS";
inline const Krel::String kTagCompuPhysToInternal = u"COMPU-PHYS-TO-INTERNAL";
inline const Krel::String kTagCompuScale = u"COMPU-SCALE";
inline const Krel::String kTagSymbol = u"SYMBOL";
inline const Krel::String kTagCompuConst = u"COMPU-CONST";
inline const Krel::String kTagVt = u"VT";
inline const Krel::String kTagCompuRationalCoeffs = u"COMPU-RATIONAL-COEFFS";
inline const Krel::String kTagCompuNumerator = u"COMPU-NUMERATOR";
inline const Krel::String kTagCompuDenominator = u"COMPU-DENOMINATOR";
inline const Krel::String kTagV = u"V";
inline const Krel::String kTagMask = u"MASK";

// XML attributes read.
inline const Krel::String kAttrIntervalType = u"INTERVAL-TYPE";

// The categories of lookup-table types, whose unit, compu method and constraint belong to the
// axis being read.
inline bool isLookupTableCategory(const std::u16string& category) {
    for (const char16_t* c : {u"CURVE", u"MAP", u"CUBOID", u"CUBE_4", u"COM_AXIS", u"VAL_BLK"})
        if (category == c) return true;
    return false;
}

} // namespace names
} // namespace Transforms
} // namespace mmArplatform
