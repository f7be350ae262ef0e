// The launcher's portable core: the token rules, the option parser, the defaults and the host
// command line, over UTF-16 text held in char16_t units, whatever the width of wchar_t. The calls
// it needs of the machine (path tests, case-blind comparison, registry, current folder, the error
// exit) are the Windows layer's, declared here.
#pragma once

#include <cstddef>
#include <string>

namespace ombral {

using Text = std::u16string;

// The option texts the launcher keeps for the whole process.
struct Options {
  Text tarvoRoot;
  Text archives;
  Text logFile;
  Text extra;
  Text installLoc = u"tarvoshared.packages.installRoot";
};

// The program file of the host, below its installation root.
extern const char16_t kHostExecutable[];

// Returns the token at `pos` and moves `pos` past it.
Text nextToken(const Text& line, std::size_t& pos);
// Reads the options of a whole command line (program name first) into `options`, checking each
// value as it is read.
void parseCommandLine(const Text& commandLine, Options& options);
// Fills the root and the archives folder when the command line left them empty.
void applyDefaults(Options& options);
// The host's command line (without the program name).
Text buildCommandLine(const Options& options);

// Windows layer.
bool pathExists(const Text& path);
bool isDirectory(const Text& path);
bool equalsIgnoringCase(const Text& a, const Text& b);
Text readTarvoRootFromRegistry();
Text getCurrentFolder();
// Shows the message with the given string id and ends the program with exit code 1.
[[noreturn]] void fatalError(unsigned id);

}  // namespace ombral
