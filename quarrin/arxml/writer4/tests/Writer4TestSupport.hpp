#pragma once
// Shared pieces of the AUTOSAR 4.0 writer tests: exports through the schema-4 writer with fixed host
// answers, a writer that runs a script inside the framework's write, and schema validation with
// xmllint (many files per run).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Krel/Log.hpp"
#include "Velmora/metamodel/types/FixedPoint.hpp"
#include "arxml/writer/tests/WriterTestSupport.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"

namespace writer4test {

using namespace writertest;
using mmArplatform::Transforms::ArxmlWriteTransformer4p0;
using mmArplatform::Transforms::PathScope;

const std::string kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kSchema403 = QUARRIN_SHARED_DIR "/schemas/4.0.3/AUTOSAR_4-0-3.xsd";
const std::string kShortComment =
    "<!--\n"
    "Auto generated XML Component Description\n"
    "Pellucor version             : Pellucor 9.1 (R1) 01-Jan-2025\n"
    "XML source code generated on : Fri May 05 06:00:00 2023\n"
    "-->\n";
const std::string kRootStart =
    "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-0-2.xsd\"";

// Fixed UUIDs for the tests' expected texts: "u-<Name>" for every named object below the top (that
// has none yet) and "model-uuid" as the model UUID.
inline void fixUuids(const ArModel& m) {
    m.root.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML_META_MODEL_UUID", u"model-uuid"));
    std::vector<Krel::ClassObject> stack{m.root};
    while (!stack.empty()) {
        const Krel::ClassObject object = stack.back();
        stack.pop_back();
        const mm::foundation::NamedElement named(object);
        if (named.isValid() && !named.Name().empty() && object.getExternalToolInfo(u"ARXML").getExternalId().empty())
            object.setExternalToolInfo(Krel::ExternalToolInfo(u"ARXML", u"u-" + named.Name().str()));
        for (const Krel::ClassObject& child : object.getContent()) stack.push_back(child);
    }
}

// (language, body) of one text; an empty language or body is left unset.
struct Text {
    const char* language;
    const char* body;
};

// A multilanguage text of class `cls` ("MultiLanguageLongName", ...) in `role` of the owner, with one
// entry of class `entryClass` in `entryRole` per text.
inline Krel::ClassObject addTexts(const ArModel& m, const Krel::ClassObject& owner, const char* role, const char* cls,
                                  const char* entryRole, const char* entryClass, std::initializer_list<Text> texts) {
    const Krel::ClassObject container = m.make((std::string("arplatform.documentation.") + cls).c_str(), owner, role);
    for (const Text& t : texts) {
        const Krel::ClassObject entry =
            m.make((std::string("arplatform.documentation.") + entryClass).c_str(), container, entryRole);
        if (*t.language) entry.setFromText("language", t.language);
        if (*t.body) entry.setFromText("body", t.body);
    }
    return container;
}
inline Krel::ClassObject addLongName(const ArModel& m, const Krel::ClassObject& owner, std::initializer_list<Text> texts) {
    return addTexts(m, owner, "longName", "MultiLanguageLongName", "L4", "LLongName", texts);
}
inline Krel::ClassObject addDesc(const ArModel& m, const Krel::ClassObject& owner, std::initializer_list<Text> texts) {
    return addTexts(m, owner, "desc", "MultiLanguageOverviewParagraph", "L2", "LOverviewParagraph", texts);
}

// The lines of the text, each indented by `by` more blanks.
inline std::string indent(const std::string& text, std::size_t by) {
    std::istringstream lines(text);
    std::string out, line;
    while (std::getline(lines, line)) out += std::string(by, ' ') + line + "\n";
    return out;
}

// The lines of the text, each with up to `by` leading characters removed.
inline std::string dedent(const std::string& text, std::size_t by) {
    std::istringstream lines(text);
    std::string out, line;
    while (std::getline(lines, line)) out += line.substr(std::min(by, line.size())) + "\n";
    return out;
}

// The tags of the direct children of the element that starts the text (at indentation 0),
// blank-separated.
inline std::string childTags(const std::string& text) {
    std::istringstream lines(text);
    std::string line, result;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::size_t at = line.find('<');
        if (at != 2 || line.compare(at, 2, "</") == 0) continue;
        result += (result.empty() ? "" : " ") + line.substr(at + 1, line.find_first_of(" >/", at + 1) - at - 1);
    }
    return result;
}

