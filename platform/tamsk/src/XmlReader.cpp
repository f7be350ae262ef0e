#include "Tamsk/XmlReader.hpp"

#include "ExpatSupport.hpp"

#include "bx/i18n.hpp"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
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
// The most a chunk grows to while a long token is read.
constexpr std::size_t kMaxChunkSize = 256u << 20;

// What the reader shows before its first event.
const XmlEvent kNoEvent{};

// The bytes all parsers of the process have scanned so far (XmlReader::bytesScanned).
std::atomic<std::uint64_t> gBytesScanned{0};
void countScanned(std::uint64_t bytes) { gBytesScanned.fetch_add(bytes, std::memory_order_relaxed); }

// Whether the bytes at s begin a well-formed UTF-8 sequence (also when the buffer ends inside it,
// where the rest cannot be seen).
bool startsUtf8Sequence(const unsigned char* s, std::size_t n) {
    const unsigned c = s[0];
    if (c < 0x80) return true;
    const std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0) return false;
    std::uint32_t cp = c & (0x7Fu >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= n) return true;
        if ((s[i] & 0xC0) != 0x80) return false;
        cp = cp << 6 | (s[i] & 0x3Fu);
    }
    if (len == 3) return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
    if (len == 4) return cp >= 0x10000 && cp <= 0x10FFFF;
    return true;
}

// Bytes of names and texts of one batch; grows to the largest batch seen and is then reused.
class Arena {
public:
    // One batch holds less than 4 GiB of names and texts (a single longer text is refused).
    static constexpr std::size_t kMax = 0xFFFFFFFFu;

    const char* data() const { return fData; }
    std::uint32_t size() const { return fSize; }
    void clear() { fSize = 0; }
    void truncate(std::uint32_t size) { fSize = size; }
    // Appends; false (and nothing appended) when the batch would pass kMax bytes.
    bool append(const char* s, std::size_t n) {
        if (__builtin_expect(n > fCap - fSize, 0) && !grow(n)) return false;
        std::memcpy(fData + fSize, s, n);
        fSize += static_cast<std::uint32_t>(n);
        return true;
    }
    // Whether n more bytes fit without growing.
    bool hasRoom(std::size_t n) const { return n <= fCap - fSize; }
    // Counts n more bytes, which must fit, and returns where they go.
    char* take(std::size_t n) {
        char* at = fData + fSize;
        fSize += static_cast<std::uint32_t>(n);
        return at;
    }

private:
    __attribute__((noinline)) bool grow(std::size_t n) {
        if (n > kMax - fSize) return false;
        const std::size_t need = fSize + n;
        std::size_t cap = fCap ? fCap : 64 * 1024;
        while (cap < need) cap = cap > kMax / 2 ? kMax : cap * 2;
        std::unique_ptr<char[]> buf(new char[cap]);
        if (fSize) std::memcpy(buf.get(), fBuf.get(), fSize);
        fBuf = std::move(buf);
        fData = fBuf.get();
        fCap = cap;
        return true;
    }
    // Never null, so that copying an empty name or text before the first one is well defined.
    inline static char sNone[1] = {};
    std::unique_ptr<char[]> fBuf;
    char* fData = sNone;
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
    // Expat parses a token that is not complete again from its start at every call, so a token
    // much longer than a chunk (a huge attribute value, a long comment) would cost its length at
    // every chunk. While a call reports no new event the chunk doubles, which keeps the cost of such
    // a token linear; the next event brings the chunk back to its normal size.
    std::size_t chunk = kChunkSize;
    XML_Index lastEventAt = -1;
    // The bytes handed to the parser so far (since it was made).
    std::uint64_t bytesFed = 0;
    // The document's first bytes and declared encoding (upper case), for the wording of errors.
    std::string firstBytes;
    std::string declaredEncoding;

    // The batches: the one being read from (cur) and those filled after it, in order, so that
    // parsing ahead (hasNext) never invalidates the current event. Two when the reader fills the
    // next batch itself; more when a thread parses ahead (see below).
    std::vector<Batch> batches = std::vector<Batch>(2);
    std::size_t cur = 0;
    std::size_t filled = 0; // batches after cur filled and not read yet
    std::size_t nextOf(std::size_t i) const { return i + 1 == batches.size() ? 0 : i + 1; }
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

