// Recording fakes of the launcher's Windows calls over the scripted machine of win_shim::testing.
#include "win_shim.h"

#include <algorithm>
#include <cstring>

// Completes the type that the header leaves opaque. Handles are compared by address; the text only
// labels them in the call record.
struct ShimHandle {
  const char* what;
};

namespace {

// One static object per kind of handle, so opening a key or starting a process allocates nothing
// and repeated calls hand out the same address.
ShimHandle fLocalMachine{"HKEY_LOCAL_MACHINE"};
ShimHandle fOpenKey{"key"};
ShimHandle fProcess{"process"};
ShimHandle fThread{"thread"};
ShimHandle fInstance{"instance"};

// Turns a null pointer into an empty text, so the fakes can record optional arguments without
// testing each one.
std::u16string text(LPCWSTR s) {
  return s ? std::u16string(s) : std::u16string();
}

win_shim::testing::State& st() {
  return win_shim::testing::state();
}

void record(const std::string& line) {
  st().calls.push_back(line);
}

// Folds only A to Z; other letters compare by their code unit.
char16_t folded(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

}  // namespace

HKEY const HKEY_LOCAL_MACHINE = &fLocalMachine;

LPWSTR GetCommandLineW() {
  record("GetCommandLineW");
  // Points into the scripted state itself, so the pointer is valid only until commandLine is
  // changed or reset() runs.
  return st().commandLine.data();
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  for (;; ++a, ++b) {
    char16_t x = folded(*a), y = folded(*b);
    // A shorter text sorts before its extension because its NUL is the smaller unit: "ab" against
    // "ABC" compares 0 with 'c' and gives -1.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::u16string p = text(path);
  record("GetFileAttributesW " + win_shim::testing::utf8(p));
  // Paths must match the scripted text exactly, including case. A path listed in both sets counts
  // as a folder.
  if (st().folders.count(p)) return FILE_ATTRIBUTE_DIRECTORY;
  if (st().files.count(p)) return FILE_ATTRIBUTE_NORMAL;
  return INVALID_FILE_ATTRIBUTES;
}

DWORD GetCurrentDirectoryW(DWORD length, LPWSTR buffer) {
  record("GetCurrentDirectoryW " + std::to_string(length));
  if (!st().hasCurrentDirectory) return 0;
  const std::u16string& dir = st().currentDirectory;
  // A short buffer yields the size needed including the NUL, while success yields the length
  // without it. For a directory of 4 characters, length 0 or 4 returns 5, and length 5 copies the
  // text and returns 4.
  if (length <= dir.size()) return DWORD(dir.size() + 1);
  if (st().failCurrentDirectoryRead) return 0;
  std::memcpy(buffer, dir.c_str(), (dir.size() + 1) * sizeof(WCHAR));
  return DWORD(dir.size());
}

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM desired, HKEY* result) {
  std::u16string key = text(subKey);
  record("RegOpenKeyExW " + win_shim::testing::utf8(key));
  // Noted before the lookup, so an open that is refused appears in the record too.
  st().registryOpens.push_back({root == HKEY_LOCAL_MACHINE, key, desired});
  if (root != HKEY_LOCAL_MACHINE || !st().registry.count(key)) return ERROR_FILE_NOT_FOUND;
  // Counts successful opens only; RegCloseKey takes one off, so a balanced program ends at zero.
  ++st().openKeys;
  *result = &fOpenKey;
  return ERROR_SUCCESS;
}

// The key handle stands for the last key opened; the launcher opens one at a time.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::u16string n = text(name);
  record(std::string("RegQueryValueExW ") + win_shim::testing::utf8(n) + (data ? " data" : " size"));
  if (key != &fOpenKey || st().registryOpens.empty()) return ERROR_FILE_NOT_FOUND;
  auto& values = st().registry[st().registryOpens.back().subKey];
  auto it = values.find(n);
  if (it == values.end()) return ERROR_FILE_NOT_FOUND;
  const std::vector<BYTE>& bytes = it->second;
  if (type) *type = REG_SZ;
  if (!data) {
    *size = DWORD(bytes.size());
    return ERROR_SUCCESS;
  }
  // Only calls with a data buffer get this far, so size queries leave no entry in valueQuerySizes.
  st().valueQuerySizes.push_back(*size);
  if (st().failValueRead) return ERROR_FILE_NOT_FOUND;
  // Too small a buffer receives no bytes at all, only the required size and ERROR_MORE_DATA.
  if (*size < bytes.size()) {
    *size = DWORD(bytes.size());
    return ERROR_MORE_DATA;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  *size = DWORD(bytes.size());
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  record("RegCloseKey");
  if (key == &fOpenKey) --st().openKeys;
  return ERROR_SUCCESS;
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
  win_shim::testing::ProcessStart p;
  p.application = text(application);
  p.commandLine = text(commandLine);
  p.processAttributes = processAttributes != nullptr;
  p.threadAttributes = threadAttributes != nullptr;
  p.inheritHandles = inheritHandles;
  p.flags = flags;
  p.environment = environment != nullptr;
  p.currentDirectory = currentDirectory != nullptr;
  // With a null startupInfo the size stays 0 and startupInfoZeroButSize stays false.
  if (startupInfo) {
    p.startupInfoSize = startupInfo->cb;
    const STARTUPINFOW& s = *startupInfo;
    // cb is left out of this test because a caller has to fill it in; it is recorded separately
    // above.
    p.startupInfoZeroButSize =
        !s.lpReserved && !s.lpDesktop && !s.lpTitle && !s.dwX && !s.dwY && !s.dwXSize &&
        !s.dwYSize && !s.dwXCountChars && !s.dwYCountChars && !s.dwFillAttribute && !s.dwFlags &&
        !s.wShowWindow && !s.cbReserved2 && !s.lpReserved2 && !s.hStdInput && !s.hStdOutput &&
        !s.hStdError;
  }
  record("CreateProcessW " + win_shim::testing::utf8(p.application));
  // Stored before the scripted failure is applied, so a refused start can still be inspected.
  st().processes.push_back(p);
  if (!st().createProcessSucceeds) return FALSE;
  processInformation->hProcess = &fProcess;
  processInformation->hThread = &fThread;
  processInformation->dwProcessId = 4711;
  processInformation->dwThreadId = 4712;
  // Process and thread handles count separately, so the caller must close both to bring
  // openHandles back to zero.
  st().openHandles += 2;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  record(std::string("WaitForSingleObject ") + (handle ? handle->what : "null") + " " +
         (milliseconds == INFINITE ? "INFINITE" : std::to_string(milliseconds)));
  // Returns at once whatever the timeout, so a test never blocks, even on INFINITE.
  return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle) {
  record(std::string("CloseHandle ") + (handle ? handle->what : "null"));
  if (handle == &fProcess || handle == &fThread) --st().openHandles;
  return handle ? TRUE : FALSE;
}

// Copies at most bufferLength - 1 characters and a NUL, as LoadStringW does; 0 for no string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength) {
  record("LoadStringW " + std::to_string(id) + " " + std::to_string(bufferLength));
  auto it = st().strings.find(id);
  if (instance != st().instance || it == st().strings.end() || bufferLength <= 0) {
    if (bufferLength > 0) buffer[0] = 0;
    return 0;
  }
  // One place is kept for the NUL: "hello" with bufferLength 4 copies "hel" and returns 3.
  std::size_t n = std::min<std::size_t>(it->second.size(), std::size_t(bufferLength - 1));
  std::memcpy(buffer, it->second.data(), n * sizeof(WCHAR));
  buffer[n] = 0;
  return int(n);
}

