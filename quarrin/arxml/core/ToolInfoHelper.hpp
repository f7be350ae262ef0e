#pragma once
// Access to the external tool information kept on model objects. Every text is stored under the
// tool-info name of a kind: "ARXML" for the empty kind, else "ARXML_" + kind. The kind also picks
// the class of the view (see getExternalInfo). Nothing is cached: every read goes to the object.
#include <string>
#include <string_view>

#include <boost/shared_ptr.hpp>

#include "Krel/Object.hpp"
#include "arxml/core/ExternalInfo.hpp"

namespace mmArplatform {

// The kind of the AUTOSAR path recorded for an element: by the host, or by the reader on the object
// that stands in for a reference target no file defined (the path the reference was read with).
inline constexpr char16_t kOrgPathKind[] = u"ORGPATH";
// The kind of the DEST that such a reference was read with from an AUTOSAR 4.0 file, and from a
// release 2.x/3.x file: each writer takes only the DEST of its own schema, whose names it knows.
inline constexpr char16_t kReferenceDestKind[] = u"REFERENCE-DEST";
inline constexpr char16_t kRelease3ReferenceDestKind[] = u"REFERENCE-DEST-3";

class ToolInfoHelper {
public:
    // The object is not used.
    static std::u16string getToolInfoName(const Krel::ClassObject& object, const std::u16string& kind);
    static Krel::ExternalToolInfo getToolInfo(const Krel::ClassObject& object, std::u16string_view kind);

    // A new view on the text stored under the kind (empty when none), never null:
    //   "IB_INFO" ExternalInfo_ib; "IDENTIFIABLE_INFO" ExternalInfo_identifiable;
    //   "SwCalibrationAccessDefault", "CompuMethodDirection", "SwBaseTypePackage",
    //   "DataConstraintPackage", "DataTypeMappingPackage", "InternalDataConstraintExport"
    //   ExternalInfo_XmlOptions; "CompuMethodInfo", "SwBaseTypeInfo", "HandleInvalidInfo"
    //   ExternalInfo_Generic; any other kind a plain ExternalInfo.
    static boost::shared_ptr<ExternalInfo> getExternalInfo(const Krel::ClassObject& object, const Krel::String& kind);
    // A new, empty view for the kind; as above, except that "DataConstraintPackage",
    // "DataTypeMappingPackage" and "InternalDataConstraintExport" give a plain ExternalInfo.
    static boost::shared_ptr<ExternalInfo> getExternalInfo(const Krel::String& kind);
    // The long names and descriptions stored under "IDENTIFIABLE_INFO", read as its view reads them
    // (ExternalInfo_identifiable::GetData); false, the map emptied, when the object has none. One
    // look-up of the object's information and no view made: the writers ask at every element.
    static bool getIdentifiableTexts(const Krel::ClassObject& object, IdentifiableMap& texts);

    // Stores the text under the kind, replacing what was there.
    static void setExternalInfo(const Krel::ClassObject& object, const Krel::String& kind, const std::u16string& text);
    // The same for a text the caller holds: the object shares it instead of keeping a copy.
    static void setExternalText(const Krel::ClassObject& object, const Krel::String& kind, const Krel::String& text);
    static std::u16string getUuid(const Krel::ClassObject& object, const Krel::String& kind);
    // True for an object that stands in for a reference target no file defined: it keeps the DEST
    // of such a reference, read from a file of either schema.
    static bool isStandIn(const Krel::ClassObject& object);
    // Reads the view of the kind, sets its UUID and stores its text form (for option kinds that is
    // the parsed option, for IB_INFO the qualified name: their setUuid does not change it).
    static void setUuid(const Krel::ClassObject& object, const Krel::String& kind, const std::u16string& uuid);
    static void storeExternalInfo(const Krel::ClassObject& object, const Krel::String& kind,
                                  const boost::shared_ptr<ExternalInfo>& info);
    // The readers' form of storeExternalInfo.
    static void setExternalInfoObject(const Krel::ClassObject& object, const Krel::String& kind,
                                      const boost::shared_ptr<ExternalInfo_identifiable>& info);
    static void setExternalInfoObject(const Krel::ClassObject& object, const Krel::String& kind,
                                      const boost::shared_ptr<ExternalInfo_Generic>& info);
};

} // namespace mmArplatform
