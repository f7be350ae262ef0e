#pragma once
// URIs of input and output documents.
//
// A text that starts with a scheme ("file:", "http:", ...: a letter, then letters, digits, "+",
// "-" or ".", at least two characters before the ":") is kept as it is. Any other text is a local
// path: it is made absolute against the current directory (bx::filesystem::absolute) and becomes
// "file://" + the path with every byte outside [A-Za-z0-9/._~-] of its UTF-8 form percent-encoded
// ("%20"). An empty text gives an invalid URI. The same input always gives the same text.
#include <string>

namespace Tamsk {

class Uri {
public:
    Uri() = default;

    static Uri fromLocalFile(const std::u16string& path);
    static Uri fromLocalFileOrUri(const std::u16string& text);
    static Uri fromLocalFile(const std::string& utf8Path);
    static Uri fromLocalFileOrUri(const std::string& utf8Text);

    bool isValid() const { return !fText.empty(); }
    // The URI text (UTF-8); empty when invalid.
    const std::string& toString() const { return fText; }

    friend bool operator==(const Uri& a, const Uri& b) { return a.fText == b.fText; }
    friend bool operator!=(const Uri& a, const Uri& b) { return a.fText != b.fText; }

private:
    explicit Uri(std::string text) : fText(std::move(text)) {}
    std::string fText;
};

} // namespace Tamsk
