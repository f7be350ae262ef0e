#pragma once
// Private to the serializer: objects by (tag, id), the index behind the merger's matching and the
// resolver's registry. Both receive one entry per element an import reads, so the table is flat
// (open addressing, linear probing, a power-of-two size at most 3/4 full): an insertion costs no
// allocation of its own and a lookup touches one or two cache lines.
//
// The tag is an opaque pointer the caller chooses (the merger: the class; the resolver: none). An
// entry whose object is null or dead counts as absent for find; findOrInsert hands it out again.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Krel/Object.hpp"
#include "Krel/String.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

class ObjectIndex {
public:
    // The live object under (tag, id); null when none.
    ClassObject find(const void* tag, const String& id) const noexcept {
        if (fSlots.empty()) return ClassObject();
        const std::uint64_t h = hashOf(tag, id);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            const Slot& s = fSlots[i];
            if (s.hash == 0) return ClassObject();
            if (s.hash == h && s.tag == tag && s.id == id) return s.object.isValid() ? s.object : ClassObject();
        }
    }

    // The object slot of (tag, id), added empty when there is none. `fresh` is true when the slot
    // was added or held no live object.
    ClassObject& findOrInsert(const void* tag, const String& id, bool& fresh) {
        if ((fCount + 1) * 4 > fSlots.size() * 3) grow();
        const std::uint64_t h = hashOf(tag, id);
        for (std::size_t i = h & fMask;; i = (i + 1) & fMask) {
            Slot& s = fSlots[i];
            if (s.hash == 0) {
                s.hash = h;
                s.tag = tag;
                s.id = id;
                ++fCount;
                fresh = true;
                return s.object;
            }
            if (s.hash == h && s.tag == tag && s.id == id) {
                fresh = !s.object.isValid();
                return s.object;
            }
        }
    }

    // The number of (tag, id) keys held.
    std::size_t size() const noexcept { return fCount; }

    void clear() noexcept {
        std::vector<Slot>().swap(fSlots);
        fMask = 0;
        fCount = 0;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;  // 0: free
        const void* tag = nullptr;
        String id;
        ClassObject object;
    };

    static std::uint64_t hashOf(const void* tag, const String& id) noexcept {
        std::uint64_t h = static_cast<std::uint64_t>(id.hash());
        h ^= reinterpret_cast<std::uintptr_t>(tag) * 0x9E3779B97F4A7C15ull;
        // Mixed so that the low bits, which pick the slot, depend on every bit.
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return h ? h : 1;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(fSlots);
        fSlots.resize(old.empty() ? 64 : old.size() * 2);
        fMask = fSlots.size() - 1;
        for (Slot& s : old) {
            if (s.hash == 0) continue;
            std::size_t i = s.hash & fMask;
            while (fSlots[i].hash != 0) i = (i + 1) & fMask;
            fSlots[i] = std::move(s);
        }
    }

    std::vector<Slot> fSlots;
    std::size_t fMask = 0;
    std::size_t fCount = 0;
};

} // namespace internal
} // namespace Serializer
} // namespace Krel
