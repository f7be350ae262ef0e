#include "Krel/Values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
        if (expDigits == 0)
            return false;
    }
    return i == n;
}
} // namespace

bool parseReal(std::string_view text, double& out) {
    if (!isStrictDecimal(text))
        return false;
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    double value = 0.0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Still decimal text: too large gives infinity, too small zero. Decide by the decimal exponent.
        long exponent = 0;
        const auto e = body.find_first_of("eE");
        if (e != std::string_view::npos)
            exponent = std::strtol(std::string(body.substr(e + 1)).c_str(), nullptr, 10);
        std::string_view mantissa = body.substr(0, e);
        long magnitude = 0;  // position of the first non-zero digit relative to the point
        const auto dot = mantissa.find('.');
        const std::string_view intPart = mantissa.substr(0, dot);
        std::size_t firstNonZero = intPart.find_first_not_of('0');
        if (firstNonZero != std::string_view::npos) {
            magnitude = static_cast<long>(intPart.size() - firstNonZero);
        } else if (dot != std::string_view::npos) {
            const std::string_view frac = mantissa.substr(dot + 1);
            const auto nz = frac.find_first_not_of('0');
            magnitude = nz == std::string_view::npos ? -100000 : -static_cast<long>(nz);
        }
        value = (magnitude + exponent > 0) ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return false;
    }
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
        out = magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > std::uint64_t(INT64_MAX))
            return false;
        out = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

std::string realToString(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Shortest round-trip digits in scientific form, then laid out by the exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    std::string sign;
    if (!sci.empty() && sci[0] == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    if (exponent > -5 && exponent < 17) {
        std::string out;
        if (exponent < 0) {
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            out = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                  digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
        return sign + out;
    }
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1)
        mantissa += "." + digits.substr(1);
    const int absExp = exponent < 0 ? -exponent : exponent;
    std::string expText = std::to_string(absExp);
    if (expText.size() < 2)
        expText = "0" + expText;
    return sign + mantissa + "e" + (exponent < 0 ? "-" : "+") + expText;
}

String Integer::toString() const {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, fValue);
    return String::fromUtf8(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

Integer Integer::fromString(const String& text) {
    std::int64_t v = 0;
    const std::string t = text.to_string();
    if (!parseInteger(t, v))
        throw Exception("Not an integer: '" + t + "'");
    return Integer(v);
}

String Real::toString() const { return String::fromUtf8(realToString(fValue)); }

Real Real::fromString(const String& text) {
    double v = 0.0;
    const std::string t = text.to_string();
    if (!parseReal(t, v))
        throw Exception("Not a decimal number: '" + t + "'");
    return Real(v);
}

Tamsk::TypeInfo Boolean::getTypeInfo() { return Tamsk::TypeInfo(Tamsk::TypeInfo::Boolean, "Krel.Boolean"); }

std::ostream& operator<<(std::ostream& os, const Integer& v) { return os << v.value(); }
std::ostream& operator<<(std::ostream& os, const Real& v) { return os << realToString(v.value()); }
std::ostream& operator<<(std::ostream& os, const Double& v) { return os << realToString(v.value()); }
std::ostream& operator<<(std::ostream& os, const Boolean& v) { return os << (v.value() ? "true" : "false"); }
std::ostream& operator<<(std::ostream& os, const String& v) { return os << v.to_string(); }

} // namespace Krel
