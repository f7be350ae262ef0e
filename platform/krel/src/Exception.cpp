/*
 * Formats printf-style messages and turns failed assertions either into a thrown Exception or into
 * a logged error. Both paths expand the message with vformat() and word it with assertionText(),
 * so the thrown and the logged text look the same. The null-reference helpers go down the throwing
 * path, and shortSourceName() shortens source paths.
 */
#include "Krel/Exception.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>

#include "Krel/Log.hpp"

namespace Krel {

namespace {
std::string vformat(const char* format, va_list args) {
    if (!format)
        return std::string();
    va_list copy;
    // The measuring pass uses up the argument list it is given, so it works on a copy and leaves
    // args for the writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    // One more than the measured length, since vsnprintf also writes a terminating zero; the
    // resize below drops it again.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string assertionText(const std::string& message, const std::string& file, int line, const std::string& function) {
    return "Assertion failed: " + message + " at " + file + ":" + std::to_string(line) + ": " + function;
}
} // namespace

Exception::Exception(std::string message) : fMessage(std::move(message)), fWhat(fMessage) {}

// fWhat is built from the members because the parameters have been moved from by then. This needs
// fWhat to be declared after the other members in the class.
Exception::Exception(std::string message, std::string file, int line, std::string function)
    : fMessage(std::move(message)), fFile(std::move(file)), fLine(line), fFunction(std::move(function)),
      fWhat(assertionText(fMessage, fFile, fLine, fFunction)) {}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

void assertionFailed(const char* file, int line, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    throw Exception(std::move(message), file ? file : "", line, function ? function : "");
}

void reportAssertion(const char* file, int line, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = vformat(format, args);
    va_end(args);
    const std::string text = assertionText(message, file ? file : "", line, function ? function : "");
    krelLogError("%s", text.c_str());
}

namespace internal {

const char* shortSourceName(const char* path) noexcept {
    // Returned texts live in a small table keyed by the (static) __FILE__ pointer.
    struct Entry {
        const char* path;
        std::string name;
    };
    // A deque, because push_back leaves its existing elements where they are, so the c_str()
    // pointers handed out earlier stay valid.
    static std::deque<Entry>* cache = nullptr;
    if (!path)
        return "";
    if (!cache)
        cache = new std::deque<Entry>();
    for (const Entry& e : *cache)
        if (e.path == path)
            return e.name.c_str();
    std::string p(path);
    const auto dot = p.rfind('.');
    const auto slash = p.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        p.erase(dot);
    std::string name;
    auto platform = p.rfind("/platform/");
    auto quarrin = p.rfind("/quarrin/");
    if (platform != std::string::npos && (quarrin == std::string::npos || platform > quarrin)) {
        // "/x/platform/krel/src/Log.cpp" has lost its extension by now and gives "krel/src/Log";
        // erasing the four characters "/src" leaves "krel/Log".
        name = p.substr(platform + std::strlen("/platform/"));
        const auto src = name.find("/src/");
        if (src != std::string::npos)
            name.erase(src, 4);
    } else if (quarrin != std::string::npos) {
        name = p.substr(quarrin + std::strlen("/quarrin/"));
    } else {
        name = slash == std::string::npos ? p : p.substr(slash + 1);
    }
    cache->push_back({path, std::move(name)});
    return cache->back().name.c_str();
}

// Does not return: assertionFailed() throws, and callers such as checked() dereference the pointer
// right after on the strength of that.
void nullRefFailure(const char* function) {
    assertionFailed("krel/Object", __LINE__, function, "Cannot access NULL ref. Use isValid() before calling methods");
}

void nullSequenceFailure(const char* function) {
    assertionFailed("krel/Sequence", __LINE__, function,
                    "Cannot access NULL sequence. Use isValid() before calling methods");
}

} // namespace internal
} // namespace Krel
