#pragma once
// Compact text of a double, as the host writes real numbers into files.
//
// writeDoubleFltDefaultCompact gives the shortest digits that read back to the same double:
// fixed notation when the decimal exponent e of the first digit satisfies -5 < e < 17
// (0.125 -> "0.125", 123 -> "123"), otherwise "d.ddde+XX" with at least two exponent digits
// (1e20 -> "1e+20", 1e-5 -> "1e-05"); no trailing zeros, no trailing "."; "-0" for negative zero;
// "Inf", "-Inf" and "NaN" for the special values.
//
// fAppendDotZero (set after construction) adds ".0" to integral values written in fixed notation
// ("8.0", "-0.0"), marking them as reals; exponent forms and the special values are unchanged.
// Callers that want the bare compact form ("8") clear it.

namespace YVSV_Flt2Ascii {
// Output targets of the host's formatter. Only stored: every target formats alike. Any int
// value may be used (callers cast 13).
enum TargetEnum { TargetDefault = 0, TargetCompact = 13 };
} // namespace YVSV_Flt2Ascii

class YvqdkFltToAscii {
public:
    static constexpr int kBufferSize = 32; // the text has at most 31 characters

    YvqdkFltToAscii() = default;

    void setTarget(YVSV_Flt2Ascii::TargetEnum target) { fTarget = target; }
    YVSV_Flt2Ascii::TargetEnum target() const { return fTarget; }

    // Writes a NUL-terminated text into `buffer`, which holds kBufferSize characters.
    void writeDoubleFltDefaultCompact(double value, char* buffer) const;

    bool fAppendDotZero = true;

private:
    YVSV_Flt2Ascii::TargetEnum fTarget = YVSV_Flt2Ascii::TargetDefault;
};
