#include "Tamsk/XmlReader.hpp"

#include "ExpatSupport.hpp"

#include "bx/i18n.hpp"

#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Tamsk {

XmlReaderException::XmlReaderException(const Location& location, const std::string& message)
    : Exception((location.getFileName().empty() ? std::string("<memory>") : location.getFileName()) + ":" +
                std::to_string(location.getLine()) + ": " + message),
      fLocation(location), fParserMessage(message) {}

namespace {

using detail::XmlAttr;
using detail::XmlEvent;
using detail::XmlNsDecl;
using Str = detail::XmlStr;

// Bytes handed to the parser at a time. The events of one chunk are buffered, so this bounds the
// reader's memory (apart from a single text longer than a chunk, which is kept whole).
constexpr std::size_t kChunkSize = 64 * 1024;

// What the reader shows before its first event.
const XmlEvent kNoEvent{};

// Bytes of names and texts of one batch; grows to the largest batch seen and is then reused.
class Arena {
public:
    // One batch holds less than 4 GiB of names and texts (a single longer text is refused).
    static constexpr std::size_t kMax = 0xFFFFFFFFu;

    const char* data() const { return fBuf ? fBuf.get() : ""; }
    std::uint32_t size() const { return fSize; }
    void clear() { fSize = 0; }
    bool fits(std::size_t n) const { return n <= kMax - fSize; }
    // Appends; the caller has checked fits(n).
    void append(const char* s, std::size_t n) {
        if (fSize + n > fCap) grow(fSize + n);
        std::memcpy(fBuf.get() + fSize, s, n);
        fSize += static_cast<std::uint32_t>(n);
    }

private:
    void grow(std::size_t need) {
        std::size_t cap = fCap ? fCap : 64 * 1024;
        while (cap < need) cap = cap > kMax / 2 ? kMax : cap * 2;
        std::unique_ptr<char[]> buf(new char[cap]);
        if (fSize) std::memcpy(buf.get(), fBuf.get(), fSize);
        fBuf = std::move(buf);
        fCap = cap;
    }
    std::unique_ptr<char[]> fBuf;
    std::uint32_t fSize = 0;
    std::size_t fCap = 0;
};

// The events of one or more parsed chunks, with every name and text they refer to. Cleared and
// refilled as a whole, so the vectors keep their capacity and nothing is allocated per event.
struct Batch {
    std::vector<XmlEvent> events;
    std::vector<XmlAttr> attrs;
    std::vector<XmlNsDecl> nss;
    Arena arena;
    // Events that may be read. A text at the end that the next chunk may continue is not one of
    // them yet: it moves on to the next batch.
    std::size_t served = 0;

    void clear() {
        served = 0;
        events.clear();
        attrs.clear();
        nss.clear();
        arena.clear();
    }
};

} // namespace

struct XmlReader::Impl {
    XmlReaderSettings settings;
    std::shared_ptr<const std::string> fileName;
    XML_Parser parser = nullptr;

    int fd = -1;
    std::string memoryText;
    std::size_t memoryPos = 0;

    // Two batches: the one being read from and the one filled next, so that parsing ahead
    // (hasNext) never invalidates the current event.
    Batch batches[2];
    int cur = 0;
    bool otherReady = false;
    Batch* fill = nullptr;
    std::uint64_t batchSerial = 0;

    bool startEmitted = false;
    bool parseDone = false;
    bool textOpen = false;
    int depth = 0;

    // Per depth, the start event of the open element when it is in the batch being filled, so
    // that its end event shares its names instead of copying them again.
    struct OpenStart {
        std::uint64_t batchSerial = 0;
        std::uint32_t index = 0;
    };
    std::vector<OpenStart> openStarts;

    // The namespace URI of the last namespaced element and where the batch being filled holds it:
    // documents use few namespaces, so most element names start with the same URI.
    std::string lastUri;
    Str lastUriStr;
    std::uint64_t lastUriSerial = 0;

    std::uint32_t pendingNsBegin = 0;
    bool nsPending = false;

    bool handlerFailed = false;
    std::string handlerMessage;
    unsigned handlerLine = 0;
    unsigned handlerColumn = 0;

    bool hasError = false;
    Location errorLocation;
    std::string errorMessage;

    ~Impl() {
        if (parser) XML_ParserFree(parser);
        if (fd >= 0) ::close(fd);
    }

