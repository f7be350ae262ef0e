#pragma once
// Private to the serializer: objects by (tag, id), the index behind the merger's matching and the
// resolver's registry. Both receive one entry per element an import reads, so:
// - the entries sit in insertion order in chunks that never move (an insertion copies nothing, and
//   dropping the index walks the ids and objects in about the order they were made, which is the
//   order they lie in memory);
// - a flat table of 4-byte slots (open addressing, linear probing, a power-of-two size 2^k at most
//   3/4 full) holds each entry's number in its low k bits and the hash bits above the k that pick
//   the slot in the others, so a lookup touches one slot line and, but for one in 2^(32-k) of the
//   slots it passes, only the entry it names; each entry's hash is kept beside it, so growing the
//   table places the entries again, in the order they lie in memory, without reading their ids;
// - a large table is mapped fresh in chunks (Krel/internal/Blocks.hpp: its zero pages cost nothing
//   until a slot on them is used, and they are huge pages), since its slots are hit at random and
//   each hit on a small page would also miss the address translation cache.
//
// The tag of a tagged index (the merger's) is the class of the objects it holds; an untagged index
// (the resolver's) has none, and its tag is always null. Keys are hashed on the id alone. An entry
// whose object is null or dead counts as absent for find; findOrInsert hands a dead one (and, in an
// untagged index, a null one) out again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/String.hpp"
#include "Krel/internal/Blocks.hpp"
#include "../Records.hpp"
#include "ChunkedList.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

// An entry keeps no tag of its own: a tagged index's tag is the class of the entry's object (a
// destroyed object keeps its class while a handle holds it), so an entry whose object is null has
// no tag and matches none; the next findOrInsert of its key adds an entry in its place.
struct ObjectIndexEntry {
    String id;
    ClassObject object;
};

template <bool Tagged>
class BasicObjectIndex {
public:
    // Starts fetching the slot where id's entry lies or would go, and keeps id's hash for a lookup
    // of the same text that follows: the slots are hit at random, so a lookup mostly waits for its
    // slot's memory, and a caller that has other work to do first, several ids to ask for in a row,
    // or a second index to ask for the same id, lets the waits overlap. The last few ids expected
    // are kept, each text held, so that its address names it alone.
    void expect(const String& id) noexcept {
        const std::u16string_view v = id.view();
        if (v.empty()) return;
        // The same text expected again (a reader that knew the id early, then its framework) keeps its hash.
        const Expected* kept = expected(v);
        if (!kept) {
            Expected& e = fExpected[fNextExpected++ % kExpectedKept];
            e.hash = hashOf(id);
            e.id = id;
            e.units = e.id.view().data();
            e.size = v.size();
            kept = &e;
        }
        if (fSlots.size() != 0) __builtin_prefetch(&slots()[kept->hash & fMask]);
    }

    // The live object under (tag, id); null when none. With `number`, the number of id's entry goes
    // there (kNoEntry when there is none).
    ClassObject find(const void* tag, const String& id, std::size_t* number = nullptr) const noexcept {
        const std::size_t found = numberOf(tag, id);
        if (number) *number = found;
        return found == kNoEntry ? ClassObject() : objectAt(found);
    }

