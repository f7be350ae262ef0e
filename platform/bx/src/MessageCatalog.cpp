/*
 * Turns message ids into UTF-16 text by means of one process-wide table of templates, keyed by the
 * id text. Lookups and registrations share the table under a single mutex. A lookup copies the
 * template out under the lock and fills in the arguments after releasing it; an id without a
 * template gets a text built from the id and its arguments. The path that starts from an id text
 * splits it, rebuilds an identifier and goes through the same lookup.
 */
#include "bx/MessageCatalog.hpp"
#include "bx/BaseMsgID.hpp"
#include "bx/i18n.hpp"

#include <map>
#include <mutex>
#include <stdexcept>

namespace bx {
namespace i18n {

namespace {

// The mutex guards the map, so each function that touches templates holds it for the whole access.
struct Texts {
    std::mutex mutex;
    std::map<std::string, std::u16string, std::less<>> templates;
};

Texts& texts() {
    static Texts* t = new Texts; // never destroyed: messages may be pushed during exit
    return *t;
}

// Appends the held alternative of one argument behind what is already in the buffer. It keeps a
// reference, so the buffer must outlive the visitor.
struct AppendArgument : boost::static_visitor<void> {
    std::u16string& out;
    explicit AppendArgument(std::u16string& o) : out(o) {}
    void operator()(long long v) const { append_utf16(out, std::to_string(v)); }
    void operator()(const std::string& v) const { append_utf16(out, v); }
    void operator()(const std::u16string& v) const { out += v; }
};

// Builds the key used by the table, so it must match the registered form: catalog "T:cat" and key
// "key" give "T:cat:key".
std::string idTextOf(const resource_core::BaseMsgID& id) { return id.getCatalog() + ":" + id.getKey(); }

} // namespace

const QzLocale& QzLocale::global() {
    static const QzLocale locale("en_US");
    return locale;
}

std::u16string MessageCatalog::get_message(const resource_core::BaseMsgID& id, const QzLocale&) {
    const std::string idText = idTextOf(id);
    std::u16string textTemplate;
    // Kept apart from the text so that a template registered as empty gives an empty message, not
    // the default one.
    bool found = false;
    {
        Texts& t = texts();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.templates.find(idText);
        if (it != t.templates.end()) {
            // A copy is needed because another thread may replace or remove the entry once the
            // lock is released.
            textTemplate = it->second;
            found = true;
        }
    }
    if (found) return format(textTemplate, id);

    std::u16string text = to_ustring(idText);
    const auto& args = id.getArguments();
    if (!args.empty()) {
        text += u'(';
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) text += u", ";
            boost::apply_visitor(AppendArgument(text), args[i]);
        }
        text += u')';
    }
    return text;
}

std::u16string MessageCatalog::format(const std::u16string& textTemplate, const resource_core::BaseMsgID& id) {
    const auto& args = id.getArguments();
    std::u16string out;
    out.reserve(textTemplate.size() + 32);
    for (std::size_t i = 0; i < textTemplate.size();) {
        if (textTemplate[i] == u'{') {
            std::size_t j = i + 1;
            std::size_t n = 0;
            // The bound on n stops long digit runs before they overflow: "{12345}" stops at n =
            // 1234, finds "5" where "}" is needed, and stays literal text.
            while (j < textTemplate.size() && textTemplate[j] >= u'0' && textTemplate[j] <= u'9' && n < 1000)
                n = n * 10 + static_cast<std::size_t>(textTemplate[j++] - u'0');
            // The test on j demands at least one digit, which keeps "{}" literal; n is checked
            // from 1 because n - 1 indexes the arguments.
            if (j > i + 1 && j < textTemplate.size() && textTemplate[j] == u'}' && n >= 1 && n <= args.size()) {
                boost::apply_visitor(AppendArgument(out), args[n - 1]);
                i = j + 1;
                continue;
            }
        }
        // After a failed match just the brace is copied and scanning resumes behind it, so "{{1}"
        // gives "{" followed by the first argument.
        out += textTemplate[i++];
    }
    return out;
}

void MessageCatalog::registerText(const std::string& idText, const std::u16string& textTemplate) {
    Texts& t = texts();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.templates[idText] = textTemplate;
}

void MessageCatalog::registerTexts(const std::vector<std::pair<std::string, std::u16string>>& rows) {
    Texts& t = texts();
    std::lock_guard<std::mutex> lock(t.mutex);
    // One lock spans the table, so no lookup runs between two rows. For a repeated id the last row
    // wins.
    for (const auto& row : rows) t.templates[row.first] = row.second;
}

void MessageCatalog::removeText(const std::string& idText) {
    Texts& t = texts();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.templates.erase(idText);
}

bool MessageCatalog::hasText(const std::string& idText) {
    Texts& t = texts();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.templates.count(idText) != 0;
}

} // namespace i18n
} // namespace bx

namespace resource_core {

// Splitting at the last colon lets the catalog contain colons itself: "a:b:c" gives "a:b" and "c".
// The throw comes before the outputs are assigned.
void MutableBaseMsgID::splitIdentifier(const std::string& idText, std::string& catalog, std::string& key) {
    const std::size_t colon = idText.rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("Message ID does not contain catalog name.");
    catalog = idText.substr(0, colon);
    key = idText.substr(colon + 1);
}

std::u16string MutableBaseMsgID::getMessageFromCatalog(const std::string& idText, const Arguments& arguments, bool) {
    MutableBaseMsgID id;
    std::string catalog, key;
    splitIdentifier(idText, catalog, key);
    id.setCatalog(std::move(catalog));
    id.setKey(std::move(key));
    for (const Argument& argument : arguments) id.addArgument(argument);
    return bx::i18n::MessageCatalog::get_message(id, bx::i18n::QzLocale::global());
}

} // namespace resource_core
