#include "Tamsk/XmlEscape.hpp"

#include "bx/i18n.hpp"

namespace Tamsk {
namespace xml {

namespace {

enum class Mode { Text, Attribute, Comment };

template <class Out>
void putAscii(Out& out, const char* s) {
    for (; *s; ++s) out.push_back(static_cast<typename Out::value_type>(*s));
}

// The entity for an ASCII character in the given mode, or null when it is written as it is.
const char* entityFor(char16_t c, Mode mode) {
    if (mode == Mode::Comment) return nullptr;
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\r': return "&#13;";
    case u'"': return mode == Mode::Attribute ? "&quot;" : nullptr;
    case u'\t': return mode == Mode::Attribute ? "&#9;" : nullptr;
    case u'\n': return mode == Mode::Attribute ? "&#10;" : nullptr;
    default: return nullptr;
    }
}

// A character written as it is in the given mode (comments aside): printable ASCII other than the
// markup characters and, in attributes, the quote.
inline bool plainAscii(char16_t c, Mode mode) {
    return c >= 0x20 && c < 0x80 && c != u'&' && c != u'<' && c != u'>' && (c != u'"' || mode != Mode::Attribute);
}

template <class Out>
std::size_t escape(Out& out, std::u16string_view text, Mode mode) {
    std::size_t replaced = 0;
    const std::size_t n = text.size();
    out.reserve(out.size() + n);
    bool lastWasDash = false;
    for (std::size_t i = 0; i < n;) {
        // A run of printable ASCII that no entity stands for, the bulk of most texts, goes in one
        // append.
        if (mode != Mode::Comment) {
            std::size_t end = i;
            while (end < n && plainAscii(text[end], mode)) ++end;
            if (end != i) {
                out.append(text.begin() + i, text.begin() + end);
                i = end;
                if (i == n) break;
            }
        }
        const char16_t c = text[i];
        if (mode == Mode::Comment) {
            if (c == u'-' && lastWasDash) out.push_back(' ');
            lastWasDash = c == u'-';
        }
        if (c < 0x80) {
            ++i;
            if (const char* entity = entityFor(c, mode)) {
                putAscii(out, entity);
            } else if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
                bx::i18n::append_code_point(out, 0xFFFD);
                ++replaced;
            } else {
                out.push_back(static_cast<typename Out::value_type>(c));
            }
            continue;
        }
        char32_t cp = bx::i18n::next_code_point(text, i);
        if (bx::i18n::is_surrogate(cp) || cp == 0xFFFE || cp == 0xFFFF) {
            cp = 0xFFFD;
            ++replaced;
        }
        bx::i18n::append_code_point(out, cp);
    }
    if (mode == Mode::Comment && lastWasDash) out.push_back(' ');
    return replaced;
}

} // namespace

std::size_t appendEscapedText(std::string& out, std::u16string_view text) { return escape(out, text, Mode::Text); }
std::size_t appendEscapedAttribute(std::string& out, std::u16string_view value) {
    return escape(out, value, Mode::Attribute);
}
std::size_t appendEscapedComment(std::string& out, std::u16string_view text) {
    return escape(out, text, Mode::Comment);
}
std::size_t appendEscapedText(std::u16string& out, std::u16string_view text) { return escape(out, text, Mode::Text); }
std::size_t appendEscapedAttribute(std::u16string& out, std::u16string_view value) {
    return escape(out, value, Mode::Attribute);
}
std::size_t appendEscapedComment(std::u16string& out, std::u16string_view text) {
    return escape(out, text, Mode::Comment);
}

} // namespace xml
} // namespace Tamsk
