#include "Krel/Serializer/Transformer.hpp"

#include "ContextInternal.hpp"
#include "RuleIndex.hpp"

namespace Krel {
namespace Serializer {

namespace internal {
RuleIndex& refreshedRuleIndex(Transformer& t, bool enter) {
    std::unique_ptr<RuleIndex>& index = RuleIndexAccess::index(t, enter);
    if (!index) index.reset(new RuleIndex);
    const Transformer::RuleList& rules = enter ? t.preTransforms : t.postTransforms;
    if (!index->describes(rules)) index->rebuild(rules);
    return *index;
}
} // namespace internal

namespace {
using internal::RuleIndex;

void append(Transformer::RuleList& rules, RuleIndex* index, const Transformer::RuleList& added) {
    const bool inStep = index && index->describes(rules);
    const std::size_t first = rules.size();
    rules.insert(rules.end(), added.begin(), added.end());
    if (inStep) index->appendedFrom(rules, first, added.data());
}

void append(Transformer::RuleList& rules, RuleIndex* index, const Context& pattern,
            const Transformer::RuleFunction& handler) {
    const bool inStep = index && index->describes(rules);
    rules.emplace_back(pattern, handler);
    if (inStep) index->appended(rules, rules.size() - 1);
}

void truncate(Transformer::RuleList& rules, RuleIndex* index, std::size_t size) {
    if (rules.size() <= size) return;
    const bool inStep = index && index->describes(rules);
    while (rules.size() > size) {
        rules.pop_back();
        if (inStep) index->erasedLast(rules);
    }
}

bool removeLast(Transformer::RuleList& rules, RuleIndex* index, const Context& pattern) {
    using internal::ContextData;
    const ContextData* const wanted = internal::ContextAccess::data(pattern);
    // The reader's scopes take their rules off newest first: the last rule, with the very pattern.
    if (!rules.empty() && wanted && internal::ContextAccess::data(rules.back().first) == wanted) {
        const bool inStep = index && index->describes(rules);
        rules.pop_back();
        if (inStep) index->erasedLast(rules);
        return true;
    }
    if (wanted) internal::ensureMatchKeys(*wanted);
    // A pattern with a role name equals only rules of that name (a pattern of it, or an event of it
    // that it matches): the index's list of its tag holds them all, without the rules between.
    if (wanted && wanted->kinds == 0 && (wanted->matchMask & internal::MatchRole) && index && index->describes(rules)) {
        const long i = index->lastEqualTagged(rules, pattern, wanted->roleKey);
        if (i < 0) return false;
        rules.erase(rules.begin() + i);
        index->erased(rules, static_cast<std::size_t>(i));
        return true;
    }
    // Contexts whose role names both are set are equal only with equal names, so with equal keys.
    const auto namesDiffer = [wanted](const ContextData* d) {
        if (!wanted || !d) return false;
        internal::ensureMatchKeys(*d);
        return (wanted->matchMask & d->matchMask & internal::MatchRole) && wanted->roleKey != d->roleKey;
    };
    for (std::size_t i = rules.size(); i-- > 0;) {
        const ContextData* const d = internal::ContextAccess::data(rules[i].first);
        // The reader removes the very pattern it added, most often: the same record needs no compare.
        if (d == wanted || (!namesDiffer(d) && rules[i].first == pattern)) {
            const bool inStep = index && index->describes(rules);
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(i));
            if (inStep) index->erased(rules, i);
            return true;
        }
    }
    return false;
}
} // namespace

Transformer::Transformer() = default;
Transformer::~Transformer() = default;

void Transformer::addPreTransform(const Context& pattern, const RuleFunction& handler) {
    append(preTransforms, fPreIndex.get(), pattern, handler);
}

void Transformer::addPostTransform(const Context& pattern, const RuleFunction& handler) {
    append(postTransforms, fPostIndex.get(), pattern, handler);
}

void Transformer::addPreTransforms(const RuleList& rules) { append(preTransforms, fPreIndex.get(), rules); }

void Transformer::addPostTransforms(const RuleList& rules) { append(postTransforms, fPostIndex.get(), rules); }

bool Transformer::removeLastPreTransform(const Context& pattern) {
    return removeLast(preTransforms, fPreIndex.get(), pattern);
}

bool Transformer::removeLastPostTransform(const Context& pattern) {
    return removeLast(postTransforms, fPostIndex.get(), pattern);
}

void Transformer::truncatePreTransforms(std::size_t size) { truncate(preTransforms, fPreIndex.get(), size); }

void Transformer::truncatePostTransforms(std::size_t size) { truncate(postTransforms, fPostIndex.get(), size); }

long Transformer::findRule(const RuleList& rules, const Context& event) {
    const internal::ContextData& d =
        internal::ContextAccess::data(event) ? *internal::ContextAccess::data(event) : internal::emptyContextData();
    return internal::findRule(rules, internal::eventKey(d));
}

} // namespace Serializer
} // namespace Krel