    // The live object of the entry that holds the very text of id (its units at the same address),
    // when that entry is one of the `reach` entries from number `from` on; null otherwise. `from`
    // then names the entry after it. For callers that ask for ids about in the order they were
    // added, with the texts they were added with: the entries lie in that order, the slots at random.
    ClassObject findNear(const void* tag, const String& id, std::size_t& from, std::size_t reach) const noexcept {
        const std::size_t found = nearNumber(tag, id, from, reach);
        return found == kNoEntry ? ClassObject() : objectAt(found);
    }
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    // The number of (tag, id)'s entry, live or not; kNoEntry when none. Reads the index alone and
    // makes no handle, so that several threads may ask at once while nothing is added or expected.
    std::size_t numberOf(const void* tag, const String& id) const noexcept {
        if (fSlots.size() == 0) return kNoEntry;
        const std::uint64_t h = hashFor(id);
        const std::uint32_t bits = hashBits(h);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            const std::uint32_t s = slots()[i];
            if (s == 0) return kNoEntry;
            if ((s >> fBits) != bits) continue;
            const Entry& e = entry(s);
            if (hasTag(e, tag) && e.id == id) return numberIn(s, fMask);
        }
    }
    // numberOf for a caller that asks in about the order the entries were added, with the texts
    // they were added with: as findNear, the `reach` entries from `from` on are tried first, and
    // `from` then names the entry after the one found.
    std::size_t numberNear(const void* tag, const String& id, std::size_t& from, std::size_t reach) const noexcept {
        const std::size_t near = nearNumber(tag, id, from, reach);
        if (near != kNoEntry) return near;
        const std::size_t number = numberOf(tag, id);
        if (number != kNoEntry) from = number + 1;
        return number;
    }
    // The live object of entry `number`; null when it holds none.
    ClassObject objectAt(std::size_t number) const noexcept {
        const Entry& e = fEntries[number];
        return e.object.isValid() ? e.object : ClassObject();
    }
    void prefetchEntry(std::size_t number) const noexcept { __builtin_prefetch(&fEntries[number]); }
    // The object of entry `number`, whose entry is read here.
    void prefetchObjectOf(std::size_t number) const noexcept {
        if (const Interface* rep = fEntries[number].object.getInterface()) __builtin_prefetch(rep);
    }

    // The object slot of (tag, id), added empty when there is none. `fresh` is true when the slot
    // was added or held no live object. The slot stays where it is while the index lives.
    ClassObject& findOrInsert(const void* tag, const String& id, bool& fresh) {
        if ((fEntries.size() + 1) * 4 > fSlots.size() * 3) grow();
        fSpare.note(fEntries.size(), fSlots.size(), sizeof(std::uint32_t), kMappedFrom);
        const std::uint64_t h = hashFor(id);
        const std::uint32_t bits = hashBits(h);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            const std::uint32_t s = slots()[i];
            if (s == 0) {
                Entry& e = fEntries.append();
                e.id = id;
                fHashes.append() = static_cast<std::uint32_t>(h);
                slots()[i] = slotFor(bits, fEntries.size());  // the entry's number + 1
                fresh = true;
                return e.object;
            }
            if ((s >> fBits) != bits) continue;
            Entry& e = entry(s);
            if (hasTag(e, tag) && e.id == id) {
                fresh = !e.object.isValid();
                return e.object;
            }
        }
    }

    // The number of entries held.
    std::size_t size() const noexcept { return fEntries.size(); }

    // Makes room for `more` entries beyond those held, so that they go in without the table growing
    // step by step (each step hashes every entry again). Never shrinks the table.
    void reserve(std::size_t more) {
        const std::size_t wanted = fEntries.size() + more;
        unsigned bits = fSlots.size() == 0 ? kFewestBits : fBits;
        while (bits < kMostBits && wanted * 4 > (std::size_t(1) << bits) * 3) ++bits;
        if (fSlots.size() == 0 || bits > fBits) {
            rebuild(bits);
            // Sized for what is to come: it fills from now on.
            fSlots.readyAhead();
        }
    }

    // Lets every entry's object go (the entries then match nothing), for an index whose ids and
    // tables are to be freed elsewhere: a handle's last release changes the model, which only the
    // model's thread may do.
    // Each release is a locked count on a record made long before: the record a few entries on is
    // fetched for writing meanwhile, so that the count does not wait for its memory.
    void releaseObjects() noexcept {
        constexpr std::size_t kAhead = 16;
        const std::size_t count = fEntries.size();
        for (std::size_t n = 0; n < count; ++n) {
            if (n + kAhead < count)
                if (const Interface* rep = fEntries[n + kAhead].object.getInterface()) __builtin_prefetch(rep, 1);
            fEntries[n].object = ClassObject();
        }
    }

    void swap(BasicObjectIndex& other) noexcept {
        fSlots.swap(other.fSlots);
        fSpare.swap(other.fSpare);
        fEntries.swap(other.fEntries);
        fHashes.swap(other.fHashes);
        std::swap(fMask, other.fMask);
        std::swap(fBits, other.fBits);
        for (unsigned i = 0; i < kExpectedKept; ++i) std::swap(fExpected[i], other.fExpected[i]);
        std::swap(fNextExpected, other.fNextExpected);
    }

    void clear() noexcept {
        for (Expected& e : fExpected) e = Expected();
        Krel::internal::ZeroedSlots().swap(fSlots);
        fSpare.clear();
        fEntries.clear();
        fHashes.clear();
        fMask = 0;
        fBits = 0;
    }

