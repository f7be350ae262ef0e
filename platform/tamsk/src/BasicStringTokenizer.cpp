/*
 * Splits UTF-16 text at runs of delimiter characters; between calls the position rests on the
 * first character of the next token or at the end of the text, so empty tokens never come out.
 */
#include "Tamsk/BasicStringTokenizer.hpp"

namespace Tamsk {

BasicStringTokenizer::BasicStringTokenizer(std::u16string text, std::u16string delimiters)
    : fText(std::move(text)), fDelimiters(std::move(delimiters)) {
    skipDelimiters();
}

void BasicStringTokenizer::skipDelimiters() {
    fPos = fText.find_first_not_of(fDelimiters, fPos);
    if (fPos == std::u16string::npos) fPos = fText.size();
}

bool BasicStringTokenizer::hasMoreTokens() const { return fPos < fText.size(); }

// The view points into fText, so it must not outlive the tokenizer. With text "a,,b" and delimiter
// ",", the first call returns "a" and moves the position from 0 to 3.
std::u16string_view BasicStringTokenizer::nextTokenView() {
    if (!hasMoreTokens()) return std::u16string_view();
    std::size_t end = fText.find_first_of(fDelimiters, fPos);
    if (end == std::u16string::npos) end = fText.size();
    const std::u16string_view token = std::u16string_view(fText).substr(fPos, end - fPos);
    fPos = end;
    skipDelimiters();
    return token;
}

std::u16string BasicStringTokenizer::nextToken() { return std::u16string(nextTokenView()); }

std::vector<std::u16string> BasicStringTokenizer::remainingTokens() {
    std::vector<std::u16string> tokens;
    while (hasMoreTokens()) tokens.push_back(nextToken());
    return tokens;
}

} // namespace Tamsk
