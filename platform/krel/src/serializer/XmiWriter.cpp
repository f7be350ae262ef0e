#include "Krel/Serializer/XmiWriter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/Serializer/Transformer.hpp"
#include "Tamsk/Exception.hpp"
#include "Tamsk/XmlEscape.hpp"
#include "Tamsk/XmlFragment.hpp"
#include "Tamsk/XmlReader.hpp"
#include "bx/i18n.hpp"

namespace Krel {
namespace Serializer {

XmiWriter::XmiWriter(const XmiWriterSettings& settings) : fSettings(settings) {}
XmiWriter::~XmiWriter() = default;

namespace {

// True when the text is character data that any XML parser takes as it is: no markup, no
// reference, and only characters XML allows (paired surrogates aside, which the parser judges).
// Most mixed content written is such a text (a number, a formula without markup), and needs no
// parser to tell.
bool isPlainCharacterData(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 ? (c != u'\t' && c != u'\n' && c != u'\r')
                     : (c == u'<' || c == u'&' || c == u'>' || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
                        c == 0xFFFF))
            return false;
    }
    return true;
}

} // namespace

bool isWritableMixedContent(std::u16string_view text, const MixedContentFilter& filter, std::string* reason) {
    if (isPlainCharacterData(text)) return true;
    if (!filter) return Tamsk::isWellFormedFragment(text, reason);
    std::u16string document;
    document.reserve(text.size() + 7);
    document += u"<x>";
    document += text;
    document += u"</x>";
    // A name as written: "prefix:local", or the local name alone.
    const auto written = [](std::string& out, std::string_view prefix, std::string_view local) {
        out.clear();
        if (!prefix.empty()) out.append(prefix).append(1, ':');
        out.append(local);
    };
    try {
        Tamsk::XmlReader r(document, Tamsk::XmlReaderSettings(), "mixed content");
        std::string name;
        std::vector<std::string> names;  // the attribute names the filter sees
        while (r.hasNext()) {
            const Tamsk::XmlReader::EventType event = r.next();
            MixedContentElement item;
            if (event == Tamsk::XmlReader::StartElement && r.getDepth() >= 2) {
                // The dummy element is depth 1 for the reader.
                item.depth = r.getDepth() - 1;
                written(name, r.getPrefix().view(), r.getLocalName().view());
                item.name = name;
                const int declarations = r.getNamespaceCount(), attributes = r.getAttributeCount();
                names.resize(static_cast<std::size_t>(declarations + attributes));
                for (int i = 0; i < declarations; ++i) {
                    const std::string_view prefix = r.getNamespacePrefix(i).view();
                    std::string& n = names[static_cast<std::size_t>(i)];
                    prefix.empty() ? written(n, std::string_view(), "xmlns") : written(n, "xmlns", prefix);
                    item.attributes.emplace_back(n, r.getNamespaceUri(i).view());
                }
                for (int i = 0; i < attributes; ++i) {
                    std::string& n = names[static_cast<std::size_t>(declarations + i)];
                    written(n, r.getAttributePrefix(i).view(), r.getAttributeLocalName(i).view());
                    item.attributes.emplace_back(n, r.getAttributeValue(i).view());
                }
            } else if (event == Tamsk::XmlReader::Other && (r.getOtherKind() == Tamsk::XmlReader::Comment ||
                                                            r.getOtherKind() == Tamsk::XmlReader::ProcessingInstruction)) {
                item.kind = r.getOtherKind() == Tamsk::XmlReader::Comment ? MixedContentElement::Comment
                                                                           : MixedContentElement::ProcessingInstruction;
                // Inside the dummy element only, which the reader counts.
                item.depth = r.getDepth();
            } else {
                continue;
            }
            if (!filter(item)) {
                if (reason) {
                    *reason = item.kind == MixedContentElement::Element ? "element " + name
                              : item.kind == MixedContentElement::Comment ? std::string("a comment")
                                                                           : std::string("a processing instruction");
                    *reason += " is not allowed here";
                }
                return false;
            }
        }
    } catch (const Tamsk::Exception& e) {
        if (reason) *reason = e.what();
        return false;
    }
    return true;
}

