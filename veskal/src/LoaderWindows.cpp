// The Windows side of the loader: GetFullPathNameW makes a path absolute (and resolves "." and
// ".."), and the final path of the opened file or folder resolves links and junctions; the library
// is loaded through the host utility library, which calls LoadLibraryExW on the absolute path.
#include <windows.h>

#include <vector>

#include "Loader.hpp"
#include "kp/kp.hpp"

namespace veskal {
namespace platform {

const char16_t* const kPlatformFolder = u"win64";
const char16_t* const kLibraryFile = u"quarrin.dll";

namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

std::u16string fullPath(const std::u16string& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return path;
        if (length < buffer.size()) return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
        buffer.resize(length);
    }
}

// The final path of an existing file or folder, without the "\\?\" prefix; empty when it cannot be
// opened.
std::u16string finalPath(const std::u16string& path) {
    HANDLE file = CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::u16string();
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < buffer.size()) break;
        buffer.resize(length);
    }
    CloseHandle(file);
    std::u16string result(reinterpret_cast<const char16_t*>(buffer.data()), length);
    if (result.compare(0, 8, u"\\\\?\\UNC\\") == 0)
        result.replace(0, 8, u"\\\\");
    else if (result.compare(0, 4, u"\\\\?\\") == 0)
        result.erase(0, 4);
    return result;
}

} // namespace

std::u16string canonicalRoot(const std::u16string& root) {
    const std::u16string absolute = fullPath(root);
    const std::u16string canonical = finalPath(absolute);
    return canonical.empty() ? absolute : canonical;
}

std::u16string canonicalPath(const std::u16string& path) { return finalPath(path); }

// Paths compare without regard to case, as the file system names them.
bool liesInside(const std::u16string& path, const std::u16string& root) {
    if (root.empty()) return false;
    std::u16string prefix = root;
    if (prefix.back() != u'\\') prefix += u'\\';
    return path.size() >= prefix.size() &&
           CompareStringOrdinal(wide(path), static_cast<int>(prefix.size()), wide(prefix),
                                static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

void* load(const std::u16string& path, int* errorCode) { return kpLoadLibraryWithLocalSymbolVisibility(path, errorCode); }

void* findSymbol(void* handle, const char* name) { return kpFindSymbolInLibrary(handle, name); }

} // namespace platform
} // namespace veskal
