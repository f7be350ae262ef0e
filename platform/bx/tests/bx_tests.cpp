/*
 * Checks the text conversions, the path helpers and the diagnostic functions against literal
 * results. The path expectations use "/" and getcwd, so they hold for POSIX builds. The tests
 * share no state and can run in any order.
 */
#include "bx/diag.hpp"
#include "bx/filesystem.hpp"
#include "bx/i18n.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

namespace {

using bx::i18n::to_string;
using bx::i18n::to_ustring;

// The text has code points of one, two, three and four UTF-8 bytes, the last being a surrogate
// pair in UTF-16. The closing "z" shows that reading resumes at the right place after the pair.
TEST(Utf, RoundTripsNonAsciiAndSurrogatePairs) {
    const std::u16string text = u"A\u00e9\u20ac\U0001F600z";
    const std::string utf8 = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z";
    EXPECT_EQ(to_string(text), utf8);
    EXPECT_EQ(to_ustring(utf8), text);
    EXPECT_EQ(to_ustring(to_string(text)), text);
}

// Covers a high surrogate before an ordinary character, a low one without a high one, and a high
// one at the end, where no next unit may be read.
TEST(Utf, LoneSurrogatesBecomeReplacementCharacter) {
    const std::u16string highAlone{u'a', char16_t(0xD800), u'b'};
    const std::u16string lowAlone{char16_t(0xDC00), u'c'};
    const std::u16string highAtEnd{u'x', char16_t(0xDBFF)};
    // The literals are split because "b" and "c" are hex digits and would otherwise extend the
    // escape before them.
    EXPECT_EQ(to_string(highAlone), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(to_string(lowAlone), "\xef\xbf\xbd" "c");
    EXPECT_EQ(to_string(highAtEnd), "x\xef\xbf\xbd");
}

// A rejected lead consumes one byte, and its continuation bytes then fail on their own. That is
// why an encoded surrogate of three bytes expects three replacements, while the "x" after a cut
// sequence survives.
TEST(Utf, InvalidUtf8BecomesReplacementAndRestIsKept) {
    struct Case { std::string in; std::u16string out; };
    const Case cases[] = {
        {"a\xff" "b", u"a\ufffdb"},                 // byte never valid in UTF-8
        {"\xc3", u"\ufffd"},                         // truncated two-byte sequence
        {"\xc0\xaf", u"\ufffd\ufffd"},               // overlong "/"
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},     // encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"}, // above U+10FFFF
        {"\xe2\x82" "x", u"\ufffd\ufffdx"},         // sequence cut by an ASCII byte
    };
    for (const Case& c : cases) {
        // Names the failing input, since the loop reports the same source line for each case.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(to_ustring(c.in), c.out);
    }
}

TEST(Filesystem, AbsoluteJoinsRelativePathsAndKeepsOthers) {
    EXPECT_EQ(bx::filesystem::absolute("", "/base"), "");
    EXPECT_EQ(bx::filesystem::absolute("/x/y.arxml", "/base"), "/x/y.arxml");
    EXPECT_EQ(bx::filesystem::absolute("y.arxml", "/base"), "/base/y.arxml");
    // The slash that ends the base is not doubled, and ".." stays because joining does not
    // normalise.
    EXPECT_EQ(bx::filesystem::absolute("../y.arxml", "/base/"), "/base/../y.arxml");
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Without a base the result depends on the working directory, so the expectation is built from
    // getcwd at run time.
    EXPECT_EQ(bx::filesystem::absolute("a/b"), std::string(cwd) + "/a/b");
}

// Covers a separator on neither side, on one side and on both, then an empty side, which must add
// no separator.
TEST(Filesystem, ConcatenateDoesNotDoubleSeparators) {
    using bx::filesystem::detail::concatenate_pathname;
    EXPECT_EQ(concatenate_pathname("a", "b", false), "a/b");
    EXPECT_EQ(concatenate_pathname("a/", "b", true), "a/b");
    EXPECT_EQ(concatenate_pathname("a", "/b", false), "a/b");
    EXPECT_EQ(concatenate_pathname("a/", "/b", false), "a/b");
    EXPECT_EQ(concatenate_pathname("", "b", false), "b");
    EXPECT_EQ(concatenate_pathname("a", "", false), "a");
}

TEST(Filesystem, NativeFormKeepsPosixPaths) {
    EXPECT_EQ(bx::filesystem::detail::make_native_form("", true), "");
    EXPECT_EQ(bx::filesystem::detail::make_native_form("/a/b.arxml", false), "/a/b.arxml");
}

// Reaching the lines after the call shows that it returns; the captured output fixes the exact
// wording and the line end.
TEST(Diag, TerminateReportsAndReturns) {
    EXPECT_TRUE(bx_diag_terminate());
    testing::internal::CaptureStderr();
    foundation::core::diag::terminate("x != 0", "file.cpp", 12, "f()");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal check failed: x != 0 at file.cpp:12: f()\n");
}

// Handlers written for the standard type must catch this one too, which rests on the public
// inheritance.
TEST(Diag, BadAllocIsCaughtAsStdBadAlloc) {
    EXPECT_THROW(throw foundation::core::except::bad_alloc(), std::bad_alloc);
}

} // namespace
