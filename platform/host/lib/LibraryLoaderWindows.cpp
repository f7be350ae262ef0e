// The host's loader on Windows: LoadLibraryExW on the path as given. With an absolute path,
// LOAD_WITH_ALTERED_SEARCH_PATH finds the library's own dependencies in its folder first. A DLL's
// symbols are its own; nothing is merged into a global namespace.
#include "kp/kp.hpp"

#include "bx/i18n.hpp"

#include <windows.h>

#include <string>

namespace {
std::string gLastLoadError;

std::string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text(reinterpret_cast<const char16_t*>(buffer), length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
    return "error " + std::to_string(code) + (text.empty() ? std::string() : ": " + bx::i18n::to_string(text));
}
} // namespace

void* kpLoadLibraryWithLocalSymbolVisibility(const std::u16string& path, int* errorCode) {
    HMODULE handle =
        LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.c_str()), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!handle) gLastLoadError = systemText(GetLastError());
    if (errorCode) *errorCode = handle ? 0 : 1;
    return reinterpret_cast<void*>(handle);
}

void* kpLoadLibraryWithLocalSymbolVisibility(const std::string& utf8Path, int* errorCode) {
    return kpLoadLibraryWithLocalSymbolVisibility(bx::i18n::to_ustring(utf8Path), errorCode);
}

void* kpFindSymbolInLibrary(void* handle, const char* name) {
    if (!handle || !name) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

const std::string& kpLastLoadError() { return gLastLoadError; }
