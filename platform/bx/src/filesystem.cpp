/*
 * Joins and completes paths as plain strings, with the separator rules chosen at compile time.
 * Making a path absolute first settles the root, from the base or the current directory, and then
 * leaves the joining to concatenate_pathname.
 */
#include "bx/filesystem.hpp"

#ifdef _WIN32
#include <windows.h>

#include "bx/i18n.hpp"
#else
#include <unistd.h>

#include <cerrno>
#endif
#include <vector>

namespace bx {
namespace filesystem {

namespace {
bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool isAbsolute(const std::string& path) {
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') return true;
#endif
    return !path.empty() && isSeparator(path[0]);
}

std::string currentDirectory() {
#ifdef _WIN32
    // The wide call: the narrow one gives the folder in the ANSI code page, not in UTF-8.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
        if (length == 0) return std::string();
        // On success the length excludes the terminator; for a short buffer it is the needed size
        // including it. Hence the strict comparison, and the loop in case the directory changes
        // between calls.
        if (length < buf.size())
            return bx::i18n::to_string(std::u16string(reinterpret_cast<const char16_t*>(buf.data()), length));
        buf.resize(length);
    }
#else
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
        // ERANGE alone means that the buffer is too small, so other errors end the loop instead of
        // growing it forever.
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
#endif
}
} // namespace

std::string absolute(const std::string& path, const std::string& base) {
    if (path.empty() || isAbsolute(path)) return path;
    // A relative base is completed against the current directory first: with "/w" as that
    // directory, "y" and base "sub" give "/w/sub/y".
    std::string root = base.empty() ? currentDirectory() : absolute(base);
    return detail::concatenate_pathname(root, path);
}

namespace detail {

std::string make_native_form(const std::string& path, bool) {
    std::string out = path;
#ifdef _WIN32
    for (char& c : out)
        if (c == '/') c = '\\';
#endif
    return out;
}

std::string concatenate_pathname(const std::string& path, const std::string& component, bool) {
    if (path.empty()) return component;
    if (component.empty()) return path;
    std::string out = path;
    std::size_t start = 0;
    // If path ends with a separator, all leading ones of component are dropped: "a/" and "//b"
    // give "a/b". Otherwise a separator is added only when component does not start with one.
    const bool endsWithSep = isSeparator(out.back());
    if (endsWithSep) {
        while (start < component.size() && isSeparator(component[start])) ++start;
    } else if (!isSeparator(component[0])) {
        out.push_back(kPreferredSeparator);
    }
    out.append(component, start, std::string::npos);
    return out;
}

} // namespace detail
} // namespace filesystem
} // namespace bx
