#pragma once
// Private to the serializer: the index through which the reader finds the rule of an event without
// testing every pattern. Rules whose pattern names a tag sit in a bucket of that tag's key; the
// others (the catch-alls and the "child of that parent" rules) in one list apart. The winner is the
// last matching rule of the event's bucket or of that list, whichever comes later in the rule list,
// which is what the linear walk from the back finds.
//
// The transformer keeps the index in step as its add and remove calls edit a list. An edit made to
// a list directly is noticed when it changes the list's length or storage, and the index is then
// made again from the list.
#include <cstdint>
#include <vector>

#include "ContextInternal.hpp"

namespace Krel {
namespace Serializer {
namespace internal {

// The numbers of the tagged rules' lists by their tag's key: an open-addressed table, since every
// event looks its tag up here and the keys are hashes already.
class TagBuckets {
public:
    // The list number of the key; null when the key has none.
    const std::uint32_t* find(std::uint64_t key) const noexcept {
        if (fSlots.empty()) return nullptr;
        const std::size_t mask = fSlots.size() - 1;
        for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
            const Slot& s = fSlots[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.list;
        }
    }

    // Gives the key, which has no number yet, the list number `list`.
    void insert(std::uint64_t key, std::uint32_t list) {
        // At most half full, so a probe always ends at a free slot.
        if ((fUsed + 1) * 2 > fSlots.size()) grow();
        place(key, list);
    }

    void clear() {
        fSlots.clear();
        fUsed = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t list = 0;
        bool used = false;
    };

    static std::size_t slotOf(std::uint64_t key, std::size_t mask) noexcept {
        return static_cast<std::size_t>(key ^ (key >> 29)) & mask;
    }

    void place(std::uint64_t key, std::uint32_t list) {
        const std::size_t mask = fSlots.size() - 1;
        std::size_t i = slotOf(key, mask);
        while (fSlots[i].used) i = (i + 1) & mask;
        fSlots[i] = Slot{key, list, true};
        ++fUsed;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(fSlots);
        fSlots.resize(old.empty() ? 64 : old.size() * 2);
        fUsed = 0;
        for (const Slot& s : old)
            if (s.used) place(s.key, s.list);
    }

    std::vector<Slot> fSlots;
    std::size_t fUsed = 0;
};

class RuleIndex {
public:
    using RuleList = Transformer::RuleList;

    // Asked at every look-up and edit: the list's storage and end as they were at the last edit.
    bool describes(const RuleList& rules) const noexcept {
        return fBuilt && fData == rules.data() && fEnd == rules.data() + rules.size();
    }

    void rebuild(const RuleList& rules) {
        fPlainDirty = true;
        fByTag.clear();
        fLast.assign(1, kNoRule);  // the untagged rules
        fRules.clear();
        fPrev.clear();
        fParentNamed = 0;
        fBuilt = true;
        for (Block& b : fBlocks) b = Block();
        appended(rules, 0);
    }

    // The rules from `first` on were appended to a list the index described before, as a copy of
    // the list at `source`. A scope's table is appended at every element that opens the scope: the
    // slots found the first time serve again while the block holds the very same patterns.
    void appendedFrom(const RuleList& rules, std::size_t first, const void* source) {
        Block& b = fBlocks[blockOf(source)];
        const std::size_t n = rules.size() - first;
        if (b.source == source && b.patterns.size() == n) {
            bool same = true;
            for (std::size_t j = 0; j < n && same; ++j)
                same = ContextAccess::data(rules[first + j].first) == ContextAccess::data(b.patterns[j]);
            if (same) {
                fPlainDirty = true;
                for (std::size_t j = 0; j < n; ++j) {
                    const Slot slot = b.slots[j];
                    fPrev.push_back(fLast[slot.list]);
                    fLast[slot.list] = static_cast<std::uint32_t>(first + j);
                    fRules.push_back(slot);
                }
                fParentNamed += b.parentNamed;
                noteStorage(rules);
                return;
            }
        }
        const std::size_t parentNamedBefore = fParentNamed;
        appended(rules, first);
        b.source = source;
        b.patterns.clear();
        for (std::size_t j = first; j < rules.size(); ++j) b.patterns.push_back(rules[j].first);
        b.slots.assign(fRules.begin() + static_cast<std::ptrdiff_t>(first), fRules.end());
        b.parentNamed = fParentNamed - parentNamedBefore;
    }

    // The rules from `first` on were appended to a list the index described before.
    void appended(const RuleList& rules, std::size_t first) {
        fPlainDirty = true;
        for (std::size_t i = first; i < rules.size(); ++i) {
            const ContextData* p = ContextAccess::data(rules[i].first);
            std::uint32_t list = 0;
            bool tagged = false, parentNamed = false;
            if (p) {
                ensurePatternKeys(*p);
                tagged = (p->matchMask & MatchRole) != 0;
                parentNamed = (p->matchMask & MatchParentRole) != 0;
                if (tagged) list = listOfTag(p->roleKey);
            }
            if (!tagged && parentNamed) ++fParentNamed;
            fPrev.push_back(fLast[list]);
            fLast[list] = static_cast<std::uint32_t>(i);
            fRules.push_back(Slot{list, tagged, parentNamed});
        }
        noteStorage(rules);
    }

