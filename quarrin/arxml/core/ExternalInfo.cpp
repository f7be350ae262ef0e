#include "arxml/core/ExternalInfo.hpp"

#include "Krel/Log.hpp"
#include "Tamsk/XmlEscape.hpp"
#include "Tamsk/XmlReader.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "bx/i18n.hpp"

#include <cstdio>
#include <stdexcept>

namespace mmArplatform {

namespace {

// The parts of a text between "#" separators, empty parts kept.
std::vector<std::u16string> splitAtHash(const std::u16string& text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hash = text.find(u'#', start);
        if (hash == std::u16string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, hash - start));
        start = hash + 1;
    }
}

// The element names of the identifiable document, by index: containers first, then the two text
// elements.
enum Tag { Root = 0, Desc = 1, LongName = 2, L4 = 3, L2 = 4, Unknown = -1 };

Tag tagOf(const Tamsk::XmlStringRef& name) {
    static const char* const kNames[] = {"ROOT", "DESC", "LONG-NAME", "L-4", "L-2"};
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i]) return static_cast<Tag>(i);
    return Unknown;
}

const Krel::String& textElementName(Tag tag) { return tag == L4 ? tags::kL4 : tags::kL2; }

// Reads one L-4 or L-2 element after its start; true when its end was read too.
bool readTextElement(Tamsk::XmlReader& reader, Tag tag, IdentifiableMap& map) {
    IdentifiableInfo info;
    if (reader.getAttributeCount() == 1 && reader.getAttributeLocalName(0) == "L")
        info.language = reader.getAttributeValue(0).toUString();
    bool ended = false;
    Tag endedTag = Unknown;
    for (;;) {
        if (!reader.hasNext()) throw std::runtime_error("Unexpected end of XML");
        const Tamsk::XmlReader::EventType event = reader.next();
        if (event == Tamsk::XmlReader::StartElement) throw std::runtime_error("Unexpected element");
        if (event == Tamsk::XmlReader::Characters) {
            if (reader.isWhiteSpace()) continue;
            info.text = reader.getText().toUString();
            break;
        }
        if (event == Tamsk::XmlReader::EndElement) {
            ended = true;
            endedTag = tagOf(reader.getLocalName());
            break;
        }
    }
    map[std::u16string(textElementName(tag).view())].push_back(std::move(info));
    return ended && endedTag == tag;
}

// A reading of the document in the form documentOf writes it, without an XML parser: the writer
// reads the document of every identifiable it writes. Gives the entries the parser gives; false
// (the map then holds no meaning) for any text it does not take as that form, which the parser
// then reads: other declarations, blanks between elements, other quotes or attributes, characters
// or entities that the parser would change or refuse, a fault.
class CanonicalDocument {
public:
    explicit CanonicalDocument(std::u16string_view text) : fText(text) {}

