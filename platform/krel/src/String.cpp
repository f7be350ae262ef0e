#include "Krel/String.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "Krel/internal/Blocks.hpp"
#include "bx/i18n.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Krel {

namespace {
const std::u16string kEmpty;

using internal::StringRep;

// A text of up to kSmallBlockLimit bytes is a small block (Krel/internal/Blocks.hpp), sized to the
// step of those; a longer one is a heap block, which comes in steps of 16 bytes, 8 of which the
// allocator keeps. Either way the block is sized to use all of its step, so that the room left over
// costs nothing, and its size follows from the text's capacity.
constexpr std::size_t kSmallStep = internal::kSmallBlockGrain;
constexpr std::size_t kStep = 16;
constexpr std::size_t kHeapOverhead = 8;

std::size_t repBytes(std::size_t capacity) { return sizeof(StringRep) + (capacity + 1) * sizeof(char16_t); }

StringRep* allocateRep(std::size_t capacity) {
    std::size_t bytes = repBytes(capacity);
    if (bytes <= internal::kSmallBlockLimit)
        bytes = (bytes + kSmallStep - 1) / kSmallStep * kSmallStep;
    else
        bytes = (bytes + kHeapOverhead + kStep - 1) / kStep * kStep - kHeapOverhead;
    capacity = (bytes - sizeof(StringRep)) / sizeof(char16_t) - 1;
    void* block = internal::allocateBlock(repBytes(capacity));
    auto* rep = new (block) StringRep;
    rep->capacity = static_cast<std::uint32_t>(capacity);
    return rep;
}

StringRep* newRep(const char16_t* text, std::size_t n) {
    if (n == 0)
        return nullptr;
    StringRep* rep = allocateRep(n);
    std::memcpy(rep->chars(), text, n * sizeof(char16_t));
    rep->chars()[n] = 0;
    rep->length = static_cast<std::uint32_t>(n);
    return rep;
}

StringRep* newRep(const std::u16string& text) { return newRep(text.data(), text.size()); }

// The c_str() and str() copies of the texts that have them, by text. Few texts are ever asked for
// either, so they live here rather than in every text's header. The table is never destroyed:
// texts held by other static objects may still go after it would have.
struct Copies {
    std::unique_ptr<std::string> utf8;
    std::unique_ptr<std::u16string> wide;
};
struct CopyTable {
    std::mutex lock;
    std::unordered_map<const StringRep*, Copies> copies;
};
CopyTable& copyTable() {
    static CopyTable* table = new CopyTable;
    return *table;
}

// Called by the text's only holder (when it changes or goes), so the flag is not raced.
void dropCaches(const StringRep* rep) noexcept {
    if (!rep->cached)
        return;
    CopyTable& t = copyTable();
    Copies gone;
    {
        const std::lock_guard<std::mutex> hold(t.lock);
        auto it = t.copies.find(rep);
        if (it != t.copies.end()) {
            gone = std::move(it->second);
            t.copies.erase(it);
        }
        rep->cached = 0;
    }
}
} // namespace

namespace internal {
void destroyStringRep(StringRep* rep) noexcept {
    dropCaches(rep);
    const std::size_t bytes = repBytes(rep->capacity);
    rep->~StringRep();
    internal::freeBlock(rep, bytes);
}
} // namespace internal

String::String(const std::u16string& text) : fRep(newRep(text)) {}
String::String(std::u16string&& text) : fRep(newRep(text)) {}
String::String(const char16_t* text) : fRep(text ? newRep(text, std::char_traits<char16_t>::length(text)) : nullptr) {}
String::String(const char16_t* text, size_type length) : fRep(newRep(text, length)) {}
String::String(std::u16string_view text) : fRep(newRep(text.data(), text.size())) {}
String::String(const std::string& utf8) : fRep(nullptr) { *this = fromUtf8(utf8); }
String::String(const char* utf8) : fRep(nullptr) {
    if (utf8)
        *this = fromUtf8(utf8);
}

String String::fromUtf8(std::string_view utf8) {
    String s;
    const std::size_t n = utf8.size();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    // Sixteen or eight bytes at a time while they are all ASCII, then byte by byte.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t ascii = 0;
#if defined(__SSE2__)
    for (; ascii + 16 <= n; ascii += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + ascii))) != 0)
            break;
#endif
    for (std::uint64_t word; ascii + 8 <= n; ascii += 8) {
        std::memcpy(&word, in + ascii, 8);
        if (word & kHighBits)
            break;
    }
    while (ascii < n && in[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        // ASCII, by far the common case: widened straight into the block.
        if (n == 0)
            return s;
        s.fRep = allocateRep(n);
        char16_t* out = s.fRep->chars();
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
        }
#endif
        for (; i + 4 <= n; i += 4) {
            out[i] = static_cast<char16_t>(in[i]);
            out[i + 1] = static_cast<char16_t>(in[i + 1]);
            out[i + 2] = static_cast<char16_t>(in[i + 2]);
            out[i + 3] = static_cast<char16_t>(in[i + 3]);
        }
        for (; i < n; ++i)
            out[i] = static_cast<char16_t>(in[i]);
        out[n] = 0;
        s.fRep->length = static_cast<std::uint32_t>(n);
        return s;
    }
    s.fRep = newRep(bx::i18n::to_ustring(utf8));
    return s;
}

