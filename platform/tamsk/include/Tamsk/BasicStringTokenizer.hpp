#pragma once
// Splits a UTF-16 text at any of the given delimiter characters. A run of delimiters counts as
// one and no token is empty: "a//b" gives "a", "b"; "/" gives none.
#include <string>
#include <string_view>
#include <vector>

namespace Tamsk {

class BasicStringTokenizer {
public:
    BasicStringTokenizer(std::u16string text, std::u16string delimiters);

    bool hasMoreTokens() const;
    // The next token; empty when there is none left.
    std::u16string nextToken();
    // The next token as a view into the tokenizer's copy of the text.
    std::u16string_view nextTokenView();
    // Every remaining token.
    std::vector<std::u16string> remainingTokens();

private:
    void skipDelimiters();

    std::u16string fText;
    std::u16string fDelimiters;
    std::size_t fPos = 0;
};

} // namespace Tamsk
