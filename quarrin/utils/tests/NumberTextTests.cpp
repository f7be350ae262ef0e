#include "quarrin/arxml/utils/FixedPt.hpp"
#include "quarrin/arxml/utils/String.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using mmArplatform::utils::FixedPt;

TEST(FixedPt, IsSigned) {
    EXPECT_TRUE(FixedPt::isSigned(-1));
    EXPECT_TRUE(FixedPt::isSigned(-1e-300));
    EXPECT_FALSE(FixedPt::isSigned(0));
    EXPECT_FALSE(FixedPt::isSigned(-0.0));
    EXPECT_FALSE(FixedPt::isSigned(std::nan("")));
}

TEST(FixedPt, WordLength) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double min, max;
        int bits;
    };
    const Case cases[] = {
        {0, 255, 8},           {0, 256, 9},          {0, 0, 0},           {0, 1, 1},
        {-128, 127, 8},        {-129, 127, 9},       {-128, 128, 9},      {-1, 0, 1},
        {-10, -5, 5},          {0, 65535, 16},       {-32768, 32767, 16}, {0, 4294967295.0, 32},
        {0, 4294967296.0, 33}, {0, 2, 2},            {-2147483648.0, 2147483647.0, 32},
        {0, 0.25, 1},          // c = 1.25: the branch for mantissas below 0.75 at exponent 1
        {0, 0.5, 1},           // c = 1.5: mantissa 0.75 at exponent 1, the general branch
        // Ranges without a word length give 0.
        {0, -1, 0},            {0, -5, 0},           {0, inf, 0},         {-inf, 0, 0},
        {0, std::nan(""), 0},  {std::nan(""), 5, 3}, // a NaN minimum counts as not negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
        EXPECT_EQ(FixedPt::wordLength(c.min, c.max), c.bits);
    }
}

TEST(RealString, CompactText) {
    struct Case {
        double value;
        const char16_t* text;
    };
    const Case cases[] = {
        {8, u"8"},
        {0.125, u"0.125"},
        {-2.5, u"-2.5"},
        {1e20, u"1e+20"},
        {0.1, u"0.1"},
        {std::numeric_limits<double>::infinity(), u"Inf"},
        {-std::numeric_limits<double>::infinity(), u"-Inf"},
        {std::nan(""), u"NaN"},
        {-0.0, u"-0"},
        {0.0, u"0"},
        // Fixed notation while the first digit's decimal exponent lies between -5 and 17.
        {1e-4, u"0.0001"},
        {1e-5, u"1e-05"},
        {1.5e-7, u"1.5e-07"},
        {1e16, u"10000000000000000"},
        {1e17, u"1e+17"},
        {123456.789, u"123456.789"},
        {1.0 / 3.0, u"0.3333333333333333"},
        {-1.7976931348623157e308, u"-1.7976931348623157e+308"}, // the longest text fits the buffer
        {5e-324, u"5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(mmArplatform::utils::String::getRealStringCompact(c.value), c.text);
    }
}

} // namespace
