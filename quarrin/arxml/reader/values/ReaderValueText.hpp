#pragma once
// Small text helpers of the value reader.
#include <cstdint>
#include <string>

#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {
namespace valuetext {

// The text equals the lower-case ASCII word, ignoring the case of its letters ("True", "FALSE").
inline bool equalsWordIgnoringCase(const Krel::String& text, const char16_t* word) {
    const std::u16string& t = text.str();
    std::size_t i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= t.size()) return false;
        char16_t c = t[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != word[i]) return false;
    }
    return i == t.size();
}

// The decimal text of a number, with "-" when it is negative.
template <typename Integer>
std::u16string decimal(Integer value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace valuetext
} // namespace Transforms
} // namespace mmArplatform
