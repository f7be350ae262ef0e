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

// The buckets of the tagged rules by their tag's key: an open-addressed table, since every event
// looks its tag up here and the keys are hashes already.
class TagBuckets {
public:
    using List = std::vector<std::uint32_t>;

    const List* find(std::uint64_t key) const noexcept {
        if (fSlots.empty()) return nullptr;
        const std::size_t mask = fSlots.size() - 1;
        for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
            const Slot& s = fSlots[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.rules;
        }
    }

    // The key's list, made empty when the key is new.
    List& at(std::uint64_t key) {
        if (const List* found = find(key)) return const_cast<List&>(*found);
        // At most half full, so a probe always ends at a free slot.
        if ((fUsed + 1) * 2 > fSlots.size()) grow();
        const std::size_t mask = fSlots.size() - 1;
        for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
            Slot& s = fSlots[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                ++fUsed;
                return s.rules;
            }
            if (s.key == key) return s.rules;
        }
    }

    void clear() {
        fSlots.clear();
        fUsed = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        bool used = false;
        List rules;
    };

    static std::size_t slotOf(std::uint64_t key, std::size_t mask) noexcept {
        return static_cast<std::size_t>(key ^ (key >> 29)) & mask;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(fSlots);
        fSlots.resize(old.empty() ? 64 : old.size() * 2);
        fUsed = 0;
        for (Slot& s : old)
            if (s.used) at(s.key).swap(s.rules);
    }

    std::vector<Slot> fSlots;
    std::size_t fUsed = 0;
};

class RuleIndex {
public:
    using RuleList = Transformer::RuleList;

    bool describes(const RuleList& rules) const noexcept {
        return fBuilt && fRules.size() == rules.size() && fData == rules.data();
    }

    void rebuild(const RuleList& rules) {
        fPlainDirty = true;
        fByTag.clear();
        fOthers.clear();
        fRules.clear();
        fParentNamed = 0;
        fBuilt = true;
        appended(rules, 0);
    }

    // The rules from `first` on were appended to a list the index described before.
    void appended(const RuleList& rules, std::size_t first) {
        fPlainDirty = true;
        for (std::size_t i = first; i < rules.size(); ++i) {
            const ContextData* p = ContextAccess::data(rules[i].first);
            Slot slot;
            if (p) {
                ensureMatchKeys(*p);
                slot.tagged = (p->matchMask & MatchRole) != 0;
                slot.key = p->roleKey;
                slot.parentNamed = (p->matchMask & MatchParentRole) != 0;
            }
            if (!slot.tagged && slot.parentNamed) ++fParentNamed;
            listOf(slot).push_back(static_cast<std::uint32_t>(i));
            fRules.push_back(slot);
        }
        fData = rules.data();
    }

    // Rule `i` was erased from a list the index described before.
    void erased(const RuleList& rules, std::size_t i) {
        fPlainDirty = true;
        const Slot gone = fRules[i];
        std::vector<std::uint32_t>& list = listOf(gone);
        for (std::size_t k = list.size(); k-- > 0;)
            if (list[k] == i) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        if (!gone.tagged && gone.parentNamed) --fParentNamed;
        // The rules after it move up by one; they sit at the ends of their lists.
        for (std::size_t j = i + 1; j < fRules.size(); ++j) {
            std::vector<std::uint32_t>& other = listOf(fRules[j]);
            for (std::size_t k = other.size(); k-- > 0;)
                if (other[k] == j) {
                    --other[k];
                    break;
                }
        }
        fRules.erase(fRules.begin() + static_cast<std::ptrdiff_t>(i));
        fData = rules.data();
    }

    // The last rule whose pattern matches; -1 when none. `tested` counts the patterns looked at.
    long find(const RuleList& rules, const EventKey& e, std::uint64_t& tested) const noexcept {
        long best = -1;
        if (const TagBuckets::List* bucket = fByTag.find(e.roleKey))
            for (std::size_t k = bucket->size(); k-- > 0;) {
                const std::uint32_t i = (*bucket)[k];
                ++tested;
                if (patternMatches(ContextAccess::data(rules[i].first), e)) {
                    best = static_cast<long>(i);
                    break;
                }
            }
        for (std::size_t k = fOthers.size(); k-- > 0;) {
            const std::uint32_t i = fOthers[k];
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
        if (const TagBuckets::List* bucket = fByTag.find(roleKey))
            for (const std::uint32_t i : *bucket) {
                const ContextData* p = ContextAccess::data(rules[i].first);
                if (!(p->matchMask & MatchParentRole) || p->parentKey == parentKey) return false;
            }
        for (const std::uint64_t k : fParentKeys)
            if (k == parentKey) return false;
        return true;
    }

private:
    struct Slot {
        bool tagged = false;
        bool parentNamed = false;
        std::uint64_t key = 0;
    };

    std::vector<std::uint32_t>& listOf(const Slot& slot) { return slot.tagged ? fByTag.at(slot.key) : fOthers; }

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
        for (const std::uint32_t i : fOthers) {
            if (!fPlain) return;
            if (i == 0) continue;
            const ContextData* p = ContextAccess::data(rules[i].first);
            fPlain = p && (p->matchMask & MatchParentRole) != 0;
            if (fPlain) fParentKeys.push_back(p->parentKey);
        }
    }

    TagBuckets fByTag;
    std::vector<std::uint32_t> fOthers;  // in list order
    std::vector<Slot> fRules;            // per rule of the list
    std::size_t fParentNamed = 0;        // untagged rules whose pattern names a parent
    const void* fData = nullptr;
    bool fBuilt = false;
    bool fPlainDirty = true;
    bool fPlain = false;
    std::vector<std::uint64_t> fParentKeys;
};

// The rule of the event in the transformer's enter (or leave) rules, through the index.
long findIndexedRule(Transformer& t, bool enter, const EventKey& e);
// RuleIndex::reachesOnlyFirst of the transformer's enter (or leave) rules: for the reader's test of
// an element it may pass over, not counted in the look-ups.
bool reachesOnlyFirstRule(Transformer& t, bool enter, std::uint64_t roleKey, std::uint64_t parentKey);
// Whether a text node can reach a leave rule that names a parent; when not, none is looked up.
bool offersTextNodes(Transformer& t);

} // namespace internal
} // namespace Serializer
} // namespace Krel
