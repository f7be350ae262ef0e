// arxml-script [--path DIR]... [--echo] FILE: runs a script as a user would type it at the host's
// prompt ("-" reads standard input). Exit status 1 when a line failed, 2 for wrong usage.
#include <fstream>
#include <iostream>

#include "ScriptHost.hpp"

int main(int argc, char** argv) {
    scripthost::Options options;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--path" && i + 1 < argc) {
            options.commandFolders.push_back(argv[++i]);
        } else if (a == "--echo") {
            options.echo = true;
        } else if (file.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            file = a;
        } else {
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: arxml-script [--path DIR]... [--echo] FILE   (FILE \"-\" reads standard input)\n";
        return 2;
    }
    scripthost::ScriptHost host(options);
    if (file == "-") return host.run(std::cin, std::cout) ? 0 : 1;
    std::ifstream in(file);
    if (!in) {
        std::cerr << "arxml-script: cannot read " << file << '\n';
        return 2;
    }
    return host.run(in, std::cout) ? 0 : 1;
}
