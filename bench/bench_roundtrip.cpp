// Round-trip speed: each input is imported (AUTOSAR 4.0 reader) and the model exported again as
// AUTOSAR 4.0 (two writer passes), in a child process of its own, the fastest of N runs; export
// against import of the same file; where the peer loader runs, its load of the file beside the
// import and its serialization beside the export where both write as many elements. A model of elements the writer writes in full (generated in
// code: packages of address methods, system constants and value sets with long names,
// descriptions and admin data) is then exported (a second time too, when the model keeps the UUIDs
// the first export gave it) and its output imported, for a comparison on the same bytes; so is a
// generated model of data types with their compu methods, constraints, units and base types
// (--data-types N of them, 0 for none), and one of records, arrays, mapping sets and constants with
// nested values (--composites N, 0 for none), and one of shared axes, lookup tables, record layouts
// and their values (--lookup-tables N elements, 0 for none).
//
// With --output FILE the two exports of the generated model are kept (FILE and FILE.again), and the
// model carries a fixed model UUID, so that its output is the same from run to run and from build to
// build (the check that a change of the writer leaves its output alone).
//
//   bench_roundtrip [--repeat N] [--elements N] [--data-types N] [--composites N] [--lookup-tables N]
//                   [--output FILE] <file.arxml>...
#include "bench_util.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Krel/Object.hpp"
#include "generated_model.hpp"
#include "reader_passes.hpp"

namespace {

using bench::exportModel;
using bench::generatedModel;
using bench::importFile;

struct Figures {
    double importSeconds = 0;
    double exportSeconds = 0;
    double peakRssMiB = 0;
    long long objects = 0;
    long long importedObjects = 0;  // of the generated model's output
    long long outputBytes = 0;
    double againSeconds = 0;
};

// Runs `fn` in a child process; the fastest of `repeats` runs, with the peak RSS of that child.
template <class Fn>
Figures inChild(int repeats, Fn fn) {
    Figures best;
    best.importSeconds = best.exportSeconds = 1e300;
    for (int i = 0; i < repeats; ++i) {
        Figures run;
        const bool ok = bench::runInChild(
            [&] {
                Figures figures = fn();
                figures.peakRssMiB = bench::peakRssMiB();
                return figures;
            },
            run);
        if (!ok) {
            std::cerr << "round trip failed\n";
            std::exit(1);
        }
        if (run.importSeconds + run.exportSeconds < best.importSeconds + best.exportSeconds) best = run;
    }
    return best;
}

// The import's line (objects built, out of the elements the file holds) and the export's (MB/s of
// what it wrote, and how many elements that was).
void report(const Figures& run, long long inputBytes, long long inputElements, long long outputElements,
            const char* exportLabel) {
    std::printf("  %-28s %9.1f MB/s  %8.3f s  %lld objects built from %lld elements\n", "import (AUTOSAR 4.0)",
                bench::mbPerSecond(inputBytes, run.importSeconds), run.importSeconds, run.objects, inputElements);
    std::printf("  %-28s %9.1f MB/s  %8.3f s  %lld bytes written, %lld elements\n", exportLabel,
                bench::mbPerSecond(run.outputBytes, run.exportSeconds), run.exportSeconds, run.outputBytes,
                outputElements);
    std::printf("  %-28s %9.2fx the import's time   peak RSS %7.1f MiB\n", "export / import",
                run.exportSeconds / run.importSeconds, run.peakRssMiB);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    int elements = 200000;
    // About 100 MB of output.
    int dataTypes = 130000;
    // About 100 MB of output.
    int lookupTables = 42000;
    int composites = 24000;
    std::string kept;
    // The schema of the export: AUTOSAR 4.0, or release 3.1.4 ("--schema 3.1.4"), whose output no
    // reader here reads back (the generated models and the peer are left out).
    bool is4p0 = true;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--elements") == 0 && i + 1 < argc)
            elements = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--data-types") == 0 && i + 1 < argc)
            dataTypes = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--composites") == 0 && i + 1 < argc)
            composites = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--lookup-tables") == 0 && i + 1 < argc)
            lookupTables = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--schema") == 0 && i + 1 < argc)
            is4p0 = std::strcmp(argv[++i], "3.1.4") != 0;
        else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            kept = argv[++i];
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty() || repeats < 1 || elements < 1) {
        std::cerr << "usage: bench_roundtrip [--repeat N] [--elements N] [--data-types N] [--composites N] "
                     "[--lookup-tables N] [--output FILE] [--schema 4.0|3.1.4] <file.arxml>...\n";
        return 2;
    }
    const std::string output = "/tmp/bench_roundtrip_" + std::to_string(::getpid()) + ".arxml";
    const std::string peerOutput = "/tmp/bench_roundtrip_peer_" + std::to_string(::getpid()) + ".arxml";
    const std::string generatedOutput = kept.empty() ? output : kept;
    const std::string againOutput = kept.empty() ? output : kept + ".again";

