/*
 * Writes values to the UTF-16 stream with operator<< and compares str() with the expected text.
 * The tests cover mixed kinds of text, integers at the limits of their types, doubles, and
 * replacing the text between writes.
 */
#include "cadrel/U16OStringStream.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// A string class that converts to UTF-16 the way the framework's string does.
struct FrameworkString {
    std::u16string text;
    operator std::u16string() const { return text; }
};

TEST(U16OStringStream, BuildsTextFromMixedPieces) {
    cadrel::U16OStringStream s;
    s << "Cell" << 7 << u'_' << u"\u00e9" << std::string("\xc3\xa9") << FrameworkString{u"F"} << 'x';
    EXPECT_EQ(s.str(), u"Cell7_\u00e9\u00e9Fx");
}

TEST(U16OStringStream, IntegersInDecimalOverTheWholeRange) {
    cadrel::U16OStringStream s;
    // Neither limit fits the other's type, and LLONG_MIN cannot be negated within long long. The
    // bool must come out as the digit 1, not as a word.
    s << LLONG_MIN << u' ' << ULLONG_MAX << u' ' << -1 << u' ' << 0u << u' ' << static_cast<short>(-5) << u' ' << true;
    EXPECT_EQ(s.str(), u"-9223372036854775808 18446744073709551615 -1 0 -5 1");
}

TEST(U16OStringStream, DoublesAsTheClassicNarrowStreamWritesThem) {
    const double values[] = {0.0, -0.0, 8.0, 0.1, 1.0 / 3.0, 123456.0, 1234567.0, 1e20, 1e-5, 2.5e-7, -42.125,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        std::ostringstream narrow;
        narrow.imbue(std::locale::classic());
        narrow << v;
        const std::string text = narrow.str();
        // Widening char by char is enough because the classic locale writes numbers in ASCII.
        const std::u16string expected(text.begin(), text.end());
        cadrel::U16OStringStream s;
        s << v;
        SCOPED_TRACE(text);
        EXPECT_EQ(s.str(), expected);
    }
}

TEST(U16OStringStream, StrReplacesTheText) {
    cadrel::U16OStringStream s(u"a");
    s << 1;
    s.str(u"b");
    s << 2;
    // Writing goes on after the replacement text: neither the old "a1" nor an overwritten "b" may
    // show.
    EXPECT_EQ(s.str(), u"b2");
}

} // namespace
