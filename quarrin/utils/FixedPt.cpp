#include "quarrin/arxml/utils/FixedPt.hpp"

#include <cmath>

namespace mmArplatform {
namespace utils {

namespace {

constexpr double kLn2 = 0.6931471805599453;

// log2(c) from the binary exponent and mantissa of c, exact for powers of two.
double log2Exact(double c) {
    int e = 0;
    const double m = std::frexp(c, &e); // c = m * 2^e, m in [0.5, 1)
    if (m == 0.5) return e - 1;
    if (e == 1 && m < 0.75) return std::log(2 * m) / kLn2;
    return e + std::log(m) / kLn2;
}

} // namespace

bool FixedPt::isSigned(double minimum) { return minimum < 0; }

int FixedPt::wordLength(double minimum, double maximum) {
    double c;
    if (minimum < 0) {
        const double absMin = std::fabs(minimum);
        const double absMax = std::fabs(maximum);
        c = absMin > absMax ? 2 * absMin : 2 * (absMax + 1);
    } else {
        c = maximum + 1;
    }
    // An empty, infinite or undefined range has no word length.
    if (!std::isfinite(c) || c <= 0) return 0;
    return static_cast<int>(std::ceil(log2Exact(c)));
}

} // namespace utils
} // namespace mmArplatform
