// The forms of number texts, tested character by character.
#include "arxml/reader/NumberForms.hpp"

namespace mmArplatform {
namespace Transforms {
namespace numberForms {

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isBinaryDigit(char c) { return c == '0' || c == '1'; }
bool isLowerHexDigit(char c) { return isDecimalDigit(c) || (c >= 'a' && c <= 'f'); }
bool isHexDigit(char c) { return isLowerHexDigit(c) || (c >= 'A' && c <= 'F'); }

// The text begins with `prefix` and every character after it passes `digit`; at least `least` of
// them.
bool prefixThenDigits(const std::string& text, const char* prefix, bool (*digit)(char), std::size_t least) {
    // An empty prefix has length 0, so the comparison below holds trivially and the loop tests the
    // whole text.
    const std::string::size_type start = std::char_traits<char>::length(prefix);
    // The length test comes first. With a `least` of 1 a bare "0x" is refused here, with 0 it
    // passes.
    if (text.size() < start + least || text.compare(0, start, prefix) != 0) return false;
    // With the prefix "0" and octal digits, "0x17" gets past the prefix test and fails here on the
    // x.
    for (std::string::size_type i = start; i < text.size(); ++i)
        if (!digit(text[i])) return false;
    return true;
}

} // namespace

bool isHexadecimal(const std::string& text) { return prefixThenDigits(text, "0x", isHexDigit, 1); }

bool isOctal(const std::string& text) { return prefixThenDigits(text, "0", isOctalDigit, 1); }

bool isBinary(const std::string& text) { return prefixThenDigits(text, "0b", isBinaryDigit, 1); }

bool isSchemaInteger(const std::string& text) {
    // Only a decimal may carry a sign. "+0" has no digit from 1 to 9 after the sign, so it falls
    // through to the prefix tests, which start at the sign itself and fail.
    const std::string::size_type sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() > sign && text[sign] >= '1' && text[sign] <= '9') {
        for (std::string::size_type i = sign + 1; i < text.size(); ++i)
            if (!isDecimalDigit(text[i])) return false;
        return true;
    }
    // A `least` of 0 lets "0", "0x" and "0b" pass. "0x1F" fails for its capital, although
    // isHexadecimal takes it.
    return prefixThenDigits(text, "0x", isLowerHexDigit, 0) || prefixThenDigits(text, "0", isOctalDigit, 0) ||
           prefixThenDigits(text, "0b", isBinaryDigit, 0);
}

// "007" passes; the empty text and "-1" do not.
bool isSchemaAxisIndex(const std::string& text) {
    return text == "STRING" || text == "ARRAY" || prefixThenDigits(text, "", isDecimalDigit, 1);
}

} // namespace numberForms
} // namespace Transforms
} // namespace mmArplatform