namespace internal {
String permanentText(std::string_view utf8) {
    // Bounds on what one name and all of them may take: a document with endless made-up names then
    // costs ordinary texts, not memory that is never given back.
    constexpr std::size_t kMaxNameBytes = 256;
    constexpr std::size_t kMaxTableBytes = std::size_t(1) << 20;
    struct Table {
        std::mutex lock;
        std::unordered_map<std::string, String> texts;
        std::size_t bytes = 0;
    };
    // Never destroyed: the texts it hands out live as long as the process.
    static Table* const table = new Table;
    if (utf8.empty() || utf8.size() > kMaxNameBytes) return String::fromUtf8(utf8);
    std::string key(utf8);
    const std::lock_guard<std::mutex> hold(table->lock);
    const auto found = table->texts.find(key);
    if (found != table->texts.end()) return found->second;
    String text = String::fromUtf8(utf8);
    if (table->bytes + key.size() > kMaxTableBytes) return text;
    text.fRep->refs.store(kPermanentRefs, std::memory_order_relaxed);
    table->bytes += key.size();
    table->texts.emplace(std::move(key), text);
    return text;
}

String constantText(const char16_t* text) {
    String s(text);
    if (s.fRep) s.fRep->refs.store(kPermanentRefs, std::memory_order_relaxed);
    return s;
}
} // namespace internal

const std::u16string& String::str() const {
    if (!fRep)
        return kEmpty;
    CopyTable& t = copyTable();
    const std::lock_guard<std::mutex> hold(t.lock);
    Copies& c = t.copies[fRep];
    fRep->cached = 1;
    if (!c.wide)
        c.wide.reset(new std::u16string(fRep->chars(), fRep->length));
    return *c.wide;
}

String String::substr(size_type pos, size_type n) const { return String(view().substr(pos, n)); }

void String::append(const char16_t* text, size_type n) {
    if (n == 0)
        return;
    const std::size_t length = size();
    if (fRep && fRep->refs.load(std::memory_order_acquire) == 1 && fRep->capacity >= length + n) {
        // Room in a block of its own: appended in place (the text may be this string's own; it
        // lies before the room it goes to).
        dropCaches(fRep);
        std::memmove(fRep->chars() + length, text, n * sizeof(char16_t));
    } else {
        // Room for an eighth more: a text that grows by many appends still costs linear time,
        // while the common text that gets one suffix (an id, a path) keeps next to no spare room
        // for the rest of its life.
        StringRep* grown = allocateRep(std::max<std::size_t>(length + n, length + length / 8));
        if (length)
            std::memcpy(grown->chars(), fRep->chars(), length * sizeof(char16_t));
        std::memcpy(grown->chars() + length, text, n * sizeof(char16_t));
        internal::releaseString(fRep);
        fRep = grown;
    }
    fRep->length = static_cast<std::uint32_t>(length + n);
    fRep->chars()[length + n] = 0;
}

String& String::operator+=(const String& s) {
    if (s.empty())
        return *this;
    if (empty())
        return *this = s;
    const String keep(s);  // holds the text should it be this string's own
    append(keep.fRep->chars(), keep.fRep->length);
    return *this;
}

String& String::operator+=(char16_t c) {
    append(&c, 1);
    return *this;
}

String& String::operator+=(const char16_t* s) {
    if (!s || !*s)
        return *this;
    append(s, std::char_traits<char16_t>::length(s));
    return *this;
}

String& String::operator+=(const char* utf8) {
    if (!utf8 || !*utf8)
        return *this;
    const std::u16string text = bx::i18n::to_ustring(utf8);
    append(text.data(), text.size());
    return *this;
}

bool String::equalsUtf8(std::string_view utf8) const noexcept {
    const std::u16string_view mine = view();
    // ASCII literals, by far the common case, compare without converting.
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        if (mine.size() != utf8.size())
            return false;
        for (std::size_t i = 0; i < utf8.size(); ++i)
            if (mine[i] != static_cast<char16_t>(static_cast<unsigned char>(utf8[i])))
                return false;
        return true;
    }
    return mine == std::u16string_view(bx::i18n::to_ustring(utf8));
}

std::string String::to_string() const { return bx::i18n::to_string(view()); }

const char* String::c_str() const {
    if (!fRep)
        return "";
    CopyTable& t = copyTable();
    const std::lock_guard<std::mutex> hold(t.lock);
    Copies& c = t.copies[fRep];
    fRep->cached = 1;
    if (!c.utf8)
        c.utf8.reset(new std::string(bx::i18n::to_string(view())));
    return c.utf8->c_str();
}

namespace {
template <class A, class B>
String concat(const A& a, const B& b) {
    String r(a);
    r += b;
    return r;
}
} // namespace

String operator+(const String& a, const String& b) { return concat(a, b); }
String operator+(const String& a, const char* b) { return concat(a, b); }
String operator+(const char* a, const String& b) { return concat(a, b); }
String operator+(const String& a, const char16_t* b) { return concat(a, b); }
String operator+(const char16_t* a, const String& b) { return concat(a, b); }
String operator+(const String& a, char16_t b) { return concat(a, b); }

} // namespace Krel
