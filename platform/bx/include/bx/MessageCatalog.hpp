#pragma once
// The host's message catalog: the text of a message id with its arguments filled in.
//
// Texts are templates registered per id text ("<catalog>:<key>"). A placeholder {n} (n from 1)
// is replaced by the n-th argument: a UTF-16 text as it is, a narrow text read as UTF-8, an
// integer in decimal. A placeholder without an argument stays as it is, and argument texts are
// never scanned for placeholders again. An id without a registered text gives the id text, then
// the arguments in parentheses, joined by ", " ("QDK:autosar:key(/A/B, a.arxml, 12)").
#include <string>
#include <utility>
#include <vector>

namespace resource_core {
class BaseMsgID;
}

namespace bx {
namespace i18n {

class QzLocale {
public:
    explicit QzLocale(std::string name) : fName(std::move(name)) {}
    const std::string& name() const { return fName; }
    // The process locale of the messages; "en_US". The catalog has one language.
    static const QzLocale& global();

private:
    std::string fName;
};

class MessageCatalog {
public:
    static std::u16string get_message(const resource_core::BaseMsgID& id, const QzLocale& locale);

    // Registers (or replaces) the template of one id text.
    static void registerText(const std::string& idText, const std::u16string& textTemplate);
    // Registers a table of (id text, template) rows.
    static void registerTexts(const std::vector<std::pair<std::string, std::u16string>>& rows);
    // Removes a registered template; the id then gets the default text again.
    static void removeText(const std::string& idText);
    static bool hasText(const std::string& idText);

    // The template with the arguments filled in, as get_message does it.
    static std::u16string format(const std::u16string& textTemplate, const resource_core::BaseMsgID& id);
};

} // namespace i18n
} // namespace bx
