// The Windows layer of the launcher: path tests, registry, current folder, process start and the
// error box.
#include "launcher.hpp"

#include <cstdlib>
#include <vector>

#include "messages.h"

namespace ombral {

namespace {

HINSTANCE fInstance = nullptr;

#ifdef OMBRAL_HOST_RELEASE
const char16_t kRegistryKey[] = u"SOFTWARE\\Quennel\\TARVO\\" OMBRAL_HOST_RELEASE;
#else
#error "OMBRAL_HOST_RELEASE names the host release whose registry key the launcher reads"
#endif

// WCHAR is wchar_t on Windows and char16_t in the shim; both hold UTF-16 units, so the texts
// are copied unit by unit rather than reinterpreted.
using WideText = std::basic_string<WCHAR>;

WideText wide(const Text& text) {
  return WideText(text.begin(), text.end());
}

Text fromWide(const WCHAR* text, std::size_t length) {
  Text out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) out += char16_t(text[i]);
  return out;
}

Text fromWide(const WCHAR* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return fromWide(text, n);
}

[[noreturn]] void endProgram(int code) {
#ifdef _WIN32
  std::exit(code);
#else
  win_shim::exit(code);
#endif
}

}  // namespace

bool pathExists(const Text& path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isDirectory(const Text& path) {
  DWORD attributes = GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool equalsIgnoringCase(const Text& a, const Text& b) {
  return lstrcmpiW(wide(a).c_str(), wide(b).c_str()) == 0;
}

Text readTarvoRootFromRegistry() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(kRegistryKey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return Text();
  const WideText name = wide(u"TARVOROOT");
  DWORD size = 0;
  LONG sized = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size);
  Text root;
  if (sized == ERROR_SUCCESS) {
    // Two zero bytes more than the value, so that a value stored without its NUL still ends.
    std::vector<BYTE> buffer(std::size_t(size) + 2, 0);
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, buffer.data(), &size) ==
        ERROR_SUCCESS) {
      // The value's bytes are UTF-16LE, as Windows stores them; the registry type is not checked.
      for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        char16_t unit = char16_t(buffer[i] | (buffer[i + 1] << 8));
        if (unit == 0) break;
        root += unit;
      }
    }
  }
  RegCloseKey(key);
  return root;
}

Text getCurrentFolder() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return Text();
  std::vector<WCHAR> buffer(needed);
  DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  if (length == 0 || length >= needed) return Text();
  return fromWide(buffer.data(), length);
}

void launchInstaller(const Options& options) {
  WideText application = wide(options.tarvoRoot + kHostExecutable);
  WideText line = wide(buildCommandLine(options));
  std::vector<WCHAR> writable(line.c_str(), line.c_str() + line.size() + 1);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), writable.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
    fatalError(OMBRAL_IDS_START_FAILED);
  // The host's exit status is its own affair: the launcher only opens its window.
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

void fatalError(unsigned id) {
  WCHAR caption[256] = {};
  WCHAR message[256] = {};
  LoadStringW(fInstance, OMBRAL_IDS_CAPTION, caption, 256);
  LoadStringW(fInstance, id, message, 256);
  MessageBoxW(nullptr, message, caption, MB_OK);
  endProgram(1);
}

int run(HINSTANCE instance, Options& options) {
  fInstance = instance;
  parseCommandLine(fromWide(GetCommandLineW()), options);
  applyDefaults(options);
  launchInstaller(options);
  return 0;
}

}  // namespace ombral
