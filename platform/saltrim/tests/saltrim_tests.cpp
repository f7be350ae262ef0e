/*
 * Checks that the switch starts off, can be toggled and is found by name, and that limit texts
 * land on the type's grid.
 */
#include "saltrim/fxpDataTypeProp.hpp"
#include "yv/YvFeature.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Saltrim, TrennickBase10IsOffAtStartAndSwitchable) {
    EXPECT_FALSE(YVFEAT_TrennickBase10.isOn());
    YVFEAT_TrennickBase10.set(true);
    EXPECT_TRUE(YVFEAT_TrennickBase10.isOn());
    // The switch is shared by the whole process, so it goes back to off for whatever runs next.
    YVFEAT_TrennickBase10.set(false);
    EXPECT_EQ(YvFeature::find("TrennickBase10"), &YVFEAT_TrennickBase10);
}

TEST(Saltrim, LimitStringIsTheNearestRepresentableValue) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int fractionLength;
        double slope, bias;
        const char16_t* text;
    };
    // For 10.2, (10.2 - 1) / 0.5 = 18.4 rounds to 18, and 18 * 0.5 + 1 gives 10.
    const Case cases[] = {
        {1.3, -2, 1.0, 0.0, u"1.25"},     // steps of 0.25
        {1.4, -2, 1.0, 0.0, u"1.5"},
        {99, 3, 1.0, 0.0, u"96"},         // steps of 8
        {-128, 0, 1.0, 0.0, u"-128"},
        {10.2, 0, 0.5, 1.0, u"10"},       // steps of 0.5 from the bias 1
        {255, 0, 1.0, 0.0, u"255"},
        {3.7, 0, 0.0, 0.0, u"3.7"},       // no slope: the value itself
        {inf, 0, 1.0, 0.0, u"Inf"},
        {-inf, 0, 1.0, 0.0, u"-Inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // wordLength and isSigned stay zero, since besides x the text depends only on slope,
        // exponent and bias.
        fxpDataTypeProp p{};
        p.fractionLength = c.fractionLength;
        p.slopeAdjustmentFactor = c.slope;
        p.bias = c.bias;
        EXPECT_EQ(fhpGetDTLimitString(c.x, p), c.text);
    }
}

} // namespace
