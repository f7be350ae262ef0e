#pragma once
// The exponent elements of a PHYSICAL-DIMENSION and the letter of the base quantity each names. A
// dimension's Symbol spells the letters of its exponents in document order, one letter per member
// of its BaseExponent list; the reader builds it from this table and the writers read it back.
#include "arxml/core/ArxmlTags.hpp"

namespace mmArplatform {
namespace tags {

struct ExponentLetter {
    const Krel::String& tag;
    char16_t letter;
};

inline const ExponentLetter kExponentLetters[] = {
    {kLengthExp, u'l'},      {kMassExp, u'm'},        {kTimeExp, u't'},
    {kCurrentExp, u'I'},     {kTemperatureExp, u'T'}, {kMolarAmountExp, u'n'},
    {kLuminousIntensityExp, u'L'},
};

// The exponent element of a letter; null for a character that names no base quantity.
inline const Krel::String* exponentTag(char16_t letter) {
    for (const ExponentLetter& entry : kExponentLetters)
        if (entry.letter == letter) return &entry.tag;
    return nullptr;
}

} // namespace tags
} // namespace mmArplatform
