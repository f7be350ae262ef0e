#include "Tamsk/XmlFragment.hpp"
#include "Tamsk/XmlReader.hpp"

#include "ExpatSupport.hpp"

#include "bx/i18n.hpp"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace Tamsk {

namespace {

struct Check {
    XML_Parser parser;
    int depth = 0;
    bool tooDeep = false;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) {
    Check* c = static_cast<Check*>(data);
    // The reader's cap, so that a fragment that passes here can be read back.
    if (++c->depth > XmlReader::kMaxDepth) {
        c->tooDeep = true;
        XML_StopParser(c->parser, XML_FALSE);
    }
}

void XMLCALL onEnd(void* data, const XML_Char*) { --static_cast<Check*>(data)->depth; }

} // namespace

bool isWellFormedFragment(std::string_view utf8, std::string* message) {
    // The wrapper's name cannot be closed by the fragment without leaving a second root behind,
    // which the parser rejects.
    static constexpr std::string_view kOpen = "<tamsk-fragment>";
    static constexpr std::string_view kClose = "</tamsk-fragment>";
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                                   &XML_ParserFree);
    if (!parser) {
        if (message) *message = "0: cannot create the XML parser";
        return false;
    }
    detail::configureSafeParser(parser.get());
    Check check{parser.get()};
    XML_SetUserData(parser.get(), &check);
    XML_SetElementHandler(parser.get(), &onStart, &onEnd);
    // The wrapper's start tag is on the fragment's first line, so the parser's lines are the
    // fragment's.
    bool ok = XML_Parse(parser.get(), kOpen.data(), static_cast<int>(kOpen.size()), XML_FALSE) == XML_STATUS_OK;
    std::size_t pos = 0;
    while (ok && pos < utf8.size()) {
        const std::size_t n = std::min<std::size_t>(utf8.size() - pos, 1 << 20);
        ok = XML_Parse(parser.get(), utf8.data() + pos, static_cast<int>(n), XML_FALSE) == XML_STATUS_OK;
        pos += n;
    }
    if (ok) ok = XML_Parse(parser.get(), kClose.data(), static_cast<int>(kClose.size()), XML_TRUE) == XML_STATUS_OK;
    if (!ok && message) {
        *message = std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                   (check.tooDeep ? detail::nestingTooDeep(XmlReader::kMaxDepth)
                                  : std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))));
    }
    return ok;
}

bool isWellFormedFragment(std::u16string_view text, std::string* message) {
    return isWellFormedFragment(std::string_view(bx::i18n::to_string(text)), message);
}

} // namespace Tamsk
