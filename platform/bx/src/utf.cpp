/*
 * Converts between UTF-8 and UTF-16 one code point at a time. The append functions do the work,
 * and the two functions that return a string hand them an empty buffer. Malformed input is
 * replaced during decoding, so the encoders here get only code points that they can represent.
 */
#include "bx/i18n.hpp"

namespace bx {
namespace i18n {

namespace {
constexpr char16_t kReplacement = 0xFFFD;
} // namespace

// The lead byte shows the sequence length and each following byte carries six bits: U+20AC becomes
// E2 82 AC.
void append_code_point(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void append_code_point(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // The offset leaves 20 bits, ten for each surrogate: U+1F600 becomes F600, which splits
        // into 3D and 200 and gives D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

char32_t next_code_point(std::u16string_view text, std::size_t& i) {
    const char16_t c = text[i++];
    // The index has already moved on, so the size check covers a high surrogate at the very end,
    // which is returned alone.
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
    return c;
}

void append_utf8(std::string& out, std::u16string_view text) {
    const std::size_t n = text.size();
    // A lower bound, since each UTF-16 unit gives at least one byte; other texts than ASCII may
    // grow the buffer further.
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n;) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
        const char32_t cp = next_code_point(text, i);
        append_code_point(out, is_surrogate(cp) ? kReplacement : cp);
    }
}

void append_utf16(std::u16string& out, std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // An upper bound, since no byte gives more than one UTF-16 unit; even four bytes become just
    // two units.
    out.reserve(out.size() + n);
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // The value min is the smallest code point that needs this length. It exposes overlong
        // forms: C0 AF decodes to 2F, which is below 80.
        if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
        // A length of 0 means a stray continuation byte or an invalid lead. The size test keeps
        // the loop below from reading past the end; E2 82 at the end gives two replacements, one
        // for each byte.
        if (len == 0 || i + len > n) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cb = s[i + k];
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Four bytes can encode values above U+10FFFF and three bytes can encode surrogates, so
        // the length check alone is not enough.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A broken sequence consumes only its lead byte so that what follows is still read.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        append_code_point(out, cp);
        i += len;
    }
}

std::string to_string(std::u16string_view text) {
    std::string out;
    append_utf8(out, text);
    return out;
}

std::u16string to_ustring(std::string_view text) {
    std::u16string out;
    append_utf16(out, text);
    return out;
}

} // namespace i18n
} // namespace bx
