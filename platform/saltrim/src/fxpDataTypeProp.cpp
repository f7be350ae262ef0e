/*
 * Rounds a real value to the grid of a fixed-point type and formats the result, and defines the
 * switch, which the function itself does not consult.
 */
#include "saltrim/fxpDataTypeProp.hpp"

#include "bx/i18n.hpp"
#include "yv/YvFeature.hpp"
#include "yv/YvqdkFltToAscii.hpp"

#include <cmath>

YvFeature YVFEAT_TrennickBase10("TrennickBase10", "Limit texts of fixed-point types from the stored integer",
                                __FILE__, "saltrim", 0, 0, nullptr);

std::u16string fhpGetDTLimitString(double x, const fxpDataTypeProp& properties) {
    const double slope = properties.slopeAdjustmentFactor * std::ldexp(1.0, properties.fractionLength);
    double value = x;
    if (std::isfinite(x) && std::isfinite(slope) && slope != 0.0) {
        const double n = std::round((x - properties.bias) / slope);
        // A tiny slope can overflow the quotient: 1e300 / 2^-100 is infinite, and x is then
        // formatted unrounded. The result is not clamped to wordLength.
        if (std::isfinite(n)) value = n * slope + properties.bias;
    }
    YvqdkFltToAscii formatter;
    formatter.setTarget(YVSV_Flt2Ascii::TargetCompact);
    formatter.fAppendDotZero = false;
    char buffer[YvqdkFltToAscii::kBufferSize];
    formatter.writeDoubleFltDefaultCompact(value, buffer);
    return bx::i18n::to_ustring(buffer);
}
