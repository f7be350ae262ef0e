#pragma once
// A UTF-16 string stream for building texts such as "Cell" + index.
//
// Numbers are formatted as narrow text in the classic ("C") locale and then widened: the standard
// library has no UTF-16 numeric facets, so std::basic_ostringstream<char16_t> cannot format them.
// Integers are written in decimal, floating-point values as a narrow stream writes them by
// default (general format, precision 6: 0.1 -> "0.1", 1e20 -> "1e+20", "inf", "nan"). Narrow texts
// are read as UTF-8.
#include <string>
#include <string_view>
#include <type_traits>

namespace cadrel {

class U16OStringStream {
public:
    U16OStringStream() = default;
    explicit U16OStringStream(std::u16string initial) : fText(std::move(initial)) {}

    const std::u16string& str() const { return fText; }
    void str(std::u16string text) { fText = std::move(text); }
    void clear() { fText.clear(); }

    U16OStringStream& operator<<(const std::u16string& text) {
        fText += text;
        return *this;
    }
    U16OStringStream& operator<<(std::u16string_view text) {
        fText.append(text.data(), text.size());
        return *this;
    }
    U16OStringStream& operator<<(const char16_t* text) {
        if (text) fText += text;
        return *this;
    }
    U16OStringStream& operator<<(char16_t c) {
        fText.push_back(c);
        return *this;
    }

    U16OStringStream& operator<<(const std::string& utf8) { return appendUtf8(utf8); }
    U16OStringStream& operator<<(std::string_view utf8) { return appendUtf8(utf8); }
    U16OStringStream& operator<<(const char* utf8) { return appendUtf8(utf8 ? std::string_view(utf8) : std::string_view()); }
    U16OStringStream& operator<<(char c) { return appendUtf8(std::string_view(&c, 1)); }

    U16OStringStream& operator<<(bool v) { return appendInteger(static_cast<long long>(v)); }
    U16OStringStream& operator<<(short v) { return appendInteger(static_cast<long long>(v)); }
    U16OStringStream& operator<<(unsigned short v) { return appendInteger(static_cast<unsigned long long>(v)); }
    U16OStringStream& operator<<(int v) { return appendInteger(static_cast<long long>(v)); }
    U16OStringStream& operator<<(unsigned v) { return appendInteger(static_cast<unsigned long long>(v)); }
    U16OStringStream& operator<<(long v) { return appendInteger(static_cast<long long>(v)); }
    U16OStringStream& operator<<(unsigned long v) { return appendInteger(static_cast<unsigned long long>(v)); }
    U16OStringStream& operator<<(long long v) { return appendInteger(static_cast<long long>(v)); }
    U16OStringStream& operator<<(unsigned long long v) { return appendInteger(v); }

    U16OStringStream& operator<<(double v);
    U16OStringStream& operator<<(float v) { return *this << static_cast<double>(v); }

    // Any other text type that converts to std::u16string (the framework's string class).
    template <class T,
              std::enable_if_t<!std::is_arithmetic<T>::value && !std::is_convertible<const T&, std::u16string_view>::value &&
                                   !std::is_convertible<const T&, std::string_view>::value &&
                                   std::is_convertible<const T&, std::u16string>::value,
                               int> = 0>
    U16OStringStream& operator<<(const T& text) {
        fText += static_cast<std::u16string>(text);
        return *this;
    }

private:
    U16OStringStream& appendUtf8(std::string_view utf8);
    U16OStringStream& appendInteger(long long v);
    U16OStringStream& appendInteger(unsigned long long v);

    std::u16string fText;
};

} // namespace cadrel
