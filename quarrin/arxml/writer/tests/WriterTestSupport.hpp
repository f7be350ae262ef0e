#pragma once
// Shared pieces of the writer tests: a small AUTOSAR model built in code, fixed host answers for the
// file comment, temporary folders, and writers driven by the framework the way the exporter does.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/pointer_cast.hpp>

#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Object.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/arplatform/common/Package.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/types/CompuMethod.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "arxml/core/ToolInfoHelper.hpp"
#include "arxml/core/tests/ArModel.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer/ArxmlWriteTransformerImpl.hpp"
#include "arxml/writer/AutosarElement.hpp"
#include "bx/i18n.hpp"
#include "ervask/inCallByName.hpp"
#include "zq/Array.hpp"

namespace writertest {

namespace mm = Velmora::metamodel;
using mmArplatform::Transforms::ArxmlWriteTransformer;
using mmArplatform::Transforms::ArxmlWriteTransformerBase;
using mmArplatform::Transforms::ArxmlWriteTransformerImpl;
using AutosarElement = ArxmlWriteTransformerBase::AutosarElement;
using Krel::Serializer::Context;

inline std::string narrow(const std::u16string& text) { return bx::i18n::to_string(text); }

// A Domain holding the AUTOSAR root (the core services' test model), with a maker of package
// elements.
struct ArModel : testsupport::ArModel {
    // An element of the class in the package.
    Krel::ClassObject element(const Krel::ClassObject& package, const char* cls, const char* name) const {
        return make(cls, package, "packagedElement", name);
    }
    mm::arplatform::common::AUTOSAR autosar() const { return mm::arplatform::common::AUTOSAR(root); }
};

using testsupport::assertionMessage;

// Fixed answers of the host for the file comment: product "Pellucor 9.1 (R1) 01-Jan-2025", the
// date "Fri May 05 06:00:00 2023", and (optionally) a loaded model "Demo" of version "1.7" with the
// checksum "1 2 3 4".
class FixedHost {
public:
    explicit FixedHost(bool modelLoaded = false) {
        namespace host = zq::testing;
        host::setHostFunction("productInfo", [](int nOut, zqArray_tag** out, int, zqArray_tag**) {
            std::vector<zq::Field> fields;
            fields.emplace_back("Name", zq::makeText(std::string("Pellucor")));
            fields.emplace_back("Version", zq::makeText(std::string("9.1")));
            fields.emplace_back("Release", zq::makeText(std::string("(R1)")));
            fields.emplace_back("Date", zq::makeText(std::string("01-Jan-2025")));
            if (nOut > 0) out[0] = zq::makeStruct(std::move(fields));
        });
        // 5 May 2023, 06:00 as a host day number.
        host::setHostFunction("currentTime", [](int nOut, zqArray_tag** out, int, zqArray_tag**) {
            if (nOut > 0) out[0] = zq::makeDouble(739011.25);
        });
        if (!modelLoaded) return;
        host::setHostFunction("modelParam", [](int nOut, zqArray_tag** out, int nIn, zqArray_tag** in) {
            const std::u16string what = nIn > 1 ? matrix::textOf(in[1]) : std::u16string();
            if (nOut > 0) out[0] = what == u"Handle" ? zq::makeDouble(1.0) : zq::makeText(std::string("1.7"));
        });
        host::setHostFunction("ravik.internal.buildInfoStore", [](int nOut, zqArray_tag** out, int, zqArray_tag**) {
            std::vector<zq::Field> fields;
            fields.emplace_back("checkSum", zq::makeUInt32(4, 1, {1, 2, 3, 4}));
            if (nOut > 0) out[0] = zq::makeStruct(std::move(fields));
        });
    }
    ~FixedHost() { zq::testing::resetHostFunctions(); }
    FixedHost(const FixedHost&) = delete;
    FixedHost& operator=(const FixedHost&) = delete;
};

// A temporary folder, removed with its files at the end.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/quarrin-writer-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) throw std::runtime_error("mkdtemp failed");
        fPath = made;
    }
    ~TempDir() {
        for (const std::string& name : files()) std::remove((fPath + "/" + name).c_str());
        ::rmdir(fPath.c_str());
    }
    std::string path(const std::string& name) const { return fPath + "/" + name; }
    std::u16string upath(const std::string& name) const { return bx::i18n::to_ustring(path(name)); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(fPath.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') out.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string fPath;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// The number of times the text occurs.
inline std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The text from the first line holding `from` up to and including the line holding `to`.
inline std::string between(const std::string& text, const std::string& from, const std::string& to) {
    std::size_t begin = text.find(from);
    if (begin == std::string::npos) return std::string();
    begin = text.rfind('\n', begin) + 1;
    std::size_t end = text.find(to, begin);
    if (end == std::string::npos) return std::string();
    end = text.find('\n', end);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
}

// What release 3.1.4 writes differently from release 3.2.1, whose schema the tests validate the
// release-3.1.4 output against (there is no public 3.1.4 schema): one row per difference, the
// release-3.1.4 text and the 3.2.1 text that replaces it.
struct Release321Difference {
    const char* release314;
    const char* release321;
};
inline const Release321Difference kRelease321Differences[] = {
    {"http://autosar.org/3.1.4", "http://autosar.org/3.2.1"},  // the namespace, also in schemaLocation
    // ENABLE-UPDATE of an unqueued receiver com spec, which 3.2.1 lacks: left out.
    {"<ENABLE-UPDATE>false</ENABLE-UPDATE>", ""},
    {"<ENABLE-UPDATE>true</ENABLE-UPDATE>", ""},
};
// The text of a release-3.1.4 file with every difference replaced.
inline std::string asRelease321(std::string text) {
    for (const Release321Difference& row : kRelease321Differences) {
        const std::string from(row.release314), to(row.release321);
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
    }
    return text;
}

// Drives a writer as ArxmlExporter::write does: prepended to a factory, one transforming writer per
// file, the writer's creator bound to each. The factory owns the writer.
class Harness {
public:
    explicit Harness(ArxmlWriteTransformer* writer) : fWriter(writer) {
        fFactory.prependTransformer(writer);
        addWriter();  // the main writer
    }

    ArxmlWriteTransformer& writer() const { return *fWriter; }
    Krel::Serializer::TransformingXmiWriter* addWriter() {
        fWriters.emplace_back(static_cast<Krel::Serializer::TransformingXmiWriter*>(
            fFactory.createXmiWriter(Krel::Serializer::XmiWriterSettings())));
        fWriters.back()->setContextSequenceCreator(boost::bind(&ArxmlWriteTransformerBase::contextSequenceCreator,
                                                               fWriter, boost::placeholders::_1,
                                                               boost::placeholders::_2));
        return fWriters.back().get();
    }
    // Registers a split file and its output writer.
    void addSplitFile(const std::u16string& name, const std::u16string& path) {
        fWriter->setAdditionalWriter(name, addWriter(), path);
    }
    // Writes the model to the path; the result of the framework's write.
    bool write(const Krel::Model& model, const std::string& path) {
        Krel::Serializer::TransformingXmiWriter* main = fWriters.front().get();
        fWriter->setTransformingWriter(main);
        return main->write(Krel::String(path), model);
    }

private:
    Krel::Serializer::XmiWriterFactory fFactory;
    ArxmlWriteTransformer* fWriter;
    std::vector<std::unique_ptr<Krel::Serializer::TransformingXmiWriter>> fWriters;
};

// A release-3.1.4 writer whose Domain entry runs a script instead of the root writer: the script
// streams through builders inside the framework's write (both passes).
class ScriptedWriter : public ArxmlWriteTransformer {
public:
    using Script = std::function<void(ScriptedWriter&)>;
    explicit ScriptedWriter(Script script) : fScript(std::move(script)) {
        fAutosarTable = TableOf<ScriptedWriter, WriteAutosarInvoker, mm::foundation::Domain>::table();
    }
    using ArxmlWriteTransformer::writeAutosar;
    void writeAutosar(const mm::foundation::Domain& domain, const Context&, const Krel::String&) {
        setDomain(domain);
        fScript(*this);
    }

private:
    Script fScript;
};

// A release-3.1.4 writer with one element writer of the usual shape (placement, name, path scope,
// element, identifiable content, a reference): integer types become INTEGER-TYPE elements that
// refer to their compu method; compu methods become COMPU-METHOD elements rebuilt from their
// "CompuMethodInfo" information. It records the split file of each split root it writes.
class ElementWriter : public ArxmlWriteTransformer {
public:
    ElementWriter() {
        fAutosarTable = TableOf<ElementWriter, WriteAutosarInvoker, mm::foundation::Domain,
                                mm::arplatform::common::AUTOSAR, mm::arplatform::common::Package>::table();
        fTypeTable =
            TableOf<ElementWriter, WriteAutosarTypeInvoker, mm::types::Integer, mm::types::CompuMethod>::table();
    }
    using ArxmlWriteTransformer::writeAutosar;
    using ArxmlWriteTransformer::writeAutosarType;
    void writeAutosar(const mm::arplatform::common::AUTOSAR& root, const Context& parent, const Krel::String& role) {
        if (getImpl().fSplitMode && multiFileMode) splitRoots.push_back(getImpl().fCurrentFile);
        ArxmlWriteTransformer::writeAutosar(root, parent, role);
    }
    void writeAutosarType(const mm::types::Integer& type, const Context& parent, const Krel::String& role) {
        writeNamed(type, u"INTEGER-TYPE", parent, role, [&](AutosarElement& element) {
            if (!type.hasCompuMethod()) return;
            AutosarElement props(this, element.addElement(u"SW-DATA-DEF-PROPS"));
            props.addReference(u"COMPU-METHOD-REF", u"COMPU-METHOD", mm::foundation::NamedElement(type.CompuMethod()));
        });
    }
    void writeAutosarType(const mm::types::CompuMethod& method, const Context& parent, const Krel::String& role) {
        writeNamed(method, u"COMPU-METHOD", parent, role, [&](AutosarElement& element) {
            const auto info = boost::dynamic_pointer_cast<mmArplatform::ExternalInfo_Generic>(
                mmArplatform::ToolInfoHelper::getExternalInfo(method, u"CompuMethodInfo"));
            Pairs pairs;
            if (info) info->GetData(pairs);
            writeCompuMethodFromExternalToolInfo(method, element, pairs);
        });
    }
    std::vector<std::u16string> splitRoots;

private:
    // The shape of every element writer: placement, name, path scope, element, identifiable content,
    // then the element's own children.
    template <class Body>
    void writeNamed(const mm::foundation::NamedElement& e, const char16_t* tag, const Context& parent,
                    const Krel::String& role, Body body) {
        ArxmlWriteTransformerImpl& state = getImpl();
        if (state.moveElement(e, role)) return;
        const std::u16string name = state.setQName(e, role);
        mmArplatform::Transforms::PathScope scope(state.fPathStack, name);
        AutosarElement element = addElement(parent, tag, e, role, false);
        writeIdentifiable(e, element);
        body(element);
    }
};

// Runs the script in a write of the model and gives the file text (empty when no file was written).
inline std::string runScript(const Krel::Model& model, ScriptedWriter::Script script, bool* result = nullptr) {
    TempDir dir;
    Harness harness(new ScriptedWriter(std::move(script)));
    const bool ok = harness.write(model, dir.path("out.arxml"));
    if (result) *result = ok;
    return readFile(dir.path("out.arxml"));
}

} // namespace writertest
