#pragma once
// What the veskal command needs of its platform: the folder and file names of the library, making a
// support-package root absolute and canonical, and loading the library with its symbols kept local.
// The Linux build implements this in LoaderLinux.cpp, the Windows build in LoaderWindows.cpp.
#include <string>

namespace veskal {
namespace platform {

// "tulvi64" and "libqzquarrin.so" on Linux, "win64" and "quarrin.dll" on Windows.
extern const char16_t* const kPlatformFolder;
extern const char16_t* const kLibraryFile;

// The root made absolute and canonical; the absolute form alone when it cannot be resolved (a
// root that does not exist, whose library then fails to load).
std::u16string canonicalRoot(const std::u16string& root);
// The canonical form of the library path; empty when it does not resolve.
std::u16string canonicalPath(const std::u16string& path);
// Whether the canonical path lies inside the canonical root.
bool liesInside(const std::u16string& path, const std::u16string& root);

// Loads the library by its absolute path; the handle or null, and the loader's error code.
void* load(const std::u16string& path, int* errorCode);
void* findSymbol(void* handle, const char* name);

} // namespace platform
} // namespace veskal
