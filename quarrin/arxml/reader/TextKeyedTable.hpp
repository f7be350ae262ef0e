#pragma once
// Values by a text, for the tables an import fills by the hundred thousand entries and looks up
// again after reading (the ports by path): the entries lie in the order they were added and never
// move, and an open-addressed array of slots, each an entry's number and its text's hash, finds
// them. So adding an entry writes it where the last one ended, growing moves the slots alone (a
// table of nodes touches every node again at each growth, each in memory of its own), and a
// look-up reads the one entry whose hash agrees.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

template <class Value>
class TextKeyedTable {
public:
    // The value under `key`; null when none.
    const Value* find(const Krel::String& key) const noexcept { return findIn(key); }
    Value* find(const Krel::String& key) noexcept { return const_cast<Value*>(findIn(key)); }
    std::size_t count(const Krel::String& key) const noexcept { return find(key) ? 1 : 0; }
    const Value& at(const Krel::String& key) const {
        if (const Value* value = find(key)) return *value;
        throw std::out_of_range("no entry under the text");
    }
    // The value under `key`, added empty when there is none.
    Value& operator[](const Krel::String& key) { return *emplace(key, Value()).first; }
    // Adds `value` under `key` unless an entry has that key; the entry's value and whether it was
    // added. The value stays where it is while the table lives.
    std::pair<Value*, bool> emplace(const Krel::String& key, Value&& value) {
        if ((fEntries.size() + 1) * 4 > fSlots.size() * 3) grow();
        const std::uint32_t hash = hashOf(key);
        for (std::size_t i = hash & fMask;; i = (i + 1) & fMask) {
            Slot& slot = fSlots[i];
            if (slot.number == 0) {
                fEntries.emplace_back(key, std::move(value));
                slot = Slot{hash, static_cast<std::uint32_t>(fEntries.size())};
                return {&fEntries.back().second, true};
            }
            if (slot.hash == hash && fEntries[slot.number - 1].first == key)
                return {&fEntries[slot.number - 1].second, false};
        }
    }
    std::size_t size() const noexcept { return fEntries.size(); }
    bool empty() const noexcept { return fEntries.empty(); }

    void swap(TextKeyedTable& other) noexcept {
        fEntries.swap(other.fEntries);
        fSlots.swap(other.fSlots);
        std::swap(fMask, other.fMask);
    }
    friend void swap(TextKeyedTable& a, TextKeyedTable& b) noexcept { a.swap(b); }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t number;  // the entry's number + 1; 0: free
    };

    static std::uint32_t hashOf(const Krel::String& key) noexcept {
        const std::uint64_t h = key.hash();
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    const Value* findIn(const Krel::String& key) const noexcept {
        if (fSlots.empty()) return nullptr;
        const std::uint32_t hash = hashOf(key);
        for (std::size_t i = hash & fMask;; i = (i + 1) & fMask) {
            const Slot& slot = fSlots[i];
            if (slot.number == 0) return nullptr;
            if (slot.hash == hash && fEntries[slot.number - 1].first == key) return &fEntries[slot.number - 1].second;
        }
    }
    // Twice the slots (64 at first), each entry's slot found again from the hash it keeps.
    void grow() {
        std::vector<Slot> bigger(fSlots.empty() ? 64 : fSlots.size() * 2, Slot{0, 0});
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : fSlots) {
            if (slot.number == 0) continue;
            std::size_t i = slot.hash & mask;
            while (bigger[i].number != 0) i = (i + 1) & mask;
            bigger[i] = slot;
        }
        fSlots.swap(bigger);
        fMask = mask;
    }

    std::deque<std::pair<const Krel::String, Value>> fEntries;
    std::vector<Slot> fSlots;
    std::size_t fMask = 0;
};

} // namespace Transforms
} // namespace mmArplatform
