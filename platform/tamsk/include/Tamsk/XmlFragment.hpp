#pragma once
// Checks text that is to be written raw into an XML document (mixed content).
#include <string>
#include <string_view>

namespace Tamsk {

// True when the text is well-formed element content: it parses inside an enclosing element as
// character data, elements, comments, CDATA sections, processing instructions, character
// references and the predefined entities; no DTD, no other entity. Namespace prefixes are not
// checked (they may be declared by the document the text goes into). On failure `message`, when
// given, receives "<line>: <parser message>" (lines of the fragment, 1-based).
bool isWellFormedFragment(std::string_view utf8, std::string* message = nullptr);
bool isWellFormedFragment(std::u16string_view text, std::string* message = nullptr);

} // namespace Tamsk
