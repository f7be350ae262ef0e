#pragma once
// Parser set-up shared by the reader and the fragment check.
#include <expat.h>

#include <string>

namespace Tamsk {
namespace detail {

// Separates namespace URI, local name and prefix in the names expat reports. Not a character an
// XML 1.0 document may contain, so it never occurs inside a URI or name.
constexpr char kNamespaceSeparator = '\x01';

// Never loads external DTD subsets or parameter entities (no external entity handler is set),
// keeps expat's amplification limits, and teaches the parser the encoding names it does not know
// itself ("ASCII", Latin-1 and windows-1252 spellings); bytes outside an encoding are errors.
void configureSafeParser(XML_Parser parser);

// The error of elements nested deeper than `maxDepth` levels.
std::string nestingTooDeep(int maxDepth);

} // namespace detail
} // namespace Tamsk
