#pragma once
// Streaming pull reader for XML documents, over a file or an in-memory UTF-16 text.
//
// The document is parsed in bounded chunks; the events of a chunk are kept in buffers that are
// reused, so memory stays flat however large the file is. Names and texts are UTF-8 views
// (XmlStringRef) valid until the next call to next(); hasNext() never invalidates them.
//
// Events: one Other/StartDocument first, then the document's elements, character data, comments,
// processing instructions and document type declaration, then one Other/EndDocument.
//
// Safety: no DTD and no external entity is ever loaded; the declaration of an external entity, a
// reference to an entity nobody declared, and element nesting deeper than kMaxDepth are reader
// errors. Entity expansion stays bounded by the parser's amplification limit.
//
// Errors (unreadable file, text that is not well-formed) throw Tamsk::XmlReaderException with the
// text "<file>:<line>: <message>". Events parsed before the error are delivered first.
#include "Tamsk/Exception.hpp"
#include "Tamsk/Location.hpp"
#include "Tamsk/XmlStringRef.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tamsk {

class XmlReaderSettings {
public:
    XmlReaderSettings() = default;

    // When set, adjacent character data and CDATA sections come as one Characters event.
    bool coalesceCharacters = false;
    // A file of at least this many bytes is parsed on a thread of its own, up to three batches of
    // events ahead of the reader, so that parsing and what the caller does with the events overlap.
    // The events, their texts, lines and errors are the same either way.
    std::uint64_t parseAheadFrom = 1u << 20;

    XmlReaderSettings& setCoalesceCharacters(bool on) {
        coalesceCharacters = on;
        return *this;
    }
    XmlReaderSettings& setParseAheadFrom(std::uint64_t bytes) {
        parseAheadFrom = bytes;
        return *this;
    }
};

// A reader error, with the position it was found at.
class XmlReaderException : public Exception {
public:
    XmlReaderException(const Location& location, const std::string& message);
    const Location& getLocation() const { return fLocation; }
    const std::string& getParserMessage() const { return fParserMessage; }

private:
    Location fLocation;
    std::string fParserMessage;
};

namespace detail {
// Layout of the reader's buffered events; only the reader's inline accessors use it.
struct XmlStr {
    std::uint32_t off = 0;
    std::uint32_t len = 0;
};
struct XmlEvent {
    std::uint8_t type = 3;  // XmlReader::EventType
    std::uint8_t other = 0; // XmlReader::OtherKind
    bool cdata = false;
    int depth = 0;
    unsigned line = 0;
    XmlStr uri, local, prefix, text;
    std::uint32_t attrBegin = 0, attrCount = 0;
    std::uint32_t nsBegin = 0, nsCount = 0;
    // A start element: the index of its end in the same batch; 0 when the end is not there.
    std::uint32_t end = 0;
};
struct XmlAttr {
    XmlStr uri, local, prefix, value;
};
struct XmlNsDecl {
    XmlStr prefix, uri;
};
} // namespace detail

class XmlReader {
public:
    enum EventType { StartElement, EndElement, Characters, Other };
    // What an `Other` event is.
    enum OtherKind { NotOther, StartDocument, EndDocument, Comment, ProcessingInstruction, DocumentType };

    static constexpr int kMaxDepth = 10000;

    // Reads the file at `path` (UTF-8). The encoding comes from the document (BOM or declaration;
    // UTF-8, UTF-16, ASCII, ISO-8859-1 and windows-1252 are known). Throws when the file cannot be
    // opened.
    explicit XmlReader(const std::string& path, const XmlReaderSettings& settings = XmlReaderSettings());
    // Reads an in-memory text. It is converted to UTF-8 first; the encoding its XML declaration
    // names is ignored. `documentName` is the file name of the locations (empty by default; error
    // texts then say "<memory>").
    XmlReader(std::u16string_view text, const XmlReaderSettings& settings, std::string documentName = std::string());
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    // How many readers this process has made so far, on every thread: the guards that an operation
    // reads no XML compare it before and after.
    static std::uint64_t readersMade() noexcept;
    // How many bytes the parsers of this process have scanned so far, on every thread: a token that
    // a chunk ends inside is scanned again from its start with the next chunk, and counted again.
    // The guards that a parse costs in step with its document compare it before and after.
    static std::uint64_t bytesScanned() noexcept;
    XmlReader& operator=(const XmlReader&) = delete;

