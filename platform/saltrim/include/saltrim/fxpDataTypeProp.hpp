#pragma once
// The host fixed-point library: the property record of a fixed-point data type, the limit text of
// such a type, and the host switch that selects that text.
#include <cstdint>
#include <string>

class YvFeature;

// Plain record; value-initialise it ({}) to start from zeros. The writers of a field set only the
// fields they know and leave the others as they are.
struct fxpDataTypeProp {
    std::int32_t isSigned;           // 1 or 0
    std::int32_t wordLength;         // bits
    // The binary exponent of the slope as the type stores it (negative for fraction bits):
    // slope = slopeAdjustmentFactor * 2^fractionLength.
    std::int32_t fractionLength;
    double slopeAdjustmentFactor;
    double bias;
    std::int32_t fixedExponent;
    std::int32_t reserved;
};

// Off at start; the writers query it with isOn() at every call.
extern YvFeature YVFEAT_TrennickBase10;

// The real-world value of the stored integer nearest to x,
//   n = round((x - bias) / slope),  value = n * slope + bias,
// in the host's compact real notation ("0.125", "1e+20", "Inf"). A slope that is zero or not
// finite, or an x that is not finite, gives the compact text of x itself.
std::u16string fhpGetDTLimitString(double x, const fxpDataTypeProp& properties);
