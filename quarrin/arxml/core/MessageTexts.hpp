#pragma once
// The library's message texts: one row per key of the catalog "QDK:autosar", with the index of the
// position arguments (file name, then line) of the messages that carry the read position.
// The rows are registered with the host's message catalog when the library is loaded.
#include <cstddef>
#include <string>

namespace mmArplatform {

struct MessageText {
    const char* key;
    // 0-based index of the file name argument (the line follows it); -1: no position.
    int positionArgument;
    // The English text; {n} is the n-th argument.
    const char16_t* text;
};

// The rows in key order, and their number.
const MessageText* messageTexts(std::size_t& count);
// The row of a key of "QDK:autosar", or null.
const MessageText* findMessageText(const std::string& key);
// Registers every row with bx::i18n::MessageCatalog under "QDK:autosar:<key>"; runs once at load
// and may be called again (for example after a test replaced a text).
void registerMessageTexts();

} // namespace mmArplatform