// The text after the XML declaration.
// The tags of the lines of an element's direct children and theirs (indent 2 and 4), "/" between
// the two levels: "SHORT-NAME REQUIRED-COM-SPECS/NONQUEUED-RECEIVER-COM-SPEC ..."; with `withDest`,
// a reference's DEST after "=".
inline std::string outline(const std::string& text, bool withDest = false) {
    std::istringstream lines(text);
    std::string line, result, parentTag;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::size_t at = line.find('<');
        if (line.compare(at, 2, "</") == 0 || (at != 2 && at != 4)) continue;
        std::string tag = line.substr(at + 1, line.find_first_of(" >/", at + 1) - at - 1);
        const std::size_t dest = withDest ? line.find(" DEST=\"") : std::string::npos;
        if (dest != std::string::npos) tag += "=" + line.substr(dest + 7, line.find('"', dest + 7) - dest - 7);
        if (at == 2) parentTag = tag;
        result += (result.empty() ? "" : " ") + (at == 2 ? tag : parentTag + "/" + tag);
    }
    return result;
}

inline std::string body(const std::string& file) {
    return file.compare(0, kXmlDeclaration.size(), kXmlDeclaration) == 0 ? file.substr(kXmlDeclaration.size())
                                                                         : file;
}

// A schema-4 writer whose Domain entry runs a script inside the framework's write (both passes),
// with the path stack at "/" and the Domain recorded. Every other object is written as the schema-4
// writer writes it.
class ScriptedWriter4 : public ArxmlWriteTransformer4p0 {
public:
    using Script = std::function<void(ScriptedWriter4&)>;
    explicit ScriptedWriter4(Script script) : fScript(std::move(script)), fSchema4(fAutosarTable) {
        fAutosarTable = TableOf<ScriptedWriter4, WriteAutosarInvoker, mm::foundation::Domain>::table();
    }
    using ArxmlWriteTransformer4p0::writeAutosar;
    void writeAutosar(const mm::foundation::Domain& domain, const Context&, const Krel::String&) {
        setDomain(domain);
        PathScope root(getImpl().fPathStack, u"/");
        fScript(*this);
    }
    void writeAutosar(const Krel::ClassObject& object, const Context& parent, const Krel::String& role) override {
        // The schema-4 entry of the object's class; a class without one (or whose entry comes back
        // here) takes the schema-4 fallback.
        if (fForwarding != object.identity() && fSchema4->entryForClass(object.getMetaClass()) != 0) {
            const std::uint64_t saved = fForwarding;
            fForwarding = object.identity();
            fSchema4->dispatch(*this, object, parent, role);
            fForwarding = saved;
            return;
        }
        ArxmlWriteTransformer4p0::writeAutosar(object, parent, role);
    }
    bool pass2() const { return multiFileMode; }

private:
    Script fScript;
    const DispatchTable* fSchema4;
    std::uint64_t fForwarding = 0;
};

// A compu method CM in /Defs and its user types in /Types.
struct CompuModel : ArModel {
    Krel::ClassObject defs = package(root, "Defs");
    Krel::ClassObject typesPkg = package(root, "Types");
    mm::types::CompuMethod cm{element(defs, "types.CompuMethod", "CM")};
    explicit CompuModel(const char* category) { cm.setFromText("Category", category); }
    Krel::ClassObject user(const char* cls, const char* name = "T") const {
        const Krel::ClassObject type = element(typesPkg, cls, name);
        type.set("CompuMethod", cm);
        return type;
    }
    // A fixed-point user of the bias and slope.
    void fixedPoint(double bias, double slope) const {
        const mm::types::FixedPoint type(user("types.FixedPoint"));
        type.setBias(Krel::Real(bias));
        type.setSlopeFactor(Krel::Real(slope));
    }
    void coefficients(std::vector<double> numerator, std::vector<double> denominator) const {
        for (double v : numerator) cm.Numerator().append(Krel::Real(v));
        for (double v : denominator) cm.Denominator().append(Krel::Real(v));
    }
};

// A package "P" with the component C that owns the ports, and "If" with interfaces.
struct PortModel : ArModel {
    Krel::ClassObject pkg = package(root, "P");
    Krel::ClassObject ifs = package(root, "If");
    Krel::ClassObject component = element(pkg, "arplatform.composition.CompositionComponent", "C");

