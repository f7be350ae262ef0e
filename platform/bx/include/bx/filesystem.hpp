#pragma once
// Path helpers on plain strings: joining, making absolute, native separators. Nothing here touches
// the file system except `absolute`, which asks for the current directory when the base is empty.
#include <string>

namespace bx {
namespace filesystem {

#ifdef _WIN32
constexpr char kPreferredSeparator = '\\';
#else
constexpr char kPreferredSeparator = '/';
#endif

// The path made absolute against `base` (the current directory when `base` is empty). An empty
// path stays empty; an absolute path is returned as given. Nothing is normalised beyond joining
// ("a/../b" keeps its "..").
std::string absolute(const std::string& path, const std::string& base = std::string());

namespace detail {

// The path with the platform's separators ("/" here; both "/" and "\\" become "\\" on Windows).
// The flag is accepted for the callers' signature and ignored.
std::string make_native_form(const std::string& path, bool = false);

// `path` + separator + `component`, without doubling a separator already at the end of `path` or
// the start of `component`. An empty side gives the other unchanged. The flag is ignored.
std::string concatenate_pathname(const std::string& path, const std::string& component, bool = false);

} // namespace detail
} // namespace filesystem
} // namespace bx
