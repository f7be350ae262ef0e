#pragma once
// Values by a text, for the tables an import fills by the hundred thousand entries and looks up
// again and again (the ports by path, the types' references and categories by path): the entries
// lie in the order they were added and never move, and an open-addressed array of slots, each an
// entry's number and its text's hash, finds them. So adding an entry writes it where the last one
// ended, growing moves the slots alone (a table of nodes touches every node again at each growth,
// each in memory of its own), and a look-up reads the one entry whose hash agrees.
//
// The interface is that of the standard unordered map, as far as the reader uses it; a walk over
// the entries meets them in the order they were added.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

namespace textkeyed {
// A key is looked up by its code units: a Krel::String as itself, a std::u16string as a view.
inline const Krel::String& lookupOf(const Krel::String& key) noexcept { return key; }
inline std::u16string_view lookupOf(const std::u16string& key) noexcept { return key; }
inline std::u16string_view unitsOf(const Krel::String& key) noexcept { return key.view(); }
inline std::u16string_view unitsOf(std::u16string_view key) noexcept { return key; }
template <class Key>
using Lookup = std::conditional_t<std::is_same_v<Key, Krel::String>, Krel::String, std::u16string_view>;
} // namespace textkeyed

template <class Key, class Value>
class TextKeyedTable {
    using Entries = std::deque<std::pair<const Key, Value>>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;
    using Lookup = textkeyed::Lookup<Key>;

    TextKeyedTable() = default;
    TextKeyedTable(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) emplace(entry.first, entry.second);
    }
    TextKeyedTable& operator=(std::initializer_list<value_type> entries) {
        TextKeyedTable fresh(entries);
        swap(fresh);
        return *this;
    }

    iterator begin() noexcept { return fEntries.begin(); }
    iterator end() noexcept { return fEntries.end(); }
    const_iterator begin() const noexcept { return fEntries.begin(); }
    const_iterator end() const noexcept { return fEntries.end(); }
    std::size_t size() const noexcept { return fEntries.size(); }
    bool empty() const noexcept { return fEntries.empty(); }

    // The entry of `key`; end() when none.
    iterator find(const Lookup& key) noexcept {
        const std::size_t n = numberOf(key);
        return n == 0 ? fEntries.end() : fEntries.begin() + static_cast<std::ptrdiff_t>(n - 1);
    }
    const_iterator find(const Lookup& key) const noexcept {
        const std::size_t n = numberOf(key);
        return n == 0 ? fEntries.end() : fEntries.begin() + static_cast<std::ptrdiff_t>(n - 1);
    }
    std::size_t count(const Lookup& key) const noexcept { return numberOf(key) == 0 ? 0 : 1; }
    Value& at(const Lookup& key) { return const_cast<Value&>(static_cast<const TextKeyedTable&>(*this).at(key)); }
    const Value& at(const Lookup& key) const {
        const std::size_t n = numberOf(key);
        if (n == 0) throw std::out_of_range("no entry under the text");
        return fEntries[n - 1].second;
    }
    // The value under `key`, added empty when there is none.
    Value& operator[](const Key& key) { return emplace(key).first->second; }
    // Adds a value made of `args` under `key` unless an entry has that key; the entry and whether
    // it was added. The entry stays where it is while the table lives. A key of another type (a text
    // literal, the other kind of text) is made a Key once, before the look-up.
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        if constexpr (std::is_same_v<std::decay_t<K>, Key>)
            return emplaceKey(std::forward<K>(key), std::forward<Args>(args)...);
        else
            return emplaceKey(Key(std::forward<K>(key)), std::forward<Args>(args)...);
    }
    // Asks the processor to fetch the slot where a look-up or an addition of `key` begins, for a
    // caller that knows the key a while before it adds it: the slots are hit at random. Changes
    // nothing.
    void prefetch(const Lookup& key) const noexcept {
        if (!fSlots.empty()) __builtin_prefetch(&fSlots[hashOf(textkeyed::unitsOf(key)) & fMask]);
    }
    void clear() noexcept {
        fEntries.clear();
        for (Slot& slot : fSlots) slot = Slot{0, 0};
    }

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

    static std::uint32_t hashOf(std::u16string_view units) noexcept {
        const std::uint64_t h = std::hash<std::u16string_view>()(units);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // The texts compared by their bytes (the character traits compare one unit at a time).
    static bool sameUnits(const Key& kept, const Lookup& key) noexcept {
        const std::u16string_view a = textkeyed::unitsOf(textkeyed::lookupOf(kept));
        const std::u16string_view b = textkeyed::unitsOf(key);
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    }
    template <class K, class... Args>
    std::pair<iterator, bool> emplaceKey(K&& key, Args&&... args) {
        if ((fEntries.size() + 1) * 4 > fSlots.size() * 3) grow();
        const auto& lookup = textkeyed::lookupOf(key);  // read before the key is moved into its entry
        const std::uint32_t hash = hashOf(textkeyed::unitsOf(lookup));
        for (std::size_t i = hash & fMask;; i = (i + 1) & fMask) {
            Slot& slot = fSlots[i];
            if (slot.number == 0) {
                fEntries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                                      std::forward_as_tuple(std::forward<Args>(args)...));
                slot = Slot{hash, static_cast<std::uint32_t>(fEntries.size())};
                return {fEntries.end() - 1, true};
            }
            if (slot.hash == hash && sameUnits(fEntries[slot.number - 1].first, lookup))
                return {fEntries.begin() + static_cast<std::ptrdiff_t>(slot.number - 1), false};
        }
    }
    // The entry's number + 1 of `key`; 0 when none.
    std::size_t numberOf(const Lookup& key) const noexcept {
        if (fSlots.empty()) return 0;
        const std::uint32_t hash = hashOf(textkeyed::unitsOf(key));
        for (std::size_t i = hash & fMask;; i = (i + 1) & fMask) {
            const Slot& slot = fSlots[i];
            if (slot.number == 0) return 0;
            if (slot.hash == hash && sameUnits(fEntries[slot.number - 1].first, key)) return slot.number;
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

    Entries fEntries;
    std::vector<Slot> fSlots;
    std::size_t fMask = 0;
};

} // namespace Transforms
} // namespace mmArplatform
