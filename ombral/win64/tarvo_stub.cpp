// Stand-in for the host program in the launcher's tests under wine.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

// Writes "<module path>\n<command line>\n" to tarvo-call.txt in the module's folder.
void recordCall() {
  wchar_t module[4096];
  DWORD n = GetModuleFileNameW(nullptr, module, 4096);
  if (n == 0 || n >= 4096) return;
  std::wstring path(module, n);
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"tarvo-call.txt";
  std::string content = utf8(module) + "\n" + utf8(GetCommandLineW()) + "\n";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  // The wait shows that the launcher returns only after the host has ended.
  if (TARVO_STUB_WAIT_MS > 0) Sleep(TARVO_STUB_WAIT_MS);
  if (TARVO_STUB_RECORD) recordCall();
  return 7;
}
