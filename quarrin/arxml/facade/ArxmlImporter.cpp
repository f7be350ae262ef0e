// The import entry: wires the framework's reader factory to one ARXML read transformer and runs the
// read; and the root-attribute report that lets a host choose the schema before it imports.
#include "quarrin/arxml/ArxmlImporter.hpp"

#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/Resolver.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Tamsk/Uri.hpp"
#include "Tamsk/XmlReader.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "arxml/core/AutosarMerger.hpp"
#include "bx/filesystem.hpp"
#include "quarrin/arxml/ArxmlReadTransformer.hpp"
#include "quarrin/arxml/ArxmlReadTransformer4p0.hpp"
#include "quarrin/arxml/ArxmlReader.hpp"
#include "utils/BackgroundRelease.hpp"

namespace mmArplatform {

namespace {

// Accepts a local path or a URI and gives one textual form for both. read registers the resolver
// and the merger under this text, so both keys for a file must come from here.
std::u16string fileUri(const Krel::String& file) {
    return Krel::String(Tamsk::Uri::fromLocalFileOrUri(file.str()).toString()).str();
}

} // namespace

// The other read overloads end here. The steps depend on each other: the reader creator, resolver,
// merger and transformer are in the factory before the reader is made, and the reader has its
// domain and the transformer its location handler before reading starts. The domain must be valid,
// since its model is fetched at once for the merger.
Krel::Object ArxmlImporter::read(const Krel::Sequence<Krel::String>& files, Velmora::metamodel::foundation::Domain domain,
                                 Krel::Serializer::XmiReaderFactory& factory, const ArxmlImporterOptions& options) {
    // The transformer gets the resolver and merger as raw pointers, so these local shared pointers
    // must outlive the read.
    boost::shared_ptr<Krel::Serializer::Resolver> resolver(new Krel::Serializer::Resolver());
    factory.setReaderCreator(&createReader);
    const Krel::String toolId(options.useUuid ? "ARXML" : "");
    boost::shared_ptr<Krel::Merger> merger(
        new AutosarMerger(domain.getModel(), Krel::ClassObject(domain), toolId));
    // All files share one resolver and one merger; two files give two registrations of the same
    // pair, not two pairs.
    for (const Krel::String& file : files) {
        factory.addResolver(fileUri(file), resolver);
        factory.addMerger(fileUri(file), merger);
    }
    std::unique_ptr<Transforms::ArxmlReadTransformerBase> transformer;
    if (options.is4p0)
        transformer.reset(new Transforms::ArxmlReadTransformer4p0(domain, resolver.get(), merger.get(), options));
    else
        transformer.reset(new Transforms::ArxmlReadTransformer(domain, resolver.get(), merger.get(), options));
    // release() empties the unique_ptr as ownership passes to the factory, so this plain pointer
    // is kept to set the location handler once the reader exists.
    Transforms::ArxmlReadTransformerBase* appended = transformer.get();
    factory.appendTransformer(transformer.release());

    Krel::Serializer::XmiReaderSettings settings;
    settings.setFormat(Krel::Serializer::XmiFormat(3));
    // The cast is unchecked and holds only because createReader, set as the creator above, makes
    // an ArxmlReader.
    boost::shared_ptr<ArxmlReader> reader(static_cast<ArxmlReader*>(factory.createXmiReader(settings)));
    // Without a valid domain, createInitialModel would hand the framework an empty model instead
    // of the domain's own.
    reader->setModel(domain);
    // The aliasing constructor points at the LocationHandler base but shares the reader's
    // reference count. The weak pointer therefore stays usable while the reader lives, without the
    // transformer keeping the reader alive.
    boost::weak_ptr<LocationHandler> location(boost::shared_ptr<LocationHandler>(reader, reader.get()));
    appended->setLocationHandler(location);
    const Krel::Object result = reader->read(files);
    // Each read registers what it reads in a resolver of its own: once it is over, the registry is
    // freed on a thread of its own rather than by the last holder of the resolver.
    std::shared_ptr<void> registered = resolver->takeRegistered();
    // Reached only when the read returns normally; an exception from it skips the handover.
    utils::releaseInBackground(registered);
    return result;
}

// Wraps the name in a one-element sequence, so a single file takes the same path as a list.
Krel::Object ArxmlImporter::read(const std::u16string& file, Velmora::metamodel::foundation::Domain domain,
                                 Krel::Serializer::XmiReaderFactory& factory, const ArxmlImporterOptions& options) {
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, true);
    files.append(Krel::String(file));
    return read(files, domain, factory, options);
}

