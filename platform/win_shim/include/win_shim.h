// The Windows calls of the launcher, declared as on Windows (UTF-16 WCHAR text, Win32 types and
// constants), with recording fakes behind them. Test code scripts the machine through
// win_shim::testing and reads back what the program asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using BYTE = unsigned char;
using LPBYTE = BYTE*;
using DWORD = std::uint32_t;
using LPDWORD = DWORD*;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using LPVOID = void*;
using REGSAM = DWORD;

struct ShimHandle;
using HANDLE = ShimHandle*;
using HKEY = ShimHandle*;
using HWND = ShimHandle*;
using HINSTANCE = ShimHandle*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10u;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr REGSAM KEY_READ = 0x20019u;
constexpr DWORD REG_SZ = 1;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000u;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr UINT MB_OK = 0;
extern HKEY const HKEY_LOCAL_MACHINE;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  std::uint16_t wShowWindow, cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

LPWSTR GetCommandLineW();
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
DWORD GetFileAttributesW(LPCWSTR path);
DWORD GetCurrentDirectoryW(DWORD length, LPWSTR buffer);
LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM desired, HKEY* result);
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);
LONG RegCloseKey(HKEY key);
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace win_shim {

// The C runtime's exit: throws testing::ExitCalled, so that a test sees the code and the
// stack unwinds as the runtime's exit would destroy the program's texts.
[[noreturn]] void exit(int code);

namespace testing {

struct ExitCalled {
  int code;
};

// What CreateProcessW was given, with the pointer arguments reduced to whether they were null.
struct ProcessStart {
  std::u16string application;
  std::u16string commandLine;
  bool processAttributes = false;
  bool threadAttributes = false;
  BOOL inheritHandles = FALSE;
  DWORD flags = 0;
  bool environment = false;
  bool currentDirectory = false;
  bool startupInfoZeroButSize = false;
  DWORD startupInfoSize = 0;
};

struct MessageBox {
  bool owner = false;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
};

struct RegistryOpen {
  bool localMachine = false;
  std::u16string subKey;
  REGSAM desired = 0;
};

// The scripted machine and the record of the calls; reset() gives an empty machine.
struct State {
  std::u16string commandLine;
  std::set<std::u16string> folders;
  std::set<std::u16string> files;
  // key path under HKEY_LOCAL_MACHINE -> value name -> raw value bytes
  std::map<std::u16string, std::map<std::u16string, std::vector<BYTE>>> registry;
  bool failValueRead = false;  // the size query succeeds, the read of the data fails
  bool hasCurrentDirectory = true;
  std::u16string currentDirectory;
  bool failCurrentDirectoryRead = false;  // the length query succeeds, the read fails
  bool createProcessSucceeds = true;
  std::map<UINT, std::u16string> strings;  // string resources of the instance
  HINSTANCE instance = nullptr;

  std::vector<std::string> calls;  // one line per call, in order, texts as UTF-8
  std::vector<ProcessStart> processes;
  std::vector<MessageBox> messageBoxes;
  std::vector<RegistryOpen> registryOpens;
  std::vector<DWORD> valueQuerySizes;  // the buffer size passed to each RegQueryValueExW
  int openKeys = 0;
  int openHandles = 0;
};

State& state();
void reset();
HINSTANCE instanceHandle();
// A registry text value as Windows stores it: UTF-16LE with its terminating NUL.
std::vector<BYTE> textValue(const std::u16string& text, bool terminated = true);
std::string utf8(const std::u16string& text);

}  // namespace testing
}  // namespace win_shim
