#pragma once
// Shared helpers of the benchmark programs: timing, memory use and the report lines.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

class Timer {
public:
    Timer() : fStart(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
    }

private:
    std::chrono::steady_clock::time_point fStart;
};

// CPU time of the process (all its threads), in seconds: on a machine shared with other work the
// wall time of a run says little, its CPU time more.
class CpuTimer {
public:
    CpuTimer() : fStart(now()) {}
    double seconds() const { return now() - fStart; }

private:
    static double now() {
        timespec ts;
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    double fStart;
};

// Runs `fn` `repeats` times and returns the fastest run in seconds (the first run also warms the
// page cache).
template <class Fn>
double bestOf(int repeats, Fn&& fn) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        Timer t;
        fn();
        const double s = t.seconds();
        if (s < best) best = s;
    }
    return best;
}

inline long long fileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Peak resident set size of the process so far, in MiB.
inline double peakRssMiB() {
    struct rusage ru;
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Current resident set size, in MiB.
inline double currentRssMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

inline double mbPerSecond(long long bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

// One report line: "<label>  <MB/s> MB/s  <seconds> s  peak RSS <MiB> MiB".
inline void report(const std::string& label, long long bytes, double seconds) {
    std::printf("  %-28s %9.1f MB/s  %8.3f s  peak RSS %7.1f MiB\n", label.c_str(), mbPerSecond(bytes, seconds),
                seconds, peakRssMiB());
    std::fflush(stdout);
}

inline void header(const std::string& path, long long bytes) {
    std::printf("%s (%.1f MB)\n", path.c_str(), static_cast<double>(bytes) / 1e6);
    std::fflush(stdout);
}

// The size of an input file, after its header line; ends the program when the file is not there.
inline long long inputHeader(const std::string& path) {
    const long long bytes = fileSize(path);
    if (bytes < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    header(path, bytes);
    return bytes;
}

// The command line "[--repeat N] <file>...": the files and the number of runs (3 unless given);
// ends the program with the usage line when it does not fit.
inline std::vector<std::string> repeatAndFiles(int argc, char** argv, int& repeats) {
    repeats = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeats = std::atoi(argv[++i]);
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty() || repeats < 1) {
        std::fprintf(stderr, "usage: %s [--repeat N] <file.arxml>...\n", argv[0]);
        std::exit(2);
    }
    return files;
}

// Runs `fn` in a child process of its own (so that its peak resident set size is its alone) and
// gives back what it returned, a trivially copyable record; false when the child failed (it printed
// why).
template <class T, class Fn>
bool runInChild(Fn&& fn, T& result) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        T run;
        try {
            run = fn();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ::_exit(1);
        }
        if (::write(fds[1], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    const bool got = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run of the peer loader (`<peer> <mode> <file> [out]`, see ../shared/peers): its standard output
// and error, the wall time and the peak resident set size of its process. False when the peer is
// not there or fails.
struct PeerRun {
    std::string output;  // standard output and error, as the peer printed them
    double seconds = 0;
    double peakMiB = 0;
};
inline bool runPeer(const char* peer, const std::vector<std::string>& args, PeerRun& run) {
    if (::access(peer, X_OK) != 0) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv{const_cast<char*>(peer)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const Timer timer;
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, peer, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return false;
    }
    run.output.clear();
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    struct rusage usage;
    if (::wait4(pid, &status, 0, &usage) != pid) return false;
    run.seconds = timer.seconds();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The number after `label` in a peer's output ("load: 0.370s" gives 0.370 for "load: "); -1 when
// the label is not there.
inline double peerFigure(const std::string& output, const char* label) {
    const std::size_t at = output.find(label);
    if (at == std::string::npos) return -1;
    return std::strtod(output.c_str() + at + std::strlen(label), nullptr);
}

// The peer's round trip of a file (`<peer> roundtrip FILE OUT`), the fastest load of N runs: its own
// phase times, the elements it counted and the peak of its process.
struct PeerFigures {
    double load = 1e300;
    double serialize = 0;  // serialization and the write of the text
    double peakMiB = 0;
    long long elements = 0;
};
inline bool peerRoundTrip(const char* peer, const std::string& path, const std::string& output, int repeats,
                          PeerFigures& best) {
    for (int i = 0; i < repeats; ++i) {
        PeerRun run;
        if (!runPeer(peer, {"roundtrip", path, output}, run)) return false;
        const double load = peerFigure(run.output, "load: ");
        if (load < 0 || load >= best.load) continue;
        best.load = load;
        best.serialize = peerFigure(run.output, "serialize: ") + peerFigure(run.output, "write: ");
        best.peakMiB = run.peakMiB;
        best.elements = static_cast<long long>(peerFigure(run.output, "elements: "));
    }
    return best.load < 1e300 && best.elements > 0;
}

// What the line of the peer's serialization says beside the export: the export's time against the
// peer's where both wrote as many elements (true), else only the two counts (false), since times
// of different outputs say nothing of each other.
inline bool peerSerializeTail(std::string& tail, double peerSeconds, double exportSeconds, long long peerElements,
                              long long exportElements) {
    char text[160];
    if (peerElements == exportElements)
        std::snprintf(text, sizeof text, "export %.2fx the peer's, both %lld elements", exportSeconds / peerSeconds,
                      exportElements);
    else
        std::snprintf(text, sizeof text, "not compared: the peer wrote %lld elements, the export %lld", peerElements,
                      exportElements);
    tail = text;
    return peerElements == exportElements;
}

} // namespace bench