private:
    using Entry = ObjectIndexEntry;
    // 2^32 slots at most: an entry's number + 1 stays below the table's size.
    static constexpr unsigned kMostBits = 32;
    static constexpr unsigned kFewestBits = 6;

    // The number of the entry that holds the very text of id, among the `reach` entries from
    // `from` on (`from` then names the entry after it); kNoEntry when none does.
    std::size_t nearNumber(const void* tag, const String& id, std::size_t& from, std::size_t reach) const noexcept {
        const std::u16string_view v = id.view();
        const std::size_t end = std::min(fEntries.size(), from + reach);
        for (std::size_t n = from; n < end; ++n) {
            const Entry& e = fEntries[n];
            if (!Krel::internal::isSameText(e.id, v) || !hasTag(e, tag)) continue;
            from = n + 1;
            return n;
        }
        return kNoEntry;
    }

    static bool hasTag(const Entry& e, const void* tag) noexcept {
        if (!Tagged) return true;
        const Interface* rep = e.object.getInterface();
        return rep && rep->kind == Interface::ObjectKind &&
               static_cast<const Krel::internal::ObjectRecord*>(rep)->cls == tag;
    }

    // The id's units taken eight bytes at a time (the last word overlapping the one before when
    // the size is not a multiple of eight), then mixed so that the low bits, which pick the slot,
    // depend on every bit. Ids are UUIDs and short paths: a word at a time costs a third of a
    // general byte hash.
    static std::uint64_t hashOf(const String& id) noexcept {
        const std::u16string_view v = id.view();
        const char* p = reinterpret_cast<const char*>(v.data());
        const std::size_t n = v.size() * sizeof(char16_t);
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        const auto mix = [&h](std::uint64_t w) {
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
        };
        const auto word = [](const char* at) {
            std::uint64_t w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        if (n >= 8) {
            std::size_t at = 0;
            for (; at + 8 <= n; at += 8) mix(word(p + at));
            if (at < n) mix(word(p + n - 8));
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, p, sizeof a);
            std::memcpy(&b, p + n - 4, sizeof b);
            mix(a | std::uint64_t(b) << 32);
        } else if (n == 2) {
            std::uint16_t a;
            std::memcpy(&a, p, sizeof a);
            mix(a);
        }
        h ^= h >> 31;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 32;
        return h;
    }
    // The hash of id, kept from expect() when id is the text expected.
    std::uint64_t hashFor(const String& id) const noexcept {
        const std::u16string_view v = id.view();
        if (const Expected* kept = v.empty() ? nullptr : expected(v)) return kept->hash;
        return hashOf(id);
    }
    // The bits of the hash a slot keeps: those above the ones that pick it.
    std::uint32_t hashBits(std::uint64_t h) const noexcept {
        return static_cast<std::uint32_t>((h >> fBits) & ((std::uint64_t(1) << (kMostBits - fBits)) - 1));
    }
    std::uint32_t slotFor(std::uint32_t bits, std::size_t number) const noexcept {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(bits) << fBits) | number);
    }

    static std::size_t numberIn(std::uint32_t slot, std::size_t mask) noexcept {
        return static_cast<std::size_t>(slot & mask) - 1;
    }
    std::uint32_t* slots() const noexcept { return fSlots.as<std::uint32_t>(); }
    Entry& entry(std::uint32_t slot) noexcept { return fEntries[numberIn(slot, fMask)]; }
    const Entry& entry(std::uint32_t slot) const noexcept { return fEntries[numberIn(slot, fMask)]; }

    void grow() { rebuild(fSlots.size() == 0 ? kFewestBits : fBits + 1); }

    // The table at 2^bits slots, the entries placed again from their kept hashes: their ids' texts
    // lie all over memory, and reading each one again to hash it cost more than placing it.
    void rebuild(unsigned bits) {
        if (bits > kMostBits) throw std::bad_alloc();
        // Large tables lie on whole chunks of huge pages, small ones in zeroed heap memory.
        Krel::internal::ZeroedSlots bigger;
        fSpare.takeInto(bigger, std::size_t(1) << bits, sizeof(std::uint32_t), kMappedFrom);
        fSlots.swap(bigger);
        fBits = bits;
        fMask = fSlots.size() - 1;
        // The entries are hashed in order and each one's slot is fetched kAhead entries before it
        // is filled: the slots are hit at random, and this way the waits for them overlap. An entry
        // of a tagged index whose object is null matches nothing: it is left out.
        constexpr std::size_t kAhead = 16;
        std::uint64_t hashes[kAhead];  // of entry n at n % kAhead, from its fetch until it is placed
        bool kept[kAhead];
        const std::size_t count = fEntries.size();
        for (std::size_t n = 0; n < count + kAhead; ++n) {
            const std::size_t at = n % kAhead;
            // The entry fetched kAhead entries ago is placed first: the next one takes its place.
            if (n >= kAhead && kept[at]) {
                const std::uint64_t h = hashes[at];
                std::size_t i = h & fMask;
                while (slots()[i] != 0) i = (i + 1) & fMask;
                slots()[i] = slotFor(hashBits(h), n - kAhead + 1);
            }
            if (n < count) {
                const Entry& e = fEntries[n];
                kept[at] = !Tagged || e.object.getInterface() != nullptr;
                if (kept[at]) {
                    hashes[at] = fHashes[n];
                    __builtin_prefetch(&slots()[hashes[at] & fMask], 1);
                }
            }
        }
    }

    static constexpr std::size_t kMappedFrom = Krel::internal::kChunkBytes;
    Krel::internal::ZeroedSlots fSlots;  // 0: free; else the hash bits above fBits, then the entry number + 1
    Krel::internal::SpareSlots fSpare;   // the doubled table, made as this one nears its growth
    ChunkedList<Entry, 8> fEntries;  // in insertion order
    // The bits of each entry's hash that a table of 2^32 slots at most uses, in the entries' order.
    ChunkedList<std::uint32_t, 10> fHashes;
    std::size_t fMask = 0;
    unsigned fBits = 0;  // the table holds 2^fBits slots
    // The texts of the last expect() calls and their hashes; each entry's units and size are those
    // of its text, kept beside it so that a lookup compares them without reading the text.
    struct Expected {
        String id;
        const char16_t* units = nullptr;
        std::size_t size = 0;
        std::uint64_t hash = 0;
    };
    static constexpr unsigned kExpectedKept = 8;
    const Expected* expected(std::u16string_view v) const noexcept {
        for (const Expected& e : fExpected)
            if (e.units == v.data() && e.size == v.size()) return &e;
        return nullptr;
    }
    Expected fExpected[kExpectedKept];
    unsigned fNextExpected = 0;
};

// Empties `index`, handing its ids and tables back instead of freeing them: the objects are let go
// here, on the model's thread, so that what is returned holds memory alone and may be freed on any
// thread. Null when the holder cannot be made: the index is then emptied here.
template <bool Tagged>
std::shared_ptr<void> takeForRelease(BasicObjectIndex<Tagged>& index) noexcept {
    std::shared_ptr<BasicObjectIndex<Tagged>> taken;
    try {
        taken = std::make_shared<BasicObjectIndex<Tagged>>();
    } catch (...) {
        index.clear();
        return nullptr;
    }
    index.releaseObjects();
    index.swap(*taken);
    return taken;
}

using ObjectIndex = BasicObjectIndex<true>;
// Objects by id alone.
using UntaggedObjectIndex = BasicObjectIndex<false>;

} // namespace internal
} // namespace Serializer
} // namespace Krel
