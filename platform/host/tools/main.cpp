// arxml-host: the host side of ARXML import, on the command line.
//
//   arxml-host import FILE...              import into one domain; print a summary and the messages
//   arxml-host attributes FILE             the root-attribute report, one line each
//   arxml-host dump [--no-uuid] FILE...    import and print the containment tree
//   arxml-host roundtrip FILE... -o OUT [--schema 4.0|3.1.4] [--split QNAME=FILE]...
//                                          import, then export to OUT (and the split files);
//                                          print the files written
//
// Exit status 0 on success, 1 when a file cannot be read or imported, 2 for a usage error.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "HostExport.hpp"
#include "HostImport.hpp"
#include "Krel/Sequence.hpp"
#include "Tamsk/XmlReader.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace {

struct Arguments {
    std::vector<std::string> files;
    bool useUuid = true;
    arxmlhost::ExportRequest exportRequest;
};

// Every file must be an AUTOSAR 4.0 file; the first that is not ends the command.
bool checkFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        switch (arxmlhost::chooseSchema(file)) {
        case arxmlhost::Schema::Autosar4:
            break;
        case arxmlhost::Schema::Autosar3:
            std::cerr << file << ": error: AUTOSAR 3 reading is not built yet\n";
            return false;
        case arxmlhost::Schema::NotAutosar:
            std::cerr << file << ": error: not an AUTOSAR file\n";
            return false;
        }
    }
    return true;
}

// Imports the files into a fresh domain; prints the messages to standard error.
bool importInto(const Arguments& args, Krel::ClassObject& domain) {
    if (!checkFiles(args.files)) return false;
    domain = arxmlhost::createDomain();
    arxmlhost::MessageCollector messages;
    arxmlhost::importFiles(args.files, domain, args.useUuid);
    for (const Krel::UserMessage& message : messages.messages())
        std::cerr << arxmlhost::formatMessage(message) << "\n";
    return true;
}

int runImport(const Arguments& args) {
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    std::cout << arxmlhost::summary(domain);
    return 0;
}

int runDump(const Arguments& args) {
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    std::cout << arxmlhost::dump(domain);
    return 0;
}

int runRoundtrip(const Arguments& args) {
    if (args.exportRequest.output.empty()) return 2;
    Krel::ClassObject domain;
    if (!importInto(args, domain)) return 1;
    const arxmlhost::ExportResult result = arxmlhost::exportModel(domain, args.exportRequest);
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

struct Command {
    const char* name;
    int (*run)(const Arguments&);
};

const Command kCommands[] = {
    {"import", &runImport},
    {"attributes", &runAttributes},
    {"dump", &runDump},
    {"roundtrip", &runRoundtrip},
};

int usage() {
    std::cerr << "usage: arxml-host import FILE...\n"
                 "       arxml-host attributes FILE\n"
                 "       arxml-host dump [--no-uuid] FILE...\n"
                 "       arxml-host roundtrip FILE... -o OUT [--schema 4.0|3.1.4] [--split QNAME=FILE]...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--no-uuid") {
            args.useUuid = false;
        } else if (arg == "-o" && hasValue) {
            args.exportRequest.output = argv[++i];
        } else if (arg == "--schema" && hasValue) {
            const std::string schema = argv[++i];
            if (schema != "4.0" && schema != "3.1.4") return usage();
            args.exportRequest.autosar4 = schema == "4.0";
        } else if (arg == "--split" && hasValue) {
            const std::string split = argv[++i];
            const std::size_t equals = split.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == split.size()) return usage();
            args.exportRequest.splits.emplace_back(split.substr(0, equals), split.substr(equals + 1));
        } else if (arg == "-o" || arg == "--schema" || arg == "--split") {
            return usage();
        } else {
            args.files.push_back(arg);
        }
    }
    if (args.files.empty()) return usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        try {
            const int status = command.run(args);
            return status == 2 ? usage() : status;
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
