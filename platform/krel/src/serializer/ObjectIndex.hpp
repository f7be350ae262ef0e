#pragma once
// Private to the serializer: objects by (tag, id), the index behind the merger's matching and the
// resolver's registry. Both receive one entry per element an import reads, so:
// - the entries sit in insertion order in chunks that never move (an insertion copies nothing, and
//   dropping the index walks the ids and objects in about the order they were made, which is the
//   order they lie in memory);
// - a flat table of 8-byte slots (open addressing, linear probing, a power-of-two size at most 3/4
//   full) holds each entry's number with 32 bits of its hash, so a lookup touches one slot line and
//   the entry it names, and growing the table rehashes slots alone;
// - a large table is mapped fresh (its zero pages cost nothing until a slot on them is used) and,
//   on Linux, asked for huge pages, since its slots are hit at random and each hit on a small
//   page would also miss the address translation cache.
//
// The tag is an opaque pointer the caller chooses (the merger: the class); an untagged index (the
// resolver's) keeps none in its entries, and its tag is always null. An entry whose object is null
// or dead counts as absent for find; findOrInsert hands it out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "Krel/Object.hpp"
#include "Krel/String.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

template <bool Tagged>
struct ObjectIndexEntry {
    const void* tag = nullptr;
    String id;
    ClassObject object;
    bool hasTag(const void* t) const noexcept { return tag == t; }
    void setTag(const void* t) noexcept { tag = t; }
};
template <>
struct ObjectIndexEntry<false> {
    String id;
    ClassObject object;
    bool hasTag(const void*) const noexcept { return true; }
    void setTag(const void*) noexcept {}
};

template <bool Tagged>
class BasicObjectIndex {
public:
    // The live object under (tag, id); null when none.
    ClassObject find(const void* tag, const String& id) const noexcept {
        if (fSlots.size() == 0) return ClassObject();
        const std::uint32_t h = hashOf(tag, id);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            const std::uint64_t s = fSlots[i];
            if (s == 0) return ClassObject();
            if (hashIn(s) != h) continue;
            const Entry& e = entry(s);
            if (e.hasTag(tag) && e.id == id) return e.object.isValid() ? e.object : ClassObject();
        }
    }

    // The object slot of (tag, id), added empty when there is none. `fresh` is true when the slot
    // was added or held no live object. The slot stays where it is while the index lives.
    ClassObject& findOrInsert(const void* tag, const String& id, bool& fresh) {
        if ((fCount + 1) * 4 > fSlots.size() * 3) grow();
        const std::uint32_t h = hashOf(tag, id);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            const std::uint64_t s = fSlots[i];
            if (s == 0) {
                Entry& e = append();
                e.setTag(tag);
                e.id = id;
                fSlots[i] = (static_cast<std::uint64_t>(h) << 32) | fCount;  // the entry's number + 1
                fresh = true;
                return e.object;
            }
            if (hashIn(s) != h) continue;
            Entry& e = entry(s);
            if (e.hasTag(tag) && e.id == id) {
                fresh = !e.object.isValid();
                return e.object;
            }
        }
    }

    // The number of (tag, id) keys held.
    std::size_t size() const noexcept { return fCount; }

    void clear() noexcept {
        SlotTable().swap(fSlots);
        std::vector<std::unique_ptr<Entry[]>>().swap(fChunks);
        fMask = 0;
        fCount = 0;
    }

private:
    // Zeroed slots: small tables from the heap, large ones mapped.
    class SlotTable {
    public:
        SlotTable() noexcept = default;
        explicit SlotTable(std::size_t n) : fSize(n) {
            const std::size_t bytes = n * sizeof(std::uint64_t);
#if defined(__linux__)
            if (bytes >= kMappedFrom) {
                void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
                    ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
                    fData = static_cast<std::uint64_t*>(p);
                    fMapped = true;
                    return;
                }
            }
#endif
            fData = static_cast<std::uint64_t*>(std::calloc(n, sizeof(std::uint64_t)));
            if (!fData) throw std::bad_alloc();
        }
        SlotTable(const SlotTable&) = delete;
        SlotTable& operator=(const SlotTable&) = delete;
        ~SlotTable() {
#if defined(__linux__)
            if (fMapped) {
                ::munmap(fData, fSize * sizeof(std::uint64_t));
                return;
            }
#endif
            std::free(fData);
        }
        void swap(SlotTable& other) noexcept {
            std::swap(fData, other.fData);
            std::swap(fSize, other.fSize);
            std::swap(fMapped, other.fMapped);
        }
        std::size_t size() const noexcept { return fSize; }
        std::uint64_t& operator[](std::size_t i) noexcept { return fData[i]; }
        std::uint64_t operator[](std::size_t i) const noexcept { return fData[i]; }
        const std::uint64_t* begin() const noexcept { return fData; }
        const std::uint64_t* end() const noexcept { return fData + fSize; }

    private:
        static constexpr std::size_t kMappedFrom = std::size_t(2) << 20;
        std::uint64_t* fData = nullptr;
        std::size_t fSize = 0;
        bool fMapped = false;
    };

    using Entry = ObjectIndexEntry<Tagged>;
    static constexpr unsigned kChunkBits = 8;
    static constexpr std::size_t kChunk = std::size_t(1) << kChunkBits;

    static std::uint32_t hashOf(const void* tag, const String& id) noexcept {
        std::uint64_t h = static_cast<std::uint64_t>(id.hash());
        h ^= reinterpret_cast<std::uintptr_t>(tag) * 0x9E3779B97F4A7C15ull;
        // Mixed so that the low bits, which pick the slot, depend on every bit.
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return static_cast<std::uint32_t>(h);
    }
    static std::uint32_t hashIn(std::uint64_t slot) noexcept { return static_cast<std::uint32_t>(slot >> 32); }

    Entry& entry(std::uint64_t slot) const noexcept {
        const std::size_t n = static_cast<std::uint32_t>(slot) - 1;
        return fChunks[n >> kChunkBits][n & (kChunk - 1)];
    }

    Entry& append() {
        if ((fCount & (kChunk - 1)) == 0) fChunks.emplace_back(new Entry[kChunk]);
        Entry& e = fChunks.back()[fCount & (kChunk - 1)];
        ++fCount;
        return e;
    }

    void grow() {
        SlotTable bigger(fSlots.size() == 0 ? 64 : fSlots.size() * 2);
        SlotTable old;
        old.swap(fSlots);
        fSlots.swap(bigger);
        fMask = fSlots.size() - 1;
        for (const std::uint64_t s : old) {
            if (s == 0) continue;
            std::size_t i = hashIn(s) & fMask;
            while (fSlots[i] != 0) i = (i + 1) & fMask;
            fSlots[i] = s;
        }
    }

    SlotTable fSlots;  // 0: free; else hash << 32 | entry number + 1
    std::vector<std::unique_ptr<Entry[]>> fChunks;
    std::size_t fMask = 0;
    std::size_t fCount = 0;
};

using ObjectIndex = BasicObjectIndex<true>;
// Objects by id alone.
using UntaggedObjectIndex = BasicObjectIndex<false>;

} // namespace internal
} // namespace Serializer
} // namespace Krel
