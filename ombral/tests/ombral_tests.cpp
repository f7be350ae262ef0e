// The launcher on Linux: the portable core and the Windows layer, run against the recording fakes
// of win_shim. Tables of command lines and machines, checked by what the launcher asked Windows
// for (the process it started, the message it showed, the exit code).
#include <gtest/gtest.h>

#include <optional>

#include "launcher.hpp"
#include "messages.h"

namespace {

using ombral::Text;
namespace shim = win_shim::testing;

// Expectations compare texts through this helper, so that a mismatch is reported as UTF-8 instead
// of as UTF-16 units.
std::string u8(const Text& t) {
  return shim::utf8(t);
}

// Spelled out again because the launcher's own key text sits in an unnamed namespace and cannot be
// reached from here. The release macro is a plain literal that takes on the u prefix of its
// neighbour, so launcher and tests must be built with the same value.
const char16_t kKey[] = u"SOFTWARE\\Quennel\\TARVO\\" OMBRAL_HOST_RELEASE;

// The texts as the user sees them, written out here rather than taken from the resource header.
const char kCaption[] = "Support Software Installer Error";
// The ids are literal numbers too, so renumbering a string in messages.h makes the tests fail.
// Outside 110 to 116 the result is nullptr, which must not reach a std::string; the callers keep
// within that range.
const char* messageText(unsigned id) {
  switch (id) {
    case 110: return "The folder provided with -tarvoroot does not exist.";
    case 111: return "The folder provided with -tarvoroot does not appear to be a valid TARVO folder.";
    case 112: return "The folder provided with -archives does not exist.";
    case 113: return "System does not have the required TARVO version to start the support package installation.";
    case 114: return "Error occurred while getting default archives folder.";
    case 115: return "Error occurred while starting TARVO.";
    case 116: return "An option value contains a double-quote character.";
  }
  return nullptr;
}

// A machine with a host installation in C:\T, archive folders, a registry root and a current
// folder; the string resources come from the header the resource script reads.
void standardMachine() {
  // The shim's state is shared by all tests, so the reset comes before anything is set, and a test
  // makes its own changes to the machine only after this function has run.
  shim::reset();
  auto& s = shim::state();
  // C:\T is listed with and without its trailing backslash, so "-tarvoroot C:\T\" passes the
  // folder test and fails only at the program test. C:\NoHost is a folder without a host program,
  // which leads to message 111. C:\missing and C:\Elsewhere appear in neither list.
  s.folders = {uR"(C:\T)", uR"(C:\T\)", uR"(C:\T\bin)", uR"(C:\A)", uR"(C:\My Archives)", uR"(C:\O'Brien)",
               uR"(C:\Reg)", uR"(C:\Work)", u"C:\\Donn\u00e9es\\\u65e5\u672c\U0001F4E6",
               uR"(C:\NoHost)"};
  s.files = {uR"(C:\T\bin\tarvo.exe)", uR"(C:\Reg\bin\tarvo.exe)"};
  s.currentDirectory = uR"(C:\Work)";
// The empty u"" literal in front makes the compiler join the header's narrow literal to it as
// UTF-16 text. The macro expands to one assignment for each row of OMBRAL_STRINGS.
#define OMBRAL_TEST_STRING(id, text) s.strings[id] = u"" text;
  OMBRAL_STRINGS(OMBRAL_TEST_STRING)
#undef OMBRAL_TEST_STRING
}

// Call it after standardMachine, whose reset comes first. The value is stored as bytes, the form
// in which readTarvoRootFromRegistry receives it and rebuilds the UTF-16 units.
void setRegistryRoot(const Text& root) {
  shim::state().registry[kKey][u"TARVOROOT"] = shim::textValue(root);
}

struct Outcome {
  // Stays at -1 if the launcher neither returns nor asks to exit, a value that matches no expected
  // code.
  int exitCode = -1;
  unsigned message = 0;  // 0: no message box
};

// Runs the launcher once on the machine prepared beforehand. The options are built anew for each
// run, because parsing overwrites only the options it finds and applyDefaults fills only empty
// ones; values kept from an earlier run would hide the defaults.
Outcome runLauncher(const Text& commandLine) {
  shim::state().commandLine = commandLine;
  ombral::Options options;
  Outcome out;
  try {
    // There are two ways out: run returns 0 after the host has ended, while fatalError ends in the
    // shim's exit, which arrives here as an ExitCalled exception carrying the code.
    out.exitCode = ombral::run(shim::instanceHandle(), options);
  } catch (const shim::ExitCalled& e) {
    out.exitCode = e.code;
  }
  const auto& boxes = shim::state().messageBoxes;
  if (!boxes.empty()) {
    // Finds the id by comparing the shown text with the table. The texts all differ, so one id
    // matches at most; with an unknown text the message stays 0 and the next expectation prints
    // what was shown.
    for (unsigned id = 110; id <= 116; ++id)
      if (u8(boxes.back().text) == messageText(id)) out.message = id;
    EXPECT_NE(out.message, 0u) << "unknown message: " << u8(boxes.back().text);
    EXPECT_EQ(u8(boxes.back().caption), kCaption);
    // fatalError does not return, so the first failed check is also the last and a second box can
    // never follow.
    EXPECT_EQ(boxes.size(), 1u);
  }
  return out;
}

const char16_t kStatementHead[] = u" -r \"obj = tarvo.internal.PackageInstaller(); obj.openWindow(";

// ---------------------------------------------------------------------------------------------
// Tokens

struct TokenCase {
  const char16_t* line;
  std::size_t start;
  const char16_t* token;
  // The position after the token in UTF-16 units, past the closing quote if there was one. A
  // character outside the basic plane counts as two units: in the last row the token starts at 4,
  // its symbol fills 4 and 5, the x is at 6, and the end is 7.
  std::size_t end;
};

TEST(NextToken, TokensAndPositions) {
  // In the fifth row the opening quote is at 0 and the closing one at 4, so the token is the three
  // units from 1 and the position becomes 5. Without the closing quote, the token runs to the end
  // of the text and the position becomes its length, 4.
  const TokenCase cases[] = {
      {u"abc def", 0, u"abc", 3},
      {u"abc def", 3, u"def", 7},
      {u" \t abc", 0, u"abc", 6},
      {u"abc\tdef", 0, u"abc", 3},
      {uR"("a b" c)", 0, u"a b", 5},
      {uR"("a b)", 0, u"a b", 4},            // no closing quote: to the end
      {uR"("" x)", 0, u"", 2},               // a pair of quotes: an empty token
      {u"", 0, u"", 0},                      // end of text: an empty token
      {u"   ", 0, u"", 3},
      {uR"("ab"cd)", 0, u"ab", 4},           // the rest starts the next token
      {uR"("ab"cd)", 4, u"cd", 6},
      {uR"(a"b c)", 0, uR"(a"b)", 3},        // a quote inside a token is an ordinary character
      {uR"("a\"b")", 0, uR"(a\)", 4},        // no escapes
      {u"\u00e9t\u00e9 \U0001F4E6x", 0, u"\u00e9t\u00e9", 3},
      {u"\u00e9t\u00e9 \U0001F4E6x", 3, u"\U0001F4E6x", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(u8(c.line) + " @" + std::to_string(c.start));
    // nextToken moves the position it is given, so it works on a copy and the row stays constant.
    std::size_t pos = c.start;
    EXPECT_EQ(u8(ombral::nextToken(c.line, pos)), u8(c.token));
    EXPECT_EQ(pos, c.end);
  }
}

// ---------------------------------------------------------------------------------------------
// Whole runs: options, defaults, host command line, exit code

struct RunCase {
  const char* what;
  const char16_t* commandLine;
  const char16_t* registryRoot;   // nullptr: no registry key
  const char16_t* currentFolder;  // nullptr: no current folder
  int exitCode;
  // Uses the same convention as Outcome: 0 means that no message box is expected.
  unsigned message;
  // Also set in the row whose start fails, since the shim records the attempt as well; nullptr
  // therefore means that CreateProcessW was not reached at all.
  const char16_t* application;   // the program started, nullptr: none
  const char16_t* hostLine;      // its command line
  // Defaulted, so a row has to name it only when CreateProcessW is to fail.
  bool startFails = false;
};

// Rows that give no -archives find this folder in the expected statement, because applyDefaults
// takes the current folder.
const char16_t kCwd[] = uR"(C:\Work)";

// Works by joining adjacent literals, so all three arguments must be literals too. The archives
// text goes between the macro's own single quotes and must already have its quotes doubled; the
// install location brings its own quotes or none. The leading blank follows the one after -wait,
// which gives the two blanks of the real line.
#define STMT(archives, installLoc, extra)                                                        \
  u" -r \"obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','" archives "'," \
      installLoc ");" extra "; clear obj;\""
// The default is an expression for the host to evaluate, so it stands without quotes. A value
// given with -installLoc is text, and readInstallLoc puts it in single quotes.
#define DEFAULT_LOC u"tarvoshared.packages.installRoot"

const RunCase kRunCases[] = {
    {"all options", uR"(ombral.exe -tarvoroot C:\T -archives C:\A -logfile C:\log.txt -extra x=1)",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     uR"( -wait  -logfile "C:\log.txt" -r "obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','C:\A',tarvoshared.packages.installRoot);x=1; clear obj;")"},
    {"option names in any case",
     uR"(ombral.exe -TARVOROOT C:\T -Archives C:\A -LogFile C:\l.txt -EXTRA y -INSTALLLOC D:\P)",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait  -logfile \"C:\\l.txt\"" STMT(u"C:\\A", u"'D:\\P'", u"y")},
    {"quoted program name with a blank",
     uR"("C:\Program Files\ombral.exe" -tarvoroot C:\T -archives C:\A)", nullptr, kCwd, 0, 0,
     uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\A", DEFAULT_LOC, u"")},
    {"quoted value with a blank", uR"(ombral.exe -tarvoroot C:\T -archives "C:\My Archives")",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\My Archives", DEFAULT_LOC, u"")},
    {"tabs between options", u"ombral.exe\t-tarvoroot\tC:\\T\t\t-archives C:\\A\t", nullptr, kCwd,
     0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\A", DEFAULT_LOC, u"")},
    {"install location in single quotes", uR"(ombral.exe -tarvoroot C:\T -installLoc D:\Pkgs)",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\Work", u"'D:\\Pkgs'", u"")},
    {"install location as the last token", uR"(ombral.exe -tarvoroot C:\T -installLoc)", nullptr,
     kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", u"''", u"")},
    {"empty extra gives two semicolons", uR"(ombral.exe -tarvoroot C:\T -extra "")", nullptr, kCwd,
     0, 0, uR"(C:\T\bin\tarvo.exe)",
     uR"( -wait  -r "obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','C:\Work',tarvoshared.packages.installRoot);; clear obj;")"},
    {"the last occurrence wins", uR"(ombral.exe -archives C:\A -tarvoroot C:\T -archives "C:\My Archives")",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\My Archives", DEFAULT_LOC, u"")},
    {"unknown tokens consume no value", uR"(ombral.exe -foo -archives C:\A -bogus C:\x -tarvoroot C:\T)",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\A", DEFAULT_LOC, u"")},
    {"a value may begin with a dash", uR"(ombral.exe -tarvoroot C:\T -extra -archives)", nullptr,
     kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"-archives")},
    {"extra stays raw statement text", uR"(ombral.exe -tarvoroot C:\T -extra "disp('hi');x=1")",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"disp('hi');x=1")},
    {"text outside ASCII passes unchanged",
     u"ombral.exe -tarvoroot C:\\T -archives \"C:\\Donn\u00e9es\\\u65e5\u672c\U0001F4E6\"", nullptr,
     kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\Donn\u00e9es\\\u65e5\u672c\U0001F4E6", DEFAULT_LOC, u"")},
    // Defaults
    {"no options: registry root and current folder", u"ombral.exe", uR"(C:\Reg)", kCwd, 0, 0,
     uR"(C:\Reg\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"blanks after the program name only", u"ombral.exe  \t ", uR"(C:\Reg)", kCwd, 0, 0,
     uR"(C:\Reg\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"text ends inside a quoted program name", uR"("ombral.exe -tarvoroot C:\missing)", uR"(C:\Reg)",
     kCwd, 0, 0, uR"(C:\Reg\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"a registry root is not checked", uR"(ombral.exe -archives C:\A)", uR"(C:\Elsewhere)", kCwd, 0,
     0, uR"(C:\Elsewhere\bin\tarvo.exe)", u" -wait " STMT(u"C:\\A", DEFAULT_LOC, u"")},
    {"command-line root before the registry", uR"(ombral.exe -tarvoroot C:\T)", uR"(C:\Reg)", kCwd,
     0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    // Errors
    {"root is not a folder", uR"(ombral.exe -tarvoroot C:\missing -archives C:\A)", nullptr, kCwd,
     1, 110, nullptr, nullptr},
    {"root is a file", uR"(ombral.exe -tarvoroot C:\T\bin\tarvo.exe)", nullptr, kCwd, 1, 110,
     nullptr, nullptr},
    {"root as the last token", uR"(ombral.exe -archives C:\A -tarvoroot)", uR"(C:\Reg)", kCwd, 1,
     110, nullptr, nullptr},
    {"root without the host program", uR"(ombral.exe -tarvoroot C:\NoHost)", uR"(C:\Reg)", kCwd, 1,
     111, nullptr, nullptr},
    {"root joined without a separator", uR"(ombral.exe -tarvoroot C:\T\)", nullptr, kCwd, 1, 111,
     nullptr, nullptr},
    {"archives is not a folder", uR"(ombral.exe -tarvoroot C:\T -archives C:\missing)", nullptr,
     kCwd, 1, 112, nullptr, nullptr},
    {"archives as the last token", uR"(ombral.exe -tarvoroot C:\T -archives)", nullptr, kCwd, 1,
     112, nullptr, nullptr},
    {"an earlier occurrence is checked too", uR"(ombral.exe -archives C:\missing -archives C:\A)",
     uR"(C:\Reg)", kCwd, 1, 112, nullptr, nullptr},
    {"no root anywhere", uR"(ombral.exe -archives C:\A)", nullptr, kCwd, 1, 113, nullptr, nullptr},
    {"empty registry value", u"ombral.exe", u"", kCwd, 1, 113, nullptr, nullptr},
    {"no current folder", uR"(ombral.exe -tarvoroot C:\T)", nullptr, nullptr, 1, 114, nullptr,
     nullptr},
    {"host cannot start", u"ombral.exe", uR"(C:\Elsewhere)", kCwd, 1, 115,
     uR"(C:\Elsewhere\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u""), true},
    // Quoting of values inside the host statement and its arguments
    {"single quote in archives is doubled", uR"(ombral.exe -tarvoroot C:\T -archives "C:\O'Brien")",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait " STMT(u"C:\\O''Brien", DEFAULT_LOC, u"")},
    {"single quotes in the install location are doubled",
     uR"(ombral.exe -tarvoroot C:\T -installLoc "D:\It's 'here'")", nullptr, kCwd, 0, 0,
     uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", u"'D:\\It''s ''here'''", u"")},
    {"single quote in the current folder is doubled", uR"(ombral.exe -tarvoroot C:\T)", nullptr,
     kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"trailing backslash of the log file is doubled", uR"(ombral.exe -tarvoroot C:\T -logfile C:\logs\)",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait  -logfile \"C:\\logs\\\\\"" STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"a run of trailing backslashes is doubled", uR"(ombral.exe -tarvoroot C:\T -logfile "C:\a\b\\")",
     nullptr, kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)",
     u" -wait  -logfile \"C:\\a\\b\\\\\\\\\"" STMT(u"C:\\Work", DEFAULT_LOC, u"")},
    {"double quote in the log file", uR"(ombral.exe -tarvoroot C:\T -logfile C:\a"b.txt)", nullptr,
     kCwd, 1, 116, nullptr, nullptr},
    {"double quote in extra", uR"(ombral.exe -tarvoroot C:\T -extra x="1")", nullptr, kCwd, 1, 116,
     nullptr, nullptr},
    {"double quote in archives as wine passes it", uR"(ombral.exe -tarvoroot C:\T -archives C:\A\"x)",
     nullptr, kCwd, 1, 116, nullptr, nullptr},
    {"double quote in the install location", uR"(ombral.exe -tarvoroot C:\T -installLoc a"b)",
     nullptr, kCwd, 1, 116, nullptr, nullptr},
    {"double quote in the root before its folder test", uR"(ombral.exe -tarvoroot C:\T"x)", nullptr,
     kCwd, 1, 116, nullptr, nullptr},
    {"a double quote in an unknown token is ignored", uR"(ombral.exe -tarvoroot C:\T x"y)", nullptr,
     kCwd, 0, 0, uR"(C:\T\bin\tarvo.exe)", u" -wait " STMT(u"C:\\Work", DEFAULT_LOC, u"")},
};

TEST(Launcher, RunsTable) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each row, because a run leaves its calls, processes and message boxes in the
    // shared state.
    standardMachine();
    if (c.registryRoot) setRegistryRoot(c.registryRoot);
    // Without a current folder the length query gives 0, getCurrentFolder returns an empty text,
    // and applyDefaults stops with message 114 unless -archives was given.
    shim::state().hasCurrentDirectory = c.currentFolder != nullptr;
    if (c.currentFolder) shim::state().currentDirectory = c.currentFolder;
    shim::state().createProcessSucceeds = !c.startFails;
    Outcome out = runLauncher(c.commandLine);
    EXPECT_EQ(out.exitCode, c.exitCode);
    EXPECT_EQ(out.message, c.message);
    const auto& started = shim::state().processes;
    // A failed check must stop the launcher before CreateProcessW. Such rows hold no host line, so
    // the comparisons below have to be skipped.
    if (!c.application) {
      EXPECT_TRUE(started.empty());
      continue;
    }
    // An assertion rather than an expectation, because the next lines index the first element. A
    // failure here leaves the whole test, so later rows do not run.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(u8(started[0].application), u8(c.application));
    EXPECT_EQ(u8(started[0].commandLine), u8(c.hostLine));
  }
}

// ---------------------------------------------------------------------------------------------
// The order of the checks, shown by the calls that reach Windows

std::vector<std::string> checkCalls() {
  std::vector<std::string> out;
  // A call is recorded as its name followed by its arguments, and rfind with position 0 tests for
  // a prefix. Lookups that decide no order are dropped; RegOpenKeyExW stays and marks the moment
  // the registry is consulted.
  for (const std::string& call : shim::state().calls)
    if (call.rfind("GetCommandLineW", 0) != 0 && call.rfind("LoadStringW", 0) != 0 &&
        call.rfind("RegQueryValueExW", 0) != 0 && call.rfind("RegCloseKey", 0) != 0)
      out.push_back(call);
  return out;
}

// Option values are checked as they are read, from left to right; then come the registry, the
// current folder and the start of the host. The complete list is compared, so an additional or
// missing call fails as well as a swapped one.
TEST(Launcher, ChecksRunInReadingOrder) {
  struct Case {
    const char* what;
    const char16_t* commandLine;
    // False leaves out the key itself, yet the attempt to open it still appears among the calls
    // when the command line gave no root.
    bool registry;
    bool currentFolder;
    std::vector<std::string> calls;
  };
  const std::string key = "RegOpenKeyExW SOFTWARE\\Quennel\\TARVO\\" OMBRAL_HOST_RELEASE;
  // The 8 in GetCurrentDirectoryW is what the length query returned: the seven units of C:\Work
  // and the NUL. In the success path the registry key is missing from the list, because a root
  // from the command line makes the lookup unnecessary.
  const Case cases[] = {
      {"archives read first fails first", uR"(ombral.exe -archives C:\missing -tarvoroot C:\missing)",
       true, true,
       {"GetFileAttributesW C:\\missing", "MessageBoxW " + std::string(messageText(112)), "exit 1"}},
      {"root: folder, then its program, joined unchanged", uR"(ombral.exe -tarvoroot C:\T\)", true,
       true,
       {"GetFileAttributesW C:\\T\\", "GetFileAttributesW C:\\T\\\\bin\\tarvo.exe",
        "MessageBoxW " + std::string(messageText(111)), "exit 1"}},
      {"a double quote is refused before any path test", uR"(ombral.exe -tarvoroot C:\T\"x)", true,
       true, {"MessageBoxW " + std::string(messageText(116)), "exit 1"}},
      {"no root stops before the current folder", u"ombral.exe", false, false,
       {key, "MessageBoxW " + std::string(messageText(113)), "exit 1"}},
      {"success path", uR"(ombral.exe -tarvoroot C:\T)", false, true,
       {"GetFileAttributesW C:\\T", "GetFileAttributesW C:\\T\\bin\\tarvo.exe",
        "GetCurrentDirectoryW 0", "GetCurrentDirectoryW 8", "CreateProcessW C:\\T\\bin\\tarvo.exe",
        "WaitForSingleObject process INFINITE", "CloseHandle process", "CloseHandle thread"}},
      {"defaults in order", u"ombral.exe", true, true,
       {key, "GetCurrentDirectoryW 0", "GetCurrentDirectoryW 8",
        "CreateProcessW C:\\Reg\\bin\\tarvo.exe", "WaitForSingleObject process INFINITE",
        "CloseHandle process", "CloseHandle thread"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standardMachine();
    if (c.registry) setRegistryRoot(uR"(C:\Reg)");
    shim::state().hasCurrentDirectory = c.currentFolder;
    // The outcome is not needed here, as the message and the exit are themselves entries in the
    // list of calls.
    runLauncher(c.commandLine);
    EXPECT_EQ(checkCalls(), c.calls);
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

TEST(Launcher, EachMessageShowsItsTextAndEndsWithExitCodeOne) {
  for (unsigned id = 110; id <= 116; ++id) {
    SCOPED_TRACE(id);
    standardMachine();
    int code = -1;
    try {
      // Called directly, without run, so the command line and the defaults play no part. It never
      // returns normally; off Windows it leaves by the exception caught below.
      ombral::fatalError(id);
    } catch (const shim::ExitCalled& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 1);
    const auto& s = shim::state();
    ASSERT_EQ(s.messageBoxes.size(), 1u);
    EXPECT_FALSE(s.messageBoxes[0].owner);
    EXPECT_EQ(s.messageBoxes[0].type, MB_OK);
    EXPECT_EQ(u8(s.messageBoxes[0].text), messageText(id));
    EXPECT_EQ(u8(s.messageBoxes[0].caption), kCaption);
    // The caption, string 109, is loaded before the message, and 256 is the size of each buffer in
    // units. Both loads have to come before the box that shows them.
    const std::vector<std::string> loads = {"LoadStringW 109 256",
                                            "LoadStringW " + std::to_string(id) + " 256"};
    EXPECT_EQ(std::vector<std::string>(s.calls.begin(), s.calls.begin() + 2), loads);
  }
}

TEST(Launcher, ResourceHeaderHoldsExactlyTheCaptionAndMessages) {
  std::vector<std::pair<unsigned, std::string>> rows;
// The texts stay narrow here, unlike in standardMachine, so they can be compared directly with the
// literals of this file.
#define OMBRAL_TEST_ROW(id, text) rows.emplace_back(id, text);
  OMBRAL_STRINGS(OMBRAL_TEST_ROW)
#undef OMBRAL_TEST_ROW
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], std::make_pair(109u, std::string(kCaption)));
  // The header's rows must run upwards without a gap: row 0 is the caption with id 109, so id 110
  // is at index 1 and id 116 at index 7.
  for (unsigned id = 110; id <= 116; ++id)
    EXPECT_EQ(rows[id - 109], std::make_pair(id, std::string(messageText(id))));
}

// ---------------------------------------------------------------------------------------------
// Registry, current folder, process start

TEST(Registry, ReadsTheRootOfTheBuiltRelease) {
  struct Case {
    const char* what;
    // An empty vector is something else than nullopt: the value exists with zero bytes, and the
    // reader's two spare zero bytes end the text at once.
    std::optional<std::vector<BYTE>> value;  // nullopt: no value under the key
    // Makes the second query fail after the first has delivered the size; the result must then be
    // empty rather than partly filled.
    bool failRead;
    const char16_t* root;
  };
  // With the odd count, three bytes go into a buffer of five. The units at 0 and 2 give C and the
  // colon, the latter taking its high byte from the spare zeros, and the loop stops at 4 because
  // no full pair is left.
  const Case cases[] = {
      {"terminated text", shim::textValue(uR"(C:\Reg)"), false, uR"(C:\Reg)"},
      {"text stored without its NUL", shim::textValue(uR"(C:\Reg)", false), false, uR"(C:\Reg)"},
      {"text up to its first NUL", shim::textValue(std::u16string(u"C:\\Reg\0junk", 11)), false,
       uR"(C:\Reg)"},
      {"empty value", std::vector<BYTE>{}, false, u""},
      {"odd byte count", std::vector<BYTE>{'C', 0, ':'}, false, u"C:"},
      {"no value", std::nullopt, false, u""},
      {"read fails after the size", shim::textValue(uR"(C:\Reg)"), true, u""},
      {"outside ASCII", shim::textValue(u"D:\\\u30c4\U0001F4E6"), false, u"D:\\\u30c4\U0001F4E6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standardMachine();
    auto& s = shim::state();
    // Indexing the map creates the key even when no value follows, so the row without a value
    // tests a failed query and not a failed open.
    s.registry[kKey];
    if (c.value) s.registry[kKey][u"TARVOROOT"] = *c.value;
    s.failValueRead = c.failRead;
    EXPECT_EQ(u8(ombral::readTarvoRootFromRegistry()), u8(c.root));
    ASSERT_EQ(s.registryOpens.size(), 1u);
    EXPECT_TRUE(s.registryOpens[0].localMachine);
    EXPECT_EQ(u8(s.registryOpens[0].subKey), u8(kKey));
    EXPECT_EQ(s.registryOpens[0].desired, KEY_READ);
    // Once the key is open, each path through the reader has to close it, including those where a
    // query fails.
    EXPECT_EQ(s.openKeys, 0) << "key left open";
  }
}

TEST(Registry, MissingKeyGivesEmptyText) {
  standardMachine();
  // The root is stored under another release's key. The launcher opens only the key of the release
  // it was built for and does not fall back to others.
  shim::state().registry[u"SOFTWARE\\Quennel\\TARVO\\R0"][u"TARVOROOT"] = shim::textValue(u"C:\\Old");
  EXPECT_EQ(ombral::readTarvoRootFromRegistry(), u"");
  EXPECT_EQ(shim::state().openKeys, 0);
}

// The first call, with size 0, returns the length including the NUL, and the second returns the
// length without it: 8 and then 7 for C:\Work. A second result of 0, or one not below the first,
// yields an empty text, which applyDefaults reports as message 114.
TEST(CurrentFolder, LengthQueryThenRead) {
  struct Case {
    const char* what;
    // False makes the length query itself fail, whereas failRead lets it succeed and fails the
    // call that fills the buffer.
    bool has;
    bool failRead;
    const char16_t* folder;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"plain", true, false, uR"(C:\Work)", uR"(C:\Work)"},
      {"outside ASCII", true, false, u"C:\\\u65e5\U0001F4E6", u"C:\\\u65e5\U0001F4E6"},
      {"length query fails", false, false, uR"(C:\Work)", u""},
      {"read fails", true, true, uR"(C:\Work)", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standardMachine();
    shim::state().hasCurrentDirectory = c.has;
    shim::state().failCurrentDirectoryRead = c.failRead;
    shim::state().currentDirectory = c.folder;
    EXPECT_EQ(u8(ombral::getCurrentFolder()), u8(c.expected));
  }
}

// Calls launchInstaller directly with options filled by hand, so neither parsing nor defaults take
// part, and the paths are used as given.
TEST(Launch, StartsTheHostPlainlyAndWaits) {
  standardMachine();
  ombral::Options o;
  o.tarvoRoot = uR"(C:\T)";
  o.archives = uR"(C:\A)";
  ombral::launchInstaller(o);
  const auto& s = shim::state();
  ASSERT_EQ(s.processes.size(), 1u);
  const auto& p = s.processes[0];
  EXPECT_FALSE(p.processAttributes);
  EXPECT_FALSE(p.threadAttributes);
  // The host gets none of the launcher's handles, and with no environment or folder passed it
  // takes over those of the launcher.
  EXPECT_EQ(p.inheritHandles, FALSE);
  EXPECT_EQ(p.flags, CREATE_NO_WINDOW);
  EXPECT_FALSE(p.environment);
  EXPECT_FALSE(p.currentDirectory);
  // Windows reads the cb field to learn which layout of the structure it was given, so it must
  // hold the size while the other fields stay zero.
  EXPECT_EQ(p.startupInfoSize, sizeof(STARTUPINFOW));
  EXPECT_TRUE(p.startupInfoZeroButSize);
  // CreateProcessW hands over two handles, process and thread, and the launcher owns both and must
  // close both.
  EXPECT_EQ(s.openHandles, 0);
  const std::vector<std::string> tail = {"WaitForSingleObject process INFINITE",
                                         "CloseHandle process", "CloseHandle thread"};
  // The wait needs the process handle, so closing can only come after it. Comparing the last three
  // calls also shows that nothing follows the closing.
  EXPECT_EQ(std::vector<std::string>(s.calls.end() - 3, s.calls.end()), tail);
}

}  // namespace
