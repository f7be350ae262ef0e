#pragma once
// The forms of number texts the readers tell apart, each a test of the whole text, character by
// character (no regular-expression engine: none is loaded at start, and none recurses per
// character on a long hostile text). Each says the expression whose whole-text matches it answers.
#include <string>

namespace mmArplatform {
namespace Transforms {
namespace numberForms {

// 0x[0-9a-fA-F]+
bool isHexadecimal(const std::string& text);
// 0[0-7]+
bool isOctal(const std::string& text);
// 0b[0-1]+
bool isBinary(const std::string& text);
// The forms of an INTEGER the 4.0.3 schema allows: [+\-]?[1-9][0-9]*|0x[0-9a-f]*|0[0-7]*|0b[0-1]*
bool isSchemaInteger(const std::string& text);
// The forms of an axis index the 4.0.3 schema allows: [0-9]+|STRING|ARRAY
bool isSchemaAxisIndex(const std::string& text);

} // namespace numberForms
} // namespace Transforms
} // namespace mmArplatform
