#include "HostExport.hpp"
#include "HostImport.hpp"

#include <sys/stat.h>

#include <map>

#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace arxmlhost {

namespace {

// The longest SHORT-NAME of the AUTOSAR 4.0 schema.
const unsigned int kAutosar4ShortNameLength = 128;

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ExportResult exportModel(const Krel::ClassObject& domain, const ExportRequest& request) {
    ExportResult result;
    const Velmora::metamodel::foundation::Domain typed(domain);
    result.noRoot = !typed.isValid() || typed.RootPackage().empty();

    mmArplatform::ArxmlExporter exporter(request.autosar4);
    // What the schema allows: the writer's own default is the release-3.1.4 limit.
    if (request.autosar4) exporter.setMaxShortNameLength(kAutosar4ShortNameLength);
    // The names split into one file, in the order given; each file once.
    std::map<std::string, Krel::Sequence<Krel::String>> byFile;
    std::vector<std::string> splitFiles;
    for (const auto& split : request.splits) {
        auto entry = byFile.find(split.second);
        if (entry == byFile.end()) {
            entry = byFile.emplace(split.second, Krel::MakeSequence<Krel::String>(Krel::SequenceKind::Indexed, false))
                        .first;
            splitFiles.push_back(split.second);
        }
        entry->second.append(Krel::String(split.first));
    }
    for (const std::string& file : splitFiles) exporter.split(byFile[file], bx::i18n::to_ustring(file));

    Krel::Serializer::XmiWriterFactory factory;
    MessageCollector messages;
    result.written = exporter.write(domain.getModel(), bx::i18n::to_ustring(request.output), factory);
    if (result.written) {
        result.files.push_back(request.output);
        for (const std::string& file : splitFiles)
            if (isFile(file)) result.files.push_back(file);
    }
    result.messages = messages.messages();
    return result;
}

} // namespace arxmlhost
