#pragma once
// Shared helpers of the benchmark programs: timing, memory use and the report lines.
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

} // namespace bench
