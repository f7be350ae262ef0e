/*
 * Checks number formatting, feature switches and the host services against fixed expectations.
 * Formatting tests go through one helper that also verifies termination, while the switch tests
 * work on the process-wide table and so use names of their own. The service tests build real
 * arrays and register a catalog text, which they remove again.
 */
#include "yv/YvFeature.hpp"
#include "yv/YvqdkFltToAscii.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string compact(double v, bool appendDotZero = false) {
    YvqdkFltToAscii f;
    f.setTarget(static_cast<YVSV_Flt2Ascii::TargetEnum>(13));
    f.fAppendDotZero = appendDotZero;
    char buf[YvqdkFltToAscii::kBufferSize];
    // Filling the buffer with a non-zero byte makes a missing terminator visible to the memchr
    // below.
    std::memset(buf, 'x', sizeof buf);
    f.writeDoubleFltDefaultCompact(v, buf);
    EXPECT_NE(std::memchr(buf, '\0', sizeof buf), nullptr);
    return buf;
}

TEST(FltToAscii, CompactFormTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double v; const char* text; };
    // The rows sit on both sides of each limit: 1e-4 and 1e16 stay fixed, 1e-5 and 1e17 switch to
    // exponent form. The smallest and largest magnitudes exercise three-digit exponents.
    const Case cases[] = {
        {8, "8"},           {0.125, "0.125"},   {0.5, "0.5"},        {1e20, "1e+20"},
        {1e-5, "1e-05"},    {1e-4, "0.0001"},   {0.1, "0.1"},        {-2.5, "-2.5"},
        {0, "0"},           {-0.0, "-0"},       {inf, "Inf"},        {-inf, "-Inf"},
        {std::nan(""), "NaN"}, {-std::nan(""), "NaN"},
        {1e16, "10000000000000000"}, {1e17, "1e+17"}, {123456789012345678.0, "1.2345678901234568e+17"},
        {1.5e300, "1.5e+300"}, {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {5e-324, "5e-324"}, {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {0.30000000000000004, "0.30000000000000004"}, {-0.00012345678901234567, "-0.00012345678901234567"},
        {100, "100"},       {1234.5, "1234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compact(c.v), c.text);
        // 31 characters plus the NUL fill kBufferSize exactly.
        EXPECT_LE(std::strlen(c.text), 31u);
    }
}

TEST(FltToAscii, CompactTextReadsBackToTheSameDouble) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; v is already the rounded
    // neighbour, and that is the value that must come back.
    const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-7, 6.02214076e23, 9007199254740993.0, 1e-300, 4.9e-5};
    for (double v : values) {
        const std::string text = compact(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v);
    }
}

TEST(FltToAscii, AppendDotZeroMarksIntegralFixedValuesOnly) {
    EXPECT_EQ(compact(8, true), "8.0");
    EXPECT_EQ(compact(-0.0, true), "-0.0");
    EXPECT_EQ(compact(0, true), "0.0");
    EXPECT_EQ(compact(0.5, true), "0.5");
    EXPECT_EQ(compact(1e20, true), "1e+20");
    EXPECT_EQ(compact(std::numeric_limits<double>::infinity(), true), "Inf");
    YvqdkFltToAscii fresh;
    EXPECT_TRUE(fresh.fAppendDotZero);
}

// Global because the callback is a plain function pointer and can carry no state.
int gChanges = 0;
void onChange(YvFeature&, bool) { ++gChanges; }

TEST(Feature, RegisteredOffByDefaultAndSwitchable) {
    YvFeature feature("TestFeatureA", "A test switch", "tests/yv_tests", "Owner [test]", 1663052, 0, &onChange);
    EXPECT_EQ(YvFeature::find("TestFeatureA"), &feature);
    EXPECT_FALSE(feature.isOn());
    feature.set(true);
    // Repeats the current state, so it must not call back; only the first and third set() count,
    // which gives the 2 expected below.
    feature.set(true);
    EXPECT_TRUE(feature.isOn());
    feature.set(false);
    EXPECT_EQ(gChanges, 2);
    EXPECT_EQ(feature.id(), 1663052);
    EXPECT_EQ(feature.description(), "A test switch");
}

TEST(Feature, UnregisteredWhenDestroyedAndUnknownNamesAreNull) {
    {
        YvFeature feature("TestFeatureB", "", "", "", 0, 0, nullptr);
        // Destroyed before feature, as locals go in reverse order, so its destructor runs while
        // the table still points to the first switch.
        YvFeature duplicate("TestFeatureB", "", "", "", 0, 0, nullptr);
        EXPECT_EQ(YvFeature::find("TestFeatureB"), &feature);
    }
    EXPECT_EQ(YvFeature::find("TestFeatureB"), nullptr);
    EXPECT_EQ(YvFeature::find("NoSuchFeature"), nullptr);
}

} // namespace

// Host services: array groups and message texts.
#include "bx/BaseMsgID.hpp"
#include "bx/MessageCatalog.hpp"
#include "yv/yvsvServices.hpp"
#include "zq/Array.hpp"

#include <boost/shared_ptr.hpp>

namespace {

TEST(YvServices, ArrayDestroyerFreesEveryArrayOfTheGroupAndSkipsNullSlots) {
    // Run under the sanitizer build, a leak or a double free shows here.
    boost::shared_ptr<zqArray_tag*> group(new zqArray_tag*[3](), yvsvZqArrayDestroyer(3));
    group.get()[0] = zq::makeDouble(1);
    // Slot 1 is left null by the value-initialised block, which covers the skipping.
    group.get()[2] = zq::makeStruct({{"A", zq::makeText(std::string("a"))}});
    EXPECT_EQ(yvsvZqArrayDestroyer(3).slotCount(), 3u);
    // A null block must be accepted without touching any slot.
    yvsvZqArrayDestroyer(0)(nullptr);
}

TEST(YvServices, MessageTextIsTheCatalogText) {
    const resource_core::BaseMsgID id("Y:cat", "k", {1LL});
    // With no text registered, the result is built from the catalog, key and arguments.
    EXPECT_EQ(yvsvGetMessageFromMessageIDAsUString(id, true), u"Y:cat:k(1)");
    bx::i18n::MessageCatalog::registerText("Y:cat:k", u"value {1}");
    EXPECT_EQ(yvsvGetMessageFromMessageIDAsUString(id, true), u"value 1");
    // Registration is not tied to this test's scope, so the text is removed explicitly.
    bx::i18n::MessageCatalog::removeText("Y:cat:k");
}

} // namespace
