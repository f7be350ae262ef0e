// XML reading speed: a plain expat parse with empty callbacks (the baseline) against a raw pass
// of Tamsk::XmlReader (every event pulled, names and texts touched).
//
//   bench_xml [--repeat N] <file.arxml>...
#include "bench_util.hpp"

#include "reader_passes.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using bench::Counts;
using bench::expatPass;
using bench::tamskPass;

int main(int argc, char** argv) {
    int repeats = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        // The option takes effect only when a value follows it; as the last argument it lands in
        // the file list. atoi gives 0 for text that is no number, so the lower bound turns
        // "--repeat x" into one run.
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty()) {
        std::cerr << "usage: bench_xml [--repeat N] <file.arxml>...\n";
        return 2;
    }
    for (const std::string& f : files) {
        const long long size = bench::fileSize(f);
        if (size < 0) {
            std::perror(f.c_str());
            return 1;
        }
        bench::header(f, size);
        const double tExpat = bench::bestOf(repeats, [&] { expatPass(f); });
        bench::report("expat, empty callbacks", size, tExpat);
        Counts counts;
        const double tTamsk = bench::bestOf(repeats, [&] {
            try {
                // Assigned, not added up, so the numbers printed below belong to one pass however
                // often it ran.
                counts = tamskPass(f);
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
                std::exit(1);
            }
        });
        bench::report("Tamsk::XmlReader raw pass", size, tTamsk);
        // Speed is size over time and both passes read the same file, so the speed ratio is the
        // inverse ratio of the times: 2 s for expat against 4 s for Tamsk gives 0.50.
        std::printf("  ratio Tamsk/expat speed      %9.2f   (%lld events, %lld bytes touched)\n", tExpat / tTamsk,
                    counts.events, counts.bytes);
    }
    return 0;
}
