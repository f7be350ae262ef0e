#pragma once
// The door through which the host imports ARXML: ArxmlImporterOptions, the four switches of an
// import, and ArxmlImporter, the stateless facade whose read wires the framework's XMI reader
// factory to one ARXML read transformer and runs the read.
//
// Each read appends a new transformer to the factory and nothing removes it: use a fresh factory
// per read.
#include <string>

namespace Krel {
class Object;
class String;
template <class T>
class Sequence;
namespace Serializer {
class XmiReaderFactory;
}
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace foundation {
class Domain;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {

// Four one-byte switches, kept together and read by position.
struct ArxmlImporterOptions {
    explicit ArxmlImporterOptions(bool is4p0_ = true, bool useUuid_ = true)
        : is4p0(is4p0_), useUuid(useUuid_), portApiOptionContents(false), importCompositions(true) {}

    // The AUTOSAR 4.0 reader; when false, the 2.x/3.x reader.
    bool is4p0;
    // Imported elements are matched and stored by their UUID (the merger's tool id is "ARXML").
    bool useUuid;
    // The 2.x/3.x reader keeps the argument values of PORT-API-OPTION elements.
    bool portApiOptionContents;
    // Composition component types are read.
    bool importCompositions;
};

class ArxmlImporter {
public:
    ArxmlImporter() = default;

    // Reads the files in order into the domain and gives the read's result (the domain).
    Krel::Object read(const Krel::Sequence<Krel::String>& files, Velmora::metamodel::foundation::Domain domain,
                      Krel::Serializer::XmiReaderFactory& factory, const ArxmlImporterOptions& options);
    Krel::Object read(const std::u16string& file, Velmora::metamodel::foundation::Domain domain,
                      Krel::Serializer::XmiReaderFactory& factory, const ArxmlImporterOptions& options);
    // With the options (is4p0, useUuid, false, true).
    Krel::Object read(const Krel::Sequence<Krel::String>& files, Velmora::metamodel::foundation::Domain domain,
                      Krel::Serializer::XmiReaderFactory& factory, bool is4p0, bool useUuid);
    Krel::Object read(const std::u16string& file, Velmora::metamodel::foundation::Domain domain,
                      Krel::Serializer::XmiReaderFactory& factory, bool is4p0, bool useUuid);

    // The namespace declarations and attributes of the file's elements up to and including the
    // first element named AUTOSAR, one line each:
    //   "ns:[nsPfx=<prefix>;]nsUri=<uri>"
    //   "attr:[nsPfx=<prefix>;][nsUri=<namespace>;]name=<local name>;value=<value>"
    // Nothing is imported. Errors of the XML reader pass to the caller.
    Krel::Sequence<Krel::String> getAttributes(const std::u16string& file);
};

} // namespace mmArplatform
