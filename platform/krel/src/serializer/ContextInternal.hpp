#pragma once
// Private to the serializer: direct access to Context records, and the fast rule match the reader
// runs for every event.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/Transformer.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

// FNV-1a over UTF-16 code units: the key of role names in pattern matching.
inline std::uint64_t hashText(std::u16string_view text) noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : text) {
        h ^= static_cast<std::uint64_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

inline bool sameText(std::u16string_view x, std::u16string_view y) noexcept { return Krel::internal::sameUnits(x, y); }
inline bool sameText(const String& a, const String& b) noexcept { return sameText(a.view(), b.view()); }

// Assigns unless the target already shares the text (siblings share most names).
inline void assignText(String& target, const String& text) {
    if (target.view().data() != text.view().data() || target.size() != text.size()) target = text;
}

// UTF-8 (valid, as the parser delivers it) to text, with a fast path for ASCII.
String textFromUtf8(std::string_view utf8);

// Character data of white space only (the indentation between the elements of a file) kept as runs:
// a byte of the character and a byte of its count (1 to 255), a run after the other. An element's
// direct text is held until its end, so in a file indented to its depth every open element holds
// its indentation at once: as runs that is a few bytes a line, not the square of the depth in all.
inline bool isBlankUnit(char c) noexcept { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
// Appends the white space that `utf8` begins with to `runs`, lengthening the last run only where it
// lies at or after `from` (so that a text that starts at `from` starts with a run of its own); the
// number of bytes it took, which is all of them for a blank text. A run of equal bytes is taken at
// once: indentation is long runs of a space or a tab, and a step per byte cost more than the parse.
inline std::size_t appendBlankRuns(std::string& runs, std::size_t from, std::string_view utf8) {
    const char* const begin = utf8.data();
    const char* const end = begin + utf8.size();
    const char* p = begin;
    while (p != end && isBlankUnit(*p)) {
        const char c = *p;
        const char* q = p + 1;
        // Eight bytes at a time while they are all c, then byte by byte.
        const std::uint64_t all = 0x0101010101010101ull * static_cast<unsigned char>(c);
        for (std::uint64_t word; end - q >= 8 && (std::memcpy(&word, q, 8), word == all);) q += 8;
        while (q != end && *q == c) ++q;
        std::size_t count = static_cast<std::size_t>(q - p);
        p = q;
        const std::size_t n = runs.size();
        if (n >= from + 2 && runs[n - 2] == c) {
            const std::size_t last = static_cast<unsigned char>(runs[n - 1]);
            const std::size_t added = std::min<std::size_t>(255 - last, count);
            runs[n - 1] = static_cast<char>(last + added);
            count -= added;
        }
        // Two bytes put one by one: most pieces are a line end and an indentation, two short runs,
        // for which the general append cost more than the scan.
        for (; count > 0; count -= std::min<std::size_t>(count, 255)) {
            runs.push_back(c);
            runs.push_back(static_cast<char>(std::min<std::size_t>(count, 255)));
        }
    }
    return static_cast<std::size_t>(p - begin);
}
// The length of the text that runs stand for, and the text itself (appended to `out`).
inline std::size_t blankRunsLength(std::string_view runs) noexcept {
    std::size_t n = 0;
    for (std::size_t i = 1; i < runs.size(); i += 2) n += static_cast<unsigned char>(runs[i]);
    return n;
}
inline void appendBlankText(std::string& out, std::string_view runs) {
    out.reserve(out.size() + blankRunsLength(runs));
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) out.append(static_cast<unsigned char>(runs[i + 1]), runs[i]);
}

enum : std::uint8_t { MatchRole = 1, MatchUri = 2, MatchParentRole = 4, MatchParentUri = 8 };

struct ContextAccess {
    static ContextData* data(const Context& c) noexcept { return c.fData; }
    // Adopts a record with one reference already counted for the Context.
    static Context adopt(ContextData* d) noexcept {
        Context c;
        c.fData = d;
        return c;
    }
    static ContextData& edit(Context& c) { return c.edit(); }
};

inline void ensureMatchKeys(const ContextData& d) noexcept {
    if (d.matchReady) return;
    std::uint8_t m = 0;
    if (!d.roleName.empty()) m |= MatchRole;
    if (!d.uri.empty()) m |= MatchUri;
    if (!d.parentRoleName.empty()) m |= MatchParentRole;
    if (!d.parentUri.empty()) m |= MatchParentUri;
    d.matchMask = m;
    d.roleKey = hashText(d.roleName.view());
    d.parentKey = hashText(d.parentRoleName.view());
    d.matchReady = true;
}

// ensureMatchKeys for a rule's pattern: its names and namespaces first become the process's shared
// texts of them (Krel::internal::permanentText), the very texts the XMI reader hands its events, so
// that a match compares their addresses instead of their units. Once per pattern, as its keys; the
// texts stay what they were.
inline void ensurePatternKeys(const ContextData& d) {
    if (d.matchReady) return;
    ContextData& pattern = const_cast<ContextData&>(d);
    for (String* text : {&pattern.roleName, &pattern.uri, &pattern.parentRoleName, &pattern.parentUri})
        if (!text->empty()) *text = Krel::internal::permanentText(text->to_string());
    ensureMatchKeys(d);
}

// The four fields of an event a pattern is matched against, with the keys of the two names.
struct EventKey {
    const String* roleName;
    const String* uri;
    const String* parentRoleName;
    const String* parentUri;
    std::uint64_t roleKey;
    std::uint64_t parentKey;
};

inline EventKey eventKey(const ContextData& d) noexcept {
    ensureMatchKeys(d);
    return EventKey{&d.roleName, &d.uri, &d.parentRoleName, &d.parentUri, d.roleKey, d.parentKey};
}

inline bool patternMatches(const ContextData* p, const EventKey& e) noexcept {
    if (!p) return true;
    ensureMatchKeys(*p);
    const std::uint8_t m = p->matchMask;
    if (m == 0) return true;
    if ((m & MatchRole) && (p->roleKey != e.roleKey || !sameText(p->roleName, *e.roleName))) return false;
    if ((m & MatchParentRole) && (p->parentKey != e.parentKey || !sameText(p->parentRoleName, *e.parentRoleName)))
        return false;
    if ((m & MatchUri) && !sameText(p->uri, *e.uri)) return false;
    if ((m & MatchParentUri) && !sameText(p->parentUri, *e.parentUri)) return false;
    return true;
}

// patternMatches by the texts alone: the same answer (equal texts have equal keys), for an event
// whose keys were never made, which a single match would hash both names of for nothing.
inline bool patternMatchesText(const ContextData& p, const ContextData& e) noexcept {
    return (p.roleName.empty() || sameText(p.roleName, e.roleName)) &&
           (p.parentRoleName.empty() || sameText(p.parentRoleName, e.parentRoleName)) &&
           (p.uri.empty() || sameText(p.uri, e.uri)) && (p.parentUri.empty() || sameText(p.parentUri, e.parentUri));
}

// The slot of a non-empty text in a small direct-mapped cache: from its length and three bytes.
inline std::size_t textCacheSlot(std::string_view utf8, std::size_t slots) noexcept {
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    return (n * 7 + b[0] * 3 + b[n - 1] * 5 + b[n / 2]) % slots;
}

// Short texts repeat through a document (languages, DEST kinds, GIDs, categories, enumeration
// literals): a bounded direct-mapped cache hands out one shared text for the same bytes instead of a
// new one each time. Texts are copied on write, so a shared one never changes under another holder.
class ShortTextCache {
public:
    String get(std::string_view utf8) {
        const std::size_t n = utf8.size();
        if (n == 0) return String();
        if (n > kMaxLength) return textFromUtf8(utf8);
        Slot& s = fSlots[textCacheSlot(utf8, kSlots)];
        if (s.length != n || std::memcmp(s.bytes, utf8.data(), n) != 0) {
            s.text = textFromUtf8(utf8);
            std::memcpy(s.bytes, utf8.data(), n);
            s.length = n;
        }
        return s.text;
    }

private:
    static constexpr std::size_t kMaxLength = 24;
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        std::size_t length = 0;
        char bytes[kMaxLength];
        String text;
    };
    Slot fSlots[kSlots];
};

// The last rule whose pattern matches; -1 when none.
inline long findRule(const Transformer::RuleList& rules, const EventKey& e) noexcept {
    for (std::size_t i = rules.size(); i-- > 0;)
        if (patternMatches(ContextAccess::data(rules[i].first), e)) return static_cast<long>(i);
    return -1;
}

} // namespace internal
} // namespace Serializer
} // namespace Krel
