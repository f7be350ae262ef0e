/*
 * Takes the shortest round-trip digits from std::to_chars, splits them into a digit string and a
 * decimal exponent, and lays them out again in fixed or exponent form.
 */
#include "yv/YvqdkFltToAscii.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

void YvqdkFltToAscii::writeDoubleFltDefaultCompact(double value, char* buffer) const {
    char* out = buffer;
    if (std::isnan(value)) {
        std::memcpy(buffer, "NaN", 4);
        return;
    }
    // signbit also catches negative zero, which a comparison with 0 would miss. NaN has returned
    // already, so it never gets a sign.
    if (std::signbit(value)) *out++ = '-';
    if (std::isinf(value)) {
        std::memcpy(out, "Inf", 4);
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        std::memcpy(out, fAppendDotZero ? "0.0" : "0", fAppendDotZero ? 4 : 2);
        return;
    }

    // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]XX".
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
    *res.ptr = '\0';
    // Shortest digits of a double number at most 17, so 20 places suffice.
    char digits[20] = {};
    int nDigits = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[nDigits++] = *p;
    const int exponent = std::atoi(p + 1);

    if (exponent > -5 && exponent < 17) {
        if (exponent < 0) {
            *out++ = '0';
            *out++ = '.';
            // For 1e-4 the exponent is -4, so three zeros go before the digit: "0.0001".
            for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
            std::memcpy(out, digits, nDigits);
            out += nDigits;
        } else {
            const int intDigits = exponent + 1;
            // Pads with zeros once the digits run out: 100 has the single digit 1 and exponent 2,
            // giving "1", "0", "0".
            for (int i = 0; i < intDigits; ++i) *out++ = i < nDigits ? digits[i] : '0';
            if (nDigits > intDigits) {
                *out++ = '.';
                std::memcpy(out, digits + intDigits, nDigits - intDigits);
                out += nDigits - intDigits;
            } else if (fAppendDotZero) {
                *out++ = '.';
                *out++ = '0';
            }
        }
    } else {
        *out++ = digits[0];
        if (nDigits > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, nDigits - 1);
            out += nDigits - 1;
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        // The hundreds digit appears only when needed: 300 gives "300", 5 gives "05".
        if (e >= 100) *out++ = static_cast<char>('0' + e / 100);
        *out++ = static_cast<char>('0' + (e / 10) % 10);
        *out++ = static_cast<char>('0' + e % 10);
    }
    *out = '\0';
}