    Krel::ClassObject port(const char* cls, const char* role, const char* name = "Port") const {
        return make((std::string("arplatform.port.") + cls).c_str(), component, role, name);
    }
    // An info of the class in the port's infos ("info", or "Info" for the NV data ports).
    Krel::ClassObject info(const Krel::ClassObject& port, const char* cls) const {
        const bool nv = port.getMetaClass().getName().find("NvData") != std::string::npos;
        return make((std::string("arplatform.port.") + cls).c_str(), port, nv ? "Info" : "info");
    }
    Krel::ClassObject comSpec(const Krel::ClassObject& info, const char* cls) const {
        const bool nv = info.getMetaClass().getName().find("NvData") != std::string::npos;
        return make((std::string("arplatform.port.") + cls).c_str(), info, nv ? "ComSpec" : "comSpec");
    }
    Krel::ClassObject annotation(const Krel::ClassObject& info, const char* cls) const {
        return make((std::string("arplatform.port.") + cls).c_str(), info, "annotation");
    }
    Krel::ClassObject interface(const char* cls, const char* name = "I") const {
        return element(ifs, (std::string("arplatform.interface.") + cls).c_str(), name);
    }
};

// Runs the script in a write of the model; the file text after the XML declaration (empty when no
// file was written).
inline std::string runScript4(const Krel::Model& model, ScriptedWriter4::Script script) {
    TempDir dir;
    Harness harness(new ScriptedWriter4(std::move(script)));
    harness.write(model, dir.path("out.arxml"));
    return body(readFile(dir.path("out.arxml")));
}

// The output of one writer call below a TEST root element, without the TEST lines themselves.
inline std::string writeOne(const Krel::Model& model, std::function<void(ScriptedWriter4&, const Context&)> call) {
    const std::string text = runScript4(model, [&](ScriptedWriter4& w) {
        AutosarElement test = w.addElement(Krel::String(u"TEST"));
        call(w, test.getTop());
    });
    if (text == "<TEST/>\n") return std::string();
    const std::string open = "<TEST>\n";
    const std::string close = "</TEST>\n";
    if (text.compare(0, open.size(), open) != 0 || text.size() < open.size() + close.size()) return text;
    return text.substr(open.size(), text.size() - open.size() - close.size());
}

// Exports the model through the AUTOSAR 4.0 writer as the exporter drives it; `configure` sees the
// writer before the write. The file text (empty when none was written).
inline std::string exportText(const Krel::Model& model,
                              const std::function<void(ArxmlWriteTransformer4p0&)>& configure = {},
                              bool* result = nullptr) {
    TempDir dir;
    auto* writer = new ArxmlWriteTransformer4p0;
    Harness harness(writer);
    if (configure) configure(*writer);
    const bool ok = harness.write(model, dir.path("out.arxml"));
    if (result) *result = ok;
    return readFile(dir.path("out.arxml"));
}

// exportText with the host's fixed answers and the model's UUIDs fixed.
inline std::string exportFixed(const ArModel& m, const std::function<void(ArxmlWriteTransformer4p0&)>& configure = {}) {
    FixedHost host;
    fixUuids(m);
    return exportText(m.model, configure);
}

// The message of the assertion that ends the export of the model (with the host's fixed answers and
// the writer's log kept back); a file left behind fails the calling test.
inline std::string exportAssertion(const Krel::Model& model) {
    Krel::testing::LogCapture log;
    FixedHost host;
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer4p0);
    const std::string message = assertionMessage([&] { harness.write(model, dir.path("out.arxml")); });
    EXPECT_EQ(dir.files(), std::vector<std::string>());
    return message;
}

// The lines of the text from the one holding `from` up to the matching closing line (same
// indentation), both included.
inline std::string element(const std::string& text, const std::string& from) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return std::string();
    const std::size_t begin = text.rfind('\n', at) + 1;
    const std::string indent = text.substr(begin, text.find_first_not_of(' ', begin) - begin);
    const std::size_t tagStart = begin + indent.size() + 1;
    const std::string tag = text.substr(tagStart, text.find_first_of(" >/", tagStart) - tagStart);
    const std::size_t lineEnd = text.find('\n', at);
    if (text.compare(lineEnd - 2, 2, "/>") == 0 || text.find("</" + tag + ">", at) < lineEnd)
        return text.substr(begin, lineEnd - begin + 1);
    const std::size_t end = text.find("\n" + indent + "</" + tag + ">", at);
    if (end == std::string::npos) return std::string();
    const std::size_t endLine = text.find('\n', end + 1);
    return text.substr(begin, endLine - begin + 1);
}