    bool read(IdentifiableMap& map) {
        static constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        if (fText.substr(0, kDeclaration.size()) != kDeclaration) return false;
        fAt = kDeclaration.size();
        Tag open[3];
        std::size_t depth = 0;
        do {
            if (!take(u'<')) return false;
            if (take(u'/')) {
                // An end tag: the name of the element it closes.
                if (depth == 0 || !takeName(open[depth - 1]) || !take(u'>')) return false;
                --depth;
                continue;
            }
            const Tag tag = name();
            // ROOT holds LONG-NAME and DESC, they hold L-4 and L-2.
            const bool fits = depth == 0 ? tag == Root : depth == 1 ? (tag == LongName || tag == Desc)
                                                                    : (tag == L4 || tag == L2);
            if (!fits) return false;
            if (tag == L4 || tag == L2) {
                if (!readTextElement(tag, map)) return false;
                continue;
            }
            if (take(u'/')) {
                if (!take(u'>')) return false;
                continue;
            }
            if (!take(u'>')) return false;
            open[depth++] = tag;
        } while (depth > 0);
        return fAt == fText.size();
    }

private:
    bool take(char16_t c) {
        if (fAt >= fText.size() || fText[fAt] != c) return false;
        ++fAt;
        return true;
    }
    bool takeName(Tag tag) {
        static const std::u16string_view kNames[] = {u"ROOT", u"DESC", u"LONG-NAME", u"L-4", u"L-2"};
        const std::u16string_view expected = kNames[tag];
        if (fText.substr(fAt, expected.size()) != expected) return false;
        fAt += expected.size();
        return true;
    }
    // The element name at the position, when it is one of the five and ends there.
    Tag name() {
        for (const Tag tag : {Root, Desc, LongName, L4, L2}) {
            const std::size_t at = fAt;
            if (takeName(tag) && fAt < fText.size() &&
                (fText[fAt] == u'>' || fText[fAt] == u'/' || fText[fAt] == u' '))
                return tag;
            fAt = at;
        }
        return Unknown;
    }
    // An L-4 or L-2 after its name: an attribute L or none, then its text or nothing.
    bool readTextElement(Tag tag, IdentifiableMap& map) {
        IdentifiableInfo info;
        if (take(u' ')) {
            if (!take(u'L') || !take(u'=') || !take(u'"') || !readUntil(u'"', true, info.language)) return false;
        }
        if (take(u'/')) {
            if (!take(u'>')) return false;
        } else {
            if (!take(u'>') || !readUntil(u'<', false, info.text) || !take(u'/') || !takeName(tag) || !take(u'>'))
                return false;
            // Blanks alone are no text to the parser's reader.
            if (info.text.find_first_not_of(u" \t\n\r") == std::u16string::npos) info.text.clear();
        }
        map[std::u16string(textElementName(tag).view())].push_back(std::move(info));
        return true;
    }
    // The characters up to the delimiter (taken too), the five entities and character references
    // replaced. Only characters that the parser keeps as they are, as the escapers write them.
    bool readUntil(char16_t delimiter, bool attribute, std::u16string& out) {
        for (;;) {
            if (fAt >= fText.size()) return false;
            const char16_t c = fText[fAt];
            if (c == delimiter) {
                ++fAt;
                return true;
            }
            if (c == u'&') {
                if (!readReference(out)) return false;
                continue;
            }
            const bool kept = c >= 0x80 ? !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF
                                        : (c >= 0x20 && c != u'<' && c != u'>') ||
                                              (!attribute && (c == u'\t' || c == u'\n'));
            if (!kept) return false;
            out.push_back(c);
            ++fAt;
        }
    }
    bool readReference(std::u16string& out) {
        static const std::pair<std::u16string_view, char16_t> kEntities[] = {
            {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''},
            {u"&#9;", u'\t'}, {u"&#10;", u'\n'}, {u"&#13;", u'\r'}};
        for (const auto& entity : kEntities) {
            if (fText.substr(fAt, entity.first.size()) == entity.first) {
                out.push_back(entity.second);
                fAt += entity.first.size();
                return true;
            }
        }
        return false;
    }

    std::u16string_view fText;
    std::size_t fAt = 0;
};

} // namespace

// ---- ExternalInfo -------------------------------------------------------------------------------

ExternalInfo::~ExternalInfo() = default;
Krel::String ExternalInfo::getUuid() const { return data; }
void ExternalInfo::setUuid(const Krel::String& uuid) { data = uuid; }
Krel::String ExternalInfo::str() const { return data; }

// ---- ExternalInfo_identifiable ------------------------------------------------------------------

ExternalInfo_identifiable::~ExternalInfo_identifiable() = default;
Krel::String ExternalInfo_identifiable::str() const { return data; }

void ExternalInfo_identifiable::SetData(const IdentifiableMap& map) { data = documentOf(map); }

