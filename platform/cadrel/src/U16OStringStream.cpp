/*
 * Formats values for the UTF-16 stream and appends them to its text. Narrow text goes through the
 * UTF-8 decoder, while numbers are written as ASCII into a local buffer by std::to_chars, which
 * ignores the locale, and are then widened.
 */
#include "cadrel/U16OStringStream.hpp"

#include "bx/i18n.hpp"

#include <charconv>
#include <cmath>

namespace cadrel {

namespace {
void widenAscii(std::u16string& out, const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
}
} // namespace

U16OStringStream& U16OStringStream::appendUtf8(std::string_view utf8) {
    bx::i18n::append_utf16(fText, utf8);
    return *this;
}

U16OStringStream& U16OStringStream::appendInteger(long long v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    widenAscii(fText, buf, res.ptr);
    return *this;
}

U16OStringStream& U16OStringStream::appendInteger(unsigned long long v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // No terminator is written, so res.ptr marks the end of the digits.
    widenAscii(fText, buf, res.ptr);
    return *this;
}

U16OStringStream& U16OStringStream::operator<<(double v) {
    // The texts a classic-locale narrow stream gives for the special values.
    if (std::isnan(v)) {
        // The sign bit is read because comparing a NaN with 0 is false for either sign.
        fText += std::signbit(v) ? u"-nan" : u"nan";
        return *this;
    }
    if (std::isinf(v)) {
        fText += v < 0 ? u"-inf" : u"inf";
        return *this;
    }
    // Six significant digits keep even "-1.23457e-308" at 13 characters, well within the buffer.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    widenAscii(fText, buf, res.ptr);
    return *this;
}

} // namespace cadrel
