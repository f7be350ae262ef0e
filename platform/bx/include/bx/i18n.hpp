#pragma once
// UTF-8 <-> UTF-16 conversion used across the platform. Invalid input never throws: bad UTF-8
// sequences and lone surrogates become U+FFFD.
#include <string>
#include <string_view>

namespace bx {
namespace i18n {

std::string to_string(std::u16string_view text);
std::u16string to_ustring(std::string_view text);

// Appends the conversion to an existing buffer (no temporary string).
void append_utf8(std::string& out, std::u16string_view text);
void append_utf16(std::u16string& out, std::string_view text);

// The code point that starts at text[i] (i < text.size()), moving i past it. A surrogate without
// its partner comes back as it is, so that the caller decides what stands for it.
char32_t next_code_point(std::u16string_view text, std::size_t& i);

inline bool is_surrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Appends one code point (at most U+10FFFF, not a surrogate) in UTF-8 or UTF-16.
void append_code_point(std::string& out, char32_t cp);
void append_code_point(std::u16string& out, char32_t cp);

} // namespace i18n
} // namespace bx
