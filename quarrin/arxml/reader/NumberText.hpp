#pragma once
// The number and boolean texts of ARXML elements as the 4.0 schema writes them, read the same way for
// every element: the integers (AR:INTEGER and its positive and unlimited forms), the integer notations
// of the numerical values, and the white space the schema's collapse drops around a real or boolean.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace mmArplatform {
namespace Transforms {
namespace numbertext {

// The text without the XML white space (blank, tab, line feed, carriage return) before and after it.
inline std::u16string_view collapsed(std::u16string_view text) noexcept {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The value of a digit of the base, or the base itself when the character is none. Hexadecimal
// digits are taken in either case, as the numeric limits take them.
inline unsigned digitValue(char16_t c, unsigned base) noexcept {
    const unsigned d = c >= u'0' && c <= u'9' ? unsigned(c - u'0')
                       : c >= u'a' && c <= u'f' ? unsigned(c - u'a' + 10)
                       : c >= u'A' && c <= u'F' ? unsigned(c - u'A' + 10)
                                                : 16u;
    return d < base ? d : base;
}

// How an integer text is written: [+-]?[1-9][0-9]* decimal, 0x hexadecimal, 0b binary, else a
// leading 0 octal (a lone 0 too). The digits are text[first, end); "0x" and "0b" alone are 0.
struct IntegerNotation {
    unsigned base = 10;
    std::size_t first = 0;
    bool negative = false;
};

// Whether the whole text (no white space around it) has the form of an AR:INTEGER, and how it is
// written.
inline bool integerNotation(std::u16string_view text, IntegerNotation& notation) noexcept {
    notation = IntegerNotation();
    if (text.empty()) return false;
    if (text[0] == u'0') {
        notation.base = 8;
        notation.first = 1;
        if (text.size() > 1 && (text[1] == u'x' || text[1] == u'b')) {
            notation.base = text[1] == u'x' ? 16 : 2;
            notation.first = 2;
        }
    } else {
        if (text[0] == u'+' || text[0] == u'-') {
            notation.negative = text[0] == u'-';
            notation.first = 1;
        }
        // A decimal starts with a digit other than 0.
        if (notation.first >= text.size() || text[notation.first] == u'0') return false;
    }
    for (std::size_t i = notation.first; i < text.size(); ++i)
        if (digitValue(text[i], notation.base) == notation.base) return false;
    return true;
}

enum class IntegerText {
    Read,       // the value is the text's
    Malformed,  // no AR:INTEGER (empty, a fraction, an exponent, other characters)
    TooLarge,   // an AR:INTEGER beyond the 64-bit range
};

// The value of the digits text[notation.first, end) in the notation's base.
inline IntegerText integerValue(std::u16string_view text, const IntegerNotation& notation,
                                std::int64_t& value) noexcept {
    const std::uint64_t limit = notation.negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    std::uint64_t magnitude = 0;
    for (std::size_t i = notation.first; i < text.size(); ++i) {
        const unsigned d = digitValue(text[i], notation.base);
        if (magnitude > (limit - d) / notation.base) return IntegerText::TooLarge;
        magnitude = magnitude * notation.base + d;
    }
    value = notation.negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return IntegerText::Read;
}

// Reads an AR:INTEGER text, the white space around it dropped, to its value.
inline IntegerText readInteger(std::u16string_view text, std::int64_t& value) noexcept {
    text = collapsed(text);
    IntegerNotation notation;
    if (!integerNotation(text, notation)) return IntegerText::Malformed;
    return integerValue(text, notation, value);
}

// Reads the number of an axis index (decimal digits even with a leading 0, and a sign as the
// former reading took it; the words STRING and ARRAY name no number), the white space around it
// dropped.
inline IntegerText readAxisIndex(std::u16string_view text, std::int64_t& value) noexcept {
    text = collapsed(text);
    IntegerNotation notation;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        notation.negative = text[0] == u'-';
        notation.first = 1;
    }
    if (notation.first == text.size()) return IntegerText::Malformed;
    for (std::size_t i = notation.first; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return IntegerText::Malformed;
    return integerValue(text, notation, value);
}

// Whether the text (no white space around it) is an infinity in a form the export writes ("inf",
// "-inf") or the limits' capital form ("INF", "+INF", "-INF"), and which: its sign decides.
inline bool readInfinity(std::u16string_view text, double& value) noexcept {
    for (const char16_t* word : {u"inf", u"-inf", u"+inf", u"INF", u"-INF", u"+INF"}) {
        if (text != word) continue;
        value = text[0] == u'-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

// The decimal text of a value, as the framework's integer conversion reads it.
inline std::u16string decimalText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace numbertext
} // namespace Transforms
} // namespace mmArplatform