Krel::String ExternalInfo_identifiable::documentOf(const IdentifiableMap& map) {
    // The document as Tamsk::XmlWriter writes it with its default settings (the declaration, no
    // blanks between elements, an empty element closed in its start tag), built straight into one
    // buffer: the passes after reading write a document per identifiable.
    static const std::pair<std::u16string, std::u16string> groups[] = {
        {std::u16string(tags::kL4.view()), std::u16string(tags::kLongName.view())},
        {std::u16string(tags::kL2.view()), std::u16string(tags::kDesc.view())}};
    static const std::u16string attrL(tags::kAttrL.view());
    static thread_local std::u16string out;
    out.assign(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT");
    bool rootOpen = true;  // "<ROOT" written, its ">" not yet
    for (const auto& group : groups) {
        auto it = map.find(group.first);
        if (it == map.end()) continue;
        if (rootOpen) out.push_back(u'>');
        rootOpen = false;
        out.push_back(u'<');
        out += group.second;
        if (it->second.empty()) {
            out += u"/>";
            continue;
        }
        out.push_back(u'>');
        for (const IdentifiableInfo& info : it->second) {
            out.push_back(u'<');
            out += group.first;
            if (!info.language.empty()) {
                out.push_back(u' ');
                out += attrL;
                out += u"=\"";
                Tamsk::xml::appendEscapedAttribute(out, info.language);
                out.push_back(u'"');
            }
            if (info.text.empty()) {
                out += u"/>";
                continue;
            }
            out.push_back(u'>');
            Tamsk::xml::appendEscapedText(out, info.text);
            out += u"</";
            out += group.first;
            out.push_back(u'>');
        }
        out += u"</";
        out += group.second;
        out.push_back(u'>');
    }
    out += rootOpen ? u"/>" : u"</ROOT>";
    return Krel::String(out);
}

void ExternalInfo_identifiable::GetData(IdentifiableMap& map) const {
    map.clear();
    if (data.empty()) return;
    if (CanonicalDocument(data.view()).read(map)) return;
    map.clear();
    try {
        Tamsk::XmlReader reader(data.view(), Tamsk::XmlReaderSettings().setCoalesceCharacters(true));
        std::vector<Tag> open;
        bool started = false;
        // Until the element that opened the document is closed again.
        while (!started || !open.empty()) {
            if (!reader.hasNext()) throw std::runtime_error("Unexpected end of XML");
            switch (reader.next()) {
            case Tamsk::XmlReader::Characters:
                if (!reader.isWhiteSpace()) throw std::runtime_error("Unexpected text");
                break;
            case Tamsk::XmlReader::StartElement: {
                started = true;
                const Tag tag = tagOf(reader.getLocalName());
                if (tag == Unknown) throw std::runtime_error("Invalid tag");
                if (tag == L4 || tag == L2) {
                    if (!readTextElement(reader, tag, map)) open.push_back(tag);
                } else {
                    open.push_back(tag);
                }
                break;
            }
            case Tamsk::XmlReader::EndElement:
                started = true;
                if (tagOf(reader.getLocalName()) == Unknown || open.empty())
                    throw std::runtime_error("Unexpected element end");
                open.pop_back(); // nesting is not checked beyond the five names
                break;
            default:
                break;
            }
        }
    } catch (const std::exception& e) {
        // The entries read before the fault stay; the export then lacks the rest.
        krelLogError("Cannot read the long names and descriptions stored on '%s': %s", ownerName.c_str(), e.what());
    } catch (...) {
        krelLogError("Cannot read the long names and descriptions stored on '%s': %s", ownerName.c_str(),
                     "unknown error");
    }
}

// ---- ExternalInfo_ib ----------------------------------------------------------------------------

ExternalInfo_ib::~ExternalInfo_ib() = default;
Krel::String ExternalInfo_ib::getUuid() const { return Krel::String(); }
void ExternalInfo_ib::setUuid(const Krel::String&) {}
Krel::String ExternalInfo_ib::str() const { return data; }

// ---- ExternalInfo_XmlOptions --------------------------------------------------------------------

ExternalInfo_XmlOptions::ExternalInfo_XmlOptions(const Krel::String& text) : ExternalInfo(text) { parse(); }
ExternalInfo_XmlOptions::~ExternalInfo_XmlOptions() = default;

Krel::String ExternalInfo_XmlOptions::str() const { return value + u"#" + type; }

void ExternalInfo_XmlOptions::parse() {
    if (data.empty()) return;
    const std::vector<std::u16string> parts = splitAtHash(data.str());
    if (parts.size() != 2) return;
    value = parts[0];
    type = parts[1];
}

Krel::String ExternalInfo_XmlOptions::getDefaultValue() const {
    if (value == u"ReadOnly") return Krel::String(u"READ-ONLY");
    if (value == u"ReadWrite") return Krel::String(u"READ-WRITE");
    if (value == u"NotAccessible") return Krel::String(u"NOT-ACCESSIBLE");
    return value;
}

// ---- ExternalInfo_Generic -----------------------------------------------------------------------

void ExternalInfo_Generic::SetData(const Pairs& pairs) { data = textOf(pairs); }

Krel::String ExternalInfo_Generic::textOf(const Pairs& pairs) {
    char count[32];
    std::snprintf(count, sizeof count, "%d", static_cast<int>(pairs.size()));
    std::u16string text = bx::i18n::to_ustring(count);
    for (const auto& pair : pairs) {
        text += u'#';
        text += pair.first;
        text += u'#';
        text += pair.second;
    }
    // Stored as its 8-bit form, as the host reads it.
    return Krel::String(bx::i18n::to_string(text));
}

void ExternalInfo_Generic::GetData(Pairs& pairs) const {
    pairs.clear();
    if (data.empty()) return;
    const std::vector<std::u16string> parts = splitAtHash(data.str());
    for (std::size_t i = 1; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::u16string());
}

} // namespace mmArplatform
