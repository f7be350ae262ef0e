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
    map[textElementName(tag).str()].push_back(std::move(info));
    return ended && endedTag == tag;
}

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
