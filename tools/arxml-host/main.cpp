// arxml-host: the host side of ARXML import, on the command line.
//
//   arxml-host import [IMPORT...] FILE...  import into one domain (each file's root namespace chooses
//                                          its reader); print a summary and the messages
//   arxml-host attributes FILE             the root-attribute report, one line each
//   arxml-host dump [IMPORT...] FILE...    import and print the containment tree
//   arxml-host roundtrip [IMPORT...] FILE... -o OUT [--schema 4.0|3.1.4] [--split QNAME=FILE]...
//                   [--set NAME=VALUE]...  import, then export to OUT (and the split files) with the
//                                          model's export settings set on its AUTOSAR root; print
//                                          the export's messages and the files written
//   arxml-host compare [IMPORT...] FIRST SECOND
//                                          import each file into a domain of its own, match and
//                                          compare the two; print the records and the unmatched
//                                          objects of SECOND (exit status as for diff: 0 the same,
//                                          1 different, 2 trouble)
//
// IMPORT: the switches of the import (ArxmlImporterOptions): --no-uuid (elements are not matched
// and stored by UUID), --no-compositions (composition component types are not read),
// --port-api-option-contents (the 2.x/3.x reader keeps the argument values of port API options).
//
// Exit status 0 on success, 1 when a file cannot be read or imported, 2 for a usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "HostCompare.hpp"
#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Sequence.hpp"
#include "Tamsk/XmlReader.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "Velmora/metamodel/foundation/DomainRoot.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"
#include "bx/sanitizers.hpp"

namespace {

struct Arguments {
    std::vector<std::string> files;
    // is4p0 is chosen per file.
    mmArplatform::ArxmlImporterOptions importOptions;
    arxmlhost::ExportRequest exportRequest;
    // (name, value) of the export settings, in the order given.
    std::vector<std::pair<std::string, std::string>> settings;
};

// The export settings a host stores on the model's AUTOSAR root, by tool-information name.
const char* const kExportSettings[] = {"SwCalibrationAccessDefault", "CompuMethodDirection",   "SwBaseTypePackage",
                                       "DataConstraintPackage",      "DataTypeMappingPackage", "InternalDataConstraintExport"};

// Splits NAME=VALUE with both sides non-empty.
bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& parts) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
    parts = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// The files one reader reads together, so that references between them resolve.
struct Read {
    bool is4p0;
    std::vector<std::string> files;
};

// Why a file is not taken for an AUTOSAR file.
std::string notAutosarReason(const arxmlhost::RootInfo& root) {
    if (root.name != "AUTOSAR") return "root element \"" + root.name + "\"";
    if (root.namespaceUri.empty()) return "the AUTOSAR root has no namespace";
    return "unknown namespace \"" + root.namespaceUri + "\"";
}

// The reads of the files, as a host plans them: each file's root-attribute report chooses its
// reader (the AUTOSAR 4.0 reader or the 2.x/3.x reader); the files of one reader form one read, the
// reads in the order in which each reader's first file appears. A file of neither kind ends the
// command.
bool planReads(const std::vector<std::string>& files, std::vector<Read>& reads) {
    for (const std::string& file : files) {
        const arxmlhost::RootInfo root = arxmlhost::inspectRoot(file);
        if (root.schema == arxmlhost::Schema::NotAutosar) {
            std::cerr << file << ": error: not an AUTOSAR file (" << notAutosarReason(root) << ")\n";
            return false;
        }
        const bool is4p0 = root.schema == arxmlhost::Schema::Autosar4;
        auto read = std::find_if(reads.begin(), reads.end(), [&](const Read& r) { return r.is4p0 == is4p0; });
        if (read == reads.end()) read = reads.insert(reads.end(), Read{is4p0, {}});
        read->files.push_back(file);
    }
    return true;
}

// Imports the files into a fresh domain; prints the messages to standard error, also those pushed
// before a read failed.
bool importInto(const Arguments& args, Krel::ClassObject& domain) {
    std::vector<Read> reads;
    if (!planReads(args.files, reads)) return false;
    domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    const auto printMessages = [&messages] {
        for (const Krel::UserMessage& message : messages.messages())
            std::cerr << arxmlhost::formatMessage(message) << "\n";
    };
    for (const Read& read : reads) {
        try {
            mmArplatform::ArxmlImporterOptions options = args.importOptions;
            options.is4p0 = read.is4p0;
            arxmlhost::importFiles(read.files, domain, options);
        } catch (...) {
            printMessages();
            throw;
        }
    }
    printMessages();
    return true;
}

int runImport(const Arguments& args) {
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    arxmlhost::writeSummary(std::cout, domain);
    return 0;
}

int runDump(const Arguments& args) {
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    arxmlhost::writeDump(std::cout, domain);
    return 0;
}

