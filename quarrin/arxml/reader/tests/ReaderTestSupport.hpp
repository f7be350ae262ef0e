#pragma once
// Shared helpers of the reader tests: inline ARXML written to temporary files, imports into a fresh
// domain with the messages they push, and the containment dump of the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "HostImport.hpp"
#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Krel/UserMessage.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"
#include "quarrin/testing/TestSupport.hpp"

namespace readertest {

// An AUTOSAR 4.0 file around the given content of AR-PACKAGES.
inline std::string arxml(const std::string& packages) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<AR-PACKAGES>\n" +
           packages + "</AR-PACKAGES>\n</AUTOSAR>\n";
}

// An AUTOSAR 4.0 file with the elements in the package /P (on the file's fifth line).
inline std::string inPackage(const std::string& elements) {
    return arxml("<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>\n" + elements + "</ELEMENTS></AR-PACKAGE>\n");
}

// The dump lines of the elements of the package /P: each line of `lines` ("\n"-separated, two blanks
// more per level below the package's elements) as the containment dump indents it.
inline std::string packageDumpLines(const std::string& lines) {
    std::string expected;
    std::string line;
    std::istringstream in(lines);
    while (std::getline(in, line)) expected += "      " + line + "\n";
    return expected;
}

inline bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Writes the text to a file of its own; the file is removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        static int counter = 0;
        fPath = std::string(QUARRIN_BINARY_DIR) + "/reader_test_" + std::to_string(::getpid()) + "_" +
                std::to_string(counter++) + ".arxml";
        std::ofstream(fPath, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(fPath.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return fPath; }

private:
    std::string fPath;
};

struct Import {
    Krel::ClassObject domain;
    std::vector<Krel::UserMessage> messages;

    std::string dump() const { return arxmlhost::dump(domain); }
    // The message keys ("xmlReaderCannotResolve"), in order.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Krel::UserMessage& m : messages) {
            const std::string& id = m.getClassifier();
            result.push_back(id.substr(id.rfind(' ') + 1));
        }
        return result;
    }
};

// Imports the files (in one read) into the domain, a fresh one by default.
inline Import importFiles(const std::vector<std::string>& paths, bool useUuid = true,
                          Krel::ClassObject domain = Krel::ClassObject()) {
    Import result;
    result.domain = domain.isValid() ? domain : arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(paths, result.domain, useUuid);
    result.messages = messages.messages();
    return result;
}

// The first object of the model whose path below the AUTOSAR root is the given one ("/A/B"), or a
// null handle.
inline Krel::ClassObject findByPath(const Krel::ClassObject& domain, const std::string& path) {
    std::vector<Krel::ClassObject> stack{domain};
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        if (arxmlhost::autosarPath(object) == path) return object;
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
    return Krel::ClassObject();
}

// A line of the samples' MANIFEST.tsv: the file (its path below the samples folder), the namespace
// of its root and how it fared against the local schema with xmllint ("OK ..." or "FAIL(n) ...").
struct SampleEntry {
    std::string file;
    std::string ns;
    std::string schemaCheck;
};