// Packs the two flags into ArxmlImporterOptions; any other option stays as that constructor leaves
// it.
Krel::Object ArxmlImporter::read(const Krel::Sequence<Krel::String>& files, Velmora::metamodel::foundation::Domain domain,
                                 Krel::Serializer::XmiReaderFactory& factory, bool is4p0, bool useUuid) {
    return read(files, domain, factory, ArxmlImporterOptions(is4p0, useUuid));
}

Krel::Object ArxmlImporter::read(const std::u16string& file, Velmora::metamodel::foundation::Domain domain,
                                 Krel::Serializer::XmiReaderFactory& factory, bool is4p0, bool useUuid) {
    return read(file, domain, factory, ArxmlImporterOptions(is4p0, useUuid));
}

// Returns text lines for each start element up to and including the first AUTOSAR element,
// namespaces before attributes. With xmlns:x="urn:a" and x:k="v" the lines are
// "ns:nsPfx=x;nsUri=urn:a" and "attr:nsPfx=x;nsUri=urn:a;name=k;value=v". No model or factory is
// involved.
Krel::Sequence<Krel::String> ArxmlImporter::getAttributes(const std::u16string& file) {
    Krel::Sequence<Krel::String> result = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, true);
    const std::string path = bx::filesystem::detail::make_native_form(bx::filesystem::absolute(Krel::String(file).to_string()));
    Tamsk::XmlReader reader(path, Tamsk::XmlReaderSettings());
    krelLogDebug("Processing input from %s", path.c_str());
    // The URI serves only the check below, which runs before the first token is fetched.
    const Tamsk::Uri uri = Tamsk::Uri::fromLocalFile(reader.getLocation().getFileName());
    KREL_ASSERT_AT("arxml/ArxmlImporter", 118, uri.isValid(), "%s", "Attempt to read from invalid XMI URI");
    while (reader.hasNext()) {
        if (reader.next() != Tamsk::XmlReader::StartElement) continue;
        // A default namespace has no prefix, so its line carries nsUri alone.
        for (int i = 0; i < reader.getNamespaceCount(); ++i) {
            std::string line = "ns:";
            const std::string prefix = reader.getNamespacePrefix(i).toString();
            if (!prefix.empty()) line += "nsPfx=" + prefix + ";";
            line += "nsUri=" + reader.getNamespaceUri(i).toString();
            result.append(Krel::String(line));
        }
        // An attribute without a prefix belongs to no namespace, so its line starts directly with
        // the name, as in "attr:name=k;value=v".
        for (int i = 0; i < reader.getAttributeCount(); ++i) {
            std::string line = "attr:";
            const std::string prefix = reader.getAttributePrefix(i).toString();
            const std::string ns = reader.getAttributeNamespace(i).toString();
            if (!prefix.empty()) line += "nsPfx=" + prefix + ";";
            if (!ns.empty()) line += "nsUri=" + ns + ";";
            line += "name=" + reader.getAttributeLocalName(i).toString() + ";";
            line += "value=" + reader.getAttributeValue(i).toString();
            result.append(Krel::String(line));
        }
        // Tested after the lines are collected, so the root's own attributes are included and the
        // rest of a large file is not parsed. The local name ignores any prefix; without such an
        // element the loop runs to the end of the input.
        if (reader.getLocalName() == "AUTOSAR") break;
    }
    krelLogDebug("Finished processing input %s", path.c_str());
    return result;
}

} // namespace mmArplatform
