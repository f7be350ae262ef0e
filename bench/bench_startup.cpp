// Start-up of the host command line: `arxml-host import` of a small ARXML file (written by this
// program: one package in five lines) run as a whole process, 40 times, against a process that
// only parses the same file with expat (this program again, started as the baseline). Reports the
// fastest, median and slowest wall time, the mean user and system CPU time per run and the peak
// resident memory of a run. Best run on an otherwise idle core: taskset -c N bench_startup HOST
//   bench_startup ARXML_HOST [RUNS]
#include <expat.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.hpp"

namespace {

const char kSmallFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd\">\n"
    "<AR-PACKAGES>\n"
    "<AR-PACKAGE UUID=\"6a1f0c52-3e04-4d8a-9b1e-2f7a6c0d9e11\"><SHORT-NAME>P</SHORT-NAME></AR-PACKAGE></AR-PACKAGES>\n"
    "</AUTOSAR>\n";

// The baseline process: parse the file with expat and exit.
int parseWithExpat(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 1;
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    char buffer[4096];
    int status = 0;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (XML_Parse(parser, buffer, static_cast<int>(n), n == 0) == XML_STATUS_ERROR) {
            status = 1;
            break;
        }
        if (n == 0) break;
    }
    XML_ParserFree(parser);
    std::fclose(f);
    return status;
}

struct Figures {
    double minMs, medianMs, maxMs, userMs, systemMs, peakMiB;
    bool failed;
};

double ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Runs the command `runs` times (after two unmeasured runs that warm the page cache), its output
// thrown away.
Figures measure(const std::vector<std::string>& command, int runs) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<double> wall;
    Figures f{0, 0, 0, 0, 0, 0, false};
    for (int i = -2; i < runs; ++i) {
        bench::Timer timer;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        struct rusage usage;
        ::wait4(pid, &status, 0, &usage);
        const double seconds = timer.seconds();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) f.failed = true;
        if (i < 0) continue;
        wall.push_back(seconds * 1e3);
        f.userMs += ms(usage.ru_utime) / runs;
        f.systemMs += ms(usage.ru_stime) / runs;
        f.peakMiB = std::max(f.peakMiB, usage.ru_maxrss / 1024.0);
    }
    std::sort(wall.begin(), wall.end());
    f.minMs = wall.front();
    f.medianMs = wall[wall.size() / 2];
    f.maxMs = wall.back();
    return f;
}

void report(const char* name, const Figures& f) {
    std::printf("  %-28s wall min %6.2f  median %6.2f  max %6.2f ms   user %5.2f  sys %5.2f ms   peak %5.1f MiB%s\n",
                name, f.minMs, f.medianMs, f.maxMs, f.userMs, f.systemMs, f.peakMiB,
                f.failed ? "   (a run FAILED)" : "");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--expat") == 0) return parseWithExpat(argv[2]);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_startup ARXML_HOST [RUNS]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 40;
    char path[] = "/tmp/bench_startup_XXXXXX.arxml";
    const int fd = ::mkstemps(path, 6);
    if (fd < 0 || ::write(fd, kSmallFile, sizeof kSmallFile - 1) != static_cast<ssize_t>(sizeof kSmallFile - 1)) {
        std::perror("bench_startup: cannot write the input");
        return 1;
    }
    ::close(fd);
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';

    std::printf("start-up, %d runs each, input %s (%zu bytes, 5 lines):\n", runs, path, sizeof kSmallFile - 1);
    const Figures expat = measure({self, "--expat", path}, runs);
    const Figures host = measure({argv[1], "import", path}, runs);
    report("expat parse (process)", expat);
    report("arxml-host import", host);
    std::printf("  arxml-host import / expat (median wall): %.1fx\n", host.medianMs / expat.medianMs);
    ::unlink(path);
    return host.failed || expat.failed ? 1 : 0;
}