    void createParser(const char* encoding) {
        parser = XML_ParserCreateNS(encoding, detail::kNamespaceSeparator);
        if (!parser) throw Exception("Tamsk::XmlReader: cannot create the XML parser");
        detail::configureSafeParser(parser);
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &onStart, &onEnd);
        XML_SetCharacterDataHandler(parser, &onChars);
        if (!settings.coalesceCharacters) XML_SetCdataSectionHandler(parser, &onCDataStart, &onCDataEnd);
        XML_SetStartNamespaceDeclHandler(parser, &onNamespace);
        XML_SetCommentHandler(parser, &onComment);
        XML_SetProcessingInstructionHandler(parser, &onPI);
        XML_SetStartDoctypeDeclHandler(parser, &onDoctype);
        XML_SetEntityDeclHandler(parser, &onEntityDecl);
        XML_SetSkippedEntityHandler(parser, &onSkippedEntity);
    }

    // ---- building events -------------------------------------------------------------------

    Str copy(const char* s, std::size_t n) {
        Arena& a = fill->arena;
        if (__builtin_expect(!a.fits(n), 0)) {
            fail("text too long");
            return Str{a.size(), 0};
        }
        const Str r{a.size(), static_cast<std::uint32_t>(n)};
        a.append(s, n);
        return r;
    }

    Str copy(const char* s) { return copy(s, std::strlen(s)); }

    // Copies "local" or "local<sep>prefix".
    void splitLocal(const char* s, Str& local, Str& prefix) {
        std::size_t sep = 0, n = 0;
        for (; s[n]; ++n)
            if (s[n] == detail::kNamespaceSeparator) sep = n + 1;
        const Str all = copy(s, n);
        if (sep) {
            local = Str{all.off, static_cast<std::uint32_t>(sep - 1)};
            prefix = Str{static_cast<std::uint32_t>(all.off + sep), static_cast<std::uint32_t>(n - sep)};
        } else {
            local = all;
            prefix = Str{all.off + all.len, 0};
        }
    }

    // Expat gives qualified names as "uri<sep>local<sep>prefix", "uri<sep>local" or "local".
    void splitName(const char* name, Str& uri, Str& local, Str& prefix) {
        const char* rest = std::strchr(name, detail::kNamespaceSeparator);
        if (rest) {
            uri = copy(name, static_cast<std::size_t>(rest - name));
            ++rest;
        } else {
            uri = Str{fill->arena.size(), 0};
            rest = name;
        }
        splitLocal(rest, local, prefix);
    }

    // splitName for element names, sharing the namespace URI with the previous element.
    void splitElementName(const char* name, Str& uri, Str& local, Str& prefix) {
        const std::size_t u = lastUri.size();
        if (u && std::strncmp(name, lastUri.c_str(), u) == 0 && name[u] == detail::kNamespaceSeparator) {
            if (lastUriSerial != batchSerial) {
                lastUriStr = copy(lastUri.data(), u);
                lastUriSerial = batchSerial;
            }
            uri = lastUriStr;
            splitLocal(name + u + 1, local, prefix);
            return;
        }
        splitName(name, uri, local, prefix);
        if (uri.len) {
            lastUri.assign(fill->arena.data() + uri.off, uri.len);
            lastUriStr = uri;
            lastUriSerial = batchSerial;
        }
    }

    XmlEvent& push(XmlReader::EventType type) {
        textOpen = false;
        fill->events.emplace_back();
        XmlEvent& e = fill->events.back();
        e.type = static_cast<std::uint8_t>(type);
        e.line = static_cast<unsigned>(XML_GetCurrentLineNumber(parser));
        e.depth = depth;
        return e;
    }

    XmlEvent& pushOther(XmlReader::OtherKind kind) {
        XmlEvent& e = push(XmlReader::Other);
        e.other = static_cast<std::uint8_t>(kind);
        return e;
    }

    void fail(const std::string& message) {
        if (!handlerFailed) {
            handlerFailed = true;
            handlerMessage = message;
            handlerLine = static_cast<unsigned>(XML_GetCurrentLineNumber(parser));
            handlerColumn = static_cast<unsigned>(XML_GetCurrentColumnNumber(parser)) + 1;
        }
        XML_StopParser(parser, XML_FALSE);
    }

    static Impl* self(void* data) { return static_cast<Impl*>(data); }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
        Impl* r = self(data);
        if (r->handlerFailed) return;
        if (r->depth >= XmlReader::kMaxDepth) {
            r->fail(detail::nestingTooDeep(XmlReader::kMaxDepth));
            return;
        }
        ++r->depth;
        const std::size_t d = static_cast<std::size_t>(r->depth);
        if (d >= r->openStarts.size()) r->openStarts.resize(d + 64);
        r->openStarts[d] = OpenStart{r->batchSerial, static_cast<std::uint32_t>(r->fill->events.size())};
        XmlEvent& e = r->push(XmlReader::StartElement);
        r->splitElementName(name, e.uri, e.local, e.prefix);
        Batch& b = *r->fill;
        e.attrBegin = static_cast<std::uint32_t>(b.attrs.size());
        for (const XML_Char** a = atts; *a; a += 2) {
            b.attrs.emplace_back();
            XmlAttr& at = b.attrs.back();
            r->splitName(a[0], at.uri, at.local, at.prefix);
            at.value = r->copy(a[1]);
        }
        e.attrCount = static_cast<std::uint32_t>(b.attrs.size()) - e.attrBegin;
        if (r->nsPending) {
            e.nsBegin = r->pendingNsBegin;
            e.nsCount = static_cast<std::uint32_t>(b.nss.size()) - r->pendingNsBegin;
            r->nsPending = false;
        }
    }

    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        Impl* r = self(data);
        if (r->handlerFailed) return;
        XmlEvent& e = r->push(XmlReader::EndElement);
        const OpenStart& open = r->openStarts[static_cast<std::size_t>(r->depth)];
        if (open.batchSerial == r->batchSerial) {
            const XmlEvent& start = r->fill->events[open.index];
            e.uri = start.uri;
            e.local = start.local;
            e.prefix = start.prefix;
        } else {
            r->splitElementName(name, e.uri, e.local, e.prefix);
        }
        --r->depth;
    }

    static void XMLCALL onChars(void* data, const XML_Char* s, int len) {
        Impl* r = self(data);
        if (r->textOpen) {
            // The open text is the last thing in the arena, so the copy extends it.
            r->fill->events.back().text.len += r->copy(s, static_cast<std::size_t>(len)).len;
            return;
        }
        XmlEvent& e = r->push(XmlReader::Characters);
        e.text = r->copy(s, static_cast<std::size_t>(len));
        r->textOpen = true;
    }

    static void XMLCALL onCDataStart(void* data) {
        Impl* r = self(data);
        XmlEvent& e = r->push(XmlReader::Characters);
        e.cdata = true;
        e.text = Str{r->fill->arena.size(), 0};
        r->textOpen = true;
    }

    static void XMLCALL onCDataEnd(void* data) { self(data)->textOpen = false; }

    static void XMLCALL onNamespace(void* data, const XML_Char* prefix, const XML_Char* uri) {
        Impl* r = self(data);
        Batch& b = *r->fill;
        if (!r->nsPending) {
            r->nsPending = true;
            r->pendingNsBegin = static_cast<std::uint32_t>(b.nss.size());
        }
        b.nss.emplace_back();
        XmlNsDecl& d = b.nss.back();
        d.prefix = prefix ? r->copy(prefix) : Str{b.arena.size(), 0};
        d.uri = uri ? r->copy(uri) : Str{b.arena.size(), 0};
    }

    static void XMLCALL onComment(void* data, const XML_Char* text) {
        Impl* r = self(data);
        r->pushOther(XmlReader::Comment).text = r->copy(text);
    }

    static void XMLCALL onPI(void* data, const XML_Char* target, const XML_Char* text) {
        Impl* r = self(data);
        XmlEvent& e = r->pushOther(XmlReader::ProcessingInstruction);
        e.local = r->copy(target);
        e.text = r->copy(text);
    }

    static void XMLCALL onDoctype(void* data, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
        Impl* r = self(data);
        r->pushOther(XmlReader::DocumentType).local = r->copy(name);
    }

    static void XMLCALL onEntityDecl(void* data, const XML_Char* name, int isParameter, const XML_Char*, int,
                                     const XML_Char*, const XML_Char* systemId, const XML_Char*,
                                     const XML_Char*) {
        if (systemId)
            self(data)->fail(std::string("external ") + (isParameter ? "parameter " : "") + "entity \"" + name +
                             "\" is not loaded");
    }

    static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int) {
        self(data)->fail(std::string("undefined entity \"") + name + "\" (DTDs are not loaded)");
    }

    // ---- parsing ---------------------------------------------------------------------------

    void setError(unsigned line, unsigned column, const std::string& message) {
        hasError = true;
        parseDone = true;
        errorLocation = Location(fileName, line, column);
        errorMessage = message;
    }

    void parseChunk() {
        XML_Status status;
        bool final;
        if (fd >= 0) {
            void* buf = XML_GetBuffer(parser, static_cast<int>(kChunkSize));
            if (!buf) {
                setError(static_cast<unsigned>(XML_GetCurrentLineNumber(parser)), 0, "out of memory");
                return;
            }
            ssize_t n;
            do {
                n = ::read(fd, buf, kChunkSize);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                setError(static_cast<unsigned>(XML_GetCurrentLineNumber(parser)), 0,
                         std::string("cannot read file: ") + std::strerror(errno));
                return;
            }
            final = n == 0;
            status = XML_ParseBuffer(parser, static_cast<int>(n), final);
        } else {
            const std::size_t n = std::min(kChunkSize, memoryText.size() - memoryPos);
            final = memoryPos + n == memoryText.size();
            status = XML_Parse(parser, memoryText.data() + memoryPos, static_cast<int>(n), final);
            memoryPos += n;
        }
        if (status != XML_STATUS_OK) {
            if (handlerFailed)
                setError(handlerLine, handlerColumn, handlerMessage);
            else
                setError(static_cast<unsigned>(XML_GetCurrentLineNumber(parser)),
                         static_cast<unsigned>(XML_GetCurrentColumnNumber(parser)) + 1,
                         XML_ErrorString(XML_GetErrorCode(parser)));
            return;
        }
        if (final) {
            pushOther(XmlReader::EndDocument);
            parseDone = true;
        }
    }

    // Parses until the batch holds at least one event that may be read, or until the document or
    // an error ends the parse. A text still open at the end of the previous batch is carried over.
    void fillBatch(Batch& batch, const Batch& previous) {
        batch.clear();
        fill = &batch;
        ++batchSerial;
        if (textOpen) {
            const XmlEvent& open = previous.events.back();
            batch.events.push_back(open);
            batch.events.back().text = copy(previous.arena.data() + open.text.off, open.text.len);
        }
        if (!startEmitted) {
            startEmitted = true;
            XmlEvent& e = pushOther(XmlReader::StartDocument);
            e.line = 1;
        }
        while (!parseDone) {
            parseChunk();
            batch.served = batch.events.size() - (textOpen && !parseDone ? 1 : 0);
            if (batch.served > 0) return;
        }
        batch.served = batch.events.size();
    }

    [[noreturn]] void throwError() const { throw XmlReaderException(errorLocation, errorMessage); }

    // Makes sure the other batch holds events when the current one is used up.
    bool prepareOther() {
        if (otherReady) return true;
        if (parseDone) {
            if (hasError) throwError();
            return false;
        }
        Batch& other = batches[1 - cur];
        fillBatch(other, batches[cur]);
        if (other.served == 0) {
            if (hasError) throwError();
            return false;
        }
        otherReady = true;
        return true;
    }
};

