#include "Krel/Serializer/Transformer.hpp"

#include "ContextInternal.hpp"

namespace Krel {
namespace Serializer {

namespace {
bool removeLast(Transformer::RuleList& rules, const Context& pattern) {
    for (std::size_t i = rules.size(); i-- > 0;)
        if (rules[i].first == pattern) {
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}
} // namespace

Transformer::Transformer() = default;
Transformer::~Transformer() = default;

void Transformer::addPreTransform(const Context& pattern, const RuleFunction& handler) {
    preTransforms.emplace_back(pattern, handler);
}

void Transformer::addPostTransform(const Context& pattern, const RuleFunction& handler) {
    postTransforms.emplace_back(pattern, handler);
}

void Transformer::addPreTransforms(const RuleList& rules) {
    preTransforms.insert(preTransforms.end(), rules.begin(), rules.end());
}

void Transformer::addPostTransforms(const RuleList& rules) {
    postTransforms.insert(postTransforms.end(), rules.begin(), rules.end());
}

bool Transformer::removeLastPreTransform(const Context& pattern) { return removeLast(preTransforms, pattern); }

bool Transformer::removeLastPostTransform(const Context& pattern) { return removeLast(postTransforms, pattern); }

long Transformer::findRule(const RuleList& rules, const Context& event) {
    const internal::ContextData& d =
        internal::ContextAccess::data(event) ? *internal::ContextAccess::data(event) : internal::emptyContextData();
    return internal::findRule(rules, internal::eventKey(d));
}

} // namespace Serializer
} // namespace Krel
