#pragma once
// Compact in-memory XML writer: no indentation, no line breaks. Texts and attribute values are
// escaped as Tamsk/XmlEscape.hpp describes; names are written as given.
#include <memory>
#include <string>

namespace Tamsk {

class XmlWriterSettings {
public:
    // (write the XML declaration, the encoding name it states, write empty elements as "<X/>").
    explicit XmlWriterSettings(bool writeXmlDeclaration = true, std::string encoding = "UTF-8",
                               bool selfCloseEmptyElements = true)
        : fWriteXmlDeclaration(writeXmlDeclaration), fEncoding(std::move(encoding)),
          fSelfCloseEmptyElements(selfCloseEmptyElements) {}

    bool writeXmlDeclaration() const { return fWriteXmlDeclaration; }
    const std::string& encoding() const { return fEncoding; }
    bool selfCloseEmptyElements() const { return fSelfCloseEmptyElements; }

private:
    bool fWriteXmlDeclaration;
    std::string fEncoding;
    bool fSelfCloseEmptyElements;
};

class XmlWriter {
public:
    explicit XmlWriter(const XmlWriterSettings& settings = XmlWriterSettings());
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // `<?xml version="1.0" encoding="<encoding>"?>` when the settings ask for it.
    void writeStartDocument();
    void writeStartElement(const std::u16string& name);
    // Only directly after writeStartElement or another attribute; throws Tamsk::Exception else.
    void writeAttribute(const std::u16string& name, const std::u16string& value);
    // Character data of the open element. An empty text adds nothing (the element stays empty).
    void writeValue(const std::u16string& text);
    // Closes the innermost open element; throws Tamsk::Exception when none is open.
    void writeEndElement();
    // Closes every element still open.
    void writeEndDocument();

    // The document written so far.
    const std::u16string& getContentAsString() const;
    // Code units replaced by U+FFFD because XML cannot carry them.
    std::size_t replacedCharacterCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

} // namespace Tamsk
