#pragma once
// What the tests of every area share instead of copying: the shared samples and schemas folder and
// the skip of a test that needs it, running a command or arxml-host and reading what it printed,
// and the message of a framework assertion. Header-only; every quarrin_add_test binary sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The assertion helper only where the test sees the framework.
#if __has_include("Krel/Exception.hpp")
#include "Krel/Exception.hpp"
#define QUARRIN_TESTING_HAS_KREL 1
#endif

namespace quarrin {
namespace testing {

// The folder holding samples/ and schemas/ (beside the checkout, or QUARRIN_SHARED_DIR at configure time).
inline std::string sharedDir() { return QUARRIN_SHARED_DIR; }
inline std::string samplesDir() { return sharedDir() + "/samples/"; }
inline std::string schemasDir() { return sharedDir() + "/schemas/"; }

// True when the path exists (a file or a folder).
inline bool exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Runs a shell command; gives its exit status (-1 when it did not start or did not end normally)
// and what it printed on the streams it does not redirect, byte for byte (NUL bytes included).
inline int runCommand(const std::string& command, std::string& output) {
    output.clear();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef ARXML_HOST_BIN
// Runs arxml-host with the arguments: both streams, or standard output only when `streams`
// redirects standard error elsewhere.
inline int runHost(const std::string& arguments, std::string& output, const char* streams = "2>&1") {
    return runCommand(std::string(ARXML_HOST_BIN) + " " + arguments + " " + streams, output);
}
#endif

#ifdef QUARRIN_TESTING_HAS_KREL
// The message of the framework assertion that f raises, or "(no assertion)".
template <class F>
std::string assertionMessage(F f) {
    try {
        f();
    } catch (const Krel::Exception& e) {
        return e.getMessage();
    }
    return "(no assertion)";
}
#endif

} // namespace testing
} // namespace quarrin

// Skips the test, saying why, when the shared samples are not there.
#define QUARRIN_REQUIRE_SAMPLES()                                                                            \
    do {                                                                                                      \
        if (!::quarrin::testing::exists(::quarrin::testing::samplesDir()))                                     \
            GTEST_SKIP() << "no samples folder at " << ::quarrin::testing::samplesDir()                       \
                         << ": put the shared folder beside the checkout or set QUARRIN_SHARED_DIR";        \
    } while (false)
// The same for a schema file below the shared schemas folder.
#define QUARRIN_REQUIRE_SCHEMA(relative)                                                                     \
    do {                                                                                                      \
        if (!::quarrin::testing::exists(::quarrin::testing::schemasDir() + (relative)))                       \
            GTEST_SKIP() << "no schema " << (relative) << " at " << ::quarrin::testing::schemasDir()           \
                         << ": put the shared folder beside the checkout or set QUARRIN_SHARED_DIR";        \
    } while (false)
