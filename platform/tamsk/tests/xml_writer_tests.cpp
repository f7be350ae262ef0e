/*
 * Drives the XML writer through short call sequences and compares the complete output with a
 * literal. The escaping functions and the fragment check are also exercised on their own, with
 * UTF-8 results spelled out byte by byte. One test closes the loop by feeding the writer's output
 * to the reader and expecting the same attribute and text back. Writers are built fresh inside the
 * tests, so no state passes from one to the next.
 */
#include "Tamsk/XmlEscape.hpp"
#include "Tamsk/XmlFragment.hpp"
#include "Tamsk/XmlReader.hpp"
#include "Tamsk/XmlWriter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tamsk::XmlWriter;
using Tamsk::XmlWriterSettings;

TEST(XmlWriter, CompactDocumentWithDeclaration) {
    XmlWriter w(XmlWriterSettings(true, "UTF-8", true));
    w.writeStartDocument();
    w.writeStartElement(u"ROOT");
    w.writeStartElement(u"LONG-NAME");
    w.writeStartElement(u"L-4");
    w.writeAttribute(u"L", u"EN");
    w.writeValue(u"text");
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(u"DESC");
    w.writeEndElement();
    w.writeEndDocument();
    EXPECT_EQ(w.getContentAsString(),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><LONG-NAME><L-4 L=\"EN\">text</L-4></LONG-NAME>"
              u"<DESC/></ROOT>");
}

TEST(XmlWriter, SettingsChooseDeclarationAndEmptyElementForm) {
    XmlWriter w(XmlWriterSettings(false, "UTF-8", false));
    w.writeStartDocument();
    w.writeStartElement(u"A");
    w.writeStartElement(u"B");
    w.writeValue(u"");
    // Neither B nor A has been closed at this point, so writeEndDocument must supply both end
    // tags, innermost first.
    w.writeEndDocument();
    EXPECT_EQ(w.getContentAsString(), u"<A><B></B></A>");
}

TEST(XmlWriter, EscapesTextAndAttributes) {
    XmlWriter w;
    w.writeStartElement(u"A");
    w.writeAttribute(u"v", u"a&b<c>d\"e'f\tg\nh\ri");
    w.writeValue(u"a&b<c>d\"e'f\tg\nh\ri");
    w.writeEndElement();
    // Tab and line feed become references only in the attribute, because a parser turns them into
    // spaces there. Carriage return is a reference in both places, since a parser would otherwise
    // normalise it to a line feed. The double quote needs escaping only inside the quoted
    // attribute.
    EXPECT_EQ(w.getContentAsString(),
              u"<A v=\"a&amp;b&lt;c&gt;d&quot;e'f&#9;g&#10;h&#13;i\">a&amp;b&lt;c&gt;d\"e'f\tg\nh&#13;i</A>");
    EXPECT_EQ(w.replacedCharacterCount(), 0u);
}

TEST(XmlWriter, CharactersXmlCannotCarryBecomeReplacement) {
    XmlWriter w;
    w.writeStartElement(u"A");
    // Four units are unusable: the control 0x01, the high surrogate 0xD800 with no low half after
    // it, the lone low surrogate 0xDC00, and 0xFFFE. The last two units form a valid pair,
    // U+1F600, and must survive.
    const std::u16string bad{u'a', char16_t(0x01), char16_t(0xD800), u'b', char16_t(0xDC00), char16_t(0xFFFE),
                             char16_t(0xD83D), char16_t(0xDE00)};
    w.writeValue(bad);
    w.writeEndElement();
    EXPECT_EQ(w.getContentAsString(), u"<A>a\ufffd\ufffdb\ufffd\ufffd\U0001F600</A>");
    EXPECT_EQ(w.replacedCharacterCount(), 4u);
}

TEST(XmlWriter, MisuseThrows) {
    XmlWriter w;
    EXPECT_THROW(w.writeEndElement(), Tamsk::Exception);
    w.writeStartElement(u"A");
    w.writeValue(u"x");
    // The text before this call has already ended A's start tag, so an attribute has nowhere to
    // go.
    EXPECT_THROW(w.writeAttribute(u"a", u"b"), Tamsk::Exception);
}