inline std::vector<SampleEntry> sampleManifest(const std::string& samples) {
    std::vector<SampleEntry> entries;
    std::ifstream manifest(samples + "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        SampleEntry entry;
        std::string size, location;
        std::getline(fields, entry.file, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, entry.ns, '\t');
        std::getline(fields, location, '\t');
        std::getline(fields, entry.schemaCheck, '\t');
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The sample files (paths below the samples folder) that MANIFEST.tsv lists in the AUTOSAR 4.0
// namespace.
inline std::vector<std::string> autosar4Samples(const std::string& samples) {
    std::vector<std::string> files;
    for (const SampleEntry& entry : sampleManifest(samples))
        if (entry.ns == "http://autosar.org/schema/r4.0") files.push_back(entry.file);
    return files;
}

// One line per Context of a sequence: "start", "end", "attr" or "ref", the role, and the value of
// an attribute or reference; "empty" for an empty Context.
inline std::vector<std::string> contextLines(const Krel::Serializer::ContextSequence& sequence) {
    std::vector<std::string> lines;
    for (const Krel::Serializer::Context& c : sequence) {
        if (c.kinds() == 0) {
            lines.push_back("empty");
            continue;
        }
        const std::string role = c.roleName().to_string();
        if (c.isReference())
            lines.push_back("ref " + role + "=" + c.value().to_string());
        else if (c.isAttribute())
            lines.push_back("attr " + role + "=" + c.value().to_string());
        else if (c.isElement())
            lines.push_back((c.isEndElement() ? "end " : "start ") + role);
        else
            lines.push_back("other " + role);
    }
    return lines;
}

#ifdef ARXML_HOST_BIN
using quarrin::testing::runHost;
#endif

inline Import importText(const std::string& text, bool useUuid = true) {
    TempFile file(text);
    return importFiles({file.path()}, useUuid);
}

// Imports the text with the import options given, into a fresh domain.
inline Import importText(const std::string& text, const mmArplatform::ArxmlImporterOptions& options) {
    TempFile file(text);
    Import result;
    result.domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    Krel::Serializer::XmiReaderFactory factory;
    Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
    files.append(Krel::String(file.path()));
    mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(result.domain), factory, options);
    result.messages = messages.messages();
    return result;
}

// How often the text stands in the dump, each line counted once.
inline std::size_t linesWith(const std::string& dump, const std::string& text) {
    std::size_t count = 0;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) count += line.find(text) != std::string::npos;
    return count;
}

// An import whose reader stays with the factory, so that its state can be looked at after the read.
struct InspectedImport {
    explicit InspectedImport(const std::string& text) : file(text) { read({file.path()}, true); }
    InspectedImport(const std::vector<std::string>& paths, bool useUuid) : file("") { read(paths, useUuid); }
    void read(const std::vector<std::string>& paths, bool useUuid) {
        Krel::Sequence<Krel::String> files = Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false);
        for (const std::string& path : paths) files.append(Krel::String(path));
        mmArplatform::ArxmlImporter().read(files, Velmora::metamodel::foundation::Domain(model.getTopObject()), factory,
                                           mmArplatform::ArxmlImporterOptions(true, useUuid));
    }
    const mmArplatform::Transforms::ArxmlReadTransformer4p0::ArxmlReadTransformerImpl& state() const {
        return dynamic_cast<mmArplatform::Transforms::ArxmlReadTransformer4p0&>(*factory.getTransformers().back())
            .implementation();
    }
    TempFile file;
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::Serializer::XmiReaderFactory factory;
};

// The line of the first occurrence of the marker in the text (1 for the first line), 0 without one.
inline std::size_t lineOfMarker(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

// The messages of an import but the unresolved references, formatted.
inline std::vector<std::string> formattedMessages(const Import& import) {
    std::vector<std::string> messages;
    for (const Krel::UserMessage& m : import.messages) {
        const std::string text = arxmlhost::formatMessage(m);
        if (text.find("unresolvedReference") == std::string::npos) messages.push_back(text);
    }
    return messages;
}

// Each expected message: the marker whose line it gives, and the end of the formatted message.
using ExpectedMessages = std::vector<std::pair<std::string, std::string>>;

// Imports the file (without UUIDs) and checks its messages, in order and at their lines, a dump
// text the import made all the same and one it must not make ("" for none).
inline void expectMessages(const std::string& file, const ExpectedMessages& expected, const char* stillThere,
                           const char* absent) {
    const Import import = importText(file, false);
    const std::vector<std::string> messages = formattedMessages(import);
    ASSERT_EQ(messages.size(), expected.size()) << ::testing::PrintToString(messages);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string end = ".arxml:" + std::to_string(lineOfMarker(file, expected[i].first)) + ": " + expected[i].second;
        EXPECT_TRUE(endsWith(messages[i], end)) << messages[i] << "\nexpected: " << end;
    }
    const std::string dump = import.dump();
    if (*stillThere) {
        EXPECT_NE(dump.find(stillThere), std::string::npos) << dump;
    }
    if (*absent) {
        EXPECT_EQ(dump.find(absent), std::string::npos) << dump;
    }
}

// The text of a release-3.1.5 file rewritten to release 3.1.4, which the 2.x/3.x reader reads.
inline std::string rewrittenTo314(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const std::string from = "autosar.org/3.1.5";
    for (std::size_t at = content.find(from); at != std::string::npos; at = content.find(from, at))
        content.replace(at, from.size(), "autosar.org/3.1.4");
    return content;
}

} // namespace readertest
