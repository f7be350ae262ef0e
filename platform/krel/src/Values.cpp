/*
 * Turns numbers into text and text into numbers. parseReal and parseInteger accept only a text
 * that is a number from its first to its last character, and write their result only on success;
 * the fromString methods call them and throw with the text when they fail. In the other direction
 * realChars lays out the shortest digits that read back to the same double, and Real's toString,
 * realToString and the stream operators for reals share it, so a real looks the same in each.
 */
#include "Krel/Values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "Krel/Exception.hpp"
#include "Tamsk/TypeInfo.hpp"

namespace Krel {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
bool isStrictDecimal(std::string_view t) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Digits are counted on each side of the point so that "5." and ".5" pass while "." and a lone
    // sign fail.
    std::size_t intDigits = 0;
    while (i < n && isDigit(t[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        // An exponent mark needs a digit after it: "1e" and "1e+" are refused.
        if (expDigits == 0)
            return false;
    }
    // Anything left over, even a blank, makes the text no number.
    return i == n;
}
} // namespace

bool parseReal(std::string_view text, double& out) {
    // std::from_chars would also take "inf" and "nan" and would stop quietly at trailing
    // characters; this check shuts such texts out beforehand.
    if (!isStrictDecimal(text))
        return false;
    bool negative = false;
    std::string_view body = text;
    // std::from_chars accepts no leading plus, so the sign is taken off here and applied at the
    // end.
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    double value = 0.0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // In this case std::from_chars leaves `value` alone and does not say on which side the number
    // fell out of range.
    if (res.ec == std::errc::result_out_of_range) {
        // Still decimal text: too large gives infinity, too small zero. Decide by the decimal exponent.
        long exponent = 0;
        const auto e = body.find_first_of("eE");
        // strtol needs a terminated text, which a view does not promise, hence the copy.
        if (e != std::string_view::npos)
            exponent = std::strtol(std::string(body.substr(e + 1)).c_str(), nullptr, 10);
        std::string_view mantissa = body.substr(0, e);
        long magnitude = 0;  // position of the first non-zero digit relative to the point
        const auto dot = mantissa.find('.');
        const std::string_view intPart = mantissa.substr(0, dot);
        std::size_t firstNonZero = intPart.find_first_not_of('0');
        if (firstNonZero != std::string_view::npos) {
            // For "123.4e400" the whole part has 3 digits from its first non-zero one, so the sum
            // is 3 + 400 and the result is infinity.
            magnitude = static_cast<long>(intPart.size() - firstNonZero);
        } else if (dot != std::string_view::npos) {
            const std::string_view frac = mantissa.substr(dot + 1);
            const auto nz = frac.find_first_not_of('0');
            // For "0.001e-400" two zeros follow the point, so the sum is -2 - 400 and the result
            // is zero.
            magnitude = nz == std::string_view::npos ? -100000 : -static_cast<long>(nz);
        }
        value = (magnitude + exponent > 0) ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return false;
    }
    // The sign goes on last, so "-0" gives a negative zero and "-1e999" minus infinity.
    out = negative ? -value : value;
    return true;
}

bool parseInteger(std::string_view text, std::int64_t& out) {
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty())
        return false;
    // std::from_chars would read "12a" as 12; checking each character first refuses it, and a
    // second sign as well.
    for (char c : body)
        if (!isDigit(c))
            return false;
    // Parse the magnitude as unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), magnitude);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size())
        return false;
    if (negative) {
        if (magnitude > std::uint64_t(INT64_MAX) + 1)
            return false;
        // The magnitude 9223372036854775808 is valid only with a minus sign. It has no positive
        // counterpart in int64, so it is mapped to INT64_MIN directly and not negated.
        out = magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > std::uint64_t(INT64_MAX))
            return false;
        out = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

namespace {

// The text of a real in `out`, which has room for 32 characters; its length is returned. Shortest
// round-trip digits in scientific form, then laid out by the exponent: plain from 1e-4 up to below
// 1e17, else a mantissa and an exponent of at least two digits. Writes no heap memory: the writer
// asks for one at every number it writes.
std::size_t realChars(double value, char* out) {
    // The sign of a NaN is dropped.
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return 3;
    }
    if (std::isinf(value)) {
        if (value < 0) {
            std::memcpy(out, "-inf", 4);
            return 4;
        }
        std::memcpy(out, "inf", 3);
        return 3;
    }
    char sci[32];
    // 1234.5 becomes "1.2345e+03" here.
    const char* const end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    char* o = out;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    char digits[24];
    std::size_t count = 0;
    // Collects the digits without the point, "12345" with a count of 5 for 1234.5, and leaves `p`
    // at the "e".
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    // The exponent: "e", its sign, then at least two digits.
    const bool negativeExponent = p[1] == '-';
    int exponent = 0;
    // Starts behind the "e" and its sign, because std::from_chars would not accept a plus.
    std::from_chars(p + 2, end, exponent);
    if (negativeExponent)
        exponent = -exponent;
    if (exponent > -5 && exponent < 17) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            // The "0." already stands for the first place, so one zero fewer than the exponent is
            // needed: 0.00123 has exponent -3 and gets two zeros before "123".
            for (int z = -exponent - 1; z > 0; --z)
                *o++ = '0';
            std::memcpy(o, digits, count);
            o += count;
        } else {
            // Number of digits before the point: exponent 3 gives 4, so "12345" is split into
            // "1234" and "5".
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (whole >= count) {
                std::memcpy(o, digits, count);
                o += count;
                // 1500 has the digits "15" and 4 places, so two zeros are added. No point is
                // written, and a whole real reads like an integer.
                for (std::size_t z = whole - count; z > 0; --z)
                    *o++ = '0';
            } else {
                std::memcpy(o, digits, whole);
                o += whole;
                *o++ = '.';
                std::memcpy(o, digits + whole, count - whole);
                o += count - whole;
            }
        }
        return static_cast<std::size_t>(o - out);
    }
    *o++ = digits[0];
    // A single digit gets no point: "1e+20", but "1.5e+20".
    if (count > 1) {
        *o++ = '.';
        std::memcpy(o, digits + 1, count - 1);
        o += count - 1;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int absExp = exponent < 0 ? -exponent : exponent;
    // std::to_chars writes no leading zero, so 0.00001 would come out as "1e-5" and not "1e-05".
    if (absExp < 10)
        *o++ = '0';
    // Four characters are enough, as a double's decimal exponent has at most three digits.
    o = std::to_chars(o, o + 4, absExp).ptr;
    return static_cast<std::size_t>(o - out);
}

} // namespace

