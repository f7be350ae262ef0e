#pragma once
// Texts of the type-side definitions the reader hands to the framework or matches: classes, roles,
// value types, element tags and attributes of base types, constraints, units, dimensions, address
// methods, record layouts and computation methods.
#include "Krel/String.hpp"
#include "Velmora/metamodel/types/Names.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

namespace mmArplatform {
namespace Transforms {
namespace typesNames = Velmora::metamodel::types::names;

// The names the data-type reader uses, taken from the names generated from the metamodel's table.
namespace names {

// Value types.
inline const Krel::String& kReal = valueNames::kReal;
inline const Krel::String& kInteger = valueNames::kInteger;

// Classes.
inline const Krel::String& kSwBaseType = typesNames::SwBaseType::kClass;
inline const Krel::String& kDataConstr = typesNames::DataConstr::kClass;
inline const Krel::String& kUnit = typesNames::Unit::kClass;
inline const Krel::String& kDimension = typesNames::Dimension::kClass;
inline const Krel::String& kSwAddrMethod = commonNames::SwAddrMethod::kClass;
inline const Krel::String& kSwRecordLayout = typesNames::SwRecordLayout::kClass;
inline const Krel::String& kSwRecordLayoutGroup = typesNames::SwRecordLayoutGroup::kClass;
inline const Krel::String& kSwRecordLayoutV = typesNames::SwRecordLayoutV::kClass;
inline const Krel::String& kCompuMethod = typesNames::CompuMethod::kClass;
inline const Krel::String& kCompuMethodCategory = typesNames::CompuMethodCategory::kClass;
inline const Krel::String& kIntegerType = typesNames::Integer::kClass;
inline const Krel::String& kBooleanType = typesNames::Boolean::kClass;
inline const Krel::String& kFloatingPoint = typesNames::FloatingPoint::kClass;
inline const Krel::String& kFixedPoint = typesNames::FixedPoint::kClass;
inline const Krel::String& kEnumeration = typesNames::Enumeration::kClass;
inline const Krel::String& kEnumerationLiteral = typesNames::EnumerationLiteral::kClass;
inline const Krel::String& kVoidPointer = typesNames::VoidPointer::kClass;
inline const Krel::String& kMatrix = typesNames::Matrix::kClass;
inline const Krel::String& kStructure = typesNames::Structure::kClass;
inline const Krel::String& kStructElement = typesNames::StructElement::kClass;
inline const Krel::String& kLookupTableType = typesNames::LookupTableType::kClass;
inline const Krel::String& kSharedAxisType = typesNames::SharedAxisType::kClass;
inline const Krel::String& kAxis = typesNames::Axis::kClass;
inline const Krel::String& kDataTypeMappingSet = commonNames::DataTypeMappingSet::kClass;
inline const Krel::String& kDataTypeMap = commonNames::DataTypeMap::kClass;
inline const Krel::String& kModeRequestTypeMap = commonNames::ModeRequestTypeMap::kClass;

// Roles.
inline const Krel::String& kRoleSymbol = typesNames::Unit::kRoleSymbol;
inline const Krel::String& kRoleSuperscript = typesNames::Unit::kRoleSuperscript;
inline const Krel::String& kRoleSubscript = typesNames::Unit::kRoleSubscript;
inline const Krel::String& kRoleConvFactor = typesNames::Unit::kRoleConvFactor;
inline const Krel::String& kRoleConvOffset = typesNames::Unit::kRoleConvOffset;
inline const Krel::String& kRoleDimension = typesNames::Unit::kRoleDimension;
inline const Krel::String& kRoleBaseExponent = typesNames::Dimension::kRoleBaseExponent;
inline const Krel::String& kRoleUnit = typesNames::DataConstr::kRoleUnit;
inline const Krel::String& kRoleMemoryAllocationKeywordPolicy = commonNames::SwAddrMethod::kRoleMemoryAllocationKeywordPolicy;
inline const Krel::String& kRoleSectionType = commonNames::SwAddrMethod::kRoleSectionType;
inline const Krel::String& kRoleSwRecordLayoutGroup = typesNames::SwRecordLayout::kRoleSwRecordLayoutGroup;
inline const Krel::String& kRoleSwRecordLayoutV = typesNames::SwRecordLayoutGroup::kRoleSwRecordLayoutV;
inline const Krel::String& kRoleShortLabel = typesNames::SwRecordLayoutGroup::kRoleShortLabel;
inline const Krel::String& kRoleCategoryProperty = typesNames::CompuMethod::kRoleCategory;
inline const Krel::String& kRoleSwRecordLayoutGroupAxis = typesNames::SwRecordLayoutGroup::kRoleSwRecordLayoutGroupAxis;
inline const Krel::String& kRoleSwRecordLayoutGroupIndex = typesNames::SwRecordLayoutGroup::kRoleSwRecordLayoutGroupIndex;
inline const Krel::String& kRoleSwBaseType = typesNames::SwRecordLayoutV::kRoleSwBaseType;
inline const Krel::String& kRoleSwRecordLayoutVAxis = typesNames::SwRecordLayoutV::kRoleSwRecordLayoutVAxis;
inline const Krel::String& kRoleSwRecordLayoutVProp = typesNames::SwRecordLayoutV::kRoleSwRecordLayoutVProp;
inline const Krel::String& kRoleSwRecordLayoutVIndex = typesNames::SwRecordLayoutV::kRoleSwRecordLayoutVIndex;
inline const Krel::String& kRoleDisplayFormat = typesNames::CompuMethod::kRoleDisplayFormat;
inline const Krel::String& kRoleCompuMethod = typesNames::PrimitiveType::kRoleCompuMethod;
inline const Krel::String& kRoleDataConstr = typesNames::PrimitiveType::kRoleDataConstr;
inline const Krel::String& kRoleTypeSwBaseType = typesNames::PrimitiveType::kRoleSwBaseType;
inline const Krel::String& kRoleTypeUnit = typesNames::PrimitiveType::kRoleUnit;
inline const Krel::String& kRoleSwImplPolicy = typesNames::VoidPointer::kRoleSwImplPolicy;
inline const Krel::String& kRoleDimensions = typesNames::Matrix::kRoleDimensions;
inline const Krel::String& kRoleSymbolicDimensions = typesNames::Matrix::kRoleSymbolicDimensions;
inline const Krel::String& kRoleBaseType = typesNames::Matrix::kRoleBaseType;
inline const Krel::String& kRoleElements = typesNames::Structure::kRoleElements;
inline const Krel::String& kRoleType = typesNames::StructElement::kRoleType;
inline const Krel::String& kRoleInlineType = typesNames::StructElement::kRoleInlineType;
inline const Krel::String& kRoleIsApplication = foundationNames::ValueType::kRoleIsApplication;
inline const Krel::String& kRoleInvalidValue = foundationNames::ValueType::kRoleInvalidValue;
inline const Krel::String& kRoleDataTypeMap = commonNames::DataTypeMappingSet::kRoleDataTypeMap;
inline const Krel::String& kRoleModeRequestTypeMap = commonNames::DataTypeMappingSet::kRoleModeRequestTypeMap;
inline const Krel::String& kRoleApplicationType = commonNames::DataTypeMap::kRoleApplicationType;
inline const Krel::String& kRoleImplementationType = commonNames::DataTypeMap::kRoleImplementationType;
inline const Krel::String& kRoleModeGroupType = commonNames::ModeRequestTypeMap::kRoleModeGroupType;

// The suffix of the key of an implementation data type element's own (inline) type.
inline const std::u16string kInlinedTypeName = u"!INLINED_TYPE!";
// The proxy kind of a primitive implementation data type, built after reading.
inline const Krel::String kPrimitiveImplementationTypeProxy = u"PrimitiveImplementationTypeProxy";
// The proxy kind of a primitive application data type, built after reading.
inline const Krel::String kPrimitiveApplicationTypeProxy = u"PrimitiveApplicationTypeProxy";

// The categories of lookup-table types, whose unit, compu method and constraint belong to the
// axis being read.
inline bool isLookupTableCategory(const std::u16string& category) {
    for (const char16_t* c : {u"CURVE", u"MAP", u"CUBOID", u"CUBE_4", u"COM_AXIS", u"VAL_BLK"})
        if (category == c) return true;
    return false;
}

// The categories of lookup tables proper: their axes are individual axes in "Axes".
inline bool isTableCategory(std::u16string_view category) {
    for (const char16_t* c : {u"CURVE", u"MAP", u"CUBOID", u"CUBE_4"})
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