const std::string kSamples = std::string(QUARRIN_SHARED_DIR) + "/samples/";

struct Sample {
    std::string path;
    std::string manifestXmllint;  // the MANIFEST.tsv column, "OK …" or "FAIL(n) …"
    std::size_t size = 0;         // bytes
};

// The samples in the AUTOSAR 4.0 namespace, as the samples' manifest lists them.
inline std::vector<Sample> autosar4Samples() {
    std::vector<Sample> samples;
    std::ifstream manifest(kSamples + "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, size, ns, location, xmllint;
        std::getline(fields, file, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, ns, '\t');
        std::getline(fields, location, '\t');
        std::getline(fields, xmllint, '\t');
        if (ns == "http://autosar.org/schema/r4.0")
            samples.push_back({kSamples + file, xmllint, static_cast<std::size_t>(std::stoull(size))});
    }
    return samples;
}

// The lines of round_trip_leaves.py (`script`) on the pairs "input TAB output", run in one process
// with the fidelity tool, each line split at its tabs; none when python3 is not there.
inline std::vector<std::vector<std::string>> leafLossLines(const std::vector<std::pair<std::string, std::string>>& pairs,
                                                           const std::string& script, const TempDir& dir) {
    std::vector<std::vector<std::string>> result;
    if (std::system("python3 --version >/dev/null 2>&1") != 0) return result;
    const std::string list = dir.path("pairs.tsv"), out = dir.path("leaves.tsv");
    std::string pairText;
    for (const auto& pair : pairs) pairText += pair.first + "\t" + pair.second + "\n";
    writeFile(list, pairText);
    const std::string command =
        "python3 '" + script + "' '" QUARRIN_SHARED_DIR "/tools/arxml-fidelity.py' '" + list + "' > '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream lines(readFile(out));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& fields = result.emplace_back();
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    }
    return result;
}

inline bool haveXmllint() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }
// Why a schema check did not run; scripts/setup.sh installs xmllint (libxml2-utils).
const char kNoXmllint[] = "xmllint not found (install libxml2-utils): the well-formedness and schema checks did not run";

// Validates the files against the schema in one xmllint run: file -> whether it validates. With
// an empty schema the files are only checked for being well-formed. The exit status must agree
// with the per-file verdicts (0 exactly when every file passed); a run that did not happen or that
// disagrees fails the calling test.
inline std::map<std::string, bool> xmllint(const std::vector<std::string>& files, const std::string& schema,
                                           const TempDir& scratch) {
    std::map<std::string, bool> result;
    if (files.empty()) return result;
    const std::string list = scratch.path("xmllint.list");
    const std::string log = scratch.path("xmllint.log");
    {
        std::ofstream out(list);
        for (const std::string& file : files) out << file << "\n";
    }
    // One process for all files: the schema is parsed once. "validates" / "fails to validate" per
    // file with a schema; without, a file is well-formed when xmllint names no error in it.
    std::string command = "xargs -d '\\n' xmllint --noout";
    if (!schema.empty()) command += " --schema '" + schema + "'";
    command += " < '" + list + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = readFile(log);
    bool allPassed = true;
    for (const std::string& file : files) {
        const bool passed = schema.empty() ? text.find(file + ":") == std::string::npos
                                           : text.find(file + " validates\n") != std::string::npos;
        result[file] = passed;
        allPassed = allPassed && passed;
    }
    // xargs exits 0 when every xmllint run did, 123 when one failed; anything else (xmllint not
    // found, killed, a broken command) means the files were not checked.
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitCode != 0 && exitCode != 123)
        ADD_FAILURE() << "xmllint did not run (status " << exitCode << "):\n" << text;
    else if ((exitCode == 0) != allPassed)
        ADD_FAILURE() << "xmllint exit status " << exitCode << " disagrees with its per-file messages:\n" << text;
    std::remove(list.c_str());
    std::remove(log.c_str());
    return result;
}

} // namespace writer4test