    // The last rule was taken off the end of a list the index described before: it is the last of
    // its own list too, and no rule after it is renumbered.
    void erasedLast(const RuleList& rules) {
        fPlainDirty = true;
        const Slot gone = fRules.back();
        fLast[gone.list] = fPrev.back();
        if (!gone.tagged && gone.parentNamed) --fParentNamed;
        fRules.pop_back();
        fPrev.pop_back();
        noteStorage(rules);
    }

    // The last rule whose pattern == `pattern`, a pattern of a role name with the key `roleKey`;
    // -1 when none. Only rules of that name can equal it, and they are the rules of its tag's list.
    long lastEqualTagged(const RuleList& rules, const Context& pattern, std::uint64_t roleKey) const noexcept {
        const std::uint32_t* tag = fByTag.find(roleKey);
        if (!tag) return -1;
        const ContextData* const wanted = ContextAccess::data(pattern);
        for (std::uint32_t i = fLast[*tag]; i != kNoRule; i = fPrev[i])
            if (ContextAccess::data(rules[i].first) == wanted || rules[i].first == pattern) return static_cast<long>(i);
        return -1;
    }

    // Rule `i` was erased from a list the index described before.
    void erased(const RuleList& rules, std::size_t i) {
        fPlainDirty = true;
        const Slot gone = fRules[i];
        const auto rule = static_cast<std::uint32_t>(i);
        // Out of its list: the rule after it in the list (the one whose previous it is) takes its
        // previous, unless it was the last of the list.
        if (fLast[gone.list] == rule) {
            fLast[gone.list] = fPrev[i];
        } else {
            std::uint32_t next = fLast[gone.list];
            while (fPrev[next] != rule) next = fPrev[next];
            fPrev[next] = fPrev[i];
        }
        if (!gone.tagged && gone.parentNamed) --fParentNamed;
        fRules.erase(fRules.begin() + static_cast<std::ptrdiff_t>(i));
        fPrev.erase(fPrev.begin() + static_cast<std::ptrdiff_t>(i));
        // The rules after it move up by one: the numbers that name them, which only they and the
        // ends of their lists hold, go down by one.
        for (std::size_t j = i; j < fRules.size(); ++j) {
            if (fPrev[j] != kNoRule && fPrev[j] > rule) --fPrev[j];
            std::uint32_t& last = fLast[fRules[j].list];
            if (last == j + 1) last = static_cast<std::uint32_t>(j);
        }
        noteStorage(rules);
    }

    // The last rule whose pattern matches; -1 when none. `tested` counts the patterns looked at.
    long find(const RuleList& rules, const EventKey& e, std::uint64_t& tested) const noexcept {
        long best = -1;
        if (const std::uint32_t* tag = fByTag.find(e.roleKey)) {
            for (std::uint32_t i = fLast[*tag]; i != kNoRule; i = fPrev[i]) {
                ++tested;
                if (patternMatches(ContextAccess::data(rules[i].first), e)) {
                    best = static_cast<long>(i);
                    break;
                }
            }
        }
        for (std::uint32_t i = fLast[0]; i != kNoRule; i = fPrev[i]) {
            if (static_cast<long>(i) <= best) break;
            ++tested;
            if (patternMatches(ContextAccess::data(rules[i].first), e)) return static_cast<long>(i);
        }
        return best;
    }

    // Whether a text node can reach a rule that names a parent (only such rules are offered text).
    bool offersTextNodes() const noexcept { return fParentNamed > 0; }

    // Whether an event of the tag `roleKey` under the parent `parentKey` is sure to reach the first
    // rule of the list, an empty pattern, and no other: every rule of its tag names another parent,
    // and no untagged rule names its parent. False whenever the list has an untagged rule that names
    // no parent besides the first. Judged by the keys alone, so a false may be wrong, a true not.
    bool reachesOnlyFirst(const RuleList& rules, std::uint64_t roleKey, std::uint64_t parentKey) {
        if (fPlainDirty) findPlainness(rules);
        if (!fPlain) return false;
        if (const std::uint32_t* tag = fByTag.find(roleKey))
            for (std::uint32_t i = fLast[*tag]; i != kNoRule; i = fPrev[i]) {
                const ContextData* p = ContextAccess::data(rules[i].first);
                if (!(p->matchMask & MatchParentRole) || p->parentKey == parentKey) return false;
            }
        for (const std::uint64_t k : fParentKeys)
            if (k == parentKey) return false;
        return true;
    }

private:
    static constexpr std::uint32_t kNoRule = UINT32_MAX;

    // One word, made in a register: a slot put together field by field in memory and read back
    // whole at once waits for the pieces to be stored.
    struct Slot {
        std::uint32_t list : 30;  // the number of the list that holds the rule: 0 for the untagged
        std::uint32_t tagged : 1;
        std::uint32_t parentNamed : 1;
    };