int runRoundtrip(const Arguments& args) {
    if (args.exportRequest.output.empty()) return 2;
    // Two outputs in one file: the later would overwrite the earlier. Nothing is read or written.
    const auto clash = arxmlhost::sameFileOutputs(args.exportRequest);
    if (!clash.first.empty()) {
        std::cerr << "error: one file for two outputs: " << clash.first << " and " << clash.second << "\n";
        return 3;
    }
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    // An option is stored as its text, "#" and its type.
    const Velmora::metamodel::foundation::Domain typed(domain);
    if (typed.isValid() && !typed.RootPackage().empty())
        for (const auto& [name, value] : args.settings)
            typed.RootPackage().front().setExternalToolInfo(
                Krel::ExternalToolInfo(Krel::String("ARXML_" + name), Krel::String(value + "#String")));
    const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, args.exportRequest);
    for (const Krel::UserMessage& message : result.messages) std::cerr << arxmlhost::formatMessage(message) << "\n";
    if (!result.written) {
        if (result.noRoot)
            std::cerr << "nothing to export: the model has no AUTOSAR root\n";
        else
            std::cerr << args.exportRequest.output << ": error: the export failed\n";
        return 1;
    }
    for (const std::string& file : result.files) std::cout << "wrote " << file << "\n";
    return 0;
}

int runAttributes(const Arguments& args) {
    if (args.files.size() != 1) return 2;
    mmArplatform::ArxmlImporter importer;
    for (const Krel::String& line : importer.getAttributes(Krel::String(args.files.front()).str()))
        std::cout << line.to_string() << "\n";
    return 0;
}

int runCompare(const Arguments& args) {
    if (args.files.size() != 2 || !args.exportRequest.output.empty() || !args.exportRequest.splits.empty()) return 2;
    const auto importOne = [&args](const std::string& file, Krel::ClassObject& domain) {
        Arguments one = args;
        one.files = {file};
        return importInto(one, domain);
    };
    const int status = arxmlhost::compareFiles(args.files, importOne, std::cout, std::cerr);
    return status == 2 ? 3 : status;
}

struct Command {
    const char* name;
    int (*run)(const Arguments&);
};

const Command kCommands[] = {
    {"import", &runImport},
    {"attributes", &runAttributes},
    {"dump", &runDump},
    {"roundtrip", &runRoundtrip},
    {"compare", &runCompare},
};

int usage() {
    std::cerr << "usage: arxml-host import [IMPORT...] FILE...\n"
                 "       arxml-host attributes FILE\n"
                 "       arxml-host dump [IMPORT...] FILE...\n"
                 "       arxml-host roundtrip [IMPORT...] FILE... -o OUT [--schema 4.0|3.1.4] [--split QNAME=FILE]...\n"
                 "                 [--set NAME=VALUE]...\n"
                 "       arxml-host compare [IMPORT...] FIRST SECOND\n"
                 "IMPORT: --no-uuid --no-compositions --port-api-option-contents\n"
                 "NAME: SwCalibrationAccessDefault CompuMethodDirection SwBaseTypePackage DataConstraintPackage\n"
                 "      DataTypeMappingPackage InternalDataConstraintExport (VALUE without '#')\n";
    return 2;
}

} // namespace

namespace {

// The command given; main() then ends the process.
int run(int argc, char** argv) {
    if (argc < 3) return usage();
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--no-uuid") {
            args.importOptions.useUuid = false;
        } else if (arg == "--no-compositions") {
            args.importOptions.importCompositions = false;
        } else if (arg == "--port-api-option-contents") {
            args.importOptions.portApiOptionContents = true;
        } else if (arg == "--set" && hasValue) {
            std::pair<std::string, std::string> setting;
            if (!splitAssignment(argv[++i], setting) || setting.second.find('#') != std::string::npos ||
                std::find(std::begin(kExportSettings), std::end(kExportSettings), setting.first) ==
                    std::end(kExportSettings))
                return usage();
            args.settings.push_back(std::move(setting));
        } else if (arg == "-o" && hasValue) {
            args.exportRequest.output = argv[++i];
        } else if (arg == "--schema" && hasValue) {
            const std::string schema = argv[++i];
            if (schema != "4.0" && schema != "3.1.4") return usage();
            args.exportRequest.autosar4 = schema == "4.0";
        } else if (arg == "--split" && hasValue) {
            std::pair<std::string, std::string> split;
            if (!splitAssignment(argv[++i], split)) return usage();
            args.exportRequest.splits.push_back(std::move(split));
        } else if (arg == "-o" || arg == "--schema" || arg == "--split" || arg == "--set") {
            return usage();
        } else {
            args.files.push_back(arg);
        }
    }
    if (args.files.empty()) return usage();
    // Export settings are for the export of roundtrip alone.
    if (!args.settings.empty() && std::strcmp(argv[1], "roundtrip") != 0) return usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        try {
            const int status = command.run(args);
            // 3: trouble already reported, exit status 2 without the usage text.
            return status == 2 ? usage() : status == 3 ? 2 : status;
        } catch (const Tamsk::XmlReaderException& e) {
            const Tamsk::Location& at = e.getLocation();
            std::cerr << at.getFileName();
            if (at.getLine() != 0) std::cerr << ":" << at.getLine();
            std::cerr << ": error: " << e.getParserMessage() << "\n";
            return 1;
        } catch (const std::exception& e) {
            // Reader errors carry "<file>:<line>: …"; a failed import names what ended it.
            std::cerr << "error: " << e.what() << "\n";
            return 1;
        }
    }
    return usage();
}

// A build with the address sanitizer ends the program the ordinary way, so that its leak check runs.
#if BX_ADDRESS_SANITIZER
#define ARXML_HOST_ORDINARY_EXIT 1
#endif

} // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
#if !defined(ARXML_HOST_ORDINARY_EXIT)
    // The command's model is gone and its files are closed; what is left are the libraries' static
    // objects (metaclasses, tables, free lists), which the end of the process takes back at once.
    // So the output is flushed and the process ends without destroying them one by one.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    return status;
}
