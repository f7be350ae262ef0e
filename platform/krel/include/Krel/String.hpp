#pragma once
// Krel::String: the UTF-16 text of the model. A handle on a shared, reference-counted text that is
// copied on write, so copying a string (into a property, a sequence, a message) costs one count.
// Texts given as `const char*` or `std::string` are read as UTF-8; invalid UTF-8 and lone surrogates
// become U+FFFD, and no conversion throws.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Krel {

namespace internal {
// One block per text: a 12-byte header, then the UTF-16 code units and a terminating zero. A text
// of the model costs one allocation of its own size. The copies c_str() and str() make are rare
// next to the texts, so they are kept apart (String.cpp), and the header only says whether a text
// has them.
struct StringRep {
    std::atomic<std::int32_t> refs{1};
    std::uint32_t length = 0;        // code units
    std::uint32_t capacity : 31;     // code units the block has room for, the terminator not counted
    mutable std::uint32_t cached : 1;  // set: a c_str() or str() copy is kept, dropped on change
    StringRep() noexcept : capacity(0), cached(0) {}
    char16_t* chars() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* chars() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
};
static_assert(sizeof(StringRep) == 12, "a text's header is twelve bytes");
static_assert(sizeof(StringRep) % alignof(char16_t) == 0, "the code units follow the header");

void destroyStringRep(StringRep* rep) noexcept;

// The count of a text that lives as long as the process (see permanentText): it is set once, before
// the text is handed out, and never changes, so such a text is neither counted nor freed.
constexpr std::int32_t kPermanentRefs = 0x40000000;

// Copying and dropping texts happens everywhere, and most texts are empty (no record), held once or
// permanent: these cases stay inline and need no atomic read-modify-write.
inline void retainString(StringRep* rep) noexcept {
    if (rep && rep->refs.load(std::memory_order_relaxed) < kPermanentRefs)
        rep->refs.fetch_add(1, std::memory_order_relaxed);
}
inline void releaseString(StringRep* rep) noexcept {
    if (!rep) return;
    const std::int32_t refs = rep->refs.load(std::memory_order_acquire);
    if (refs >= kPermanentRefs) return;
    // A count of one is this handle's own: no other handle exists that could copy it meanwhile.
    if (refs == 1 || rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        destroyStringRep(rep);
}
} // namespace internal

class String;
namespace internal {
// The one text of a name (an element or attribute name, a namespace URI) that the readers of the
// process share and never free, so that handing it to every event costs no count. Documents use few
// names; once the names interned so far pass a bound, further ones are ordinary texts.
String permanentText(std::string_view utf8);
// A text of the program's own constants (the generated class and role names, the tag names): one
// record per constant that is never counted nor freed, so that copying it into Contexts and rule
// patterns and dropping the copies costs no atomic count. For constants made once per program only:
// each call makes a record that lives as long as the process.
String constantText(const char16_t* text);
} // namespace internal

class String {
public:
    using size_type = std::size_t;
    using value_type = char16_t;
    using const_iterator = const char16_t*;
    static constexpr size_type npos = std::u16string::npos;

