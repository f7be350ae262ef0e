#pragma once
// A file offered to a reader of its own, rule by rule, as the framework offers it, with what each
// rule returns: for tests of the blocks a handler hands on and of where they leave the reader.
#include <string>
#include <vector>

#include "ReaderStateSupport.hpp"
#include "ReaderTestSupport.hpp"
#include "Tamsk/XmlReader.hpp"

namespace readertest {

// The file's elements offered to a reader of its own as the framework offers them (each start to
// the enter rule that wins, each end with its text to the leave rule that wins); what each rule
// returns, with the tag and whether it was the element's end.
struct Emitted {
    std::string tag;
    bool end;
    Krel::Serializer::ContextSequence contexts;
};

// The elements are in the namespace given (AUTOSAR 4.0 by default); any reader of the harness.
template <class Reader>
std::vector<Emitted> replay(Reader& r, const std::string& text,
                            const char16_t* ns = u"http://autosar.org/schema/r4.0") {
    using Krel::Serializer::Context;
    using Krel::Serializer::Transformer;
    readertest::TempFile file(text);
    Tamsk::XmlReader xml(file.path());
    std::vector<Context> open;
    std::vector<std::string> texts;
    std::vector<Emitted> emitted;
    const auto run = [&](const Transformer::RuleList& rules, const Context& event, bool end) {
        const long i = Transformer::findRule(rules, event);
        if (i < 0 || !rules[static_cast<std::size_t>(i)].second) return;
        const Transformer::RuleFunction handler = rules[static_cast<std::size_t>(i)].second;
        emitted.push_back({event.roleName().to_string(), end, handler(event)});
    };
    while (xml.hasNext()) {
        switch (xml.next()) {
        case Tamsk::XmlReader::StartElement: {
            Context c;
            c.setRoleName(Krel::String(xml.getLocalName().toString()));
            c.setUri(Krel::String(ns));
            c.setParentRoleName(open.empty() ? Krel::String() : open.back().roleName());
            c.setParentUri(open.empty() ? Krel::String() : Krel::String(ns));
            c.setIsElement(true);
            open.push_back(c);
            texts.emplace_back();
            run(r.transformer->preTransforms, c, false);
            break;
        }
        case Tamsk::XmlReader::Characters:
            if (!texts.empty()) texts.back() += xml.getText().toString();
            break;
        case Tamsk::XmlReader::EndElement: {
            Context c = open.back();
            c.setIsEndElement(true);
            c.setValue(Krel::String(texts.back()));
            open.pop_back();
            texts.pop_back();
            run(r.transformer->postTransforms, c, true);
            break;
        }
        default:
            break;
        }
    }
    return emitted;
}

} // namespace readertest
