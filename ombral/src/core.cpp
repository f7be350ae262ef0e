// Token rules, option parsing, defaults and the host statement of the launcher.
#include "ombral.hpp"

#include "messages.h"

namespace ombral {

const char16_t kHostExecutable[] = u"\\bin\\tarvo.exe";

namespace {

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

void skipBlanks(const Text& line, std::size_t& pos) {
  while (pos < line.size() && isBlank(line[pos])) ++pos;
}

// A host literal in single quotes escapes its quote by doubling it.
Text doubledSingleQuotes(const Text& value) {
  Text out;
  for (char16_t c : value) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out;
}

// Inside a double-quoted Windows argument, backslashes directly before the closing quote would
// escape it; doubling them keeps them literal.
Text withTrailingBackslashesDoubled(const Text& value) {
  std::size_t end = value.find_last_not_of(u'\\');
  std::size_t run = value.size() - (end == Text::npos ? 0 : end + 1);
  return value + Text(run, u'\\');
}

void readTarvoRoot(Options& o, const Text& value) {
  if (!isDirectory(value)) fatalError(OMBRAL_IDS_ROOT_NOT_FOUND);
  if (!pathExists(value + kHostExecutable)) fatalError(OMBRAL_IDS_ROOT_NOT_TARVO);
  o.tarvoRoot = value;
}

void readArchives(Options& o, const Text& value) {
  if (!isDirectory(value)) fatalError(OMBRAL_IDS_ARCHIVES_NOT_FOUND);
  o.archives = value;
}

void readLogFile(Options& o, const Text& value) {
  o.logFile = value;
}

void readExtra(Options& o, const Text& value) {
  o.extra = value;
}

void readInstallLoc(Options& o, const Text& value) {
  o.installLoc = u"'" + doubledSingleQuotes(value) + u"'";
}

// Compared in this order; the first name that matches takes the next token as its value.
struct OptionRow {
  const char16_t* name;
  void (*read)(Options&, const Text&);
};
const OptionRow kOptions[] = {
    {u"-tarvoroot", readTarvoRoot},
    {u"-archives", readArchives},
    {u"-logfile", readLogFile},
    {u"-extra", readExtra},
    {u"-installLoc", readInstallLoc},
};

}  // namespace

Text nextToken(const Text& line, std::size_t& pos) {
  skipBlanks(line, pos);
  if (pos < line.size() && line[pos] == u'"') {
    std::size_t close = line.find(u'"', pos + 1);
    std::size_t end = close == Text::npos ? line.size() : close;
    Text token = line.substr(pos + 1, end - pos - 1);
    pos = close == Text::npos ? line.size() : close + 1;
    return token;
  }
  std::size_t start = pos;
  while (pos < line.size() && !isBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

void parseCommandLine(const Text& commandLine, Options& options) {
  std::size_t pos = 0;
  if (!commandLine.empty() && commandLine[0] == u'"') {
    pos = commandLine.find(u'"', 1);
    if (pos == Text::npos) return;
    ++pos;
  } else {
    pos = commandLine.find_first_of(u" \t");
    if (pos == Text::npos) return;
  }
  skipBlanks(commandLine, pos);
  while (pos < commandLine.size()) {
    Text token = nextToken(commandLine, pos);
    for (const OptionRow& row : kOptions) {
      if (!equalsIgnoringCase(token, row.name)) continue;
      Text value = nextToken(commandLine, pos);
      // A '"' would end the host's quoted arguments early; no Windows path holds one.
      if (value.find(u'"') != Text::npos) fatalError(OMBRAL_IDS_DOUBLE_QUOTE);
      row.read(options, value);
      break;
    }
  }
}

void applyDefaults(Options& options) {
  if (options.tarvoRoot.empty()) options.tarvoRoot = readTarvoRootFromRegistry();
  if (options.tarvoRoot.empty()) fatalError(OMBRAL_IDS_NO_TARVO);
  if (options.archives.empty()) options.archives = getCurrentFolder();
  if (options.archives.empty()) fatalError(OMBRAL_IDS_NO_CURRENT_FOLDER);
}

Text buildCommandLine(const Options& o) {
  Text line = u" -wait ";
  if (!o.logFile.empty())
    line += u" -logfile \"" + withTrailingBackslashesDoubled(o.logFile) + u"\"";
  line += u" -r \"obj = tarvo.internal.PackageInstaller(); obj.openWindow(";
  line += u"'FROMFOLDER','" + doubledSingleQuotes(o.archives) + u"',";
  line += o.installLoc + u");" + o.extra + u"; clear obj;\"";
  return line;
}

}  // namespace ombral
