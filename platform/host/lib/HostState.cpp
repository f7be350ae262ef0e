// Process-wide host state: the error mode, the warning switches and memory release. The loader
// lives in LibraryLoader.cpp (LibraryLoaderWindows.cpp on Windows).
#include "kp/kp.hpp"
#include "zq/ErrorMode.hpp"

#include <bitset>
#include <cstdlib>
#include <string>

struct kpWarningContext_tag {
    static constexpr int kModes = 64;
    std::bitset<kModes> on;
    kpWarningContext_tag() { on.set(3); }
};

namespace {
matrix::ErrorMode gErrorMode = matrix::ErrorModeDefault;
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