XmlReader::XmlReader(const std::string& path, const XmlReaderSettings& settings) : fImpl(new Impl) {
    fImpl->settings = settings;
    fImpl->fileName = std::make_shared<const std::string>(path);
    init();
    fImpl->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fImpl->fd < 0)
        throw XmlReaderException(Location(fImpl->fileName, 0, 0), std::string("cannot open file: ") + std::strerror(errno));
    fImpl->createParser(nullptr);
}

XmlReader::XmlReader(std::u16string_view text, const XmlReaderSettings& settings, std::string documentName)
    : fImpl(new Impl) {
    fImpl->settings = settings;
    fImpl->fileName = std::make_shared<const std::string>(std::move(documentName));
    init();
    bx::i18n::append_utf8(fImpl->memoryText, text);
    fImpl->createParser("UTF-8");
}

XmlReader::~XmlReader() = default;

void XmlReader::init() {
    fFileName = fImpl->fileName;
    fEvent = &kNoEvent;
    fEnd = fEvent + 1;
}

void XmlReader::indexError(int index) {
    throw Exception("Tamsk::XmlReader: index " + std::to_string(index) + " out of range");
}

bool XmlReader::hasNextSlow() { return fImpl->prepareOther(); }

XmlReader::EventType XmlReader::nextSlow() {
    Impl& r = *fImpl;
    if (!r.prepareOther()) throw XmlReaderException(getLocation(), "no further XML event");
    r.cur = 1 - r.cur;
    r.otherReady = false;
    const Batch& b = r.batches[r.cur];
    fEvent = b.events.data();
    fEnd = fEvent + b.served;
    fArena = b.arena.data();
    fAttrs = b.attrs.data();
    fNss = b.nss.data();
    return static_cast<EventType>(fEvent->type);
}

bool XmlReader::isWhiteSpace() const {
    if (fEvent->type != Characters) return false;
    for (char c : getText().view())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

} // namespace Tamsk