    // A block appended before (appendedFrom): the list it was copied from, its patterns, held so
    // that a pattern edited since is a record of its own and the block no longer matches, and the
    // slots its rules took. The list numbers of the slots stand until the index is made again.
    struct Block {
        const void* source = nullptr;
        std::vector<Context> patterns;
        std::vector<Slot> slots;
        std::size_t parentNamed = 0;
    };
    static constexpr unsigned kBlockBits = 6;
    static std::size_t blockOf(const void* source) noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(source);
        return static_cast<std::size_t>((a >> 4) ^ (a >> (4 + kBlockBits))) & ((std::size_t(1) << kBlockBits) - 1);
    }

    void noteStorage(const RuleList& rules) noexcept {
        fData = rules.data();
        fEnd = rules.data() + rules.size();
    }

    // The number of the tag's list, a new empty one when the tag has none yet.
    std::uint32_t listOfTag(std::uint64_t key) {
        if (const std::uint32_t* found = fByTag.find(key)) return *found;
        const auto list = static_cast<std::uint32_t>(fLast.size());
        fLast.push_back(kNoRule);
        fByTag.insert(key, list);
        return list;
    }

    // For reachesOnlyFirst: whether the untagged rules are the first rule (an empty pattern) and
    // rules that name a parent, and the keys of those parents.
    void findPlainness(const RuleList& rules) {
        fPlainDirty = false;
        fParentKeys.clear();
        fPlain = !rules.empty();
        if (const ContextData* first = fPlain ? ContextAccess::data(rules.front().first) : nullptr) {
            ensureMatchKeys(*first);
            fPlain = first->matchMask == 0;
        }
        for (std::uint32_t i = fLast[0]; i != kNoRule; i = fPrev[i]) {
            if (!fPlain) return;
            if (i == 0) continue;
            const ContextData* p = ContextAccess::data(rules[i].first);
            fPlain = p && (p->matchMask & MatchParentRole) != 0;
            if (fPlain) fParentKeys.push_back(p->parentKey);
        }
    }

    // Each list (the untagged rules, number 0, then one per tag) is a chain through the rules from
    // its last one back, each rule naming the one before it in its list: a rule added or taken off
    // the end of the list writes two numbers at the ends of two arrays that the recent rules keep in
    // the cache, where a vector per tag, each apart in memory, was a wait for memory at every edit.
    TagBuckets fByTag;
    std::vector<std::uint32_t> fLast;    // per list: its last rule, kNoRule when it has none
    std::vector<Slot> fRules;            // per rule of the list
    std::vector<std::uint32_t> fPrev;    // per rule: the rule before it in its list, or kNoRule
    std::size_t fParentNamed = 0;        // untagged rules whose pattern names a parent
    const Transformer::Rule* fData = nullptr;
    const Transformer::Rule* fEnd = nullptr;
    bool fBuilt = false;
    bool fPlainDirty = true;
    bool fPlain = false;
    std::vector<std::uint64_t> fParentKeys;
    Block fBlocks[std::size_t(1) << kBlockBits];
};

// The transformer's indexes, for the reader and for the list edits.
struct RuleIndexAccess {
    static std::unique_ptr<RuleIndex>& index(Transformer& t, bool enter) { return enter ? t.fPreIndex : t.fPostIndex; }
    static Transformer::LookupCounts& counts(Transformer& t) { return t.fLookupCounts; }
};

// The index of the transformer's enter (or leave) rules, made or made again first when it does not
// describe the list as it is.
RuleIndex& refreshedRuleIndex(Transformer& t, bool enter);

// Inline where the reader asks (up to four times per element): the index is made apart, once.
inline RuleIndex& ruleIndex(Transformer& t, bool enter) {
    const std::unique_ptr<RuleIndex>& index = RuleIndexAccess::index(t, enter);
    if (__builtin_expect(index && index->describes(enter ? t.preTransforms : t.postTransforms), 1)) return *index;
    return refreshedRuleIndex(t, enter);
}

// The rule of the event in the transformer's enter (or leave) rules, through the index.
inline long findIndexedRule(Transformer& t, bool enter, const EventKey& e) {
    RuleIndex& index = ruleIndex(t, enter);
    Transformer::LookupCounts& counts = RuleIndexAccess::counts(t);
    ++counts.lookups;
    return index.find(enter ? t.preTransforms : t.postTransforms, e, counts.patternsTested);
}

// RuleIndex::reachesOnlyFirst of the transformer's enter (or leave) rules: for the reader's test of
// an element it may pass over, not counted in the look-ups.
inline bool reachesOnlyFirstRule(Transformer& t, bool enter, std::uint64_t roleKey, std::uint64_t parentKey) {
    return ruleIndex(t, enter).reachesOnlyFirst(enter ? t.preTransforms : t.postTransforms, roleKey, parentKey);
}

// Whether a text node can reach a leave rule that names a parent; when not, none is looked up.
inline bool offersTextNodes(Transformer& t) { return ruleIndex(t, false).offersTextNodes(); }

} // namespace internal
} // namespace Serializer
} // namespace Krel