namespace {

constexpr std::size_t kFlushAt = 256 * 1024;

bool isNameChar(char16_t c, bool first) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':' || c >= 0x80) return true;
    return !first && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.');
}

bool isXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!isNameChar(name[i], i == 0)) return false;
    return true;
}

// The output text of pass 2: a growing byte buffer that, unlike std::string, does not fill what it
// grows by before it is written.
class OutputBuffer {
public:
    bool empty() const noexcept { return fSize == 0; }
    std::size_t size() const noexcept { return fSize; }
    const char* data() const noexcept { return fData.get(); }
    void clear() noexcept { fSize = 0; }
    // Drops what follows the first `size` bytes.
    void truncate(std::size_t size) noexcept { fSize = size; }
    void reserve(std::size_t capacity) {
        if (capacity > fCapacity) grow(capacity);
    }
    // Frees the memory.
    void release() noexcept {
        fData.reset();
        fSize = fCapacity = 0;
    }
    // Room for n more bytes, counted as written: the caller writes them (or truncates).
    char* extend(std::size_t n) {
        if (fSize + n > fCapacity) grow(fSize + n);
        char* const at = fData.get() + fSize;
        fSize += n;
        return at;
    }
    void append(const char* text, std::size_t n) {
        if (n != 0) std::memcpy(extend(n), text, n);
    }
    void append(std::size_t n, char c) {
        if (n != 0) std::memset(extend(n), c, n);
    }
    OutputBuffer& operator+=(char c) {
        *extend(1) = c;
        return *this;
    }
    template <std::size_t N>
    OutputBuffer& operator+=(const char (&text)[N]) {
        append(text, N - 1);
        return *this;
    }
    // Appends what `convert` appends to a text (the escaping and UTF-8 conversions that write into
    // std::string) and returns its result.
    template <class Convert>
    std::size_t appendConverted(Convert convert) {
        fConverted.clear();
        const std::size_t result = convert(fConverted);
        append(fConverted.data(), fConverted.size());
        return result;
    }

private:
    void grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, 2 * fCapacity);
        std::unique_ptr<char[]> data(new char[capacity]);
        if (fSize != 0) std::memcpy(data.get(), fData.get(), fSize);
        fData = std::move(data);
        fCapacity = capacity;
    }

    std::unique_ptr<char[]> fData;
    std::size_t fSize = 0;
    std::size_t fCapacity = 0;
    std::string fConverted;
};

// Which code units below 0x80 are plain: not a control character and not one the escaping stage
// may change (& < > and, in attributes, "). Row 0 is for texts, row 1 for attribute values.
struct PlainAscii {
    bool plain[2][0x80] = {};
    constexpr PlainAscii() {
        for (int c = 0x20; c < 0x80; ++c) plain[0][c] = plain[1][c] = c != '&' && c != '<' && c != '>';
        plain[1][static_cast<int>('"')] = false;
    }
};
constexpr PlainAscii kPlainAscii;

// Appends the longest leading run of the text that is plain ASCII and returns its length. Names
// and most texts are nothing else, so they are copied without a conversion per character.
std::size_t appendPlainAscii(OutputBuffer& out, std::u16string_view text, bool attribute) {
    const std::size_t base = out.size();
    char* const o = out.extend(text.size());
    const bool* const plain = kPlainAscii.plain[attribute ? 1 : 0];
    std::size_t i = 0;
    const std::size_t n = text.size();
#if defined(__SSE2__)
    // Eight code units at a time while all eight are plain; the loop below takes the rest.
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i quot = _mm_set1_epi16(attribute ? u'"' : u'&');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // The unit is ASCII when none of the bits of 0xFF80 is set; for ASCII units the signed
        // compare with 0x20 finds the control characters.
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, nonAscii), _mm_setzero_si128());
        __m128i special = _mm_or_si128(_mm_cmplt_epi16(v, space), _mm_cmpeq_epi16(v, amp));
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)));
        special = _mm_or_si128(special, _mm_cmpeq_epi16(v, quot));
        if (_mm_movemask_epi8(_mm_andnot_si128(special, ascii)) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 0x80 || !plain[c]) break;
        o[i] = static_cast<char>(c);
    }
    out.truncate(base + i);
    return i;
}