    for (const std::string& path : files) {
        const long long bytes = bench::inputHeader(path);
        const Figures run = inChild(repeats,
                       [&] {
                           Figures run;
                           bench::Timer importTimer;
                           const Krel::Model model = importFile(path);
                           run.importSeconds = importTimer.seconds();
                           run.objects = static_cast<long long>(model.objectCount());
                           bench::Timer exportTimer;
                           exportModel(model, output, is4p0);
                           run.exportSeconds = exportTimer.seconds();
                           run.outputBytes = bench::fileSize(output);
                           return run;
                       });
        const long long exportElements = bench::elementCount(output);
        report(run, bytes, bench::elementCount(path), exportElements,
               is4p0 ? "export (AUTOSAR 4.0)" : "export (release 3.1.4)");
        bench::PeerFigures peer;
        if (is4p0 && bench::peerRoundTrip(QUARRIN_PEER, path, peerOutput, repeats, peer)) {
            std::printf("  %-28s %9.1f MB/s  %8.3f s  import %.2fx the peer's, %lld elements\n", "peer load",
                        bench::mbPerSecond(bytes, peer.load), peer.load, run.importSeconds / peer.load, peer.elements);
            std::string compared;
            if (bench::peerSerializeTail(compared, peer.serialize, run.exportSeconds, bench::elementCount(peerOutput),
                                         exportElements))
                std::printf("  %-28s %9.1f MB/s  %8.3f s  %s\n", "peer serialize+write",
                            bench::mbPerSecond(bench::fileSize(peerOutput), peer.serialize), peer.serialize,
                            compared.c_str());
            else
                std::printf("  %-28s %26s%s\n", "peer serialize+write", "", compared.c_str());
            std::fflush(stdout);
        }
    }
    std::remove(peerOutput.c_str());

    // The generated models: their export, then the import of that output.
    struct Generated {
        bench::Elements kind;
        int elements;
        const char* what;
    };
    const Generated generated[] = {
        {bench::Elements::Written, elements, "elements the writer writes in full"},
        {bench::Elements::DataTypes, dataTypes, "data types, compu methods, constraints, units and base types"},
        {bench::Elements::LookupTables, lookupTables, "shared axes, lookup tables, record layouts and their values"},
        {bench::Elements::Composites, composites, "records, arrays, mapping sets and constants with nested values"},
    };
    for (const Generated& g : generated) {
        if (g.elements < 1 || !is4p0) continue;
        std::printf("generated model of %d %s\n", g.elements, g.what);
        std::fflush(stdout);
        const Figures run = inChild(repeats, [&] {
            Figures figures;
            const Krel::Model model = generatedModel(g.elements, !kept.empty(), g.kind);
            figures.objects = static_cast<long long>(model.objectCount());
            bench::Timer exportTimer;
            exportModel(model, generatedOutput);
            figures.exportSeconds = exportTimer.seconds();
            figures.outputBytes = bench::fileSize(generatedOutput);
            // Again, now that the model keeps the UUIDs the first export gave its elements.
            bench::Timer againTimer;
            exportModel(model, againOutput);
            figures.againSeconds = againTimer.seconds();
            bench::Timer importTimer;
            figures.importedObjects = static_cast<long long>(importFile(againOutput).objectCount());
            figures.importSeconds = importTimer.seconds();
            return figures;
        });
        const long long written = bench::elementCount(againOutput);
        std::printf("  %-28s %9.1f MB/s  %8.3f s  %.1f MB written, %lld elements, from %lld objects\n",
                    "export (AUTOSAR 4.0)", bench::mbPerSecond(run.outputBytes, run.exportSeconds), run.exportSeconds,
                    static_cast<double>(run.outputBytes) / 1e6, written, run.objects);
        std::printf("  %-28s %9.1f MB/s  %8.3f s  the same %lld elements\n", "export again (UUIDs kept)",
                    bench::mbPerSecond(run.outputBytes, run.againSeconds), run.againSeconds, written);
        std::printf("  %-28s %9.1f MB/s  %8.3f s  %lld objects built from %lld elements\n", "import of that output",
                    bench::mbPerSecond(run.outputBytes, run.importSeconds), run.importSeconds, run.importedObjects, written);
        std::printf("  %-28s %9.2fx the import's time   peak RSS %7.1f MiB\n", "export / import",
                    run.exportSeconds / run.importSeconds, run.peakRssMiB);
    }
    std::remove(output.c_str());
    return 0;
}
