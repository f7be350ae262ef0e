// Comparison speed: the generated model, of packages that the reader reads back in full (the
// elements the writer writes in full are not read yet, so two imports of them would leave nothing
// to compare), is exported, and the output imported twice into fresh domains; then the two models
// are matched and compared. Reported: the time of one import, of match and of compare, match plus
// compare against the import, the raw expat parse of the same file, the peer's load of it where the
// peer runs, and the peak memory of the run. Each run is a child process of its own; the fastest of
// N runs counts.
//
//   bench_compare [--repeat N] [--elements N]
#include "bench_util.hpp"
#include "generated_model.hpp"
#include "reader_passes.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "quarrin/arxml/matcher/Comparator.hpp"
#include "quarrin/arxml/matcher/ElementMatcher.hpp"

namespace {

struct Figures {
    double importSeconds = 0;
    double matchSeconds = 0;
    double compareSeconds = 0;
    double peakRssMiB = 0;
    long long objects = 0;
    long long records = 0;
    long long unmatched = 0;
};

Figures compareRun(const std::string& file) {
    namespace matcher = mmArplatform::matcher;
    Figures figures;
    bench::Timer importTimer;
    const Krel::Model first = bench::importFile(file);
    figures.importSeconds = importTimer.seconds();
    const Krel::Model second = bench::importFile(file);
    figures.objects = static_cast<long long>(first.objectCount());
    bench::Timer matchTimer;
    matcher::ElementMatcher elements(first, second);
    elements.match();
    figures.matchSeconds = matchTimer.seconds();
    bench::Timer compareTimer;
    matcher::Comparator comparator(first.getTopObject(), second.getTopObject(), elements);
    comparator.compare();
    figures.compareSeconds = compareTimer.seconds();
    figures.records = static_cast<long long>(comparator.getModifications().size() + comparator.getAdditions().size() +
                                             comparator.getRefModifications().size() +
                                             comparator.getRefDeletions().size() + comparator.getRefAdditions().size());
    figures.unmatched = static_cast<long long>(elements.getUnmatched().size());
    figures.peakRssMiB = bench::peakRssMiB();
    return figures;
}

// The peer's load of the file (`perfbench load FILE`): the wall time and the peak resident set size
// of its process. False when the peer is not there or fails.
bool peerLoad(const std::string& file, double& seconds, double& peakMiB) {
    bench::PeerRun run;
    if (!bench::runPeer(QUARRIN_PEER, {"load", file}, run)) return false;
    seconds = run.seconds;
    peakMiB = run.peakMiB;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    int elements = 200000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeats = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--elements") == 0 && i + 1 < argc) {
            elements = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: bench_compare [--repeat N] [--elements N]\n";
            return 2;
        }
    }
    if (repeats < 1 || elements < 1) {
        std::cerr << "usage: bench_compare [--repeat N] [--elements N]\n";
        return 2;
    }
    const std::string file = "/tmp/bench_compare_" + std::to_string(::getpid()) + ".arxml";
    Figures written;
    const bool exported = bench::runInChild(
        [&] {
            bench::exportModel(bench::generatedModel(elements, true, bench::Elements::Read), file);
            return Figures();
        },
        written);
    if (!exported) {
        std::cerr << "the export of the generated model failed\n";
        return 1;
    }
    const long long bytes = bench::fileSize(file);
    std::printf("generated model of %d elements, exported\n", elements);
    bench::header(file, bytes);
    bench::report("expat baseline", bytes, bench::bestOf(repeats, [&] { bench::expatPass(file); }));
    double peerSeconds = 0, peerPeakMiB = 0;
    if (peerLoad(file, peerSeconds, peerPeakMiB))
        std::printf("  %-28s %9.1f MB/s  %8.3f s  peak RSS %7.1f MiB\n", "peer load (autosar-data)",
                    bench::mbPerSecond(bytes, peerSeconds), peerSeconds, peerPeakMiB);
    Figures best;
    for (int i = 0; i < repeats; ++i) {
        Figures run;
        if (!bench::runInChild([&] { return compareRun(file); }, run)) {
            std::cerr << "the comparison failed\n";
            std::remove(file.c_str());
            return 1;
        }
        if (run.matchSeconds + run.compareSeconds < best.matchSeconds + best.compareSeconds || i == 0) best = run;
    }
    std::remove(file.c_str());
    std::printf("  %-28s %9.1f MB/s  %8.3f s  %lld objects\n", "import (AUTOSAR 4.0)",
                bench::mbPerSecond(bytes, best.importSeconds), best.importSeconds, best.objects);
    std::printf("  %-28s %8.3f s\n", "match", best.matchSeconds);
    std::printf("  %-28s %8.3f s  %lld records, %lld unmatched\n", "compare", best.compareSeconds, best.records,
                best.unmatched);
    std::printf("  %-28s %9.2fx the import's time   peak RSS %7.1f MiB (two models)\n", "match + compare",
                (best.matchSeconds + best.compareSeconds) / best.importSeconds, best.peakRssMiB);
    std::fflush(stdout);
    return 0;
}
