// Object-building speed on package-dense input (gen_arxml packages): every element of the file
// becomes an object. For each file, beside the plain expat parse of the same file: the import's time,
// its peak memory per object, the time to drop the model, the export's time and the time per object;
// and, where the peer loader runs, its load of the same file with its peak memory per element, and
// its serialization beside the export where both write as many elements.
// Each run is a child process of its own (so that its peak resident set size is its alone); each
// figure is the fastest of N runs. With two or more files the last line compares the time per
// object of the last file with the first one's (1.0 is linear).
//
//   bench_packages [--repeat N] <file.arxml>...
#include "bench_util.hpp"
#include "generated_model.hpp"
#include "reader_passes.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Krel/Object.hpp"

namespace {

struct Figures {
    double importCpu = 0;  // CPU seconds of the import
    double importSeconds = 0;
    double dropSeconds = 0;
    double exportSeconds = 0;
    double bytesPerObject = 0; // peak resident growth of the import over the objects built
    long long objects = 0;
    long long outputBytes = 0;
};

Figures runOnce(const std::string& path, const std::string& output) {
    Figures run;
    const double before = bench::currentRssMiB();
    std::optional<Krel::Model> model;
    bench::Timer importTimer;
    bench::CpuTimer importCpu;
    model.emplace(bench::importFile(path));
    run.importSeconds = importTimer.seconds();
    run.importCpu = importCpu.seconds();
    run.objects = static_cast<long long>(model->objectCount());
    run.bytesPerObject = (bench::peakRssMiB() - before) * 1024.0 * 1024.0 / static_cast<double>(run.objects);
    bench::Timer exportTimer;
    bench::exportModel(*model, output);
    run.exportSeconds = exportTimer.seconds();
    run.outputBytes = bench::fileSize(output);
    bench::Timer dropTimer;
    model.reset();
    run.dropSeconds = dropTimer.seconds();
    return run;
}

// Each time the fastest of the runs: the import with its CPU time and peak memory from the run of
// the fastest import, the drop and the export each from the run where it was fastest (on a busy
// machine one run's import and export are slowed at different times).
Figures bestInChild(const std::string& path, const std::string& output, int repeats) {
    Figures best;
    best.importSeconds = best.dropSeconds = best.exportSeconds = 1e300;
    for (int i = 0; i < repeats; ++i) {
        Figures run;
        if (!bench::runInChild([&] { return runOnce(path, output); }, run)) {
            std::cerr << path << ": run failed\n";
            std::exit(1);
        }
        const double drop = std::min(best.dropSeconds, run.dropSeconds);
        const double exported = std::min(best.exportSeconds, run.exportSeconds);
        if (run.importSeconds < best.importSeconds) best = run;
        best.dropSeconds = drop;
        best.exportSeconds = exported;
    }
    return best;
}

void line(const char* label, double seconds, const char* tail) {
    std::printf("  %-22s %8.3f s  %s\n", label, seconds, tail);
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 0;
    const std::vector<std::string> files = bench::repeatAndFiles(argc, argv, repeats);
    const std::string output = "/tmp/bench_packages_" + std::to_string(::getpid()) + ".arxml";
    const std::string peerOutput = "/tmp/bench_packages_peer_" + std::to_string(::getpid()) + ".arxml";
    double firstPerObject = 0;
    for (const std::string& path : files) {
        const long long bytes = bench::inputHeader(path);
        const double baseline = bench::bestOf(repeats, [&] { bench::expatPass(path); });
        double baselineCpu = 1e300;
        for (int i = 0; i < repeats; ++i) {
            bench::CpuTimer cpu;
            bench::expatPass(path);
            baselineCpu = std::min(baselineCpu, cpu.seconds());
        }
        const Figures run = bestInChild(path, output, repeats);
        const double perObject = run.importSeconds / static_cast<double>(run.objects);
        char tail[160];
        std::snprintf(tail, sizeof tail, "%.1f MB/s  (CPU %.3f s)", bench::mbPerSecond(bytes, baseline), baselineCpu);
        line("expat baseline", baseline, tail);
        std::snprintf(tail, sizeof tail, "%.2fx expat  %lld objects  %.2f us/object  %.0f B/object peak",
                      run.importSeconds / baseline, run.objects, perObject * 1e6, run.bytesPerObject);
        line("import", run.importSeconds, tail);
        std::snprintf(tail, sizeof tail, "%.2fx expat's CPU time  %.2f us/object", run.importCpu / baselineCpu,
                      run.importCpu / static_cast<double>(run.objects) * 1e6);
        line("import CPU time", run.importCpu, tail);
        std::snprintf(tail, sizeof tail, "%.1f%% of import", 100.0 * run.dropSeconds / run.importSeconds);
        line("drop model", run.dropSeconds, tail);
        std::snprintf(tail, sizeof tail, "%.2fx import  %.2f us/object  output %.1f MB", run.exportSeconds / run.importSeconds,
                      run.exportSeconds / static_cast<double>(run.objects) * 1e6,
                      static_cast<double>(run.outputBytes) / 1e6);
        line("export", run.exportSeconds, tail);
        bench::PeerFigures peer;
        const long long exportElements = bench::elementCount(output);
        if (bench::peerRoundTrip(QUARRIN_PEER, path, peerOutput, repeats, peer)) {
            std::snprintf(tail, sizeof tail, "import %.2fx the peer's  %lld elements  %.0f B/element peak",
                          run.importSeconds / peer.load, peer.elements,
                          peer.peakMiB * 1024.0 * 1024.0 / static_cast<double>(peer.elements));
            line("peer load", peer.load, tail);
            std::string compared;
            if (bench::peerSerializeTail(compared, peer.serialize, run.exportSeconds, bench::elementCount(peerOutput),
                                         exportElements))
                line("peer serialize+write", peer.serialize, compared.c_str());
            else
                std::printf("  %-22s %8s    %s\n", "peer serialize+write", "", compared.c_str());
        }
        if (firstPerObject == 0)
            firstPerObject = perObject;
        else
            std::printf("  %-22s %8.2fx the first file's import time per object\n", "linearity", perObject / firstPerObject);
        std::fflush(stdout);
    }
    std::remove(output.c_str());
    std::remove(peerOutput.c_str());
    return 0;
}