TEST(XmlWriter, WhatIsWrittenReadsBackUnchanged) {
    const std::u16string texts[] = {u"plain", u"a&b<c>d]]>e", u"line1\r\nline2\rline3\n", u"\t lead and trail \t",
                                    u"\u00e9\u20ac\U0001F600"};
    for (const std::u16string& t : texts) {
        XmlWriter w;
        w.writeStartDocument();
        w.writeStartElement(u"R");
        w.writeAttribute(u"a", t);
        w.writeValue(t);
        w.writeEndDocument();
        Tamsk::XmlReader r(w.getContentAsString(), Tamsk::XmlReaderSettings().setCoalesceCharacters(true));
        std::u16string attr, text;
        // Text is appended rather than assigned, so the comparison holds even if the reader
        // delivers it in several events.
        while (r.hasNext()) {
            const auto type = r.next();
            if (type == Tamsk::XmlReader::StartElement) attr = r.getAttributeValue(0).toUString();
            if (type == Tamsk::XmlReader::Characters) text += r.getText().toUString();
        }
        EXPECT_EQ(attr, t);
        EXPECT_EQ(text, t);
    }
}

TEST(XmlEscape, Utf8OutputAndComments) {
    std::string out;
    EXPECT_EQ(Tamsk::xml::appendEscapedText(out, u"<\u00e9>&\r"), 0u);
    EXPECT_EQ(out, "&lt;\xc3\xa9&gt;&amp;&#13;");
    out.clear();
    Tamsk::xml::appendEscapedAttribute(out, u"\"\n");
    EXPECT_EQ(out, "&quot;&#10;");
    // XML forbids "--" inside a comment and a hyphen right before its end. A space therefore
    // follows each hyphen that precedes another hyphen or ends the text: "x---" gives "x- - - ".
    // Markup characters stay as they are.
    const std::pair<std::u16string, std::string> comments[] = {
        {u"model a--b", "model a- -b"}, {u"x---", "x- - - "}, {u"end-", "end- "}, {u"<&>", "<&>"}, {u"", ""}};
    for (const auto& c : comments) {
        out.clear();
        Tamsk::xml::appendEscapedComment(out, c.first);
        EXPECT_EQ(out, c.second);
    }
}

TEST(XmlFragment, WellFormedContentIsAccepted) {
    const char* good[] = {"", "text", "a<b>c</b>d", "<x:y z=\"1\"/>", "&amp;&lt;&#65;&#x42;", "<!--c--><?pi x?>",
                          "<![CDATA[<raw>]]>", "\xc3\xa9"};
    for (const char* f : good) EXPECT_TRUE(Tamsk::isWellFormedFragment(std::string_view(f))) << f;
    EXPECT_TRUE(Tamsk::isWellFormedFragment(std::u16string_view(u"<P>caf\u00e9</P>")));
}

TEST(XmlFragment, BrokenOrEscapingContentIsRejected) {
    // The third entry would balance if the text were merely wrapped in a tamsk-fragment element,
    // because it closes that element and opens another.
    const char* bad[] = {"<b>", "</x>", "a</tamsk-fragment><tamsk-fragment>b", "&nbsp;", "<!DOCTYPE x>", "]]>",
                         "<?xml version='1.0'?>", "a < b", "\xff"};
    for (const char* f : bad) EXPECT_FALSE(Tamsk::isWellFormedFragment(std::string_view(f))) << f;
    std::string message;
    EXPECT_FALSE(Tamsk::isWellFormedFragment(std::string_view("ok\n<b>\n&bad;"), &message));
    EXPECT_EQ(message, "3: undefined entity");
    std::string deep;
    // The inclusive bound yields kMaxDepth + 1 balanced levels, so depth is the only thing wrong
    // with this input.
    for (int i = 0; i <= Tamsk::XmlReader::kMaxDepth; ++i) deep += "<a>";
    for (int i = 0; i <= Tamsk::XmlReader::kMaxDepth; ++i) deep += "</a>";
    EXPECT_FALSE(Tamsk::isWellFormedFragment(std::string_view(deep), &message));
    EXPECT_EQ(message, "1: elements nested deeper than 10000 levels");
}

} // namespace