// The text escaped as Tamsk::xml::appendEscapedText or appendEscapedAttribute does it; the number of
// characters written as U+FFFD.
std::size_t appendEscaped(OutputBuffer& out, std::u16string_view text, bool attribute) {
    const std::size_t plain = appendPlainAscii(out, text, attribute);
    if (plain == text.size()) return 0;
    const std::u16string_view rest = text.substr(plain);
    return out.appendConverted([&](std::string& converted) {
        return attribute ? Tamsk::xml::appendEscapedAttribute(converted, rest)
                         : Tamsk::xml::appendEscapedText(converted, rest);
    });
}

void appendUtf8(OutputBuffer& out, std::u16string_view text) {
    out.appendConverted([&](std::string& converted) {
        bx::i18n::append_utf8(converted, text);
        return std::size_t(0);
    });
}

// A name known to be an XML name, in UTF-8.
void appendKnownName(OutputBuffer& out, std::u16string_view name) {
    const std::size_t base = out.size();
    if (appendPlainAscii(out, name, true) != name.size()) {
        out.truncate(base);
        appendUtf8(out, name);
    }
}

// The output file of pass 2, written as the user means the name. A regular file, or a name not yet
// taken, gets a temporary file beside it that is renamed over it on success and removed otherwise, so
// a failed export leaves the old file as it was. A symbolic link is followed: its final target is
// replaced that way and the link stays. Whatever else exists under the name (a device, a named pipe,
// a descriptor name such as /dev/stdout) is written through, as there is nothing to rename over;
// every write and the close are checked, so /dev/full fails.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    bool open(const std::string& target, std::string& error) {
        bool through = false;
        if (!resolve(target, fTarget, through, error)) return false;
        if (through) {
            fFd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fFd < 0) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        }
        std::vector<char> name(fTarget.begin(), fTarget.end());
        static const char kSuffix[] = ".tmp-XXXXXX";
        name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);
        fFd = ::mkstemp(name.data());
        if (fFd < 0) {
            error = std::strerror(errno);
            return false;
        }
        fPath = name.data();
        // The permissions a newly created target would have, or those of the file it replaces.
        struct stat st;
        mode_t mode;
        if (::stat(fTarget.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fFd, mode);
        return true;
    }

    bool write(const char* data, std::size_t size, std::string& error) {
        while (size > 0) {
            const ssize_t n = ::write(fFd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool commit(std::string& error) {
        const bool replacing = !fPath.empty();
        if (replacing && ::fsync(fFd) != 0 && errno != EINVAL) {
            error = std::strerror(errno);
            return false;
        }
        const int fd = fFd;
        fFd = -1;
        if (::close(fd) != 0) {
            error = std::strerror(errno);
            return false;
        }
        if (replacing && ::rename(fPath.c_str(), fTarget.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        fPath.clear();
        return true;
    }

    void discard() noexcept {
        if (fFd >= 0) ::close(fFd);
        fFd = -1;
        if (!fPath.empty()) ::unlink(fPath.c_str());
        fPath.clear();
    }

private:
    // Follows symbolic links from target to the name that is replaced (kept in final); through is set
    // when what stands there is no regular file, or a link leads into /proc (descriptor names).
    static bool resolve(const std::string& target, std::string& final, bool& through, std::string& error) {
        final = target;
        for (int hops = 0;; ++hops) {
            if (final.compare(0, 6, "/proc/") == 0) {
                through = true;
                return true;
            }
            struct stat st;
            if (::lstat(final.c_str(), &st) != 0) return true;  // a new file
            if (!S_ISLNK(st.st_mode)) {
                through = !S_ISREG(st.st_mode);
                return true;
            }
            if (hops == 40) {
                error = std::strerror(ELOOP);
                return false;
            }
            std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
            const ssize_t n = ::readlink(final.c_str(), link.data(), link.size());
            if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
                error = std::strerror(n < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            std::string next(link.data(), static_cast<std::size_t>(n));
            if (next.empty() || next[0] != '/') {
                const std::size_t slash = final.rfind('/');
                if (slash != std::string::npos) next = final.substr(0, slash + 1) + next;
            }
            final = next;
        }
    }

    int fFd = -1;
    std::string fPath;
    std::string fTarget;
};

} // namespace

struct TransformingXmiWriter::Impl {
    explicit Impl(TransformingXmiWriter& o, Transformer* t) : owner(o), transformer(t) {}

    TransformingXmiWriter& owner;
    Transformer* transformer;
    ContextSequenceCreator creator;
    MixedContentFilter mixedFilter;
    bool writing = false;

    enum class Sink { None, Discard, File };
    Sink sink = Sink::None;

    // Pass-2 output state.
    struct Open {
        String tag;
        bool startOpen;    // "<TAG ..." written, ">" not yet
        bool hasChildren;  // a child element or comment was written on its own line
        bool noIndent;     // mixed content: no whitespace may be added inside
    };
    OutputFile* file = nullptr;
    std::string target;
    OutputBuffer buffer;
    std::vector<Open> open;
    bool rootWritten = false;
    bool rootClosed = false;
    std::size_t replaced = 0;

    // Names written before, in UTF-8, found by the address of their text: tags and attribute names
    // are few, and each comes again and again as a copy of one shared text. A slot keeps a copy of
    // the name, so its text stays alive and unchanged (a copy that is changed gets a text of its
    // own), and an address found in a slot is that name's. Open addressing, probed linearly; when
    // half the slots are taken (names made afresh for each element fill it) all are dropped.
    struct WrittenName {
        String name;
        std::string utf8;
    };
    static constexpr std::size_t kWrittenNameSlots = 256;
    WrittenName writtenNames[kWrittenNameSlots];
    std::size_t writtenNameCount = 0;
    // The slot that holds the text, or the free slot where it would go.
    WrittenName& writtenNameSlot(std::u16string_view text) {
        const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.data())) *
                                0x9e3779b97f4a7c15ull;
        for (std::size_t i = (h >> 56) % kWrittenNameSlots;; i = (i + 1) % kWrittenNameSlots) {
            WrittenName& slot = writtenNames[i];
            if (slot.name.empty() || slot.name.view().data() == text.data()) return slot;
        }
    }
    // Appends the name when a slot has it; false otherwise.
    bool appendWrittenName(std::u16string_view text) {
        if (text.empty()) return false;
        const WrittenName& slot = writtenNameSlot(text);
        if (slot.name.empty()) return false;
        buffer.append(slot.utf8.data(), slot.utf8.size());
        return true;
    }
    // The name of an end tag, which its start tag has checked.
    void appendEndTagName(std::u16string_view name) {
        if (!appendWrittenName(name)) appendKnownName(buffer, name);
    }
    void keepWrittenName(const String& name, const char* utf8, std::size_t size) {
        if (2 * (writtenNameCount + 1) > kWrittenNameSlots) {
            for (WrittenName& slot : writtenNames) slot.name.clear();
            writtenNameCount = 0;
        }
        WrittenName& slot = writtenNameSlot(name.view());
        slot.name = name;
        slot.utf8.assign(utf8, size);
        ++writtenNameCount;
    }

    bool run(const String& path, const ClassObject& object);
    void offer(const ClassObject& object);
    void beginFile();
    bool finishFile(OutputFile& output);

    // Rendering (pass 2 only).
    void pre(const Context& c);
    void post(const Context& c);
    void startElement(const Context& c);
    void valueElement(const Context& c);
    void attribute(const Context& c);
    void comment(const Context& c);
    void mixedContent(const Context& c);
    void endElement(const Context& c);
    void beginItem();
    void appendName(const String& name);
    void appendTripleAttributes(const Context& c);
    [[noreturn]] void fail(const std::string& message);
    void flush(bool force);
};

void TransformingXmiWriter::Impl::fail(const std::string& message) {
    owner.failed = true;
    throw Exception(message);
}

void TransformingXmiWriter::Impl::flush(bool force) {
    if (buffer.empty() || (!force && buffer.size() < kFlushAt) || owner.failed || !file) return;
    std::string error;
    if (!file->write(buffer.data(), buffer.size(), error)) {
        owner.failed = true;
        krelLogError("Cannot write %s: %s", target.c_str(), error.c_str());
    }
    buffer.clear();
}

namespace {
std::atomic<std::uint64_t> gNamesChecked{0};
} // namespace

std::uint64_t TransformingXmiWriter::namesChecked() noexcept { return gNamesChecked.load(std::memory_order_relaxed); }

void TransformingXmiWriter::Impl::appendName(const String& name) {
    const std::u16string_view text = name.view();
    if (appendWrittenName(text)) return;
    gNamesChecked.fetch_add(1, std::memory_order_relaxed);
    // Copied as ASCII and checked on the way; a name with other characters is checked and converted
    // whole.
    const std::size_t base = buffer.size();
    const std::size_t plain = appendPlainAscii(buffer, text, true);
    bool valid = !text.empty();
    for (std::size_t i = 0; valid && i < plain; ++i) valid = isNameChar(text[i], i == 0);
    if (valid && plain != text.size()) {
        buffer.truncate(base);
        valid = isXmlName(text);
        if (valid) appendUtf8(buffer, text);
    }
    if (!valid) {
        buffer.truncate(base);
        fail(formatText("Invalid XML name '%s'", name.c_str()));
    }
    keepWrittenName(name, buffer.data() + base, buffer.size() - base);
}

void TransformingXmiWriter::Impl::appendTripleAttributes(const Context& c) {
    for (const XmlAttribute& a : c.attributes()) {
        buffer += ' ';
        appendName(a.name);
        buffer += "=\"";
        replaced += appendEscaped(buffer, a.value.view(), true);
        buffer += '"';
    }
}

// Starts an item (element, value element, comment, mixed content) inside the innermost open element:
// closes its start tag and, unless mixed content forbids it, puts the item on its own line.
void TransformingXmiWriter::Impl::beginItem() {
    if (open.empty()) return;
    Open& parent = open.back();
    if (parent.startOpen) {
        buffer += '>';
        parent.startOpen = false;
    }
    if (parent.noIndent) return;
    buffer += '\n';
    buffer.append(2 * open.size(), ' ');
    parent.hasChildren = true;
}

void TransformingXmiWriter::Impl::startElement(const Context& c) {
    if (rootClosed) fail("Content after the document element");
    beginItem();
    const bool noIndent = !open.empty() && open.back().noIndent;
    buffer += '<';
    appendName(c.roleName());
    appendTripleAttributes(c);
    open.push_back(Open{c.roleName(), true, false, noIndent});
    rootWritten = true;
}

void TransformingXmiWriter::Impl::valueElement(const Context& c) {
    if (rootClosed) fail("Content after the document element");
    beginItem();
    buffer += '<';
    appendName(c.roleName());
    appendTripleAttributes(c);
    if (c.value().empty()) {
        buffer += "/>";
    } else {
        buffer += '>';
        replaced += appendEscaped(buffer, c.value().view(), false);
        buffer += "</";
        appendEndTagName(c.roleName().view());
        buffer += '>';
    }
    if (open.empty()) {
        // A value element as the document element.
        buffer += '\n';
        rootWritten = rootClosed = true;
    }
}

void TransformingXmiWriter::Impl::attribute(const Context& c) {
    if (open.empty() || !open.back().startOpen) {
        krelLogError("Attribute %s comes after the start tag of its element was closed; not written",
                     c.roleName().c_str());
        return;
    }
    buffer += ' ';
    appendName(c.roleName());
    buffer += "=\"";
    replaced += appendEscaped(buffer, c.value().view(), true);
    buffer += '"';
}

void TransformingXmiWriter::Impl::comment(const Context& c) {
    beginItem();
    buffer += "<!--";
    replaced += buffer.appendConverted(
        [&](std::string& converted) { return Tamsk::xml::appendEscapedComment(converted, c.value().view()); });
    buffer += "-->";
    if (open.empty()) buffer += '\n';
}

void TransformingXmiWriter::Impl::mixedContent(const Context& c) {
    if (rootClosed) fail("Content after the document element");
    if (open.empty()) {
        krelLogError("Mixed content outside the document element; not written");
        return;
    }
    Open& parent = open.back();
    if (parent.startOpen) {
        buffer += '>';
        parent.startOpen = false;
    }
    parent.noIndent = true;
    std::string reason;
    if (isWritableMixedContent(c.value().view(), mixedFilter, &reason)) {
        appendUtf8(buffer, c.value().view());
    } else {
        krelLogWarning("Mixed content written as text in %s (%s): %s", parent.tag.c_str(), reason.c_str(),
                       c.value().c_str());
        replaced += appendEscaped(buffer, c.value().view(), false);
    }
}

void TransformingXmiWriter::Impl::endElement(const Context& c) {
    if (open.empty()) fail(formatText("Unbalanced end element %s", c.roleName().c_str()));
    Open& top = open.back();
    if (top.tag != c.roleName()) fail(formatText("Unbalanced end element %s", c.roleName().c_str()));
    if (top.startOpen) {
        buffer += "/>";
    } else {
        if (top.hasChildren && !top.noIndent) {
            buffer += '\n';
            buffer.append(2 * (open.size() - 1), ' ');
        }
        buffer += "</";
        appendEndTagName(top.tag.view());
        buffer += '>';
    }
    open.pop_back();
    if (open.empty()) {
        buffer += '\n';
        rootClosed = true;
    }
}

void TransformingXmiWriter::Impl::pre(const Context& c) {
    const std::uint16_t k = c.kinds();
    if (k & Context::ElementKind) {
        if (k & Context::EndElementKind) {
            if (!(k & Context::ValueElementKind)) endElement(c);
        } else if (k & Context::ValueElementKind) {
            valueElement(c);
        } else {
            startElement(c);
        }
    } else if (k & Context::AttributeKind) {
        attribute(c);
    } else if (k & Context::CommentKind) {
        comment(c);
    } else if (k & Context::MixedContentKind) {
        mixedContent(c);
    }
    flush(false);
}

void TransformingXmiWriter::Impl::post(const Context& c) {
    const std::uint16_t k = c.kinds();
    if (!(k & Context::ElementKind) || (k & Context::ValueElementKind)) return;
    endElement(c);
    flush(false);
}

void TransformingXmiWriter::Impl::offer(const ClassObject& object) {
    VisitableContext visitable;
    const ContextSequence result = creator(ImmutableClassObject(object), visitable);
    if (result.empty()) return;
    owner.serializeContextsPre(result);
    // Close what the sequence opened and left open, innermost first.
    std::vector<const Context*> opened;
    for (const Context& c : result) {
        const std::uint16_t k = c.kinds();
        if (!(k & Context::ElementKind) || (k & Context::ValueElementKind)) continue;
        if (k & Context::EndElementKind) {
            if (!opened.empty()) opened.pop_back();
        } else {
            opened.push_back(&c);
        }
    }
    ContextSequence ends;
    for (std::size_t i = opened.size(); i-- > 0;) {
        Context end = *opened[i];
        end.setIsEndElement(true);
        ends.addContext(end);
    }
    owner.serializeContextsPost(ends);
}

void TransformingXmiWriter::Impl::beginFile() {
    buffer.clear();
    buffer.reserve(kFlushAt + 4096);
    open.clear();
    rootWritten = rootClosed = false;
    replaced = 0;
    buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

bool TransformingXmiWriter::Impl::finishFile(OutputFile& output) {
    if (owner.failed) return false;
    if (!open.empty()) {
        krelLogError("Export of %s ended with %d elements still open; the file is not written", target.c_str(),
                     static_cast<int>(open.size()));
        owner.failed = true;
        return false;
    }
    if (!rootWritten) {
        krelLogDebug("Export of %s produced no document element; no file is written", target.c_str());
        return false;
    }
    flush(true);
    if (owner.failed) return false;
    if (replaced > 0)
        krelLogWarning("%d characters that XML does not allow were written as U+FFFD in %s", static_cast<int>(replaced),
                       target.c_str());
    std::string error;
    if (!output.commit(error)) {
        owner.failed = true;
        krelLogError("Cannot write %s: %s", target.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool TransformingXmiWriter::Impl::run(const String& path, const ClassObject& object) {
    if (!transformer) {
        krelLogError("XMI writer without a transformer cannot write %s", path.c_str());
        return false;
    }
    if (writing) {
        krelLogError("XMI writer asked to write %s while it is writing", path.c_str());
        return false;
    }
    if (!creator) {
        krelLogError("XMI writer without a context sequence creator cannot write %s", path.c_str());
        return false;
    }
    if (!object.isValid() || path.empty()) return false;

    struct Writing {
        Impl& impl;
        explicit Writing(Impl& i) : impl(i) { impl.writing = true; }
        ~Writing() {
            impl.writing = false;
            impl.sink = Sink::None;
            impl.file = nullptr;
            impl.open.clear();
            impl.buffer.release();
        }
    } writingScope(*this);

    // Pass 1: the writers place and name elements; the output is discarded.
    transformer->multiFileMode = false;
    owner.failed = false;
    sink = Sink::Discard;
    offer(object);
    if (owner.failed) {
        krelLogError("Export of %s failed in its first pass", path.c_str());
        return false;
    }

    // Pass 2: the file.
    transformer->multiFileMode = true;
    sink = Sink::File;
    target = path.to_string();
    OutputFile output;
    std::string error;
    if (!output.open(target, error)) {
        owner.failed = true;
        krelLogError("Cannot write %s: %s", target.c_str(), error.c_str());
        return false;
    }
    file = &output;
    beginFile();
    offer(object);
    return finishFile(output);
}

// ---------------------------------------------------------------------------------------------------

TransformingXmiWriter::TransformingXmiWriter(const XmiWriterSettings& settings, Transformer* transformer)
    : XmiWriter(settings), fImpl(new Impl(*this, transformer)) {}

TransformingXmiWriter::~TransformingXmiWriter() = default;

bool TransformingXmiWriter::write(const String& path, const Model& model) {
    if (!model.isValid()) return false;
    return fImpl->run(path, model.getTopObject());
}

bool TransformingXmiWriter::writeObject(const String& path, const ClassObject& object) {
    return fImpl->run(path, object);
}

void TransformingXmiWriter::setContextSequenceCreator(const ContextSequenceCreator& creator) {
    fImpl->creator = creator;
}

void TransformingXmiWriter::setMixedContentFilter(const MixedContentFilter& filter) { fImpl->mixedFilter = filter; }

Transformer* TransformingXmiWriter::getTransformer() const noexcept { return fImpl->transformer; }

bool TransformingXmiWriter::isWriting() const noexcept { return fImpl->writing; }

bool TransformingXmiWriter::discardsOutput() const noexcept { return fImpl->sink != Impl::Sink::File; }

void TransformingXmiWriter::serializeContextsPre(const ContextSequence& contexts) {
    if (failed || fImpl->sink != Impl::Sink::File) return;
    for (const Context& c : contexts) {
        fImpl->pre(c);
        if (failed) return;
    }
}

void TransformingXmiWriter::serializeContextsPost(const ContextSequence& contexts) {
    if (failed || fImpl->sink != Impl::Sink::File) return;
    for (const Context& c : contexts) {
        fImpl->post(c);
        if (failed) return;
    }
}

} // namespace Serializer
} // namespace Krel
