#pragma once
// Splitting of "/"-separated texts (package paths, chains of tags).
#include <string_view>
#include <vector>

namespace mmArplatform {
namespace Transforms {

// The non-empty segments of the text, as views into it: a run of "/" counts as one separator, and
// leading and trailing ones are ignored ("/A//B/" gives A, B).
inline std::vector<std::u16string_view> pathSegments(std::u16string_view text) {
    std::vector<std::u16string_view> segments;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t slash = text.find(u'/', pos);
        const std::size_t end = slash == std::u16string_view::npos ? text.size() : slash;
        if (end > pos) segments.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return segments;
}

} // namespace Transforms
} // namespace mmArplatform
