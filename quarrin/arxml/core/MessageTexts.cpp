// The English texts of the library's user messages, the catalog rows of Messages.def (a new key gets
// its block there, in key order, with its builders). The position arguments are not part of the text:
// the message record carries them as file and line.
#include "arxml/core/MessageTexts.hpp"

#include "bx/MessageCatalog.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace mmArplatform {

namespace {

constexpr int kNone = -1;

// Sorted by key (byte order), checked by the tests.
const MessageText kTexts[] = {
#define QZ_MESSAGE(key, position, text) {#key, position, text},
#define QZ_BUILDER(key, parameters, arguments)
#include "arxml/core/Messages.def"
#undef QZ_BUILDER
#undef QZ_MESSAGE
};

bool keyLess(const MessageText& row, const std::string& key) { return std::strcmp(row.key, key.c_str()) < 0; }

void registerAll() {
    std::vector<std::pair<std::string, std::u16string>> rows;
    rows.reserve(std::size(kTexts));
    for (const MessageText& row : kTexts) rows.emplace_back(std::string("QDK:autosar:") + row.key, row.text);
    bx::i18n::MessageCatalog::registerTexts(rows);
}

// The texts are there as soon as the library is loaded.
[[maybe_unused]] const bool fRegistered = (registerAll(), true);

} // namespace

const MessageText* messageTexts(std::size_t& count) {
    count = std::size(kTexts);
    return kTexts;
}

const MessageText* findMessageText(const std::string& key) {
    const MessageText* end = std::end(kTexts);
    const MessageText* it = std::lower_bound(std::begin(kTexts), end, key, keyLess);
    return it != end && key == it->key ? it : nullptr;
}

void registerMessageTexts() { registerAll(); }

} // namespace mmArplatform
