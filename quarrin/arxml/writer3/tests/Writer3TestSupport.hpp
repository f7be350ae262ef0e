#pragma once
// Shared pieces of the release-3.1.4 writer tests: exports of a model through the release-3.1.4
// writer with the host's fixed answers, beside the AUTOSAR 4.0 writer's (Writer4TestSupport.hpp).
#include <string>
#include <vector>

#include "HostImport.hpp"
#include "Krel/Log.hpp"
#include "Writer4TestSupport.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writer3test {

using namespace writer4test;

// The schema the release-3.1.4 output is validated against once its differences are replaced
// (asRelease321): there is no public 3.1.4 schema.
const std::string kSchema321 = QUARRIN_SHARED_DIR "/schemas/3.2.1/AUTOSAR_3-2-1.xsd";

// The elements release 3.1.4 is written with that the 3.2.1 schema lacks, one row each: an output
// that holds one is invalid there for that reason alone, and the schema check lists it apart.
inline const char* const kBeyondRelease321[] = {
    "<NV-DATA-INTERFACE ",  // the NV data interface, with its NV-DATAS
    "<INSTANTIATION-TIMING-EVENT-PROPS>",  // of a composition
};
// The first element of kBeyondRelease321 the text holds, or null.
inline const char* beyondRelease321(const std::string& text) {
    for (const char* element : kBeyondRelease321)
        if (text.find(element) != std::string::npos) return element;
    return nullptr;
}

// Exports the model through the release-3.1.4 writer as the exporter drives it, with the host's
// fixed answers and the model's UUIDs fixed: the file text (empty when none was written).
inline std::string export314(const ArModel& m, bool* result = nullptr) {
    FixedHost host;
    fixUuids(m);
    TempDir dir;
    Harness harness(new ArxmlWriteTransformer);
    const bool ok = harness.write(m.model, dir.path("out.arxml"));
    if (result) *result = ok;
    return readFile(dir.path("out.arxml"));
}

// The AUTOSAR 4.0 files (below the samples folder) imported together and exported as release 3.1.4:
// the text, or the message of the assertion that ended the export. `log`, when given, receives the
// lines the export logged.
inline std::string exportSamples(const std::vector<std::string>& files, std::string* assertion = nullptr,
                                 std::vector<std::string>* log = nullptr) {
    FixedHost host;
    Krel::testing::LogCapture capture;
    TempDir dir;
    const Krel::ClassObject domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    std::vector<std::string> paths;
    for (const std::string& file : files) paths.push_back(kSamples + file);
    arxmlhost::importFiles(paths, domain, true);
    capture.clear();
    mmArplatform::ArxmlExporter exporter(false);
    Krel::Serializer::XmiWriterFactory factory;
    const std::string out = dir.path("out.arxml");
    const std::string message = assertionMessage([&] { exporter.write(domain.getModel(), bx::i18n::to_ustring(out), factory); });
    if (assertion) *assertion = message;
    if (log) *log = capture.texts(Krel::LogError);
    return readFile(out);
}

// Whether the release-3.1.4 text is valid against the 3.2.1 schema once its differences are replaced.
inline bool valid321(const std::string& text) {
    TempDir dir;
    const std::string file = dir.path("v.arxml");
    writeFile(file, asRelease321(text));
    return xmllint({file}, kSchema321, dir).begin()->second;
}

} // namespace writer3test
