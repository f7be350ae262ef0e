/*
 * Builds file URIs from local paths and tells paths from texts that already are URIs. A text with
 * a scheme is kept as it is; other text is made absolute and percent-encoded byte by byte. The
 * UTF-16 overloads convert to UTF-8 and then take the same route.
 */
#include "Tamsk/Uri.hpp"

#include "bx/filesystem.hpp"
#include "bx/i18n.hpp"

namespace Tamsk {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// RFC 3986 scheme followed by ":". One letter is not enough, so that "C:" drive letters stay paths.
bool startsWithScheme(const std::string& text) {
    if (text.empty() || !isAlpha(text[0])) return false;
    std::size_t i = 1;
    while (i < text.size() && (isAlpha(text[i]) || isDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    // "readme.txt" holds scheme characters only, so i reaches the end without a colon and the text
    // counts as a path; "ab:x" stops at i = 2 and counts as a URI.
    return i >= 2 && i < text.size() && text[i] == ':';
}

// The slash is let through so that path separators survive the encoding.
bool isUnreserved(unsigned char c) {
    return isAlpha(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c == '/' || c == '.' || c == '_' ||
           c == '~' || c == '-';
}

} // namespace

Uri Uri::fromLocalFile(const std::string& utf8Path) {
    if (utf8Path.empty()) return Uri();
    const std::string path = bx::filesystem::absolute(utf8Path);
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "file://";
    text.reserve(text.size() + path.size());
    // Taking the bytes as unsigned keeps c >> 4 within kHex for values from 0x80 up: the UTF-8
    // bytes 0xC3 0xA4 become "%C3%A4".
    for (unsigned char c : path) {
        if (isUnreserved(c)) {
            text.push_back(static_cast<char>(c));
        } else {
            text.push_back('%');
            text.push_back(kHex[c >> 4]);
            text.push_back(kHex[c & 0xF]);
        }
    }
    return Uri(std::move(text));
}

Uri Uri::fromLocalFileOrUri(const std::string& utf8Text) {
    if (startsWithScheme(utf8Text)) return Uri(utf8Text);
    return fromLocalFile(utf8Text);
}

Uri Uri::fromLocalFile(const std::u16string& path) { return fromLocalFile(bx::i18n::to_string(path)); }

Uri Uri::fromLocalFileOrUri(const std::u16string& text) { return fromLocalFileOrUri(bx::i18n::to_string(text)); }

} // namespace Tamsk
