#pragma once
// ArxmlExporter: writes an AUTOSAR model as ARXML.
//
//   mmArplatform::ArxmlExporter exporter;            // AUTOSAR 4.0; ArxmlExporter(false): release 3.1.4
//   exporter.setModelName(u"Demo");
//   exporter.split(components, u"components.arxml", u"");   // elements written to a file of their own
//   Krel::Serializer::XmiWriterFactory factory;
//   bool ok = exporter.write(model, u"out.arxml", factory);
//
// An exporter writes once: write hands its writer over to the factory. Any call on an exporter that
// has written fails with the framework assertion "ArxmlExporter has already written; use a new
// exporter". Copies of an exporter share one state.
//
// Roles select a rendering of an element (empty: the normal one). A failed export leaves an
// existing target file untouched and no partial file behind; a split file that cannot be written
// fails the export, and the main file is then not written.
#include <string>

#include <boost/shared_ptr.hpp>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/String.hpp"

namespace Krel {
namespace Serializer {
class XmiWriterFactory;
}
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace foundation {
class NamedElement;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {

class ArxmlExporter {
public:
    class ArxmlExporterImpl;

    // The AUTOSAR 4.0 writer.
    ArxmlExporter();
    // true: the AUTOSAR 4.0 writer; false: the release-3.1.4 writer.
    explicit ArxmlExporter(bool is4p0);
    ~ArxmlExporter();

    void setModelName(const std::u16string& name);
    void setBehaviorPkgName(const std::u16string& name);
    void setInterfacePkgName(const std::u16string& name);
    void setDataTypesPkgName(const std::u16string& name);
    void setSemanticsPkgName(const std::u16string& name);
    void setConstantSpecPkgName(const std::u16string& name);
    void setImplementationPkgName(const std::u16string& name);
    void setCodeDescriptorFiles(Krel::Sequence<Krel::String> files);
    void setMaxShortNameLength(unsigned int length);
    // Places the element with that host qualified name (or that element) at the AUTOSAR path, a
    // package path and SHORT-NAME ("/Pkg/Sub/Name"), for the role.
    void mapQnameToAutosarPath(const std::u16string& qualifiedName, const std::u16string& path,
                               const std::u16string& role = std::u16string());
    void mapNamedElementToAutosarPath(const Velmora::metamodel::foundation::NamedElement& element,
                                      const std::u16string& path, const std::u16string& role = std::u16string());
    // Writes the objects (or the elements with these AUTOSAR qualified names, and everything below
    // them) into the file of that name instead of the main file.
    void split(Krel::Sequence<Krel::ClassObject> objects, const std::u16string& fileName,
               const std::u16string& role = std::u16string());
    void split(Krel::Sequence<Krel::String> qualifiedNames, const std::u16string& fileName,
               const std::u16string& role = std::u16string());

    // Writes the model to the file and the split files. A null or invalid model fails with the
    // assertion "Failed to serialize model: Model is invalid!" before anything happens. Returns the
    // result of the framework's write.
    bool write(Krel::Model model, const std::u16string& fileName, Krel::Serializer::XmiWriterFactory& factory);

private:
    boost::shared_ptr<ArxmlExporterImpl> impl;
};

} // namespace mmArplatform