    // ---- names without expat's namespace processing ----------------------------------------
    // Expat's namespace processing is a good part of the cost of a parse, so the reader starts
    // with a parser without it ("fast mode") and resolves prefixes itself. What it would not
    // resolve exactly as expat does (a document type declaration, a colon where a plain name or
    // a prefix and a local name cannot stand, an unbound or reserved prefix, two attributes with
    // one expanded name) and every error expat reports make the reader parse again from the
    // start with expat's namespace processing, dropping as many events as the fast mode had
    // recorded: the events, their order, texts, lines and errors are then expat's own.
    struct Binding {
        std::string prefix; // empty for the default namespace
        std::string uri;    // empty: the default namespace undeclared
        int depth = 0;      // of the element that declared it; 0 for the predeclared "xml"
        std::uint64_t batchSerial = 0;
        Str str;            // the URI in the batch with batchSerial
    };
    const char* encodingName = nullptr;
    bool fastMode = false;
    std::vector<Binding> bindings;
    long defaultBinding = -1;    // index of the innermost default namespace binding
    bool restartPending = false; // the fast mode gave up; parse again with namespaces
    bool replaying = false;       // dropping the events the fast mode recorded
    std::uint64_t replaySkip = 0; // events still to drop
    bool droppedTextOpen = false; // the last event dropped is a text that may go on
    std::uint64_t eventCount = 0; // events recorded, the first (StartDocument) included

    // ---- parsing ahead ---------------------------------------------------------------------
    // A large file is parsed on a thread of its own, a few batches ahead of the reader, so that the
    // caller's work on the events of one batch overlaps the parse of the next ones. The thread fills
    // the batches after the last one filled while any is free; the reader takes them in order. The
    // parse state (parser, file, the flags of the parse) is the thread's alone until it has
    // finished (the document parsed, an error, or an exception); the two share only what is under
    // aheadMutex.
    static constexpr std::size_t kAheadBatches = 8;
    // The filled batches a reader that keeps up with the parse is woken for (see takeFilled):
    // fewer than the thread may fill, so that it never waits for a reader that waits for it.
    static constexpr std::size_t kReaderWakeBatches = 4;
    static_assert(kReaderWakeBatches < kAheadBatches, "the thread fills at most kAheadBatches - 1");
    std::thread ahead;
    std::mutex aheadMutex;
    std::condition_variable aheadWake;
    std::size_t aheadFilled = 0;   // under aheadMutex: batches filled and not taken by the reader
    bool aheadFinished = false;    // under aheadMutex: the thread fills no more
    bool aheadStop = false;        // under aheadMutex: the reader goes; the thread ends
    bool readerWaiting = false;    // under aheadMutex
    std::size_t readerWakeAt = 1;  // under aheadMutex: the filled batches a waiting reader goes on at
    // The reader's: the batches it took since it last waited; before its first wait, more than
    // kReaderWakeBatches.
    std::size_t takenSinceWait = kReaderWakeBatches + 1;
    bool fillerWaiting = false;    // under aheadMutex
    std::exception_ptr aheadError; // set before aheadFinished

    void startParsingAhead() {
        batches.resize(kAheadBatches);
        try {
            ahead = std::thread([this] { runAhead(); });
        } catch (const std::system_error&) {
            // Without a thread the reader fills each batch when it needs it, as for a small file.
            batches.resize(2);
        }
    }

    bool parsingAhead() const { return ahead.joinable(); }

