#pragma once
// Small text helpers of the value reader.
#include <cstdint>
#include <limits>
#include <string>

#include "Krel/String.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {
namespace valuetext {

// The text equals the lower-case ASCII word, ignoring the case of its letters ("True", "FALSE").
inline bool equalsWordIgnoringCase(const Krel::String& text, const char16_t* word) {
    const std::u16string_view t = text.view();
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

// The value words for no finite number: an infinity (a form the export writes or a limit word; its
// sign decides) or "NaN".
inline bool nonFiniteValue(const Krel::String& text, double& value) {
    if (text == "NaN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (numbertext::readInfinity(text.view(), value)) return true;
    if (!names::isInfinityWord(text)) return false;
    value = text.str()[0] == u'-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
}

// The XML attribute a literal's element Context carries when its value is no finite number: the
// framework converts value texts as strict decimals, so the creator hook sets such a value.
inline const char16_t* const kNonFiniteValueMark = u"nonFiniteValue";

} // namespace valuetext
} // namespace Transforms
} // namespace mmArplatform
