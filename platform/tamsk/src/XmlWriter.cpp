/*
 * Builds an XML document as UTF-16 text in memory and keeps a stack of the names of open elements.
 * A start tag stays without its ">" until text, a child element or its end arrives, so that
 * attributes can still follow it and an empty element can end in "/>". Attributes therefore have
 * to be written straight after writeStartElement, before any text or child.
 */
#include "Tamsk/XmlWriter.hpp"

#include "Tamsk/Exception.hpp"
#include "Tamsk/XmlEscape.hpp"

#include "bx/i18n.hpp"

#include <vector>

namespace Tamsk {

struct XmlWriter::Impl {
    XmlWriterSettings settings;
    std::u16string out;
    std::vector<std::u16string> open;
    bool tagOpen = false; // "<name attr=..." written, ">" not yet
    // Sum of what the two escaping functions return, over text and attribute values alike.
    std::size_t replaced = 0;

    void closeTag() {
        if (tagOpen) {
            out.push_back(u'>');
            tagOpen = false;
        }
    }
};

XmlWriter::XmlWriter(const XmlWriterSettings& settings) : fImpl(new Impl{settings, {}, {}, false, 0}) {}
XmlWriter::~XmlWriter() = default;

void XmlWriter::writeStartDocument() {
    if (!fImpl->settings.writeXmlDeclaration()) return;
    fImpl->out += u"<?xml version=\"1.0\" encoding=\"";
    bx::i18n::append_utf16(fImpl->out, fImpl->settings.encoding());
    fImpl->out += u"\"?>";
}

void XmlWriter::writeStartElement(const std::u16string& name) {
    fImpl->closeTag();
    fImpl->out.push_back(u'<');
    fImpl->out += name;
    fImpl->open.push_back(name);
    fImpl->tagOpen = true;
}

void XmlWriter::writeAttribute(const std::u16string& name, const std::u16string& value) {
    if (!fImpl->tagOpen) throw Exception("Tamsk::XmlWriter: attribute written outside a start tag");
    fImpl->out.push_back(u' ');
    fImpl->out += name;
    fImpl->out += u"=\"";
    fImpl->replaced += xml::appendEscapedAttribute(fImpl->out, value);
    fImpl->out.push_back(u'"');
}

void XmlWriter::writeValue(const std::u16string& text) {
    // Returning before closeTag() leaves the start tag open, so an element given empty text can
    // still take attributes or end in "/>".
    if (text.empty()) return;
    fImpl->closeTag();
    fImpl->replaced += xml::appendEscapedText(fImpl->out, text);
}

void XmlWriter::writeEndElement() {
    Impl& w = *fImpl;
    if (w.open.empty()) throw Exception("Tamsk::XmlWriter: no open element to end");
    if (w.tagOpen && w.settings.selfCloseEmptyElements()) {
        w.out += u"/>";
        w.tagOpen = false;
    } else {
        w.closeTag();
        w.out += u"</";
        w.out += w.open.back();
        w.out.push_back(u'>');
    }
    w.open.pop_back();
}

// Ends the innermost element first. With nothing open it does nothing, so the exception in
// writeEndElement is not reached from here.
void XmlWriter::writeEndDocument() {
    while (!fImpl->open.empty()) writeEndElement();
}

const std::u16string& XmlWriter::getContentAsString() const { return fImpl->out; }

std::size_t XmlWriter::replacedCharacterCount() const { return fImpl->replaced; }

} // namespace Tamsk
