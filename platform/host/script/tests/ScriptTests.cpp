// Transcripts of the script prompt: import, comparison read through the lists and getters, search,
// export with both writers, package functions, the loader command and the prompt's own errors.
// Scripts name the support root, the fixtures and an output folder as @SUPPORT@, @FIXTURES@ and @OUT@.
#include <gtest/gtest.h>
#include "quarrin/testing/TestSupport.hpp"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string substitute(std::string text, const fs::path& out) {
    const std::pair<std::string, std::string> names[] = {
        {"@SUPPORT@", SUPPORT_ROOT}, {"@FIXTURES@", QUARRIN_FIXTURES_DIR}, {"@OUT@", out.string()}};
    // The search resumes behind the inserted value, so a value that itself contained a mark could
    // not cause an endless loop.
    for (const auto& [name, value] : names)
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

struct Outcome {
    std::string output;
    int status = -1;
};

// The script arrives on standard input, so the arguments must include "-" for it to be run.
// Standard error is dropped, which keeps library messages and the usage text out of the compared
// output.
Outcome runScript(const std::string& arguments, const fs::path& script) {
    const std::string command = std::string(ARXML_SCRIPT) + " " + arguments + " < '" + script.string() + "' 2>/dev/null";
    Outcome run;
    run.status = quarrin::testing::runCommand(command, run.output);
    return run;
}

struct Case {
    const char* name;
    int status;
};

class Transcript : public ::testing::TestWithParam<Case> {};

TEST_P(Transcript, OutputIsTheExpectedTranscript) {
    const Case c = GetParam();
    // Process id and case name keep tests running at the same time out of each other's folders.
    const fs::path out = fs::temp_directory_path() / ("script_tests_" + std::to_string(getpid()) + "_" + c.name);
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path fixtures = QUARRIN_FIXTURES_DIR;
    const fs::path script = out / "script";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program reads it.
    std::ofstream(script) << substitute(read(fixtures / (std::string(c.name) + ".script")), out);
    const Outcome result = runScript("--echo --path " SUPPORT_ROOT "/bin/tulvi64 -", script);
    // The expected text gets the same substitution as the script, so echoed paths agree on any
    // machine.
    EXPECT_EQ(result.output, substitute(read(fixtures / (std::string(c.name) + ".out")), out));
    EXPECT_EQ(result.status, c.status);
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Transcript,
                         ::testing::Values(Case{"import", 1}, Case{"compare", 1}, Case{"search", 1}, Case{"export", 1},
                                           Case{"functions", 1}, Case{"loader", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptUsage, WrongCommandLinesExitWithTwo) {
    const fs::path empty = fs::temp_directory_path() / ("script_usage_" + std::to_string(getpid()));
    std::ofstream(empty) << "";
    // In order: no file, --path without its folder, an unknown option, two files, and a file that
    // cannot be opened.
    for (const char* arguments : {"", "--path", "--frobnicate x", "a b", "/no/such/script"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runScript(arguments, empty).status, 2);
    }
    // Empty input has no line that could fail, so the status is 0.
    EXPECT_EQ(runScript("-", empty).status, 0);
    fs::remove(empty);
}

} // namespace
