// The Linux side of the loader: realpath for canonical paths, dlopen through the host utility
// library with RTLD_NOW | RTLD_LOCAL.
#include <climits>
#include <cstdlib>

#include "Loader.hpp"
#include "bx/filesystem.hpp"
#include "bx/i18n.hpp"
#include "kp/kp.hpp"

namespace veskal {
namespace platform {

// Resolves symbolic links and dot segments through realpath, so that containment can be decided by
// a plain prefix comparison.
const char16_t* const kPlatformFolder = u"tulvi64";
const char16_t* const kLibraryFile = u"libqzquarrin.so";

namespace {
std::string resolved(const std::string& path) {
    // realpath writes up to PATH_MAX bytes, terminator included; its null result becomes the empty
    // string that callers test.
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}
} // namespace

std::u16string canonicalRoot(const std::u16string& root) {
    const std::string absolute = bx::filesystem::absolute(bx::i18n::to_string(root));
    const std::string canonical = resolved(absolute);
    return bx::i18n::to_ustring(canonical.empty() ? absolute : canonical);
}

std::u16string canonicalPath(const std::u16string& path) { return bx::i18n::to_ustring(resolved(bx::i18n::to_string(path))); }

bool liesInside(const std::u16string& path, const std::u16string& root) {
    // back() below needs a non-empty string.
    if (root.empty()) return false;
    std::u16string prefix = root;
    // The closing slash keeps siblings out: root "/a/b" becomes "/a/b/", which "/a/b/x" matches
    // but "/a/bc/x" and "/a/b" itself do not.
    if (prefix.back() != u'/') prefix += u'/';
    return path.compare(0, prefix.size(), prefix) == 0;
}

void* load(const std::u16string& path, int* errorCode) { return kpLoadLibraryWithLocalSymbolVisibility(path, errorCode); }

void* findSymbol(void* handle, const char* name) { return kpFindSymbolInLibrary(handle, name); }

} // namespace platform
} // namespace veskal
