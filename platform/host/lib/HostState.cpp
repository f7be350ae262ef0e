// Process-wide host state: the error mode, the warning switches, and the loader.
#include "kp/kp.hpp"
#include "zq/ErrorMode.hpp"

#include "Krel/Log.hpp"
#include "bx/i18n.hpp"

#include <bitset>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

struct kpWarningContext_tag {
    static constexpr int kModes = 64;
    std::bitset<kModes> on;
    kpWarningContext_tag() { on.set(3); }
};

namespace {
matrix::ErrorMode gErrorMode = matrix::ErrorModeDefault;
std::string gLastLoadError;
} // namespace

namespace matrix {
ErrorMode getErrorMode() { return gErrorMode; }
void setErrorMode(ErrorMode mode) { gErrorMode = mode; }
} // namespace matrix

kpWarningContext_tag* kpWarningContext() {
    static kpWarningContext_tag context;
    return &context;
}

bool kpWarningModeIsOn(kpWarningContext_tag* context, int mode) {
    if (!context || mode < 0 || mode >= kpWarningContext_tag::kModes) return false;
    return context->on.test(static_cast<std::size_t>(mode));
}

void kpSetWarningModeTo(kpWarningContext_tag* context, int mode, int on) {
    if (!context || mode < 0 || mode >= kpWarningContext_tag::kModes) return;
    context->on.set(static_cast<std::size_t>(mode), on != 0);
}

void kpFree(void* memory) { std::free(memory); }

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
