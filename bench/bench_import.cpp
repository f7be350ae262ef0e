// Import speed: the import of each file into a fresh domain (by the reader its root names), against the plain expat
// parse of the same file (the baseline). Each import runs in a child process of its own, so that its
// peak resident set size is the import's alone.
//
//   bench_import [--repeat N] <file.arxml>...
//   bench_import --import-only <file.arxml>...   one import per file, one line each: its time, its CPU
//                                                time, the importing thread's CPU time (less swayed
//                                                by a busy machine) and its peak memory growth per
//                                                object, for runs that a script alternates and
//                                                takes the median of
#include "bench_util.hpp"
#include "generated_model.hpp"
#include "reader_passes.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"
#include "Krel/Serializer/XmiReader.hpp"
#include "Krel/Serializer/XmiReaderFactory.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "quarrin/arxml/ArxmlImporter.hpp"

namespace {

struct ImportRun {
    double seconds = 0;
    double cpuSeconds = 0;  // of the process: on a shared machine the wall time says less
    double threadCpuSeconds = 0;  // of the importing thread alone, which the parsing thread feeds
    double peakRssMiB = 0;
    long long objects = 0;
    // The phases of the read: the files, the proxies (the types and ports built after reading),
    // the references and the passes after reading.
    Krel::Serializer::ReadPhaseTimes phases;
};

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

ImportRun importOnce(const std::string& path) {
    ImportRun run;
    bench::Timer timer;
    bench::CpuTimer cpu;
    const double threadStart = threadCpuSeconds();
    {
        const Krel::Model model = bench::importFile(path);
        run.seconds = timer.seconds();
        run.cpuSeconds = cpu.seconds();
        run.threadCpuSeconds = threadCpuSeconds() - threadStart;
        run.peakRssMiB = bench::peakRssMiB();
        run.objects = static_cast<long long>(model.objectCount());
        run.phases = Krel::Serializer::lastReadPhaseTimes();
    }
    return run;
}

// The import in a child process; the fastest of `repeats` runs, with the peak RSS of that child, and
// the least CPU time of all runs. With `again`, each child imports the file twice, dropping the
// first model, and the second import is measured: the next import of a host session.
ImportRun importInChild(const std::string& path, int repeats, bool again = false) {
    ImportRun best;
    best.seconds = 1e300;
    for (int i = 0; i < repeats; ++i) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            ImportRun run;
            try {
                if (again) importOnce(path);
                run = importOnce(path);
            } catch (const std::exception& e) {
                std::cerr << path << ": " << e.what() << "\n";
                ::_exit(1);
            }
            if (::write(fds[1], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) ::_exit(1);
            ::_exit(0);
        }
        ::close(fds[1]);
        ImportRun run;
        const bool got = ::read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << path << ": import failed\n";
            std::exit(1);
        }
        const double cpu = i == 0 ? run.cpuSeconds : std::min(best.cpuSeconds, run.cpuSeconds);
        if (run.seconds < best.seconds) best = run;
        best.cpuSeconds = cpu;  // the least of all runs
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--import-only") == 0) {
        for (int i = 2; i < argc; ++i) {
            const double before = bench::currentRssMiB();
            const ImportRun run = importInChild(argv[i], 1);
            const double bytesPerObject =
                (run.peakRssMiB - before) * 1024.0 * 1024.0 / static_cast<double>(run.objects);
            std::printf("%s import %.3f s CPU %.3f s thread %.3f s %.1f B/object %lld objects\n", argv[i],
                        run.seconds, run.cpuSeconds, run.threadCpuSeconds, bytesPerObject, run.objects);
            std::fflush(stdout);
        }
        return 0;
    }
    int repeats = 0;
    const std::vector<std::string> files = bench::repeatAndFiles(argc, argv, repeats);
    for (const std::string& path : files) {
        const long long bytes = bench::inputHeader(path);
        double baselineCpu = 1e300;
        const double baseline = bench::bestOf(repeats, [&] {
            bench::CpuTimer cpu;
            bench::expatPass(path);
            baselineCpu = std::min(baselineCpu, cpu.seconds());
        });
        bench::report("expat baseline", bytes, baseline);
        const ImportRun run = importInChild(path, repeats);
        // Objects built against the elements of the file: far fewer means the import skipped them.
        std::printf("  %-28s %9.1f MB/s  %8.3f s  peak RSS %7.1f MiB (%.2fx file)  %lld objects built from %lld elements\n",
                    bench::isAutosar4File(path) ? "import (AUTOSAR 4.0)" : "import (AUTOSAR 2.x/3.x)",
                    bench::mbPerSecond(bytes, run.seconds), run.seconds, run.peakRssMiB,
                    run.peakRssMiB * 1024.0 * 1024.0 / static_cast<double>(bytes), run.objects,
                    bench::elementCount(path));
        std::printf("  %-28s %9.2fx the baseline's time\n", "ratio", run.seconds / baseline);
        // The same import once more in the same process, after the first model was dropped.
        const ImportRun second = importInChild(path, repeats, true);
        std::printf("  %-28s %9.1f MB/s  %8.3f s  peak RSS %7.1f MiB  %.2fx the baseline's time, CPU %.3f s (%.2fx)\n",
                    "import again, same process", bench::mbPerSecond(bytes, second.seconds), second.seconds,
                    second.peakRssMiB, second.seconds / baseline, second.cpuSeconds, second.cpuSeconds / baselineCpu);
        std::printf("  %-28s import %.3f s, expat baseline %.3f s: %.2fx\n", "CPU time", run.cpuSeconds, baselineCpu,
                    run.cpuSeconds / baselineCpu);
        const Krel::Serializer::ReadPhaseTimes& p = run.phases;
        const auto share = [&](double seconds) { return 100.0 * seconds / run.seconds; };
        const double rest = run.seconds - p.parse - p.proxies - p.references - p.postProcess;
        std::printf("  %-28s files %.3f s (%.0f%%), proxies and type building %.3f s (%.1f%%), references %.3f s "
                    "(%.1f%%), passes after reading %.3f s (%.1f%%), set-up and close %.3f s (%.1f%%)\n",
                    "phases", p.parse, share(p.parse), p.proxies, share(p.proxies), p.references,
                    share(p.references), p.postProcess, share(p.postProcess), rest, share(rest));
        // The same shares of the import's CPU time (the phases run on the importing thread).
        const auto cpuShare = [&](double seconds) { return 100.0 * seconds / run.cpuSeconds; };
        const double cpuRest = run.cpuSeconds - p.parseCpu - p.proxiesCpu - p.referencesCpu - p.postProcessCpu;
        std::printf("  %-28s files %.3f s (%.0f%%), proxies and type building %.3f s (%.1f%%), references %.3f s "
                    "(%.1f%%), passes after reading %.3f s (%.1f%%), set-up and close %.3f s (%.1f%%)\n",
                    "phases in CPU time", p.parseCpu, cpuShare(p.parseCpu), p.proxiesCpu, cpuShare(p.proxiesCpu),
                    p.referencesCpu, cpuShare(p.referencesCpu), p.postProcessCpu, cpuShare(p.postProcessCpu), cpuRest,
                    cpuShare(cpuRest));
        std::fflush(stdout);
    }
    return 0;
}
