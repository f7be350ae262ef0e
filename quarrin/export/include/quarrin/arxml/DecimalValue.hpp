#pragma once
// Numbers in ARXML value elements: decimal text, and the integer notations 0x… (hexadecimal),
// 0… (octal) and 0b… (binary).
namespace Krel {
class String;
}

namespace mmArplatform {
namespace Transforms {

// Writes the number of the text into value. Hexadecimal and octal values above 2147483647 give
// 2147483647; a binary value of more than 64 significant digits throws std::overflow_error; other
// text goes to Krel::Real::fromString, which throws for text that is not a number. value is left as
// it was when an exception leaves.
void getDecimalValue(const Krel::String& text, double& value);

} // namespace Transforms
} // namespace mmArplatform
