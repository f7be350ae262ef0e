#include "arxml/core/ToolInfoHelper.hpp"

namespace mmArplatform {

namespace {

enum class InfoClass { Plain, Ib, Identifiable, Options, Generic };

// The class that views the text of a kind; the three package-option kinds are options only when
// read from an object.
InfoClass classOf(const Krel::String& kind, bool fromObject) {
    if (kind == "IB_INFO") return InfoClass::Ib;
    if (kind == "IDENTIFIABLE_INFO") return InfoClass::Identifiable;
    if (kind == "SwCalibrationAccessDefault" || kind == "CompuMethodDirection" || kind == "SwBaseTypePackage")
        return InfoClass::Options;
    if (kind == "DataConstraintPackage" || kind == "DataTypeMappingPackage" || kind == "InternalDataConstraintExport")
        return fromObject ? InfoClass::Options : InfoClass::Plain;
    if (kind == "CompuMethodInfo" || kind == "SwBaseTypeInfo" || kind == "HandleInvalidInfo")
        return InfoClass::Generic;
    return InfoClass::Plain;
}

boost::shared_ptr<ExternalInfo> make(InfoClass cls, const Krel::String& text) {
    switch (cls) {
    case InfoClass::Ib:
        return boost::shared_ptr<ExternalInfo>(new ExternalInfo_ib(text));
    case InfoClass::Identifiable:
        return boost::shared_ptr<ExternalInfo>(new ExternalInfo_identifiable(text));
    case InfoClass::Options:
        return boost::shared_ptr<ExternalInfo>(new ExternalInfo_XmlOptions(text));
    case InfoClass::Generic:
        return boost::shared_ptr<ExternalInfo>(new ExternalInfo_Generic(text));
    case InfoClass::Plain:
        break;
    }
    return boost::shared_ptr<ExternalInfo>(new ExternalInfo(text));
}

// The tool-info name of a kind as the text an object keeps. The kinds that the passes after
// reading store on one object after another, and those of the stand-ins of unresolved references,
// share one text each, instead of a copy per object; the writer asks for them at every element, so
// the lookup of one of them makes no text either.
Krel::String toolInfoName(std::u16string_view kind) {
    // Program constants that are never counted: the passes after reading store them on objects
    // from a few threads at once, which would otherwise all count the same record.
    static const Krel::String kShared[] = {
        Krel::internal::constantText(u"ARXML_IDENTIFIABLE_INFO"), Krel::internal::constantText(u"ARXML_SwBaseTypeInfo"),
        Krel::internal::constantText(u"ARXML_CompuMethodInfo"),
        Krel::internal::constantText((std::u16string(u"ARXML_") + kOrgPathKind).c_str()),
        Krel::internal::constantText((std::u16string(u"ARXML_") + kReferenceDestKind).c_str()),
        Krel::internal::constantText((std::u16string(u"ARXML_") + kRelease3ReferenceDestKind).c_str())};
    static const Krel::String kPlain = Krel::internal::constantText(u"ARXML");
    if (kind.empty()) return kPlain;
    constexpr std::size_t kPrefix = 6;  // "ARXML_"
    for (const Krel::String& name : kShared)
        if (kind == name.view().substr(kPrefix)) return name;
    return Krel::String(ToolInfoHelper::getToolInfoName(Krel::ClassObject(), std::u16string(kind)));
}

} // namespace

std::u16string ToolInfoHelper::getToolInfoName(const Krel::ClassObject&, const std::u16string& kind) {
    return kind.empty() ? std::u16string(u"ARXML") : u"ARXML_" + kind;
}

Krel::ExternalToolInfo ToolInfoHelper::getToolInfo(const Krel::ClassObject& object, std::u16string_view kind) {
    return object.getExternalToolInfo(toolInfoName(kind));
}

bool ToolInfoHelper::isStandIn(const Krel::ClassObject& object) {
    return object.isValid() && (!getToolInfo(object, kReferenceDestKind).getExternalId().empty() ||
                                !getToolInfo(object, kRelease3ReferenceDestKind).getExternalId().empty());
}

boost::shared_ptr<ExternalInfo> ToolInfoHelper::getExternalInfo(const Krel::ClassObject& object,
                                                                const Krel::String& kind) {
    boost::shared_ptr<ExternalInfo> info = make(classOf(kind, true), getToolInfo(object, kind.view()).getExternalId());
    if (auto* identifiable = dynamic_cast<ExternalInfo_identifiable*>(info.get()))
        identifiable->setOwnerName(Krel::getName(object));
    return info;
}

bool ToolInfoHelper::getIdentifiableTexts(const Krel::ClassObject& object, IdentifiableMap& texts) {
    const Krel::String stored = getToolInfo(object, u"IDENTIFIABLE_INFO").getExternalId();
    if (stored.empty()) {
        texts.clear();
        return false;
    }
    ExternalInfo_identifiable view(stored);
    view.setOwnerName(Krel::getName(object));
    view.GetData(texts);
    return true;
}

boost::shared_ptr<ExternalInfo> ToolInfoHelper::getExternalInfo(const Krel::String& kind) {
    return make(classOf(kind, false), Krel::String());
}

void ToolInfoHelper::setExternalInfo(const Krel::ClassObject& object, const Krel::String& kind,
                                     const std::u16string& text) {
    setExternalText(object, kind, Krel::String(text));
}

void ToolInfoHelper::setExternalText(const Krel::ClassObject& object, const Krel::String& kind,
                                     const Krel::String& text) {
    object.setExternalToolInfo(Krel::ExternalToolInfo(toolInfoName(kind.view()), text));
}

std::u16string ToolInfoHelper::getUuid(const Krel::ClassObject& object, const Krel::String& kind) {
    return getExternalInfo(object, kind)->getUuid().str();
}

void ToolInfoHelper::setUuid(const Krel::ClassObject& object, const Krel::String& kind, const std::u16string& uuid) {
    boost::shared_ptr<ExternalInfo> info = getExternalInfo(object, kind);
    info->setUuid(uuid);
    storeExternalInfo(object, kind, info);
}

void ToolInfoHelper::storeExternalInfo(const Krel::ClassObject& object, const Krel::String& kind,
                                       const boost::shared_ptr<ExternalInfo>& info) {
    // The text goes to the object as the view gives it: the passes after reading store one per
    // identifiable, and a round through std::u16string would copy each twice.
    object.setExternalToolInfo(Krel::ExternalToolInfo(toolInfoName(kind.view()), info->str()));
}

void ToolInfoHelper::setExternalInfoObject(const Krel::ClassObject& object, const Krel::String& kind,
                                           const boost::shared_ptr<ExternalInfo_identifiable>& info) {
    storeExternalInfo(object, kind, info);
}

void ToolInfoHelper::setExternalInfoObject(const Krel::ClassObject& object, const Krel::String& kind,
                                           const boost::shared_ptr<ExternalInfo_Generic>& info) {
    storeExternalInfo(object, kind, info);
}

} // namespace mmArplatform
