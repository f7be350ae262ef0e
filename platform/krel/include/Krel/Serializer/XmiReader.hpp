#pragma once
// The XMI readers: XmiReader, the reading interface, and TransformingXmiReader, which parses the
// files with Tamsk::XmlReader, drives a Transformer's rules and builds the model from what they return.
//
// A read (TransformingXmiReader::read):
// 1. createInitialModel() gives the model to fill (a null model raises "No model to read into");
//    initializeImpl() of every merger.
// 2. Each file in list order is parsed; per event one rule runs (Transformer.hpp) and the sequence it
//    returns is materialised at once. Each file uses the resolver and merger registered under its URI
//    (Tamsk::Uri::fromLocalFileOrUri(file).toString()), else the first registered ones, else a default
//    Resolver and a base Krel::Merger(model, top object, "").
// 3. The creator hook runs once per object, when the entry that opened it is closed.
// 4. After all files: every proxy reference, in recording order, to the proxy resolver; then every
//    plain reference, in recording order, to the linker; each answer applied before the next.
// 5. The post-model transform, once (also for an empty file list); teardownImpl() of every merger.
// Whatever a handler, hook, merger or the parser throws leaves read unchanged, after abortImpl() of
// every merger. Unreadable or malformed input throws Tamsk::XmlReaderException "<file>:<line>: …".
//
// Materialising a returned Context, per file, on a stack of open entries (objects or placeholders),
// by the first row that applies:
// - no kind flag: ignored; a reference that is also an end element: ignored;
// - reference + proxy: recorded as a proxy reference; reference: recorded (object = the innermost open
//   object, property = its class's property roleName, invalid when none), ignored without an object;
// - attribute: the property roleName of the innermost open object is set from the value, converted by
//   the property's type (class-typed: recorded as a reference; derived: ignored; unknown: the
//   assertion "Invalid property %s for class %s"; no open object: ignored);
// - value element: its start sets the value property like an attribute and opens nothing; its end is
//   ignored;
// - element + end element: closes the innermost open entry (runs the creator hook for an object);
// - element: merger.createObject(model, typeUri, typeName, value), registered with the resolver under
//   a non-empty value at once, placed in the property roleName of the innermost open object
//   (containment: attached or moved; reference: set; a value property takes the value as text and a
//   placeholder is opened instead), unplaced when nothing is open; it becomes the innermost entry.
//   An empty typeName, or a class the merger cannot create, opens a placeholder (logged as an error);
//   under a placeholder new objects stay unplaced and attributes and references are dropped;
// - anything else (text node, comment, mixed content, multi-valued or external alone): ignored.
// Entries still open at the end of a file are closed innermost first, with a warning.
//
// References whose linker answer links nothing and whose value found no object push the warning
// "Krel:serializer:unresolvedReference" on the message stream, with the reference's file and line.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiFormat.hpp"

namespace Tamsk {
class XmlReader;
} // namespace Tamsk

namespace Krel {
class Merger;

namespace Serializer {
class Resolver;
class Transformer;

class XmiReaderSettings {
public:
    XmiReaderSettings() = default;
    XmiFormat format;
    void setFormat(XmiFormat f) noexcept { format = f; }
    XmiFormat getFormat() const noexcept { return format; }
};

class XmiReader {
public:
    explicit XmiReader(const XmiReaderSettings& settings = XmiReaderSettings());
    virtual ~XmiReader();
    XmiReader(const XmiReader&) = delete;
    XmiReader& operator=(const XmiReader&) = delete;

    // Reads the files in order into the model; gives the model's top object.
    virtual Object read(const Sequence<String>& files) = 0;
    // The pull reader of the file being parsed; null outside a parse.
    virtual Tamsk::XmlReader* getReader() const;
    const XmiReaderSettings& getSettings() const noexcept { return fSettings; }

private:
    XmiReaderSettings fSettings;
};

// How long the phases of the last read on the calling thread took, in seconds: parsing the files
// (the rules and the objects they make), the proxy resolver, the linker and the post-model
// transform. Set when a read of TransformingXmiReader ends, also by an exception; for benchmarks.
struct ReadPhaseTimes {
    double parse = 0;
    double proxies = 0;
    double references = 0;
    double postProcess = 0;
    // The same phases in CPU time of the calling thread: on a machine shared with other work the
    // wall time of a phase says little.
    double parseCpu = 0;
    double proxiesCpu = 0;
    double referencesCpu = 0;
    double postProcessCpu = 0;
};
const ReadPhaseTimes& lastReadPhaseTimes();

class TransformingXmiReader : public XmiReader {
public:
    explicit TransformingXmiReader(const XmiReaderSettings& settings = XmiReaderSettings());
    ~TransformingXmiReader() override;

    Object read(const Sequence<String>& files) override;
    Tamsk::XmlReader* getReader() const override;

    // The model the read fills; called once at the start of each read. The default gives the model
    // set with setInitialModel (null when none was set).
    virtual Model createInitialModel();
    void setInitialModel(const Model& model);

    // Wiring, done by XmiReaderFactory::createXmiReader. The reader drives the last transformer added
    // (not owned); with several it warns once per read. The same URI registered again: the later wins.
    void addTransformer(Transformer* transformer);
    void addResolver(const std::u16string& uri, const boost::shared_ptr<Resolver>& resolver);
    void addMerger(const std::u16string& uri, const boost::shared_ptr<Merger>& merger);

    struct Impl;

private:
    std::unique_ptr<Impl> fImpl;
};

} // namespace Serializer
} // namespace Krel
