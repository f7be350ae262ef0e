// veskal(PATH_TO_SUPPORT_PACKAGE_ROOT): loads the library from <root>/bin/<platform folder> of the
// support package and runs its module initialisation, once per process. The library is never
// unloaded. The root is made absolute and canonical, and the library must lie inside it: a
// relative or empty root would otherwise load whatever the current directory holds.
#include <cstdint>

#include "Loader.hpp"
#include "bx/filesystem.hpp"
#include "bx/i18n.hpp"
#include "zep/zep.hpp"

// The two entries the host looks up in the command; nothing else is exported.
#ifdef _WIN32
#define VESKAL_EXPORT __declspec(dllexport)
#else
#define VESKAL_EXPORT __attribute__((visibility("default")))
#endif

namespace veskal {

// The handle of the loaded library: set once initialisation has returned, never cleared.
void* libraryHandle = nullptr;

namespace {

constexpr const char* kInitializeSymbol = "ZLInitialize_quarrin";
// The error code of a library path that leaves the root (a symbolic link pointing elsewhere).
constexpr int kOutsideRoot = 2;

[[noreturn]] void incorrectArguments() {
    zepErrMsgIdAndTxt("veskal:IncorrectArguments", "%s",
                      "Incorrect arguments.  Syntax: veskal(PATH_TO_SUPPORT_PACKAGE_ROOT)");
}

std::u16string libraryPath(const std::u16string& root) {
    using bx::filesystem::detail::concatenate_pathname;
    std::string path = bx::filesystem::detail::make_native_form(bx::i18n::to_string(root), true);
    for (const char16_t* part : {u"bin", platform::kPlatformFolder, platform::kLibraryFile})
        path = concatenate_pathname(path, bx::i18n::to_string(part), true);
    return bx::i18n::to_ustring(path);
}

// Loads the library under the root and runs its initialisation; returns the handle.
void* loadAndInitialize(const std::u16string& givenRoot) {
    const std::u16string root = platform::canonicalRoot(givenRoot);
    const std::u16string path = libraryPath(root);
    const std::string shownPath = bx::i18n::to_string(path);
    const std::u16string canonical = platform::canonicalPath(path);
    if (!canonical.empty() && !platform::liesInside(canonical, root))
        zepErrMsgIdAndTxt("veskal:LoadLibraryFailure", "Failed to load %s (error code %d)", shownPath.c_str(),
                          kOutsideRoot);
    int errorCode = 0;
    void* handle = platform::load(canonical.empty() ? path : canonical, &errorCode);
    if (!handle || errorCode != 0)
        zepErrMsgIdAndTxt("veskal:LoadLibraryFailure", "Failed to load %s (error code %d)", shownPath.c_str(),
                          errorCode);
    auto initialize = reinterpret_cast<void (*)()>(platform::findSymbol(handle, kInitializeSymbol));
    if (!initialize)
        zepErrMsgIdAndTxt("veskal:LoadSymbolFailure", "Failed to load symbol %s (from %s)", kInitializeSymbol,
                          shownPath.c_str());
    // An exception from the initialisation goes to the host; the handle is then not kept.
    initialize();
    return handle;
}

} // namespace
} // namespace veskal

extern "C" VESKAL_EXPORT void zepFunction(int, zqArray_tag*[], int nIn, const zqArray_tag* in[]) {
    if (nIn != 1 || !Quennel::String::isNonMissingScalarText(in[0], 0)) veskal::incorrectArguments();
    const std::u16string text = Quennel::String::getUString(in[0]);
    if (text == u"unload") {
        if (veskal::libraryHandle)
            zepErrMsgIdAndTxt("veskal:UnableToUnload", "%s", "Could not unload AUTOSAR support package shared objects.");
        return;
    }
    if (veskal::libraryHandle) return;
    if (text.empty()) veskal::incorrectArguments();
    void* handle = veskal::loadAndInitialize(text);
    veskal::libraryHandle = handle;
}

extern "C" VESKAL_EXPORT void zepfilerequiredapiversion(std::int32_t* release, std::int32_t* flags) {
    *release = kZepHostRelease;
    *flags = kZepInterfaceFlags;
}