    // Whether another event follows. May parse ahead; throws the pending error when the events
    // before it are used up.
    bool hasNext() { return fEvent + 1 < fEnd || hasNextSlow(); }
    // Moves to the next event and returns its kind. Throws when there is none.
    EventType next() {
        if (fEvent + 1 < fEnd) {
            // The batch was written while its chunk was parsed, long before its events are read:
            // the record six ahead is fetched meanwhile, so that reading it waits for no memory, even
            // past a run of events that cost little (ends, blank text).
            // (A fetch past the batch's end is harmless, so the address is made as a number.)
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(fEvent) +
                                                             7 * sizeof(detail::XmlEvent)));
            // And the name or text of the record four ahead (a start's name or a text; only one of
            // the two offsets is set), fetched in its turn: a batch parsed ahead on another thread
            // is in that thread's cache, not this one's.
            // Its attributes' records too, which lie apart from the events.
            if (fEvent + 4 < fEnd) {
                __builtin_prefetch(fArena + fEvent[4].local.off + fEvent[4].text.off);
                if (fEvent[4].attrCount != 0) __builtin_prefetch(fAttrs + fEvent[4].attrBegin);
            }
            // And, two ahead, the text of the first attribute's value, its record fetched by now.
            if (fEvent + 2 < fEnd && fEvent[2].attrCount != 0)
                __builtin_prefetch(fArena + fAttrs[fEvent[2].attrBegin].value.off);
            return static_cast<EventType>((++fEvent)->type);
        }
        return nextSlow();
    }

    EventType getEventType() const { return static_cast<EventType>(fEvent->type); }
    OtherKind getOtherKind() const { return static_cast<OtherKind>(fEvent->other); }

    // Element events: local name, namespace URI and prefix of the element. Processing
    // instructions and the document type: the target or root name as local name.
    XmlStringRef getLocalName() const { return ref(fEvent->local); }
    XmlStringRef getNamespaceUri() const { return ref(fEvent->uri); }
    XmlStringRef getPrefix() const { return ref(fEvent->prefix); }

    // Characters: the text (entities and character references decoded, line ends normalised to
    // LF). Comments and processing instructions: their content. Empty otherwise.
    XmlStringRef getText() const { return ref(fEvent->text); }
    // Characters only: the text is empty or only blanks, tabs and line ends.
    bool isWhiteSpace() const;
    // StartElement only: neither the element nor any element in it has attributes, and up to its end
    // in the events read so far it holds no text but blanks, tabs and line ends (false when its end is
    // not among them).
    bool holdsNothing() const;
    // Characters only: the text is one CDATA section (never set when characters are coalesced).
    bool isCData() const { return fEvent->cdata; }

    // Namespace declarations of the current start element, in document order ("" for the default
    // namespace prefix). 0 for every other event.
    int getNamespaceCount() const { return static_cast<int>(fEvent->nsCount); }
    XmlStringRef getNamespacePrefix(int index) const { return ref(ns(index).prefix); }
    XmlStringRef getNamespaceUri(int index) const { return ref(ns(index).uri); }

    // Attributes of the current start element in document order, namespace declarations
    // excluded. 0 for every other event.
    int getAttributeCount() const { return static_cast<int>(fEvent->attrCount); }
    XmlStringRef getAttributePrefix(int index) const { return ref(attr(index).prefix); }
    XmlStringRef getAttributeNamespace(int index) const { return ref(attr(index).uri); }
    XmlStringRef getAttributeLocalName(int index) const { return ref(attr(index).local); }
    XmlStringRef getAttributeValue(int index) const { return ref(attr(index).value); }

    // Position of the current event: file name and the line (1-based) where its markup or text
    // begins; line 0 before the first event. Columns are not tracked for events (0); errors
    // carry the column the parser reports.
    Location getLocation() const { return Location(fFileName, fEvent->line, 0); }
    unsigned getLineNumber() const { return fEvent->line; }
    const std::string& getFileName() const { return *fFileName; }
    // Element depth of the current event: 1 for the document element's start and end and for the
    // text directly inside it, 0 outside it.
    int getDepth() const { return fEvent->depth; }

    // Passes over the current start element with all its content, when the element's end is among
    // the events parsed so far and `enter` accepts every element start inside it: it is called as
    // enter(local, uri, parentMark, mark) with the names of that element and the mark its parent
    // was given (`rootMark` for the current element), sets `mark` and returns whether the element
    // may be passed over. The element's end then becomes the current event and true is returned;
    // otherwise nothing changes. Nothing is parsed, so a pending error stays where it was.
    template <class Mark, class Enter>
    bool skipElement(const Mark& rootMark, Enter&& enter) {
        if (fEvent->type != StartElement || fEvent->end == 0) return false;
        const detail::XmlEvent* const end = fFirst + fEvent->end;
        if (end >= fEnd) return false;
        // An element refused before stays refused within an element that holds it, so the content of
        // an element is looked at about once however deep it nests.
        if (fRefused > fEvent && fRefused < end) return false;
        // The marks of the open elements; content nested deeper is left to the caller.
        constexpr int kMaxOpen = 32;
        Mark open[kMaxOpen];
        int depth = 0;
        open[depth++] = rootMark;
        for (const detail::XmlEvent* e = fEvent + 1; e < end; ++e) {
            if (e->type == StartElement) {
                if (depth == kMaxOpen || !enter(ref(e->local), ref(e->uri), open[depth - 1], open[depth])) {
                    fRefused = e;
                    return false;
                }
                ++depth;
            } else if (e->type == EndElement) {
                --depth;
            }
        }
        fEvent = end;
        return true;
    }

private:
    struct Impl;

    XmlStringRef ref(const detail::XmlStr& s) const { return XmlStringRef(fArena + s.off, s.len); }
    const detail::XmlAttr& attr(int index) const {
        if (static_cast<unsigned>(index) >= fEvent->attrCount) indexError(index);
        return fAttrs[fEvent->attrBegin + static_cast<unsigned>(index)];
    }
    const detail::XmlNsDecl& ns(int index) const {
        if (static_cast<unsigned>(index) >= fEvent->nsCount) indexError(index);
        return fNss[fEvent->nsBegin + static_cast<unsigned>(index)];
    }
    [[noreturn]] static void indexError(int index);
    bool hasNextSlow();
    EventType nextSlow();
    void init();

    std::unique_ptr<Impl> fImpl;
    std::shared_ptr<const std::string> fFileName;
    // The current event and the end of the events that may be read in its batch.
    const detail::XmlEvent* fEvent = nullptr;
    const detail::XmlEvent* fEnd = nullptr;
    // The first event of the batch, and the element start skipElement last refused in it.
    const detail::XmlEvent* fFirst = nullptr;
    const detail::XmlEvent* fRefused = nullptr;
    const char* fArena = "";
    const detail::XmlAttr* fAttrs = nullptr;
    const detail::XmlNsDecl* fNss = nullptr;
};

} // namespace Tamsk
