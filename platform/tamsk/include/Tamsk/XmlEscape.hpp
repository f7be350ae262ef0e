#pragma once
// Escaping of texts for XML output: UTF-16 in, UTF-8 (or UTF-16) out, appended to a buffer.
//
// Text content: "&" "<" ">" become "&amp;" "&lt;" "&gt;", CR becomes "&#13;" (so that it
// survives line-end normalisation). Attribute values (written in double quotes) also get "&quot;"
// and "&#9;" "&#10;" "&#13;" for TAB, LF and CR. Comments: "--" becomes "- -" and a trailing "-"
// gets a blank after it.
//
// Code units XML 1.0 forbids (controls other than TAB/LF/CR, lone surrogates, U+FFFE, U+FFFF)
// become U+FFFD. Every function returns how many it replaced, so a caller can warn.
#include <cstddef>
#include <string>
#include <string_view>

namespace Tamsk {
namespace xml {

std::size_t appendEscapedText(std::string& out, std::u16string_view text);
std::size_t appendEscapedAttribute(std::string& out, std::u16string_view value);
std::size_t appendEscapedComment(std::string& out, std::u16string_view text);

std::size_t appendEscapedText(std::u16string& out, std::u16string_view text);
std::size_t appendEscapedAttribute(std::u16string& out, std::u16string_view value);
std::size_t appendEscapedComment(std::u16string& out, std::u16string_view text);

} // namespace xml
} // namespace Tamsk