std::string realToString(double value) {
    char text[32];
    return std::string(text, realChars(value, text));
}

String Integer::toString() const {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, fValue);
    return String::fromUtf8(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

Integer Integer::fromString(const String& text) {
    std::int64_t v = 0;
    const std::string t = text.to_string();
    // Throws for an empty text, other characters and numbers outside int64 alike.
    if (!parseInteger(t, v))
        throw Exception("Not an integer: '" + t + "'");
    return Integer(v);
}

String Real::toString() const {
    char text[32];
    return String::fromUtf8(std::string_view(text, realChars(fValue, text)));
}

Real Real::fromString(const String& text) {
    double v = 0.0;
    const std::string t = text.to_string();
    if (!parseReal(t, v))
        throw Exception("Not a decimal number: '" + t + "'");
    return Real(v);
}

Tamsk::TypeInfo Boolean::getTypeInfo() { return Tamsk::TypeInfo(Tamsk::TypeInfo::Boolean, "Krel.Boolean"); }

std::ostream& operator<<(std::ostream& os, const Integer& v) { return os << v.value(); }
// Writing finished text keeps the stream's precision and notation from changing the digits; the
// Integer operator above does follow the stream's number format.
std::ostream& operator<<(std::ostream& os, const Real& v) { return os << realToString(v.value()); }
std::ostream& operator<<(std::ostream& os, const Double& v) { return os << realToString(v.value()); }
std::ostream& operator<<(std::ostream& os, const Boolean& v) { return os << (v.value() ? "true" : "false"); }
std::ostream& operator<<(std::ostream& os, const String& v) { return os << v.to_string(); }

} // namespace Krel