int MessageBoxW(HWND owner, LPCWSTR text_, LPCWSTR caption, UINT type) {
  // The parameter's trailing underscore keeps the helper text() callable here.
  record("MessageBoxW " + win_shim::testing::utf8(text(text_)));
  st().messageBoxes.push_back({owner != nullptr, text(text_), text(caption), type});
  return 1;
}

namespace win_shim {

void exit(int code) {
  // Recorded before the throw, so the exit is still the last call on record while the stack
  // unwinds.
  record("exit " + std::to_string(code));
  throw testing::ExitCalled{code};
}

namespace testing {

State& state() {
  static State s;
  return s;
}

void reset() {
  // Drops the script and the records together. The instance must be set again afterwards, since a
  // fresh State holds null and LoadStringW compares against this field.
  state() = State();
  state().instance = &fInstance;
}

HINSTANCE instanceHandle() {
  return &fInstance;
}

std::vector<BYTE> textValue(const std::u16string& t, bool terminated) {
  std::vector<BYTE> bytes;
  // Low byte first: U+20AC is stored as AC 20.
  for (char16_t c : t) {
    bytes.push_back(BYTE(c & 0xFF));
    bytes.push_back(BYTE(c >> 8));
  }
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

std::string utf8(const std::u16string& t) {
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    // Joins a surrogate pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200
    // = 0x1F600. An unpaired surrogate is left alone and takes the three-byte branch below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace testing
}  // namespace win_shim
