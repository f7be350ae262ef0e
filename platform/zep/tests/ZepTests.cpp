// The native-extension interface: raising a host error and reading a text argument.
#include <gtest/gtest.h>

#include "zep/zep.hpp"

namespace {

// The path argument itself contains %s and %n. They must come out unchanged, which shows that the
// text is formatted once and that an argument is never used as a format.
TEST(ZepError, RaisesIdAndFormattedTextWithInputOnlyAsArgument) {
    try {
        zepErrMsgIdAndTxt("cmd:Failure", "Failed to load %s (error code %d)", "/p/%s%n", 7);
        FAIL() << "returned";
    } catch (const zep::HostError& e) {
        EXPECT_EQ(e.id(), "cmd:Failure");
        EXPECT_STREQ(e.what(), "Failed to load /p/%s%n (error code 7)");
    }
}

// 5000 characters guard the two-pass sizing: a fixed buffer would cut the text, and the comparison
// of the whole string would fail.
TEST(ZepError, LongTextIsKeptWhole) {
    const std::string text(5000, 'x');
    try {
        zepErrMsgIdAndTxt("a:b", "%s", text.c_str());
    } catch (const zep::HostError& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

// An empty character row still counts as text, whereas a missing string does not, although both
// read as empty. The null row checks that the helpers and zqDestroyArray accept a null pointer.
TEST(ScalarText, WhichArraysAreNonMissingText) {
    struct Case {
        const char* what;
        zqArray_tag* array;
        bool text;
        std::u16string value;
    } cases[] = {
        {"character row", zq::makeText(u"/opt/pkg"), true, u"/opt/pkg"},
        {"empty character row", zq::makeText(u""), true, u""},
        {"string scalar", zq::makeStringScalar(u"abc"), true, u"abc"},
        {"missing string", zq::makeStringScalar(u"", true), false, u""},
        {"number", zq::makeDouble(3), false, u""},
        {"logical", zq::makeLogical(true), false, u""},
        {"struct", zq::makeStruct({}), false, u""},
        {"null", nullptr, false, u""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Quennel::String::isNonMissingScalarText(c.array, 0), c.text);
        EXPECT_EQ(Quennel::String::getUString(c.array), c.value);
        zqDestroyArray(c.array);
    }
}

} // namespace
