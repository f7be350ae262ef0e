#pragma once
// Sizes of integer ranges.

namespace mmArplatform {
namespace utils {

class FixedPt {
public:
    // True when the minimum is below zero (not for -0.0 or NaN).
    static bool isSigned(double minimum);
    // The number of bits of the range [minimum, maximum]: ceil(log2(c)) with c = maximum + 1 for an
    // unsigned range, and for a signed one c = 2|minimum| when |minimum| > |maximum|, else
    // 2(|maximum| + 1). Exact for powers of two. 0 when c is not a positive finite number.
    static int wordLength(double minimum, double maximum);
};

} // namespace utils
} // namespace mmArplatform
