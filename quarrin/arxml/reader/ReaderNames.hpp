#pragma once
// Texts that the AUTOSAR 4 reader hands to the framework over and over: class script names, roles
// and value type names (tags and attributes: arxml/core/ArxmlTags.hpp). Built once, so that making
// a Context shares them instead of converting a literal each time.
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {
namespace names {

// The source name of the reader's assertions.
inline constexpr const char* kSourceName = "arxml/ArxmlReadTransformer4p0";

inline const Krel::String kAutosarNamespace = u"http://autosar.org/schema/r4.0";

// Value types.
inline const Krel::String kString = u"Krel.String";
inline const Krel::String kBoolean = u"Krel.Boolean";

// Classes.
inline const Krel::String kDomain = u"Velmora.metamodel.foundation.Domain";
inline const Krel::String kAutosar = u"Velmora.metamodel.arplatform.common.AUTOSAR";
inline const Krel::String kPackage = u"Velmora.metamodel.arplatform.common.Package";
inline const Krel::String kReferenceBase = u"Velmora.metamodel.arplatform.common.ReferenceBase";
inline const Krel::String kAdminData = u"Velmora.metamodel.arplatform.common.AdminData";
inline const Krel::String kSdg = u"Velmora.metamodel.arplatform.common.Sdg";
inline const Krel::String kSdgCaption = u"Velmora.metamodel.arplatform.common.SdgCaption";
inline const Krel::String kSd = u"Velmora.metamodel.arplatform.common.Sd";
inline const Krel::String kSdx = u"Velmora.metamodel.arplatform.common.Sdx";
inline const Krel::String kLongName = u"Velmora.metamodel.arplatform.documentation.MultiLanguageLongName";
inline const Krel::String kOverviewParagraph =
    u"Velmora.metamodel.arplatform.documentation.MultiLanguageOverviewParagraph";
inline const Krel::String kPlainText = u"Velmora.metamodel.arplatform.documentation.MultiLanguagePlainText";
inline const Krel::String kLPlainText = u"Velmora.metamodel.arplatform.documentation.LPlainText";
inline const Krel::String kLLongName = u"Velmora.metamodel.arplatform.documentation.LLongName";
inline const Krel::String kLOverviewParagraph = u"Velmora.metamodel.arplatform.documentation.LOverviewParagraph";
inline const Krel::String kDocRevision = u"Velmora.metamodel.arplatform.documentation.DocRevision";
inline const Krel::String kModification = u"Velmora.metamodel.arplatform.documentation.Modification";

// Roles.
inline const Krel::String kRoleName = u"Name";
inline const Krel::String kRoleDomain = u"Domain";
inline const Krel::String kRoleRootPackage = u"RootPackage";
inline const Krel::String kRolePackagedElement = u"packagedElement";
inline const Krel::String kRoleCategory = u"category";
inline const Krel::String kRoleLongName = u"longName";
inline const Krel::String kRoleDesc = u"desc";
inline const Krel::String kRoleAdminData = u"adminData";
inline const Krel::String kRoleLanguage = u"language";
inline const Krel::String kRoleBody = u"body";
inline const Krel::String kRoleGid = u"gid";
inline const Krel::String kRoleL4 = u"L4";
inline const Krel::String kRoleL2 = u"L2";

} // namespace names
} // namespace Transforms
} // namespace mmArplatform
