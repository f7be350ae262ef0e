#include "HostExport.hpp"
#include "HostImport.hpp"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The path as the file system names it: absolute, through links, "." and ".."; a file that does not
// exist yet is its folder's resolved path and its name.
std::string resolvedPath(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder)) absolute = std::string(folder) + "/" + absolute;
    }
    char resolved[PATH_MAX];
    if (::realpath(absolute.c_str(), resolved)) return resolved;
    const std::size_t slash = absolute.rfind('/');
    const std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
    if (!::realpath(folder.c_str(), resolved)) return absolute;
    const std::string base(resolved);
    return (base == "/" ? base : base + "/") + absolute.substr(slash + 1);
}

} // namespace

std::pair<std::string, std::string> sameFileOutputs(const ExportRequest& request) {
    // (resolved path, text as given, option) per output, the main file first.
    struct Output {
        std::string resolved, text, option;
    };
    std::vector<Output> outputs{{resolvedPath(request.output), request.output, "-o " + request.output}};
    for (const auto& split : request.splits)
        outputs.push_back({resolvedPath(split.second), split.second, "--split " + split.first + "=" + split.second});
    for (std::size_t later = 1; later < outputs.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (outputs[earlier].resolved == outputs[later].resolved &&
                (earlier == 0 || outputs[earlier].text != outputs[later].text))
                return {outputs[earlier].option, outputs[later].option};
    return {};
}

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
