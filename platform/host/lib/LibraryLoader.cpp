// The host's loader on Linux: dlopen with RTLD_NOW | RTLD_LOCAL; a failure's text goes to the
// framework log at debug level.
#include "kp/kp.hpp"

#include "Krel/Log.hpp"
#include "bx/i18n.hpp"

#include <dlfcn.h>
#include <string>

namespace {
std::string gLastLoadError;
} // namespace

void* kpLoadLibraryWithLocalSymbolVisibility(const std::string& utf8Path, int* errorCode) {
    void* handle = dlopen(utf8Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        gLastLoadError = text ? text : "unknown loader error";
        krelLogDebug("%s", gLastLoadError.c_str());
    }
    if (errorCode) *errorCode = handle ? 0 : 1;
    return handle;
}

void* kpLoadLibraryWithLocalSymbolVisibility(const std::u16string& path, int* errorCode) {
    return kpLoadLibraryWithLocalSymbolVisibility(bx::i18n::to_string(path), errorCode);
}

void* kpFindSymbolInLibrary(void* handle, const char* name) {
    if (!handle || !name) return nullptr;
    return dlsym(handle, name);
}

const std::string& kpLastLoadError() { return gLastLoadError; }
