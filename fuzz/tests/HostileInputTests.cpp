// Hostile input and output names through arxml-host import, dump and roundtrip, one row each: the
// exit status, the first line on standard error, and nothing left behind in the folder but what a
// successful command writes.
#include <gtest/gtest.h>
#include "quarrin/testing/TestSupport.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">\n";
const char* const kTail = "</AUTOSAR>\n";

// Joins the parts without escaping, so a row can pass markup, an entity reference such as "&j;" or
// raw bytes as the name. Taking std::string rather than a C string lets a NUL byte through when
// the caller gives the length.
std::string package(const std::string& name, const std::string& body = "") {
    return "<AR-PACKAGE><SHORT-NAME>" + name + "</SHORT-NAME>" + body + "</AR-PACKAGE>";
}

std::string document(const std::string& packages) {
    return std::string(kHead) + "<AR-PACKAGES>" + packages + "</AR-PACKAGES>\n" + kTail;
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike here. On a named pipe it blocks until a writer opens the other end and then reads until
// that writer closes it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement, before a command can read the file. A symbolic link is followed to its target.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder for one row, removed afterwards.
struct Sandbox {
    Sandbox() {
        // mkdtemp writes the chosen name over the six X in place, so it needs a buffer that can be
        // changed, not a literal. It creates the folder with mode 0700, which matters where a
        // command runs as another user.
        std::string pattern = (fs::temp_directory_path() / "quarrin-hostile-XXXXXX").string();
        dir = ::mkdtemp(&pattern[0]);
    }
    // Gives the owner back full access first, since a row may have changed the folder's mode. Both
    // calls take an error_code so that a failed cleanup does not throw out of the destructor.
    ~Sandbox() {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    fs::path path(const std::string& name) const { return dir / name; }
    // The names are relative to the sandbox and include what lies in subfolders, so two listings
    // can be compared although the folder's own name is random. Links are listed as entries and
    // not followed.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(entry.path().lexically_relative(dir));
        return names;
    }
    fs::path dir;
};

struct HostRun {
    // Stays -1 until the command has run, a value no row expects.
    int status = -1;
    std::string out;
    std::string err;
    // Without a newline find gives npos and substr returns the whole text, so a single
    // unterminated line works, and empty output gives an empty line.
    std::string firstErrorLine() const { return err.substr(0, err.find('\n')); }
};

// Runs arxml-host in the sandbox with the arguments; "{}" in them stands for the sandbox folder.
HostRun runHost(const Sandbox& box, std::string arguments, const std::string& prefix = "") {
    // Replaces one placeholder per turn, so an argument list may hold several, as the roundtrip
    // command with its input and output does. The search starts at the front again each time, so
    // the loop ends only if the sandbox path itself holds no "{}".
    for (std::size_t at; (at = arguments.find("{}")) != std::string::npos;) arguments.replace(at, 2, box.dir.string());
    // Lies beside the sandbox, not in it, or it would show up in listing() and fail the comparison
    // of names. The process id keeps test processes that run at the same time apart; within one
    // process the runs follow each other, so one name is enough.
    const fs::path err = fs::temp_directory_path() / ("quarrin-hostile-err-" + std::to_string(::getpid()));
    // The prefix is put in front as it is, so it must end in a space or in "; ". The redirection
    // stands at the end and so belongs to arxml-host, not to limits set before it. Nothing is
    // quoted: the shell splits the arguments at their spaces.
    const std::string command = prefix + ARXML_HOST_BIN + std::string(" ") + arguments + " 2>" + err.string();
    HostRun run;
    run.status = quarrin::testing::runCommand(command, run.out);
    run.err = readFile(err);
    // The text is already in run.err, so the file can go, and the next run starts without it.
    fs::remove(err);
    return run;
}

// ---------------------------------------------------------------------------------------------------
// Input files: each row makes in.arxml (or what it names) and runs one command on it.

const char* const kCommands[] = {"import {}/in.arxml", "dump {}/in.arxml", "roundtrip {}/in.arxml -o {}/out.arxml"};

std::string nested(int depth) {
    std::string text = std::string(kHead) + "<AR-PACKAGES>";
    for (int i = 0; i < depth; ++i) text += "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><AR-PACKAGES>";
    for (int i = 0; i < depth; ++i) text += "</AR-PACKAGES></AR-PACKAGE>";
    return text + "</AR-PACKAGES>\n" + kTail;
}

// One attribute value of the given size. The row that uses it passes 100u << 20, that is 104857600
// characters, and expects success with the package still read, so the size alone must not be an
// error.
std::string hugeAttribute(std::size_t size) {
    return document("<AR-PACKAGE T=\"" + std::string(size, '7') + "\"><SHORT-NAME>P</SHORT-NAME></AR-PACKAGE>");
}

std::string laughs() {
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE AUTOSAR [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (char c = 'b'; c <= 'j'; ++c) {
        text += std::string("<!ENTITY ") + c + " \"";
        // c - 1 is the letter of the entity defined just before, which is why the loop starts at
        // b: a has to exist as plain text.
        for (int i = 0; i < 10; ++i) text += std::string("&") + char(c - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\"><AR-PACKAGES>" + package("&j;") +
           "</AR-PACKAGES></AUTOSAR>\n";
}

// Writes the little-endian byte order mark and then each character as its own byte followed by a
// zero byte. That is right for ASCII only, since a byte of a longer UTF-8 sequence would become a
// character of its own.
std::string toUtf16(const std::string& ascii) {
    std::string bytes = "\xff\xfe";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Written to a file by the external entity row alone but searched for after each input row, so
// that the check needs no special case.
const char* const kSecret = "SECRET-OF-A-LOCAL-FILE";

// One row serves all three commands, so its status and first line must hold for import, dump and
// roundtrip alike.
struct InputCase {
    // Becomes part of the test's name, so it must be unique among the rows and use only letters,
    // digits and underscores, as GoogleTest asks of parameter names.
    const char* name;
    std::function<void(const Sandbox&)> make;
    int status;
    // Text the first line on standard error holds ("" for none: nothing on standard error).
    const char* firstLine;
    // Text the dump shows (dump rows only).
    const char* dumped = "";
};

// The table is a static inside a function because the instantiation below asks for its size while
// the program's static objects are still being set up. It is then built on first use, whatever the
// order of initialization.
const std::vector<InputCase>& inputCases() {
    static const std::vector<InputCase> cases = {
        {"Empty", [](const Sandbox& b) { writeFile(b.path("in.arxml"), ""); }, 1, "in.arxml:1: error: no element found"},
        {"CutInATag", [](const Sandbox& b) { writeFile(b.path("in.arxml"), std::string(kHead) + "<AR-PACKAGES><AR-PACK"); },
         1, "in.arxml:3: error: unclosed token"},
        {"ByteOrderMark",
         [](const Sandbox& b) { writeFile(b.path("in.arxml"), "\xef\xbb\xbf" + document(package("P"))); }, 0, "",
         "Package \"P\""},
        {"Utf16",
         [](const Sandbox& b) {
             // The declaration must name the encoding the bytes are in, so UTF-8 is exchanged
             // before the conversion, which then covers the declaration too. The first match is
             // the one in the head, ahead of any package text.
             std::string text = document(package("Q"));
             text.replace(text.find("UTF-8"), 5, "UTF-16");
             writeFile(b.path("in.arxml"), toUtf16(text));
         },
         0, "", "Package \"Q\""},
        {"Latin1WithDeclaration",
         [](const Sandbox& b) {
             // Byte E9 is the letter é in ISO-8859-1 but an incomplete sequence in UTF-8. With the
             // declaration changed the file is valid, and the dump is expected to show the letter
             // as the UTF-8 bytes C3 A9.
             std::string text = document(package("P\xe9"));
             text.replace(text.find("UTF-8"), 5, "ISO-8859-1");
             writeFile(b.path("in.arxml"), text);
         },
         0, "", "Package \"P\xc3\xa9\""},
        {"InvalidUtf8InShortName", [](const Sandbox& b) { writeFile(b.path("in.arxml"), document(package("P\xc3\x28"))); },
         1, "in.arxml:3: error: not well-formed (invalid UTF-8 byte sequence at column 39)"},
        {"NulByte", [](const Sandbox& b) { writeFile(b.path("in.arxml"), document(package(std::string("P\0", 2)))); }, 1,
         "in.arxml:3: error: not well-formed (NUL byte at column 39)"},
        {"HugeAttributeValue",
         [](const Sandbox& b) { writeFile(b.path("in.arxml"), hugeAttribute(100u << 20)); },
         0, "", "Package \"P\""},
        {"NestedTooDeep", [](const Sandbox& b) { writeFile(b.path("in.arxml"), nested(100000)); }, 1,
         "in.arxml:3: error: elements nested deeper than 10000 levels"},
        {"BillionLaughs", [](const Sandbox& b) { writeFile(b.path("in.arxml"), laughs()); }, 1,
         "in.arxml:14: error: limit on input amplification factor (from DTD and entities) breached"},
        {"ExternalEntity",
         [](const Sandbox& b) {
             // The file really exists and can be read, so the text would appear if the entity were
             // loaded. As it is made before the listing is taken, it counts as expected content of
             // the folder.
             writeFile(b.path("secret.txt"), kSecret);
             writeFile(b.path("in.arxml"), "<?xml version=\"1.0\"?>\n<!DOCTYPE AUTOSAR [<!ENTITY x SYSTEM \"file://" +
                                               b.path("secret.txt").string() +
                                               "\">]>\n<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\"><AR-PACKAGES>" +
                                               package("P&x;") + "</AR-PACKAGES></AUTOSAR>\n");
         },
         1, "in.arxml:2: error: external entity \"x\" is not loaded"},
        {"MissingFile", [](const Sandbox&) {}, 1, "in.arxml: error: cannot open file: No such file or directory"},
        {"FolderAsInput", [](const Sandbox& b) { fs::create_directory(b.path("in.arxml")); }, 1,
         "in.arxml:1: error: cannot read file: Is a directory"},
    };
    return cases;
}

// The parameters are two indexes, the row in inputCases() and the command in kCommands. Passing
// indexes keeps the rows, with their functions, in one table.
class HostileInput : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

// Runs one row with one command: the row fills the sandbox, the folder is listed, the command
// runs, and then status, error text and the folder's new listing are compared.
TEST_P(HostileInput, EndsCleanlyAndLeavesNothingBehind) {
    const InputCase& row = inputCases()[std::get<0>(GetParam())];
    const std::string command = kCommands[std::get<1>(GetParam())];
    Sandbox box;
    row.make(box);
    // Taken after the row has made its files and before the command runs, so that anything extra
    // found later, such as a leftover temporary file, comes from the command.
    std::set<std::string> expected = box.listing();
    const HostRun run = runHost(box, command);
    EXPECT_EQ(run.status, row.status) << run.err;
    // The expected text is searched for inside the line, not compared with all of it, because the
    // message can begin with the random sandbox path. An empty text is stricter: then standard
    // error must hold nothing at all, not even a warning.
    if (*row.firstLine)
        EXPECT_NE(run.firstErrorLine().find(row.firstLine), std::string::npos) << run.firstErrorLine();
    else
        EXPECT_EQ(run.err, "");
    // Goes by the actual status, so a failed roundtrip that leaves an output file fails the
    // comparison below.
    if (run.status == 0 && command.compare(0, 9, "roundtrip") == 0) expected.insert("out.arxml");
    EXPECT_EQ(box.listing(), expected);
    // Only a dump prints the model's content, so import and roundtrip skip this check although the
    // row carries the text.
    if (*row.dumped && command.compare(0, 4, "dump") == 0) { EXPECT_NE(run.out.find(row.dumped), std::string::npos); }
    // Nothing of a local file named by an entity shows anywhere.
    EXPECT_EQ(run.out.find(kSecret), std::string::npos);
    EXPECT_EQ(run.err.find(kSecret), std::string::npos);
    // An export could carry an entity's text into the file without printing it, so the output is
    // searched as well when there is one.
    if (fs::exists(box.path("out.arxml"))) {
        EXPECT_EQ(readFile(box.path("out.arxml")).find(kSecret), std::string::npos);
    }
}

// Gives names such as Empty_Import or Utf16_Roundtrip. The words must stand in the order of
// kCommands, and a new command needs an entry here as well as a larger range in the instantiation.
std::string inputRowName(const ::testing::TestParamInfo<HostileInput::ParamType>& info) {
    static const char* const kNames[] = {"Import", "Dump", "Roundtrip"};
    return std::string(inputCases()[std::get<0>(info.param)].name) + "_" + kNames[std::get<1>(info.param)];
}

// Combine makes every pair of row and command, so the 13 rows and 3 commands give 39 tests.
INSTANTIATE_TEST_SUITE_P(Commands, HostileInput,
                         ::testing::Combine(::testing::Range<std::size_t>(0, inputCases().size()),
                                            ::testing::Range<std::size_t>(0, 3)),
                         inputRowName);

// ---------------------------------------------------------------------------------------------------
// Output names of roundtrip.

struct OutputCase {
    // Serves as the test's name, and the test also compares it with "ReadOnlyFolder" to decide on
    // the change of user. Renaming that row without the comparison would make it fail when run as
    // root.
    const char* name;
    // Makes what the row needs and gives the arguments after the input.
    std::function<std::string(const Sandbox&)> make;
    int status;
    // Searched for in the first line on standard error. An empty text here means no check of that
    // line; the test does not then ask for silence, unlike the input rows.
    const char* firstLine;
    // What else must hold afterwards.
    std::function<void(const Sandbox&, const HostRun&)> check;
    // The names the command may add to the sandbox.
    std::vector<std::string> added = {};
    // Shell commands run before the command, in its shell: limits that the test process keeps apart.
    const char* shell = "";
};

// Tells a finished export from one cut short, without parsing it. A root with content must have
// its end tag; a root without content ends in "/>", so the character before the first ">" after
// its name must be a slash. Text with no root start tag, including an empty file, is refused.
bool isValidExport(const std::string& text) {
    const std::size_t root = text.find("<AUTOSAR ");
    if (root == std::string::npos) return false;
    // A root without packages to write is an empty element.
    const std::size_t close = text.find('>', root);
    return text.find("</AUTOSAR>") != std::string::npos || (close != std::string::npos && text[close - 1] == '/');
}

// Uses lstat so that a link is reported as a link and not as its target. The result holds the type
// bits along with the permissions, so callers mask it or use the S_IS macros. A missing file gives
// 0, which matches neither kind of check.
mode_t modeOf(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The default input of the output rows. It is kept as a constant because a failed export onto the
// input is checked against these exact bytes.
const std::string kInput = document(package("P", "<LONG-NAME><L-4 L=\"EN\">long</L-4></LONG-NAME>"));

// Built on first use, like the input table, since the instantiation needs its size during static
// initialization.
const std::vector<OutputCase>& outputCases() {
    static const std::vector<OutputCase> cases = {
        {"MissingFolder", [](const Sandbox&) { return "-o {}/missing/out.arxml"; }, 1,
         "out.arxml: error: QDK:autosar:xmlWriterCannotWrite: The file cannot be written: No such file or directory",
         [](const Sandbox&, const HostRun&) {}},
        {"ReadOnlyFolder",
         [](const Sandbox& b) {
             fs::create_directory(b.path("ro"));
             // Sets the mode to exactly 0555: reading and entering stay allowed for everybody, so
             // creating the output file is the step that is refused, for the user nobody as well.
             fs::permissions(b.path("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             return "-o {}/ro/out.arxml";
         },
         1, "out.arxml: error: QDK:autosar:xmlWriterCannotWrite: The file cannot be written: Permission denied", [](const Sandbox&, const HostRun&) {}},
        // A disk that fills during the export: the files of the command may grow to a few KB (SIGXFSZ
        // ignored, so a write past that fails), the export of this input is larger, and the file it
        // would replace stays as it was.
        {"FullDisk",
         [](const Sandbox& b) {
             // Each constant takes 60 to 62 characters, so the 200 of them come to about 12 KB.
             // "ulimit -f 8" allows 4 KB or 8 KB, depending on whether the shell counts in blocks
             // of 512 or 1024 bytes, and the export must exceed either.
             std::string constants;
             for (int i = 0; i < 200; ++i)
                 constants += "<SW-SYSTEMCONST><SHORT-NAME>C" + std::to_string(i) + "</SHORT-NAME></SW-SYSTEMCONST>";
             // Replaces the default input, which the test has written before it calls make. The
             // limit is set only in the command's shell, so this write is not affected by it.
             writeFile(b.path("in.arxml"), document(package("P", "<ELEMENTS>" + constants + "</ELEMENTS>")));
             // The file to be replaced exists beforehand, so the check can tell an untouched file
             // from one that was truncated or half written.
             writeFile(b.path("out.arxml"), "old");
             return "-o {}/out.arxml";
         },
         1, "out.arxml: error: QDK:autosar:xmlWriterCannotWrite: The file cannot be written: File too large",
         [](const Sandbox& b, const HostRun&) { EXPECT_EQ(readFile(b.path("out.arxml")), "old"); }, {},
         "trap '' XFSZ; ulimit -f 8; "},
        // A descriptor name, as /dev/stdout is: a link into /proc/self/fd, written through.
        {"StandardOutput",
         [](const Sandbox& b) {
             // /proc/self is resolved by the process that opens it, so the link leads to the
             // standard output of arxml-host itself, and the export arrives in run.out.
             fs::create_symlink("/proc/self/fd/1", b.path("stdout"));
             return "-o {}/stdout";
         },
         0, "",
         [](const Sandbox& b, const HostRun& run) {
             // An export that wrote a new file and renamed it over the name would turn the link
             // into a regular file. The link must survive and the text must have gone through it.
             EXPECT_TRUE(fs::is_symlink(b.path("stdout")));
             EXPECT_TRUE(isValidExport(run.out)) << run.out;
         }},
        {"NamedPipe",
         [](const Sandbox& b) {
             // The test looks for the name "pipe" to decide whether to start a reader, so the name
             // here and there must agree.
             EXPECT_EQ(::mkfifo(b.path("pipe").c_str(), 0600), 0);
             return "-o {}/pipe";
         },
         0, "",
         [](const Sandbox& b, const HostRun&) {
             // The pipe must still be a pipe, not replaced by a regular file. What went through it
             // is in "piped", which the reader thread wrote and the test waited for.
             EXPECT_TRUE(S_ISFIFO(modeOf(b.path("pipe"))));
             EXPECT_TRUE(isValidExport(readFile(b.path("piped"))));
         },
         {"piped"}},
        {"SymbolicLink",
         [](const Sandbox& b) {
             writeFile(b.path("target.arxml"), "old");
             // The relative target is resolved from the folder the link is in, so it means the
             // file beside it.
             fs::create_symlink("target.arxml", b.path("link.arxml"));
             return "-o {}/link.arxml";
         },
         0, "",
         [](const Sandbox& b, const HostRun&) {
             // The export has to end up in the target while the link stays a link. The listing
             // alone would not show the difference, as both names exist in either case.
             EXPECT_TRUE(fs::is_symlink(b.path("link.arxml")));
             EXPECT_TRUE(isValidExport(readFile(b.path("target.arxml"))));
         }},
        {"ExistingFileKeepsItsPermissions",
         [](const Sandbox& b) {
             writeFile(b.path("out.arxml"), "old");
             ::chmod(b.path("out.arxml").c_str(), 0640);
             return "-o {}/out.arxml";
         },
         0, "",
         [](const Sandbox& b, const HostRun&) {
             // The mask removes the file type bits and keeps the permissions with the setuid,
             // setgid and sticky bits. 0640 differs from the 0644 a newly created file gets under
             // the common umask of 022, so a replacement that lost the old mode is noticed.
             EXPECT_EQ(modeOf(b.path("out.arxml")) & 07777, 0640u);
             EXPECT_TRUE(isValidExport(readFile(b.path("out.arxml"))));
         }},
        {"OntoTheInput", [](const Sandbox&) { return "-o {}/in.arxml"; }, 0, "",
         [](const Sandbox& b, const HostRun&) { EXPECT_TRUE(isValidExport(readFile(b.path("in.arxml")))); }},
        {"OntoTheInputFailing", [](const Sandbox&) { return "-o {}/in.arxml --split /P={}/missing/p.arxml"; }, 1,
         "p.arxml: error: QDK:autosar:xmlWriterCannotWrite: The file cannot be written: No such file or directory",
         [](const Sandbox& b, const HostRun&) { EXPECT_EQ(readFile(b.path("in.arxml")), kInput); }},
    };
    return cases;
}

// The parameter is the row's index in outputCases().
class HostileOutput : public ::testing::TestWithParam<std::size_t> {};

// The order matters: input, the row's own files, listing, reader thread, command, join, and only
// then the checks, which look at files the command and the reader have finished.
TEST_P(HostileOutput, WritesAsTheUserMeans) {
    const OutputCase& row = outputCases()[GetParam()];
    Sandbox box;
    // Comes before make, so that a row may overwrite the input with one of its own.
    writeFile(box.path("in.arxml"), kInput);
    const std::string arguments = row.make(box);
    std::set<std::string> expected = box.listing();
    for (const std::string& name : row.added) expected.insert(name);
    // A reader at the other end of a named pipe, as a user's consumer would be.
    std::thread reader;
    // Has to start before the command: opening a pipe for writing waits for a reader, and runHost
    // keeps this thread busy until the command ends. Started later, the two would wait for each
    // other.
    if (fs::exists(box.path("pipe")))
        reader = std::thread([&box] { writeFile(box.path("piped"), readFile(box.path("pipe"))); });
    // As root, permissions do not stop a write: the command then runs as nobody.
    std::string prefix = row.shell;
    // Root passes over permission bits, so the read-only folder would be writable and the expected
    // error would not come.
    if (::geteuid() == 0 && std::string(row.name) == "ReadOnlyFolder") {
        // The skip returns from the test at once. That is possible here because this row makes no
        // pipe: a reader thread still running would end the program when its std::thread is
        // destroyed.
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "runs as root without setpriv";
        // mkdtemp made the folder for its owner only. The user nobody must be able to enter it to
        // reach the input, and with the sandbox itself open, the "ro" folder inside is what
        // refuses the write.
        fs::permissions(box.dir, fs::perms::all);
        prefix += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    const HostRun run = runHost(box, "roundtrip {}/in.arxml " + arguments, prefix);
    // Waits until the reader has copied everything, so that "piped" is complete before the listing
    // and the row's check look at it.
    if (reader.joinable()) reader.join();
    EXPECT_EQ(run.status, row.status) << run.err;
    if (*row.firstLine) { EXPECT_NE(run.firstErrorLine().find(row.firstLine), std::string::npos) << run.err; }
    EXPECT_EQ(box.listing(), expected);
    row.check(box, run);
}

INSTANTIATE_TEST_SUITE_P(Roundtrip, HostileOutput, ::testing::Range<std::size_t>(0, outputCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(outputCases()[info.param].name);
                         });


// ---------------------------------------------------------------------------------------------------
// Well-formed input with an element where it does not belong: a message with file and line names
// the element and its parent, the element is left out with its content, and the rest is read.

struct MisplacedCase {
    // The name of the test, so it follows the same rule of unique letters and digits.
    const char* name;
    const char* packages;  // the content of the root's AR-PACKAGES
    const char* firstLine;
    // Usually something that comes after the misplaced element or around it, which shows that
    // reading went on at the right level once the element was skipped.
    const char* kept;      // a line the dump still shows
    // Names are mostly given with their quotes, "\"X\"" for example, so that a letter within
    // another word of the dump does not match.
    const char* dropped;   // a text the dump must not show ("" for none)
};

// Rows mark the content to be lost and the content to be kept with different texts: X inside and Q
// after, or value 111 inside the misplaced element and 222 beside it. A new row needs a text for
// the lost part that the rest of the dump does not contain, or the last check fails for the wrong
// reason.
const MisplacedCase kMisplacedCases[] = {
    {"AutosarInElements",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>X</SHORT-NAME>"
     "</AR-PACKAGE></AR-PACKAGES></AUTOSAR></ELEMENTS></AR-PACKAGE><AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderMisplacedElement: Element 'AUTOSAR' does not belong inside 'ELEMENTS' "
     "and is skipped",
     "Package \"Q\"", "\"X\""},
    {"PackageInLongName",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><LONG-NAME><AR-PACKAGE><SHORT-NAME>X</SHORT-NAME></AR-PACKAGE>"
     "<L-4 L=\"EN\">kept</L-4></LONG-NAME></AR-PACKAGE>",
     "Element 'AR-PACKAGE' does not belong inside 'LONG-NAME' and is skipped", "body=\"kept\"", "\"X\""},
    {"PackageInAdminData",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ADMIN-DATA><AR-PACKAGE><SHORT-NAME>X</SHORT-NAME></AR-PACKAGE>"
     "</ADMIN-DATA></AR-PACKAGE><AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME></AR-PACKAGE>",
     "Element 'AR-PACKAGE' does not belong inside 'ADMIN-DATA' and is skipped", "Package \"Q\"", "\"X\""},
    {"PackageInReferenceBase",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>B</SHORT-LABEL>"
     "<AR-PACKAGE><SHORT-NAME>X</SHORT-NAME><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>Y</SHORT-NAME></AR-PACKAGE>"
     "</AR-PACKAGES></AR-PACKAGE><IS-DEFAULT>true</IS-DEFAULT><PACKAGE-REF DEST=\"AR-PACKAGE\">/P</PACKAGE-REF>"
     "</REFERENCE-BASE></REFERENCE-BASES></AR-PACKAGE><AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderMisplacedElement: Element 'AR-PACKAGE' does not belong inside "
     "'REFERENCE-BASE' and is skipped",
     "ReferenceBase: arplatform.common.ReferenceBase ShortLabel=\"B\" IsDefault=true Package->/P", "\"X\""},
    {"ElementInsideAReferenceBaseLeaf",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><REFERENCE-BASES><REFERENCE-BASE><SHORT-LABEL>B</SHORT-LABEL>"
     "<IS-DEFAULT><AR-PACKAGE><SHORT-NAME>X</SHORT-NAME></AR-PACKAGE>true</IS-DEFAULT><BASE-IS-THIS-PACKAGE>true"
     "</BASE-IS-THIS-PACKAGE></REFERENCE-BASE></REFERENCE-BASES></AR-PACKAGE>",
     "Element 'AR-PACKAGE' does not belong inside 'IS-DEFAULT' and is skipped", "BaseIsThisPackage=true", "\"X\""},
    {"UsedLanguagesInUsedLanguages",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ADMIN-DATA><USED-LANGUAGES><USED-LANGUAGES/></USED-LANGUAGES>"
     "</ADMIN-DATA></AR-PACKAGE>",
     "Element 'USED-LANGUAGES' does not belong inside 'USED-LANGUAGES' and is skipped", "Package \"P\"", ""},
    {"SdgBelowAnUnknownElement",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ADMIN-DATA><SDGS><FOO><SDG GID=\"G\"><SD>1</SD></SDG></FOO>"
     "<SDG GID=\"H\"/></SDGS></ADMIN-DATA></AR-PACKAGE>",
     "Element 'SDG' does not belong inside 'FOO' and is skipped", "gid=\"H\"", "gid=\"G\""},
    {"TwoShortNamesBelowAnUnnamedPackage",
     "<AR-PACKAGE><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><SHORT-NAME>B</SHORT-NAME></AR-PACKAGE>"
     "</AR-PACKAGES></AR-PACKAGE><AR-PACKAGE><SHORT-NAME>Q</SHORT-NAME></AR-PACKAGE>",
     "Element 'SHORT-NAME' does not belong inside 'AR-PACKAGE' and is skipped", "Package \"Q\"", "\"B\""},
    // A holder that starts a value of its own inside an open value: the value around it keeps its
    // fields, the holder's value is left out.
    {"InitValueInsideAValue",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><SENDER-RECEIVER-INTERFACE><SHORT-NAME>If</SHORT-NAME>"
     "<DATA-ELEMENTS><VARIABLE-DATA-PROTOTYPE><SHORT-NAME>D</SHORT-NAME><INIT-VALUE><RECORD-VALUE-SPECIFICATION>"
     "<FIELDS><INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION><VALUE>111</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION><VALUE>222</VALUE></NUMERICAL-VALUE-SPECIFICATION></FIELDS>"
     "</RECORD-VALUE-SPECIFICATION></INIT-VALUE></VARIABLE-DATA-PROTOTYPE></DATA-ELEMENTS>"
     "</SENDER-RECEIVER-INTERFACE></ELEMENTS></AR-PACKAGE>",
     "Element 'INIT-VALUE' does not belong inside 'FIELDS' and is skipped", "Value=222", "Value=111"},
    {"InvalidValueInsideAValue",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><IMPLEMENTATION-DATA-TYPE><SHORT-NAME>T</SHORT-NAME>"
     "<CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>"
     "<INVALID-VALUE><ARRAY-VALUE-SPECIFICATION><ELEMENTS><INVALID-VALUE><NUMERICAL-VALUE-SPECIFICATION>"
     "<VALUE>111</VALUE></NUMERICAL-VALUE-SPECIFICATION></INVALID-VALUE><NUMERICAL-VALUE-SPECIFICATION>"
     "<VALUE>222</VALUE></NUMERICAL-VALUE-SPECIFICATION></ELEMENTS></ARRAY-VALUE-SPECIFICATION></INVALID-VALUE>"
     "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS></IMPLEMENTATION-DATA-TYPE>"
     "</ELEMENTS></AR-PACKAGE>",
     "Element 'INVALID-VALUE' does not belong inside 'ELEMENTS' and is skipped", "Package \"P\"", "Value=111"},
    {"ConstantInsideAValue",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><CONSTANT-SPECIFICATION><SHORT-NAME>C</SHORT-NAME>"
     "<VALUE-SPEC><ARRAY-VALUE-SPECIFICATION><ELEMENTS><CONSTANT-SPECIFICATION><SHORT-NAME>X</SHORT-NAME>"
     "<VALUE-SPEC><NUMERICAL-VALUE-SPECIFICATION><VALUE>111</VALUE></NUMERICAL-VALUE-SPECIFICATION></VALUE-SPEC>"
     "</CONSTANT-SPECIFICATION><NUMERICAL-VALUE-SPECIFICATION><VALUE>222</VALUE></NUMERICAL-VALUE-SPECIFICATION>"
     "</ELEMENTS></ARRAY-VALUE-SPECIFICATION></VALUE-SPEC></CONSTANT-SPECIFICATION></ELEMENTS></AR-PACKAGE>",
     "does not belong inside 'ELEMENTS' and is skipped", "Value=222", "Value=111"},
    {"ConnectorIrefInsideItsReference",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><COMPOSITION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME>"
     "<CONNECTORS><ASSEMBLY-SW-CONNECTOR><SHORT-NAME>A</SHORT-NAME><PROVIDER-IREF><TARGET-P-PORT-REF "
     "DEST=\"P-PORT-PROTOTYPE\">/P/T/p<REQUESTER-IREF><TARGET-R-PORT-REF DEST=\"R-PORT-PROTOTYPE\">/P/T/r"
     "</TARGET-R-PORT-REF></REQUESTER-IREF></TARGET-P-PORT-REF></PROVIDER-IREF></ASSEMBLY-SW-CONNECTOR>"
     "<ASSEMBLY-SW-CONNECTOR><SHORT-NAME>B</SHORT-NAME></ASSEMBLY-SW-CONNECTOR></CONNECTORS>"
     "</COMPOSITION-SW-COMPONENT-TYPE></ELEMENTS></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderMisplacedElement: Element 'REQUESTER-IREF' does not belong inside "
     "'TARGET-P-PORT-REF' and is skipped",
     "AssemblyConnector \"B\"", "/P/T/r"},
    // A map pairs only the references that stand in it directly.
    {"MapReferenceBelowTheMap",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><DATA-TYPE-MAPPING-SET><SHORT-NAME>M</SHORT-NAME>"
     "<DATA-TYPE-MAPS><DATA-TYPE-MAP><LONG-NAME><APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">"
     "/P/A</APPLICATION-DATA-TYPE-REF></LONG-NAME><APPLICATION-DATA-TYPE-REF DEST=\"APPLICATION-PRIMITIVE-DATA-TYPE\">"
     "/P/B</APPLICATION-DATA-TYPE-REF><IMPLEMENTATION-DATA-TYPE-REF DEST=\"IMPLEMENTATION-DATA-TYPE\">/P/I"
     "</IMPLEMENTATION-DATA-TYPE-REF></DATA-TYPE-MAP></DATA-TYPE-MAPS></DATA-TYPE-MAPPING-SET></ELEMENTS>"
     "</AR-PACKAGE>",
     "Element 'APPLICATION-DATA-TYPE-REF' does not belong inside 'LONG-NAME' and is skipped", "ApplicationType->?/P/B",
     "/P/A"},
    // A role of the same name in another container holds another class: the MODE-GROUP of an
    // interface is a group prototype, the one inside it would be taken for the group it names.
    {"ModeGroupInsideAModeGroup",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><MODE-SWITCH-INTERFACE><SHORT-NAME>I</SHORT-NAME>"
     "<MODE-GROUP><SHORT-NAME>outer</SHORT-NAME><MODE-GROUP><SHORT-NAME>inner</SHORT-NAME></MODE-GROUP>"
     "<TYPE-TREF DEST=\"MODE-DECLARATION-GROUP\">/P/G</TYPE-TREF></MODE-GROUP></MODE-SWITCH-INTERFACE>"
     "<MODE-DECLARATION-GROUP><SHORT-NAME>G</SHORT-NAME></MODE-DECLARATION-GROUP></ELEMENTS></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderMisplacedElement: Element 'MODE-GROUP' does not belong inside "
     "'MODE-GROUP' and is skipped",
     "ModeGroup: arplatform.interface.ModeDeclarationGroupElement \"outer\" ModeGroup->/P/G", "inner"},
    // A port's interface reference inside one of its com specs: the com spec keeps the rest.
    {"InterfaceReferenceInsideAComSpec",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C</SHORT-NAME>"
     "<PORTS><P-PORT-PROTOTYPE><SHORT-NAME>p</SHORT-NAME><PROVIDED-COM-SPECS><SERVER-COM-SPEC><OPERATION-REF "
     "DEST=\"CLIENT-SERVER-OPERATION\">/P/I/op</OPERATION-REF><QUEUE-LENGTH>1</QUEUE-LENGTH><PROVIDED-INTERFACE-TREF "
     "DEST=\"CLIENT-SERVER-INTERFACE\">/P/X</PROVIDED-INTERFACE-TREF></SERVER-COM-SPEC></PROVIDED-COM-SPECS>"
     "<PROVIDED-INTERFACE-TREF DEST=\"CLIENT-SERVER-INTERFACE\">/P/I</PROVIDED-INTERFACE-TREF></P-PORT-PROTOTYPE>"
     "</PORTS></APPLICATION-SW-COMPONENT-TYPE><CLIENT-SERVER-INTERFACE><SHORT-NAME>I</SHORT-NAME><IS-SERVICE>false"
     "</IS-SERVICE><OPERATIONS><CLIENT-SERVER-OPERATION><SHORT-NAME>op</SHORT-NAME></CLIENT-SERVER-OPERATION>"
     "</OPERATIONS></CLIENT-SERVER-INTERFACE></ELEMENTS></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderNoSuchProperty: 'Type' is not a property of class "
     "'Velmora.metamodel.arplatform.port.ServerPortComSpec' and is left out",
     "comSpec: arplatform.port.ServerPortComSpec QueueLength=1", "/P/X"},
    // A package-level element opens only in the ELEMENTS of a package, and no element opens inside a
    // text: the elements around it keep their content and end.
    {"ImplementationTypeInABaseType",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><SW-BASE-TYPE><SHORT-NAME>B</SHORT-NAME>"
     "<IMPLEMENTATION-DATA-TYPE><SHORT-NAME>uint8</SHORT-NAME><CATEGORY>VALUE</CATEGORY><SW-DATA-DEF-PROPS>"
     "<SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL><BASE-TYPE-REF DEST=\"SW-BASE-TYPE\">/P/B"
     "</BASE-TYPE-REF></SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>"
     "</IMPLEMENTATION-DATA-TYPE><BASE-TYPE-SIZE>8</BASE-TYPE-SIZE></SW-BASE-TYPE><UNIT><SHORT-NAME>After"
     "</SHORT-NAME></UNIT></ELEMENTS></AR-PACKAGE>",
     "in.arxml:3: error: QDK:autosar:xmlReaderMisplacedElement: Element 'IMPLEMENTATION-DATA-TYPE' does not belong "
     "inside 'SW-BASE-TYPE' and is skipped",
     "      packagedElement: types.Unit \"After\"", "uint8"},
    {"ImplementationTypeInAShortName",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><COMPU-METHOD><SHORT-NAME>C<IMPLEMENTATION-DATA-TYPE>"
     "<SHORT-NAME>uint8</SHORT-NAME><CATEGORY>VALUE</CATEGORY></IMPLEMENTATION-DATA-TYPE></SHORT-NAME>"
     "<CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD></ELEMENTS></AR-PACKAGE>",
     "Element 'IMPLEMENTATION-DATA-TYPE' does not belong inside 'SHORT-NAME' and is skipped",
     "types.CompuMethod \"C\" Category=Identical", "uint8"},
    {"UnitInAShortName",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><UNIT><SHORT-NAME>U<UNIT><SHORT-NAME>V</SHORT-NAME></UNIT>"
     "</SHORT-NAME><FACTOR-SI-TO-UNIT>2</FACTOR-SI-TO-UNIT></UNIT></ELEMENTS></AR-PACKAGE>",
     "Element 'UNIT' does not belong inside 'SHORT-NAME' and is skipped", "types.Unit \"U\" ConvFactor=2", "\"V\""},
    {"ElementsOfNoRuleInAShortName",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><APPLICATION-SW-COMPONENT-TYPE><SHORT-NAME>C<PORTS>"
     "<R-PORT-PROTOTYPE><SHORT-NAME>r</SHORT-NAME></R-PORT-PROTOTYPE></PORTS></SHORT-NAME>"
     "</APPLICATION-SW-COMPONENT-TYPE></ELEMENTS></AR-PACKAGE>",
     "Element 'PORTS' does not belong inside 'SHORT-NAME' and is skipped",
     "packagedElement: arplatform.component.AtomicComponent \"C\" Kind=Application", "\"r\""},
    {"CategoryInACategory",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><COMPU-METHOD><SHORT-NAME>C</SHORT-NAME><CATEGORY>"
     "<CATEGORY>LINEAR</CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD></ELEMENTS></AR-PACKAGE>",
     "Element 'CATEGORY' does not belong inside 'CATEGORY' and is skipped",
     "types.CompuMethod \"C\" Category=Identical", "Linear"},
    {"ValueSpecificationInAValue",
     "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS><CONSTANT-SPECIFICATION><SHORT-NAME>K</SHORT-NAME><VALUE-SPEC>"
     "<ARRAY-VALUE-SPECIFICATION><ELEMENTS><NUMERICAL-VALUE-SPECIFICATION><VALUE><NUMERICAL-VALUE-SPECIFICATION>"
     "<VALUE>3</VALUE></NUMERICAL-VALUE-SPECIFICATION></VALUE></NUMERICAL-VALUE-SPECIFICATION></ELEMENTS>"
     "</ARRAY-VALUE-SPECIFICATION></VALUE-SPEC></CONSTANT-SPECIFICATION><UNIT><SHORT-NAME>After</SHORT-NAME>"
     "</UNIT></ELEMENTS></AR-PACKAGE>",
     "Element 'NUMERICAL-VALUE-SPECIFICATION' does not belong inside 'VALUE' and is skipped",
     "      packagedElement: types.Unit \"After\"", "Value=3"},
};

// Takes the row itself and not an index: it holds only pointers to literals, so copying it is
// cheap and its table needs no initialization at run time.
class MisplacedElement : public ::testing::TestWithParam<MisplacedCase> {};

TEST_P(MisplacedElement, IsReportedSkippedAndTheRestRead) {
    const MisplacedCase& row = GetParam();
    Sandbox box;
    writeFile(box.path("in.arxml"), document(row.packages));
    const HostRun run = runHost(box, "dump {}/in.arxml");
    // The message is an error, yet the status is 0: a misplaced element costs its own content and
    // does not stop the command.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.firstErrorLine().find(row.firstLine), std::string::npos) << run.err;
    // The framework's open objects stayed in step with the input: no internal fault, no warning.
    EXPECT_EQ(run.err.find("Assertion failed"), std::string::npos) << run.err;
    // The first line is already checked; these two search all of standard error, where a fault
    // logged after the expected message would otherwise go unnoticed.
    EXPECT_EQ(run.err.find("Krel warning"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(row.kept), std::string::npos) << run.out;
    // The row without a text to drop has an element with no content of its own. Searching for ""
    // would match at position 0 and fail, so it is skipped.
    if (*row.dropped) { EXPECT_EQ(run.out.find(row.dropped), std::string::npos) << run.out; }
}

INSTANTIATE_TEST_SUITE_P(Import, MisplacedElement, ::testing::ValuesIn(kMisplacedCases),
                         [](const ::testing::TestParamInfo<MisplacedCase>& info) { return std::string(info.param.name); });

// Two elements with one UUID are both kept, the second without it, with the error naming both.
TEST(HostileInputUuid, SecondElementWithATakenUuidIsKeptApart) {
    Sandbox box;
    // The second holder of the UUID is a child of the first and has its own name and long name, so
    // it can be seen whether its content stays with it or lands in the parent.
    writeFile(box.path("in.arxml"),
              document("<AR-PACKAGE UUID=\"u1\"><SHORT-NAME>A</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">a</L-4></LONG-NAME>"
                       "<AR-PACKAGES><AR-PACKAGE UUID=\"u1\"><SHORT-NAME>B</SHORT-NAME><LONG-NAME><L-4 L=\"EN\">b</L-4>"
                       "</LONG-NAME></AR-PACKAGE></AR-PACKAGES></AR-PACKAGE>"));
    const HostRun run = runHost(box, "dump {}/in.arxml");
    EXPECT_EQ(run.status, 0) << run.err;
    // Names the later element first, by its full path, and then the one that keeps the UUID.
    EXPECT_NE(run.firstErrorLine().find("UUID 'u1' of '/A/B' is already used by '/A'"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Package \"A\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Package \"B\""), std::string::npos) << run.out;
    // Both long names must be in the dump: one missing would mean the second element was taken for
    // the first or was dropped.
    EXPECT_NE(run.out.find("body=\"a\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("body=\"b\""), std::string::npos) << run.out;
}


// Packages nested as deep as the import allows, with a small call stack: dump walks the model with
// a stack of its own, and the export either writes the file or ends with a clear error and writes
// nothing (a deeper stack than this one gets the file).
TEST(HostileInputDepth, NestingAtTheCapWithASmallStack) {
    Sandbox box;
    // 4998 packages give 2 + 2 * 4998 = 9998 nested elements, within the limit of 10000, so the
    // import itself succeeds and the stack is what is tested.
    writeFile(box.path("in.arxml"), nested(4998));
    const std::set<std::string> before = box.listing();
    // The limit is in kilobytes and is set in the shell that starts arxml-host, which inherits it;
    // the test process keeps its own stack. Standard error must be empty, so the dump may not even
    // warn.
    const HostRun dump = runHost(box, "dump {}/in.arxml", "ulimit -s 256; ");
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // Twice the stack of the dump, and still expected to be too small for the export, which must
    // say so and end with status 1 instead of crashing.
    const HostRun roundtrip = runHost(box, "roundtrip {}/in.arxml -o {}/out.arxml", "ulimit -s 512; ");
    EXPECT_EQ(roundtrip.status, 1) << roundtrip.err;
    EXPECT_NE(roundtrip.firstErrorLine().find("error: The model is nested too deeply to be exported with this stack size"),
              std::string::npos)
        << roundtrip.err;
    // The listing from before the runs must come back, so neither out.arxml nor a partly written
    // file may remain.
    EXPECT_EQ(box.listing(), before);
}

// Two inputs with one package, or one file read twice, make the model of one.
TEST(HostileInputMerge, OnePackageInTwoInputsIsOnePackage) {
    Sandbox box;
    writeFile(box.path("in.arxml"), kInput);
    // Repeats package P with the same long name and adds Q. A merge must take Q over without
    // giving P its long name a second time.
    writeFile(box.path("other.arxml"), document(package("P", "<LONG-NAME><L-4 L=\"EN\">long</L-4></LONG-NAME>") +
                                                package("Q")));
    const HostRun once = runHost(box, "dump {}/in.arxml");
    const HostRun twice = runHost(box, "dump {}/in.arxml {}/in.arxml");
    EXPECT_EQ(twice.status, 0) << twice.err;
    // The whole output is compared with that of a single reading, so a duplicate of any kind that
    // the dump shows is noticed.
    EXPECT_EQ(twice.out, once.out);
    const HostRun both = runHost(box, "dump {}/in.arxml {}/other.arxml");
    EXPECT_EQ(both.status, 0) << both.err;
    // The first and the last match are the same when the text occurs at most once, so a second
    // long name in the merged package would fail here.
    EXPECT_EQ(both.out.find("LLongName"), both.out.rfind("LLongName")) << both.out;
    EXPECT_NE(both.out.find("Package \"Q\""), std::string::npos) << both.out;
}


// Two sibling packages of one SHORT-NAME in one file merge into one, with a warning at the second.
TEST(HostileInputMerge, SiblingPackagesOfOneNameWarn) {
    Sandbox box;
    writeFile(box.path("in.arxml"), std::string(kHead) + "<AR-PACKAGES>\n" + package("P", "<CATEGORY>ONE</CATEGORY>") +
                                        "\n" + package("P") + "\n</AR-PACKAGES>\n" + kTail);
    const HostRun run = runHost(box, "dump {}/in.arxml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.firstErrorLine().find("in.arxml:5: warning: QDK:autosar:xmlReaderSiblingPackagesMerged: Package '/P' "
                                        "is read a second time among its siblings"),
              std::string::npos)
        << run.err;
    // Equal first and last positions mean that P is not shown twice, so the siblings really became
    // one package.
    EXPECT_EQ(run.out.find("Package \"P\""), run.out.rfind("Package \"P\"")) << run.out;
    // The same package in two files is the usual split of a model: no warning.
    writeFile(box.path("other.arxml"), document(package("P")));
    // in.arxml still holds its two siblings, so its own warning comes again on the first line. The
    // search therefore starts after the first newline and finds only a further warning, which the
    // second file must not cause. With no newline at all, npos + 1 is 0 and the whole text is
    // searched.
    const HostRun split = runHost(box, "import {}/in.arxml {}/other.arxml");
    EXPECT_EQ(split.err.find("warning", split.err.find('\n') + 1), std::string::npos) << split.err;
}

} // namespace