    void runAhead() {
        std::size_t at = nextOf(cur);
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(aheadMutex);
                // One batch is the reader's: the others may be filled.
                while (!aheadStop && aheadFilled + 1 == batches.size()) {
                    fillerWaiting = true;
                    aheadWake.wait(lock);
                    fillerWaiting = false;
                }
                if (aheadStop) return;
            }
            bool finished = false;
            try {
                fillBatch(batches[at], batches[at == 0 ? batches.size() - 1 : at - 1]);
                finished = parseDone;
            } catch (...) {
                aheadError = std::current_exception();
                finished = true;
            }
            at = nextOf(at);
            std::lock_guard<std::mutex> lock(aheadMutex);
            // A batch whose fill threw is not given out: the reader gets the exception once it
            // has read the batches before it.
            if (!aheadError) ++aheadFilled;
            aheadFinished = finished;
            if (readerWaiting && readerMayGo()) aheadWake.notify_all();
            if (finished) return;
        }
    }

    // Under aheadMutex: whether a waiting reader goes on (see takeFilled).
    bool readerMayGo() const { return aheadFilled >= readerWakeAt || aheadFinished; }

    // The reader's side: when the batch after cur is not filled yet, waits until it is, or until
    // the thread fills no more; then `filled` says how many are. A reader that waits again after a
    // few batches keeps up with the parse (an import that passes over most of a file): it would be
    // woken for every batch, and each wake costs the parsing thread tens of microseconds, so it
    // waits for several. A reader that waits first, or after many batches (one that builds what
    // it reads, at its start), goes on at the first: there, a wait for more is time lost.
    void takeFilled() {
        std::unique_lock<std::mutex> lock(aheadMutex);
        if (aheadFilled == 0 && !aheadFinished) {
            readerWakeAt = takenSinceWait <= kReaderWakeBatches ? kReaderWakeBatches : 1;
            takenSinceWait = 0;
            readerWaiting = true;
            aheadWake.wait(lock, [this] { return readerMayGo(); });
            readerWaiting = false;
        }
        filled = aheadFilled;
        if (filled == 0 && aheadError) std::rethrow_exception(aheadError);
    }

    // The reader has moved on to the next batch: the one it left may be filled again. The thread
    // is woken once no more than two filled batches wait, not for each batch taken: a wake costs
    // the reader tens of microseconds, and the thread then fills several batches in a row, each in
    // a third of the time the reader takes to read one.
    void releaseBatch() {
        ++takenSinceWait;
        std::lock_guard<std::mutex> lock(aheadMutex);
        --aheadFilled;
        filled = aheadFilled;
        if (fillerWaiting && aheadFilled <= 2) aheadWake.notify_all();
    }

    void stopParsingAhead() {
        if (!parsingAhead()) return;
        {
            std::lock_guard<std::mutex> lock(aheadMutex);
            aheadStop = true;
        }
        aheadWake.notify_all();
        ahead.join();
    }

    ~Impl() {
        // A fill under way ends first: it uses the parser and the batches.
        stopParsingAhead();
        if (parser) XML_ParserFree(parser);
        if (fd >= 0) ::close(fd);
    }

    // `fast`: without expat's namespace processing (see Binding).
    void createParser(const char* encoding, bool fast) {
        encodingName = encoding;
        fastMode = fast;
        parser = fast ? XML_ParserCreate(encoding) : XML_ParserCreateNS(encoding, detail::kNamespaceSeparator);
        if (!parser) throw Exception("Tamsk::XmlReader: cannot create the XML parser");
        detail::configureSafeParser(parser);
        XML_SetUserData(parser, this);
        if (fast) {
            bindings.clear();
            bindings.push_back(Binding{"xml", kXmlNamespace, 0, 0, Str{}});
            defaultBinding = -1;
            XML_SetElementHandler(parser, &onStartFast, &onEndFast);
        } else {
            XML_SetReturnNSTriplet(parser, XML_TRUE);
            XML_SetElementHandler(parser, &onStart, &onEnd);
        }
        XML_SetCharacterDataHandler(parser, &onChars);
        if (!settings.coalesceCharacters) XML_SetCdataSectionHandler(parser, &onCDataStart, &onCDataEnd);
        XML_SetStartNamespaceDeclHandler(parser, &onNamespace);
        XML_SetCommentHandler(parser, &onComment);
        XML_SetProcessingInstructionHandler(parser, &onPI);
        XML_SetStartDoctypeDeclHandler(parser, &onDoctype);
        XML_SetEntityDeclHandler(parser, &onEntityDecl);
        XML_SetSkippedEntityHandler(parser, &onSkippedEntity);
        XML_SetXmlDeclHandler(parser, &onXmlDecl);
    }

    // ---- building events -------------------------------------------------------------------

    // Called for every name and text, so kept small enough to be inlined; the refusal is apart.
    Str copy(const char* s, std::size_t n) {
        Arena& a = fill->arena;
        const std::uint32_t at = a.size();
        if (__builtin_expect(!a.append(s, n), 0)) return refuseTooLong();
        return Str{at, static_cast<std::uint32_t>(n)};
    }

    __attribute__((noinline)) Str refuseTooLong() {
        fail("text too long");
        return Str{fill->arena.size(), 0};
    }

    Str copy(const char* s) { return copy(s, std::strlen(s)); }

    // Copies "local" or "local<sep>prefix" (names hold no separator of their own).
    void splitLocal(const char* s, Str& local, Str& prefix) { splitLocal(s, std::strlen(s), local, prefix); }

    void splitLocal(const char* s, std::size_t n, Str& local, Str& prefix) {
        const Str all = copy(s, n);
        const char* sep = static_cast<const char*>(std::memchr(s, detail::kNamespaceSeparator, n));
        if (sep) {
            const auto l = static_cast<std::uint32_t>(sep - s);
            local = Str{all.off, l};
            prefix = Str{all.off + l + 1, all.len - l - 1};
        } else {
            local = all;
            prefix = Str{all.off + all.len, 0};
        }
    }

    // Expat gives qualified names as "uri<sep>local<sep>prefix", "uri<sep>local" or "local".
    void splitName(const char* name, Str& uri, Str& local, Str& prefix) {
        const std::size_t n = std::strlen(name);
        const char* sep = static_cast<const char*>(std::memchr(name, detail::kNamespaceSeparator, n));
        if (sep) {
            const auto u = static_cast<std::size_t>(sep - name);
            uri = copy(name, u);
            splitLocal(sep + 1, n - u - 1, local, prefix);
        } else {
            uri = Str{fill->arena.size(), 0};
            splitLocal(name, n, local, prefix);
        }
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
        ++eventCount;
        fill->events.emplace_back();
        XmlEvent& e = fill->events.back();
        e.type = static_cast<std::uint8_t>(type);
        e.line = static_cast<unsigned>(XML_GetCurrentLineNumber(parser));
        e.depth = depth;
        return e;
    }

    // Records an end event with the names of its start when that is in the batch being filled;
    // false when the caller has to give them.
    bool pushEnd(XmlEvent*& out) {
        XmlEvent& e = push(XmlReader::EndElement);
        out = &e;
        const OpenStart& open = openStarts[static_cast<std::size_t>(depth)];
        if (open.batchSerial != batchSerial) return false;
        XmlEvent& start = fill->events[open.index];
        start.end = static_cast<std::uint32_t>(fill->events.size() - 1);
        e.uri = start.uri;
        e.local = start.local;
        e.prefix = start.prefix;
        return true;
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

    // ---- fast mode -------------------------------------------------------------------------

    static constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
    static constexpr const char* kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

    // Gives up the fast mode at the current markup, before anything of it was recorded.
    void giveUpFastMode() {
        restartPending = true;
        XML_StopParser(parser, XML_FALSE);
    }

    // Where the colon of a qualified name is: 0 for a name without one, -1 for one that expat's
    // namespace processing reads otherwise (a colon first or last, two colons, or a local name
    // that does not start with a letter or "_"; a non-ASCII start is left to expat too).
    static long colonOf(const char* name, std::size_t n) {
        const char* c = static_cast<const char*>(std::memchr(name, ':', n));
        if (!c) return 0;
        const std::size_t at = static_cast<std::size_t>(c - name);
        if (at == 0 || at + 1 >= n || std::memchr(c + 1, ':', n - at - 1)) return -1;
        const unsigned char first = static_cast<unsigned char>(c[1]);
        const bool nameStart = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
        return nameStart ? static_cast<long>(at) : -1;
    }

    // The binding of a prefix, or -1.
    long findBinding(std::string_view prefix) const {
        for (std::size_t i = bindings.size(); i-- > 0;)
            if (bindings[i].prefix == prefix) return static_cast<long>(i);
        return -1;
    }

    Str bindingUri(long index) {
        if (index < 0) return Str{fill->arena.size(), 0};
        Binding& b = bindings[static_cast<std::size_t>(index)];
        if (b.batchSerial != batchSerial) {
            b.str = copy(b.uri.data(), b.uri.size());
            b.batchSerial = batchSerial;
        }
        return b.str;
    }

    // A declaration "xmlns" or "xmlns:<prefix>": the prefix ("" for the default namespace), or
    // nullptr when the attribute is none.
    static const char* declaredPrefix(const char* name) {
        if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0) return nullptr;
        if (name[5] == 0) return name + 5;
        return name[5] == ':' ? name + 6 : nullptr;
    }

    // Resolves a qualified name: copies it and gives its namespace, local name and prefix;
    // false when the fast mode cannot. `element`: unprefixed names are in the default namespace.
    bool resolveName(const char* name, bool element, Str& uri, Str& local, Str& prefix) {
        const std::size_t n = std::strlen(name);
        const long colon = colonOf(name, n);
        if (colon < 0) return false;
        if (colon == 0) {
            uri = element ? bindingUri(defaultBinding) : Str{fill->arena.size(), 0};
            local = copy(name, n);
            prefix = Str{local.off + local.len, 0};
            return true;
        }
        const auto c = static_cast<std::size_t>(colon);
        const long b = findBinding(std::string_view(name, c));
        if (b < 0) return false;
        uri = bindingUri(b);
        const Str all = copy(name, n);
        prefix = Str{all.off, static_cast<std::uint32_t>(c)};
        local = Str{all.off + static_cast<std::uint32_t>(c) + 1, all.len - static_cast<std::uint32_t>(c) - 1};
        return true;
    }

    static void XMLCALL onStartFast(void* data, const XML_Char* name, const XML_Char** atts) {
        Impl* r = self(data);
        if (r->handlerFailed || r->restartPending) return;
        // Expat's namespace processing refuses a faulty name or declaration before the element
        // would be counted, so the element one level too deep is left to it as well.
        if (r->depth >= XmlReader::kMaxDepth) return r->giveUpFastMode();
        // The declarations first: they hold for the element's own name and attributes. What a
        // failed check leaves behind is taken back; its bindings go with the restart.
        const int depth = r->depth + 1;
        int declarations = 0;
        for (const XML_Char** a = atts; *a; a += 2) {
            const char* prefix = declaredPrefix(a[0]);
            if (!prefix) continue;
            const std::string_view p(prefix), uri(a[1]);
            // "xmlns:" (nothing after the colon) declares nothing: the name check catches it too.
            if (colonOf(a[0], std::strlen(a[0])) < 0 || (!p.empty() && (p == "xml" || p == "xmlns" || uri.empty())) ||
                uri == kXmlNamespace || uri == kXmlnsNamespace) {
                r->giveUpFastMode();
                return;
            }
            r->bindings.push_back(Binding{std::string(p), std::string(uri), depth, 0, Str{}});
            if (p.empty()) r->defaultBinding = static_cast<long>(r->bindings.size()) - 1;
            ++declarations;
        }

        Batch& b = *r->fill;
        const std::size_t events = b.events.size(), attrs = b.attrs.size(), nss = b.nss.size();
        const std::uint32_t arena = b.arena.size();
        // Taken back when a check fails.
        XmlEvent& e = r->push(XmlReader::StartElement);
        e.depth = depth;
        bool resolved = r->resolveName(name, true, e.uri, e.local, e.prefix);
        e.attrBegin = static_cast<std::uint32_t>(attrs);
        int prefixed = 0;
        for (const XML_Char** a = atts; resolved && *a; a += 2) {
            if (declaredPrefix(a[0])) continue;
            b.attrs.emplace_back();
            XmlAttr& at = b.attrs.back();
            resolved = r->resolveName(a[0], false, at.uri, at.local, at.prefix);
            at.value = r->copy(a[1]);
            prefixed += at.prefix.len != 0;
        }
        // Two prefixes bound to one namespace make two attributes of one expanded name.
        if (resolved && prefixed > 1) {
            const char* text = b.arena.data();
            auto str = [text](const Str& x) { return std::string_view(text + x.off, x.len); };
            for (std::size_t i = attrs; resolved && i < b.attrs.size(); ++i)
                for (std::size_t j = i + 1; j < b.attrs.size(); ++j)
                    if (b.attrs[i].prefix.len && b.attrs[j].prefix.len && str(b.attrs[i].uri) == str(b.attrs[j].uri) &&
                        str(b.attrs[i].local) == str(b.attrs[j].local)) {
                        resolved = false;
                        break;
                    }
        }
        if (!resolved) {
            b.events.resize(events);
            --r->eventCount;
            b.attrs.resize(attrs);
            b.arena.truncate(arena);
            r->giveUpFastMode();
            return;
        }
        e.attrCount = static_cast<std::uint32_t>(b.attrs.size() - attrs);
        if (declarations) {
            e.nsBegin = static_cast<std::uint32_t>(nss);
            for (std::size_t i = r->bindings.size() - static_cast<std::size_t>(declarations); i < r->bindings.size(); ++i) {
                const Binding& d = r->bindings[i];
                b.nss.push_back(XmlNsDecl{r->copy(d.prefix.data(), d.prefix.size()), r->copy(d.uri.data(), d.uri.size())});
            }
            e.nsCount = static_cast<std::uint32_t>(declarations);
        }
        r->depth = depth;
        if (static_cast<std::size_t>(depth) >= r->openStarts.size()) r->openStarts.resize(static_cast<std::size_t>(depth) + 64);
        r->openStarts[static_cast<std::size_t>(depth)] = OpenStart{r->batchSerial, static_cast<std::uint32_t>(events)};
    }

    static void XMLCALL onEndFast(void* data, const XML_Char* name) {
        Impl* r = self(data);
        if (r->handlerFailed || r->restartPending) return;
        XmlEvent* e;
        // Else the start tag had the same name and was resolved with the same bindings.
        if (!r->pushEnd(e)) r->resolveName(name, true, e->uri, e->local, e->prefix);
        // The element's own declarations end with it ("xml", at depth 0, stays).
        std::vector<Binding>& bs = r->bindings;
        bool droppedDefault = false;
        while (bs.back().depth == r->depth) {
            droppedDefault |= bs.back().prefix.empty();
            bs.pop_back();
        }
        if (droppedDefault) r->defaultBinding = r->findBinding(std::string_view());
        --r->depth;
    }

    // Parses again from the start with expat's namespace processing; the events the fast mode
    // recorded are dropped.
    void restartWithNamespaces() {
        restartPending = false;
        replaySkip = eventCount - 1;
        droppedTextOpen = false;
        XML_ParserFree(parser);
        parser = nullptr;
        if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) != 0) {
            setError(0, 0, std::string("cannot read file: ") + std::strerror(errno));
            return;
        }
        memoryPos = 0;
        chunk = kChunkSize;
        lastEventAt = -1;
        bytesFed = 0;
        createParser(encodingName, false);
        replaying = true;
        depth = 0;
        textOpen = false;
        nsPending = false;
        lastUri.clear();
        lastUriSerial = 0;
        bindings.clear();
    }

    enum class Made { Event, TextPiece, TextEvent };

    // While replaying: whether what is about to be made was recorded by the fast mode already.
    // A piece of character data makes an event only when no text is open; a CDATA section opens
    // a text event of its own.
    bool dropping(Made made = Made::Event) {
        if (__builtin_expect(!replaying, 1)) return false;
        if (made == Made::TextPiece && droppedTextOpen) return true;
        droppedTextOpen = made != Made::Event;
        if (replaySkip > 0) {
            --replaySkip;
            return true;
        }
        replaying = droppedTextOpen = false;
        return false;
    }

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
        if (r->dropping()) {
            r->openStarts[d].batchSerial = 0;
            return;
        }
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
        if (r->dropping()) {
            --r->depth;
            return;
        }
        XmlEvent* e;
        if (!r->pushEnd(e)) r->splitElementName(name, e->uri, e->local, e->prefix);
        --r->depth;
    }

    // Expat hands a text over in many short pieces (each line end and each run of indentation is
    // one), so a piece that extends an open text takes a short path of its own, which ends in the
    // copy; the rest is apart.
    static void XMLCALL onChars(void* data, const XML_Char* s, int len) {
        Impl* r = self(data);
        if (r->textOpen) {
            Batch& b = *r->fill;
            // The open text is the last thing in the arena, so the copy extends it.
            const std::size_t n = static_cast<std::size_t>(len);
            if (__builtin_expect(b.arena.hasRoom(n), 1)) {
                char* const at = b.arena.take(n);
                b.events.back().text.len += static_cast<std::uint32_t>(n);
                std::memcpy(at, s, n);
                return;
            }
        }
        onCharsRest(r, s, len);
    }

    __attribute__((noinline)) static void onCharsRest(Impl* r, const XML_Char* s, int len) {
        if (r->textOpen) {
            r->fill->events.back().text.len += r->copy(s, static_cast<std::size_t>(len)).len;
            return;
        }
        if (r->restartPending || r->dropping(Made::TextPiece)) return;
        XmlEvent& e = r->push(XmlReader::Characters);
        e.text = r->copy(s, static_cast<std::size_t>(len));
        r->textOpen = true;
    }

    static void XMLCALL onCDataStart(void* data) {
        Impl* r = self(data);
        if (r->restartPending || r->dropping(Made::TextEvent)) return;
        XmlEvent& e = r->push(XmlReader::Characters);
        e.cdata = true;
        e.text = Str{r->fill->arena.size(), 0};
        r->textOpen = true;
    }

    static void XMLCALL onCDataEnd(void* data) { self(data)->textOpen = self(data)->droppedTextOpen = false; }

    static void XMLCALL onNamespace(void* data, const XML_Char* prefix, const XML_Char* uri) {
        Impl* r = self(data);
        // The declarations come before their element, which is dropped while events are left to drop.
        if (r->replaying && r->replaySkip > 0) return;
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
        if (r->restartPending || r->dropping()) return;
        r->pushOther(XmlReader::Comment).text = r->copy(text);
    }

    static void XMLCALL onPI(void* data, const XML_Char* target, const XML_Char* text) {
        Impl* r = self(data);
        if (r->restartPending || r->dropping()) return;
        // Expat's namespace processing refuses a target with a colon.
        if (r->fastMode && std::strchr(target, ':')) return r->giveUpFastMode();
        XmlEvent& e = r->pushOther(XmlReader::ProcessingInstruction);
        e.local = r->copy(target);
        e.text = r->copy(text);
    }

    static void XMLCALL onDoctype(void* data, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
        Impl* r = self(data);
        if (r->restartPending || r->dropping()) return;
        // Declarations may name attributes with colons and default namespace declarations.
        if (r->fastMode) return r->giveUpFastMode();
        r->pushOther(XmlReader::DocumentType).local = r->copy(name);
    }

    static void XMLCALL onEntityDecl(void* data, const XML_Char* name, int isParameter, const XML_Char*, int,
                                     const XML_Char*, const XML_Char* systemId, const XML_Char*,
                                     const XML_Char*) {
        if (systemId)
            self(data)->fail(std::string("external ") + (isParameter ? "parameter " : "") + "entity \"" + name +
                             "\" is not loaded");
    }

    static void XMLCALL onXmlDecl(void* data, const XML_Char*, const XML_Char* encoding, int) {
        Impl* r = self(data);
        r->declaredEncoding = encoding ? encoding : "";
        for (char& c : r->declaredEncoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }

    // The byte an "invalid token" error stands on, named as a user needs it: a NUL byte, or bytes
    // that are not UTF-8 in a document read as UTF-8. Empty when it is neither.
    std::string invalidByteText() const {
        int offset = 0;
        int size = 0;
        const char* context = XML_GetInputContext(parser, &offset, &size);
        if (!context || offset < 0 || offset >= size) return std::string();
        const auto* at = reinterpret_cast<const unsigned char*>(context) + offset;
        const std::size_t left = static_cast<std::size_t>(size - offset);
        const bool utf16 = declaredEncoding.compare(0, 6, "UTF-16") == 0 || firstBytes.compare(0, 2, "\xff\xfe") == 0 ||
                           firstBytes.compare(0, 2, "\xfe\xff") == 0 || firstBytes.compare(0, 2, std::string("\0<", 2)) == 0 ||
                           firstBytes.compare(0, 2, std::string("<\0", 2)) == 0;
        if (utf16) return std::string();
        if (*at == 0) return "NUL byte";
        const bool utf8 = declaredEncoding.empty() || declaredEncoding == "UTF-8";
        if (utf8 && !startsUtf8Sequence(at, left)) return "invalid UTF-8 byte sequence";
        return std::string();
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

    void setParserError() {
        const unsigned line = static_cast<unsigned>(XML_GetCurrentLineNumber(parser));
        const unsigned column = static_cast<unsigned>(XML_GetCurrentColumnNumber(parser)) + 1;
        const std::string invalid = XML_GetErrorCode(parser) == XML_ERROR_INVALID_TOKEN ? invalidByteText() : "";
        if (invalid.empty())
            setError(line, column, XML_ErrorString(XML_GetErrorCode(parser)));
        else
            setError(line, column, "not well-formed (" + invalid + " at column " + std::to_string(column) + ")");
    }

    void parseChunk() {
        XML_Status status;
        bool final;
        if (fd >= 0) {
            void* buf = XML_GetBuffer(parser, static_cast<int>(chunk));
            if (!buf) {
                setError(static_cast<unsigned>(XML_GetCurrentLineNumber(parser)), 0, "out of memory");
                return;
            }
            ssize_t n;
            do {
                n = ::read(fd, buf, chunk);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                setError(static_cast<unsigned>(XML_GetCurrentLineNumber(parser)), 0,
                         std::string("cannot read file: ") + std::strerror(errno));
                return;
            }
            final = n == 0;
            bytesFed += static_cast<std::uint64_t>(n);
            if (firstBytes.empty()) firstBytes.assign(static_cast<const char*>(buf), static_cast<std::size_t>(std::min<ssize_t>(n, 4)));
            status = XML_ParseBuffer(parser, static_cast<int>(n), final);
        } else {
            const std::size_t n = std::min(chunk, memoryText.size() - memoryPos);
            final = memoryPos + n == memoryText.size();
            if (firstBytes.empty()) firstBytes = memoryText.substr(0, 4);
            status = XML_Parse(parser, memoryText.data() + memoryPos, static_cast<int>(n), final);
            memoryPos += n;
            bytesFed += n;
        }
        // The call scanned from where the previous one stopped (the start of a token it did not
        // have whole) to the end of the bytes handed so far.
        countScanned(bytesFed - static_cast<std::uint64_t>(std::max<XML_Index>(lastEventAt, 0)));
        if (status != XML_STATUS_OK) {
            if (!handlerFailed && fastMode) {
                // Expat's namespace processing may word the error or place it otherwise.
                restartWithNamespaces();
                return;
            }
            if (handlerFailed)
                setError(handlerLine, handlerColumn, handlerMessage);
            else
                setParserError();
            return;
        }
        const XML_Index at = XML_GetCurrentByteIndex(parser);
        chunk = at == lastEventAt ? std::min(chunk * 2, kMaxChunkSize) : kChunkSize;
        lastEventAt = at;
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

    // Makes sure the batch after the current one holds events when the current one is used up.
    bool prepareOther() {
        if (filled == 0) {
            if (parsingAhead()) {
                takeFilled();
            } else if (!parseDone) {
                const std::size_t next = nextOf(cur);
                fillBatch(batches[next], batches[cur]);
                filled = 1;
            }
        }
        // When parsing ahead, hasError and parseDone are read only once the thread has finished:
        // with no batch left, or with the last one filled empty.
        if (filled == 0 || batches[nextOf(cur)].served == 0) {
            if (hasError) throwError();
            return false;
        }
        return true;
    }

    // Moves the reader to the next batch, which prepareOther found filled.
    const Batch& advance() {
        cur = nextOf(cur);
        if (parsingAhead())
            releaseBatch();
        else
            filled = 0;
        return batches[cur];
    }
};

namespace {
std::atomic<std::uint64_t> gReadersMade{0};
} // namespace

std::uint64_t XmlReader::readersMade() noexcept { return gReadersMade.load(std::memory_order_relaxed); }

std::uint64_t XmlReader::bytesScanned() noexcept { return gBytesScanned.load(std::memory_order_relaxed); }

XmlReader::XmlReader(const std::string& path, const XmlReaderSettings& settings) : fImpl(new Impl) {
    gReadersMade.fetch_add(1, std::memory_order_relaxed);
    fImpl->settings = settings;
    fImpl->fileName = std::make_shared<const std::string>(path);
    init();
    fImpl->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fImpl->fd < 0)
        throw XmlReaderException(Location(fImpl->fileName, 0, 0), std::string("cannot open file: ") + std::strerror(errno));
    // A restart of the fast mode reads the file again from its start.
    struct stat st;
    const bool seekable = ::fstat(fImpl->fd, &st) == 0 && S_ISREG(st.st_mode);
    fImpl->createParser(nullptr, seekable);
    if (seekable && static_cast<std::uint64_t>(st.st_size) >= settings.parseAheadFrom) fImpl->startParsingAhead();
}

XmlReader::XmlReader(std::u16string_view text, const XmlReaderSettings& settings, std::string documentName)
    : fImpl(new Impl) {
    gReadersMade.fetch_add(1, std::memory_order_relaxed);
    fImpl->settings = settings;
    fImpl->fileName = std::make_shared<const std::string>(std::move(documentName));
    init();
    bx::i18n::append_utf8(fImpl->memoryText, text);
    fImpl->createParser("UTF-8", true);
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
    const Batch& b = r.advance();
    fEvent = fFirst = b.events.data();
    fRefused = nullptr;
    fEnd = fEvent + b.served;
    fArena = b.arena.data();
    fAttrs = b.attrs.data();
    fNss = b.nss.data();
    return static_cast<EventType>(fEvent->type);
}

bool XmlReader::holdsNothing() const {
    if (fEvent->type != StartElement || fEvent->end == 0 || fEvent->attrCount != 0) return false;
    const detail::XmlEvent* const end = fFirst + fEvent->end;
    if (end >= fEnd) return false;
    for (const detail::XmlEvent* e = fEvent + 1; e < end; ++e) {
        if (e->type == StartElement && e->attrCount == 0) continue;
        if (e->type == EndElement) continue;
        if (e->type != Characters) return false;
        const char* const text = fArena + e->text.off;
        for (std::uint32_t i = 0; i < e->text.len; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') return false;
    }
    return true;
}

bool XmlReader::isWhiteSpace() const {
    if (fEvent->type != Characters) return false;
    const char* s = fArena + fEvent->text.off;
    const char* const end = s + fEvent->text.len;
    // Indentation is mostly runs of blanks: eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    for (;;) {
        const char* const run = s;
        std::uint64_t word;
        while (end - s >= 8) {
            std::memcpy(&word, s, 8);
            if (word != kBlanks) break;
            s += 8;
        }
        if (s == end) return true;
        // After eight blanks or more, the last eight bytes overlap them: one look at the rest.
        if (s != run && end - s < 8) {
            std::memcpy(&word, end - 8, 8);
            if (word == kBlanks) return true;
        }
        const char c = *s++;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
}

} // namespace Tamsk
