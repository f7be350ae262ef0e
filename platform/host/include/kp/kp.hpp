#pragma once
// Host warning switches, memory release and dynamic loading.
#include <string>

// The process-wide warning context. Warning mode 3 is on at start, every other mode off.
struct kpWarningContext_tag;
kpWarningContext_tag* kpWarningContext();
bool kpWarningModeIsOn(kpWarningContext_tag* context, int mode);
void kpSetWarningModeTo(kpWarningContext_tag* context, int mode, int on);

// Releases memory obtained with malloc or calloc (null is ignored).
void kpFree(void* memory);

// Loads a shared library with its symbols kept local (dlopen with RTLD_NOW | RTLD_LOCAL on Linux,
// LoadLibraryExW with LOAD_WITH_ALTERED_SEARCH_PATH on Windows).
// Returns the handle and sets *errorCode to 0, or returns null and sets *errorCode to 1; the
// loader's own text then goes to the framework log at debug level (Linux) and is kept for
// kpLastLoadError(). `errorCode` may be null.
void* kpLoadLibraryWithLocalSymbolVisibility(const std::string& utf8Path, int* errorCode);
void* kpLoadLibraryWithLocalSymbolVisibility(const std::u16string& path, int* errorCode);
// The address of an exported symbol, or null (also for a null handle).
void* kpFindSymbolInLibrary(void* handle, const char* name);
// The loader's text of the last failed load (empty before any failure).
const std::string& kpLastLoadError();
