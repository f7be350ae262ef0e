// The importer and exporter script classes: "Velmora.metamodel.arplatform.ArxmlImporter" reads
// ARXML files into a domain, "…ArxmlExporter" writes a model once, after its settings.
#include "ClassInfos.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

using mmArplatform::ArxmlExporter;
using mmArplatform::ArxmlImporter;
using Kind = MemberRow::Kind;
using Text = const std::u16string&;
using Domain = foundation::Domain;
using Factory = Krel::Serializer::XmiReaderFactory&;

// Stands for one type name in the argument lists below, where each such entry faces a Text
// parameter, a const std::u16string reference, in the C++ signature.
#define QZ_TEXT "DalvFactoryString scalar"

// The importer overloads read, so a bare &ArxmlImporter::read does not tell the compiler which one
// is meant; the cast picks the one with a single text as its first parameter. Being constexpr, the
// pointer can serve as the template argument of member in the table.
constexpr auto kReadFile = static_cast<Krel::Object (ArxmlImporter::*)(Text, Domain, Factory, bool, bool)>(
    &ArxmlImporter::read);
// The overload that takes a sequence of strings first; its other four parameters equal those of
// kReadFile.
constexpr auto kReadFiles =
    static_cast<Krel::Object (ArxmlImporter::*)(const Krel::Sequence<Krel::String>&, Domain, Factory, bool, bool)>(
        &ArxmlImporter::read);
// The two split overloads differ in their first parameter alone: class objects here, strings in
// kSplitNames.
constexpr auto kSplitObjects =
    static_cast<void (ArxmlExporter::*)(Krel::Sequence<Krel::ClassObject>, Text, Text)>(&ArxmlExporter::split);
constexpr auto kSplitNames =
    static_cast<void (ArxmlExporter::*)(Krel::Sequence<Krel::String>, Text, Text)>(&ArxmlExporter::split);

// A row gives kind, script name, help, result type, argument types in C++ parameter order, and the
// function to run. Constructors have neither name nor result type. The type names are plain
// strings that the compiler does not compare with the signature, so a changed C++ parameter must
// be changed here by hand too. Both read rows share one name and differ only in the first argument
// type.
const MemberRow ArxmlImporterKVXClassInfo::kMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &constructor<ArxmlImporter>},
    {Kind::Method, "read", "Import AUTOSAR XML file into a model", "Krel.Object",
     {QZ_TEXT, "Velmora.metamodel.foundation.Domain", "Krel.XmiReaderFactory", "boolean scalar", "boolean scalar"},
     &member<kReadFile>},
    {Kind::Method, "read", "Import multiple AUTOSAR XML files into a model", "Krel.Object",
     {"Krel.SequenceOfString", "Velmora.metamodel.foundation.Domain", "Krel.XmiReaderFactory", "boolean scalar",
      "boolean scalar"},
     &member<kReadFiles>},
    {Kind::Method, "getAttributes", "Import multiple AUTOSAR XML files into a model", "Krel.SequenceOfString",
     {QZ_TEXT}, &member<&ArxmlImporter::getAttributes>},
};

// The seven package-name setters share one shape.
#define QZ_SETTER(name) {Kind::Method, #name, "", "void", {QZ_TEXT}, &member<&ArxmlExporter::name>}

// The macro takes script name and member pointer from one token: QZ_SETTER(setModelName) gives the
// name "setModelName" and &ArxmlExporter::setModelName, so the two cannot drift apart.
const MemberRow ArxmlExporterKVXClassInfo::kMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &constructor<ArxmlExporter>},
    {Kind::Constructor, nullptr, "", nullptr, {"boolean scalar"}, &constructor<ArxmlExporter, bool>},
    {Kind::Method, "write", "Export a model to an AUTOSAR XML file", "boolean scalar",
     {"Krel.Model", QZ_TEXT, "Krel.XmiWriterFactory"}, &member<&ArxmlExporter::write>},
    {Kind::Method, "split", "Specify separate AUTOSAR XML files for splittable elements", "void",
     {"Krel.SequenceOfClassObject", QZ_TEXT, QZ_TEXT}, &member<kSplitObjects>},
    {Kind::Method, "split", "Specify separate AUTOSAR XML files for splittable elements", "void",
     {"Krel.SequenceOfString", QZ_TEXT, QZ_TEXT}, &member<kSplitNames>},
    QZ_SETTER(setModelName),
    QZ_SETTER(setBehaviorPkgName),
    QZ_SETTER(setInterfacePkgName),
    QZ_SETTER(setDataTypesPkgName),
    QZ_SETTER(setSemanticsPkgName),
    QZ_SETTER(setConstantSpecPkgName),
    QZ_SETTER(setImplementationPkgName),
    {Kind::Method, "setCodeDescriptorFiles", "", "void", {"Krel.SequenceOfString"},
     &member<&ArxmlExporter::setCodeDescriptorFiles>},
    {Kind::Method, "setMaxShortNameLength", "", "void", {"uint32 scalar"},
     &member<&ArxmlExporter::setMaxShortNameLength>},
    {Kind::Method, "mapQnameToAutosarPath", "", "void", {QZ_TEXT, QZ_TEXT, QZ_TEXT},
     &member<&ArxmlExporter::mapQnameToAutosarPath>},
    {Kind::Method, "mapNamedElementToAutosarPath", "", "void",
     {"Velmora.metamodel.foundation.NamedElement", QZ_TEXT, QZ_TEXT},
     &member<&ArxmlExporter::mapNamedElementToAutosarPath>},
};

// The cast restores the type before delete, because deleting through a void pointer is undefined
// and would run no destructor. The pointer must therefore be to exactly this class.
void ArxmlImporterKVXClassInfo::destroy(void* native) { delete static_cast<ArxmlImporter*>(native); }
void ArxmlExporterKVXClassInfo::destroy(void* native) { delete static_cast<ArxmlExporter*>(native); }

// A class info declared with QZ_PLAIN_CLASS_INFO needs its own addClassInfo call; its kMembers
// table alone registers nothing.
void initArxmlHandWrapper(dalv::KVXPackage* package) {
    addClassInfo<ArxmlImporterKVXClassInfo>(package);
    addClassInfo<ArxmlExporterKVXClassInfo>(package);
}

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