    String() noexcept = default;
    String(const String& other) noexcept : fRep(other.fRep) { internal::retainString(fRep); }
    String(String&& other) noexcept : fRep(other.fRep) { other.fRep = nullptr; }
    String& operator=(const String& other) noexcept {
        if (fRep != other.fRep) {
            internal::retainString(other.fRep);
            internal::releaseString(fRep);
            fRep = other.fRep;
        }
        return *this;
    }
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            internal::releaseString(fRep);
            fRep = other.fRep;
            other.fRep = nullptr;
        }
        return *this;
    }
    ~String() { internal::releaseString(fRep); }

    String(const std::u16string& text);
    String(std::u16string&& text);
    String(const char16_t* text);
    String(const char16_t* text, size_type length);
    explicit String(std::u16string_view text);
    String(const std::string& utf8);
    String(const char* utf8);
    static String fromUtf8(std::string_view utf8);

    // A copy, so that `const std::u16string& s = f();` stays safe. view() and data() do not copy;
    // str() makes a std::u16string of the text once, when first asked, and keeps it with the text.
    // All three are valid while this string lives unchanged.
    operator std::u16string() const { return str(); }
    const std::u16string& str() const;
    std::u16string_view view() const noexcept {
        return fRep ? std::u16string_view(fRep->chars(), fRep->length) : std::u16string_view();
    }

    bool empty() const noexcept { return !fRep || fRep->length == 0; }
    size_type size() const noexcept { return fRep ? fRep->length : 0; }
    size_type length() const noexcept { return size(); }
    // Zero-terminated.
    const char16_t* data() const noexcept { return fRep ? fRep->chars() : u""; }
    char16_t operator[](size_type i) const { return fRep->chars()[i]; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }

    size_type find(const String& s, size_type pos = 0) const noexcept { return view().find(s.view(), pos); }
    size_type find(char16_t c, size_type pos = 0) const noexcept { return view().find(c, pos); }
    size_type find(const char16_t* s, size_type pos = 0) const noexcept { return view().find(s, pos); }
    size_type rfind(const String& s, size_type pos = npos) const noexcept { return view().rfind(s.view(), pos); }
    size_type rfind(char16_t c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }
    size_type rfind(const char16_t* s, size_type pos = npos) const noexcept { return view().rfind(s, pos); }
    String substr(size_type pos = 0, size_type n = npos) const;

    String& operator+=(const String& s);
    String& operator+=(char16_t c);
    String& operator+=(const char16_t* s);
    String& operator+=(const char* utf8);
    void clear() noexcept {
        internal::releaseString(fRep);
        fRep = nullptr;
    }

    int compare(const String& other) const noexcept { return view().compare(other.view()); }
    bool equalsUtf8(std::string_view utf8) const noexcept;

    // UTF-8 views. c_str() stays valid while this string is unchanged.
    std::string to_string() const;
    const char* c_str() const;

    std::size_t hash() const noexcept { return std::hash<std::u16string_view>()(view()); }
    // Asks the processor to fetch the text, which is read soon: for a caller that goes through
    // many texts made long before, so that the waits for memory overlap. Changes nothing.
    void prefetch() const noexcept {
        if (fRep) __builtin_prefetch(fRep);
    }

private:
    friend String internal::permanentText(std::string_view utf8);
    friend String internal::constantText(const char16_t* text);
    // Appends the code units (which may be this string's own).
    void append(const char16_t* text, size_type n);
    internal::StringRep* fRep = nullptr;
};

namespace internal {
// Equal code units compared as bytes: char16_t's character traits compare one unit at a time, and
// equality needs no order. Two views of one text answer at once.
inline bool sameUnits(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() &&
           (a.empty() || a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}
} // namespace internal

namespace internal {
// Whether `kept` is the very text `text` views: the same units at the same address. The small tables
// that find an entry by the address of a shared text keep that text with the entry, so that an
// address they hold names that text alone.
inline bool isSameText(const String& kept, std::u16string_view text) noexcept {
    return kept.view().data() == text.data() && kept.size() == text.size();
}
} // namespace internal

inline bool operator==(const String& a, const String& b) noexcept { return internal::sameUnits(a.view(), b.view()); }
inline bool operator!=(const String& a, const String& b) noexcept { return !(a == b); }
inline bool operator==(const String& a, const char* b) noexcept { return a.equalsUtf8(b ? std::string_view(b) : std::string_view()); }
inline bool operator!=(const String& a, const char* b) noexcept { return !(a == b); }
inline bool operator==(const char* a, const String& b) noexcept { return b == a; }
inline bool operator!=(const char* a, const String& b) noexcept { return !(b == a); }
inline bool operator==(const String& a, const char16_t* b) noexcept { return internal::sameUnits(a.view(), std::u16string_view(b)); }
inline bool operator!=(const String& a, const char16_t* b) noexcept { return !(a == b); }
inline bool operator==(const char16_t* a, const String& b) noexcept { return b == a; }
inline bool operator!=(const char16_t* a, const String& b) noexcept { return !(b == a); }
inline bool operator==(const String& a, const std::u16string& b) noexcept { return a.view() == std::u16string_view(b); }
inline bool operator!=(const String& a, const std::u16string& b) noexcept { return !(a == b); }
inline bool operator==(const std::u16string& a, const String& b) noexcept { return b == a; }
inline bool operator!=(const std::u16string& a, const String& b) noexcept { return !(b == a); }
inline bool operator<(const String& a, const String& b) noexcept { return a.view() < b.view(); }
inline bool operator>(const String& a, const String& b) noexcept { return b < a; }
inline bool operator<=(const String& a, const String& b) noexcept { return !(b < a); }
inline bool operator>=(const String& a, const String& b) noexcept { return !(a < b); }

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, const char16_t* b);
String operator+(const char16_t* a, const String& b);
String operator+(const String& a, char16_t b);

} // namespace Krel

namespace std {
template <>
struct hash<Krel::String> {
    std::size_t operator()(const Krel::String& s) const noexcept { return s.hash(); }
};
} // namespace std
